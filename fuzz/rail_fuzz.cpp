// ".rail" files of arbitrary bytes: loaded into a camera railer, then played at a few rail
// times, open and looping. A load never asserts, and playback never leaves the camera
// driven from a curve that is off its range.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "camera/CameraRailer.h"
#include "camera/RailFakes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    static railtest::FrameClock clock;
    static railtest::CameraWorld world;
    CameraRailer::setClock(&clock);
    CameraRailer::setWorld(&world);
    fuzz::writeFile(fuzz::programDirectory() + "/rails/fuzz.rail",
                    std::string(reinterpret_cast<const char*>(data), size));
    CameraRailer railer;
    clock.frameTime = 0.0f;
    const bool loaded = railer.loadRail("rails/fuzz.rail");
    if (!loaded && railer.getPositionCurve().getCount() != 0) {
        std::fprintf(stderr, "a failed load kept %d keyframes\n", railer.getPositionCurve().getCount());
        std::abort();
    }
    if (railer.getPositionCurve().getCount() != railer.getOrientationCurve().getCount())
        std::abort();
    for (int looping = 0; looping < 2; ++looping) {
        railer.setLooping(looping != 0);
        for (float t : {-1.0f, 0.0f, 0.25f, 1.0f, 3.5f, 100.0f}) {
            clock.frameTime = t;
            railer.update();
        }
    }
    return 0;
}
