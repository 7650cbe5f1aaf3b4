#pragma once
// A clock whose frame time the test sets, and a world of one camera, for the camera rails
// (tests and the rail fuzz harness).

#include <string>

#include "camera/CameraRailer.h"
#include "util/console/SlowableClock.h"

namespace railtest {

class FrameClock : public SlowableClock {
public:
    FrameClock() : SlowableClock([] { return 0u; }, ClockSettings{}) {}
    float getFrameTime() override { return frameTime; }
    float frameTime = 0.0f;
};

class CameraWorld : public RailWorld {
public:
    Camera& getCamera() override { return camera; }
    std::string getScenarioName() override { return scenario; }
    Camera camera;
    std::string scenario = "rails/My Scenario";
};

} // namespace railtest
