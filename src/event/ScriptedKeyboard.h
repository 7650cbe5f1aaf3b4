#pragma once
// A keyboard backend driven by its owner instead of hardware: key presses and releases are
// queued as buffered elements (the key state follows them), and every device result can be
// set, so tests and headless runs can play any input or failure sequence.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "event/KeyboardBackend.h"

namespace event {

// The shared state of the scripted keyboard; the device reads it, the owner writes it.
struct ScriptedKeyboardState {
    std::deque<KeyElement> buffer;
    uint8_t keys[256] = {};
    bool acquired = false;
    uint32_t nextSequence = 0;

    // Results of the next calls (Ok when empty), consumed front first.
    std::deque<KeyDeviceResult> acquireResults;
    std::deque<KeyDeviceResult> stateResults;
    std::deque<KeyDeviceResult> bufferResults;
    KeyboardOpenStep openFailure = KeyboardOpenStep::None;

    int32_t devicesOpened = 0;
    int32_t devicesReleased = 0;
    int32_t acquireCalls = 0;
};

class ScriptedKeyboardBackend : public KeyboardBackend {
public:
    ScriptedKeyboardBackend();

    std::unique_ptr<KeyboardDevice> openKeyboard(PlatformHandle instance, PlatformHandle window, uint32_t bufferSize,
                                                 KeyboardOpenStep& failedStep) override;

    // Queues a transition stamped `timeStamp` (SlowableClock::systemMilliseconds scale)
    // and updates the key state.
    void press(uint8_t scanCode, uint32_t timeStamp);
    void release(uint8_t scanCode, uint32_t timeStamp);
    // Changes the key state without a buffered transition (keys moved while unacquired).
    void setKeyDown(uint8_t scanCode, bool down);

    ScriptedKeyboardState& state() { return *mState; }

private:
    std::shared_ptr<ScriptedKeyboardState> mState;
};

} // namespace event
