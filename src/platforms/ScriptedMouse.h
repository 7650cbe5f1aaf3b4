#pragma once
// A mouse backend driven by its owner: movements and button transitions are queued as
// buffered elements (the immediate state follows them) and every device result can be
// set, so tests and headless runs can play any input or failure sequence.

#include <deque>
#include <memory>

#include "platforms/MouseBackend.h"

struct ScriptedMouseState {
    std::deque<MouseElement> buffer;
    MouseState state;
    bool acquired = false;
    uint32_t nextSequence = 0;
    std::deque<DeviceResult> acquireResults; // answered in turn, Ok when empty
    std::deque<DeviceResult> stateResults;
    std::deque<DeviceResult> bufferResults;
    MouseOpenStep openFailure = MouseOpenStep::None;
    int32_t devicesOpened = 0;
    int32_t devicesReleased = 0;
};

class ScriptedMouseBackend : public MouseBackend {
public:
    ScriptedMouseBackend();

    std::unique_ptr<MouseDevice> openMouse(PlatformHandle instance, PlatformHandle window,
                                           MouseOpenStep& failedStep, DeviceResult& failure) override;

    // Queues x and y elements (when non-zero) and adds them to the state's movement.
    void move(int32_t dx, int32_t dy, uint32_t timeStamp);
    // Queues a button element and sets the button's state; button 0 left, 1 right.
    void button(int index, bool pressed, uint32_t timeStamp);

    ScriptedMouseState& state() { return *mState; }

private:
    std::shared_ptr<ScriptedMouseState> mState;
};
