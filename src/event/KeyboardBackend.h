#pragma once
// The seam between the keyboard logic and a real input device. A backend opens one
// buffered keyboard device for a window; the device reports key transitions as elements
// carrying DirectInput scan codes (the platform layer maps its own key codes through one
// fixed table), plus the immediate state of all 256 keys.
//
// Results follow the buffered-device model of the original input layer, so that the
// keyboard can log and react to each case.

#include <cstdint>
#include <memory>
#include <vector>

namespace event {

enum class KeyDeviceResult {
    Ok,
    // Acquire: the device was acquired already. Unacquire: it was not acquired.
    NoEffect,
    // Buffered read: elements were lost because the buffer filled; those returned are valid.
    BufferOverflow,
    NotAcquired,
    InputLost,
    Pending,         // the device is still warming up
    InvalidParam,
    NotInitialized,
    NotBuffered,
    OtherAppHasPriority,
    Other,
};

// One buffered key transition.
struct KeyElement {
    uint8_t scanCode = 0;   // DirectInput key code (DIK_...)
    bool pressed = false;   // down transition
    uint32_t timeStamp = 0; // SlowableClock::systemMilliseconds() when it happened
    uint32_t sequence = 0;
};

// The step of opening a device that failed.
enum class KeyboardOpenStep {
    None,
    InputSystem,      // the shared input system could not be created
    Device,           // no keyboard device
    DataFormat,
    CooperativeLevel,
    BufferSize,
};

using PlatformHandle = void*;

// One opened keyboard device. Destroying it releases the device.
class KeyboardDevice {
public:
    virtual ~KeyboardDevice() = default;
    virtual KeyDeviceResult acquire() = 0;
    virtual KeyDeviceResult unacquire() = 0;
    // Fills all 256 bytes (bit 7 set: the key is down).
    virtual KeyDeviceResult getState(uint8_t state[256]) = 0;
    // Appends at most `maxElements` buffered transitions, oldest first, and removes them
    // from the device's buffer.
    virtual KeyDeviceResult getBufferedData(std::vector<KeyElement>& out, std::size_t maxElements) = 0;
};

// The result's name ("DIERR_INPUTLOST", ...) for log lines.
const char* keyDeviceResultText(KeyDeviceResult result);

class KeyboardBackend {
public:
    virtual ~KeyboardBackend() = default;
    // Opens the keyboard for `window` with a buffer of `bufferSize` elements. On failure
    // returns null and names the step in `failedStep`.
    virtual std::unique_ptr<KeyboardDevice> openKeyboard(PlatformHandle instance, PlatformHandle window,
                                                         uint32_t bufferSize, KeyboardOpenStep& failedStep) = 0;
};

} // namespace event
