// ".anim" files of arbitrary bytes: imported into a keyframe helper with a few keyframes,
// then every animation read is played in each loop mode for a few ticks. Every animation
// kept must have frames that are not negative.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "graphics/KeyframeHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    fuzz::writeFile(fuzz::programDirectory() + "/models/fuzz.anim",
                    std::string(reinterpret_cast<const char*>(data), size));
    KeyframeHelper helper;
    helper.setPositionKey(0, math::Vector(0.0f, 0.0f, 0.0f));
    helper.setColorKey(5, Color(10, 20, 30, 40));
    helper.setPositionKey(40, math::Vector(4.0f, 0.0f, 0.0f));
    helper.completeKeyframes();
    helper.importAnims("models/fuzz.anim");
    for (int i = 0; i < helper.getAnimationCount() && i < 64; ++i) {
        const KeyframeAnimation* animation = helper.getAnimation(i);
        if (animation->startFrame < 0 || animation->endFrame < 0 || animation->name.size() > 99 ||
            animation->target.size() > 99) {
            std::fprintf(stderr, "animation %d kept with frames %d..%d\n", i, animation->startFrame,
                         animation->endFrame);
            std::abort();
        }
        for (int mode = 0; mode < 3; ++mode) {
            helper.setLoopMode(mode);
            helper.playAnimation(i);
            for (int tick = 0; tick < 4; ++tick)
                helper.update(0.25);
        }
    }
    return 0;
}
