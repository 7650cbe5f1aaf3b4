/*
 * Turns SDL keyboard and mouse events into the buffered and immediate input of the keyboard and
 * mouse devices. routeSdlInputEvent writes into two process-wide hubs, one per device kind. The
 * devices opened by the backends only read and reset those hubs, so all devices of a kind share
 * one buffer, one state and one acquired flag. Events that arrive while a hub is unacquired are
 * never buffered. Acquiring or unacquiring clears the buffer, and reading the buffer reports a
 * pending overflow once.
 */
#include "platforms/SdlInput.h"

#include <SDL.h>

#include <deque>

#include "platforms/SdlKeyTable.h"
#include "platforms/SdlVideo.h"
#include "util/ErrorLog.h"
#include "util/console/SlowableClock.h"

using event::KeyDeviceResult;
using event::KeyElement;

namespace {

// Elements each buffer holds; setBufferSize can change the mouse's limit, but not the keyboard's.
constexpr std::size_t kBufferSize = 256;

struct KeyboardHub {
    bool acquired = false;
    // Set when a full buffer drops an element; cleared by the next getBufferedData or acquire.
    bool overflow = false;
    std::deque<KeyElement> buffer;
    // Indexed by DirectInput code: 0x80 for a key down, 0 for up.
    uint8_t keys[256] = {};
    // Numbers the buffered elements in order of arrival, across all keys.
    uint32_t sequence = 0;
};

struct MouseHub {
    bool acquired = false;
    bool overflow = false;
    std::size_t capacity = kBufferSize;
    std::deque<MouseElement> buffer;
    MouseState state;
    uint32_t sequence = 0;
};

KeyboardHub& keyboardHub()
{
    // Function-local statics, made on first use and shared by every device and by the event
    // router.
    static KeyboardHub hub;
    return hub;
}

MouseHub& mouseHub()
{
    static MouseHub hub;
    return hub;
}

// An SDL time stamp on the clock's millisecond scale.
uint32_t toClockTime(uint32_t sdlTimestamp)
{
    // Subtracts the event's age on SDL's tick clock from the present clock time. For example,
    // clock 50000, SDL ticks 1200 and event stamp 1190 give 50000 - 10 = 49990.
    return SlowableClock::systemMilliseconds() - (SDL_GetTicks() - sdlTimestamp);
}

template <class Element>
void append(std::deque<Element>& buffer, bool& overflow, std::size_t capacity, const Element& element)
{
    // A full buffer keeps its older elements, drops the new one and flags the loss; with capacity
    // 0 every element is dropped.
    if (buffer.size() >= capacity)
        overflow = true;
    else
        buffer.push_back(element);
}

void routeKey(const SDL_KeyboardEvent& key)
{
    if (key.repeat != 0)
        return; // the keyboard makes its own repeats
    const uint8_t code = dikFromSdlScancode(key.keysym.scancode);
    // Scan codes without a DirectInput code are ignored altogether.
    if (code == 0)
        return;
    KeyboardHub& hub = keyboardHub();
    const bool pressed = key.type == SDL_KEYDOWN;
    // The key array follows every event even while unacquired; only buffering waits for
    // acquisition.
    hub.keys[code] = pressed ? 0x80 : 0;
    if (hub.acquired)
        append(hub.buffer, hub.overflow, kBufferSize, KeyElement{code, pressed, toClockTime(key.timestamp), hub.sequence++});
}

void routeMouseElement(MouseOffset offset, int32_t data, uint32_t timestamp)
{
    MouseHub& hub = mouseHub();
    if (hub.acquired)
        append(hub.buffer, hub.overflow, hub.capacity, MouseElement{offset, data, toClockTime(timestamp), hub.sequence++});
}

class SdlKeyboardDevice : public event::KeyboardDevice {
public:
    // Destroying a device only unacquires the hub; its buffer is left for the next acquire to
    // clear.
    ~SdlKeyboardDevice() override { keyboardHub().acquired = false; }

    KeyDeviceResult acquire() override
    {
        KeyboardHub& hub = keyboardHub();
        if (hub.acquired)
            return KeyDeviceResult::NoEffect;
        hub.acquired = true;
        hub.buffer.clear();
        hub.overflow = false;
        // Keys held while the device was away count as down from now on.
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        // Rebuilt from SDL's present key state, so a key released while unacquired does not stay
        // down.
        for (int i = 0; i < 256; ++i)
            hub.keys[i] = 0;
        for (int scancode = 0; keys != nullptr && scancode < count; ++scancode)
            if (keys[scancode] != 0)
                if (const uint8_t code = dikFromSdlScancode(scancode))
                    hub.keys[code] = 0x80;
        return KeyDeviceResult::Ok;
    }
    KeyDeviceResult unacquire() override
    {
        KeyboardHub& hub = keyboardHub();
        if (!hub.acquired)
            return KeyDeviceResult::NoEffect;
        hub.acquired = false;
        // The buffer is dropped, but a pending overflow flag is only cleared by the next acquire
        // or read.
        hub.buffer.clear();
        return KeyDeviceResult::Ok;
    }
    KeyDeviceResult getState(uint8_t state[256]) override
    {
        KeyboardHub& hub = keyboardHub();
        if (!hub.acquired)
            return KeyDeviceResult::NotAcquired;
        std::copy(std::begin(hub.keys), std::end(hub.keys), state);
        return KeyDeviceResult::Ok;
    }
    KeyDeviceResult getBufferedData(std::vector<KeyElement>& out, std::size_t maxElements) override
    {
        KeyboardHub& hub = keyboardHub();
        if (!hub.acquired)
            return KeyDeviceResult::NotAcquired;
        // Takes at most maxElements of the oldest elements; the overflow is reported once, even
        // while some elements are still queued.
        while (!hub.buffer.empty() && maxElements-- > 0) {
            out.push_back(hub.buffer.front());
            hub.buffer.pop_front();
        }
        const bool overflow = hub.overflow;
        hub.overflow = false;
        return overflow ? KeyDeviceResult::BufferOverflow : KeyDeviceResult::Ok;
    }
};

class SdlKeyboardBackend : public event::KeyboardBackend {
public:
    std::unique_ptr<event::KeyboardDevice> openKeyboard(event::PlatformHandle, event::PlatformHandle, uint32_t,
                                                        event::KeyboardOpenStep& failedStep) override
    {
        if (!openPlatformVideo()) {
            failedStep = event::KeyboardOpenStep::InputSystem;
            return nullptr;
        }
        failedStep = event::KeyboardOpenStep::None;
        return std::make_unique<SdlKeyboardDevice>();
    }
};

// Relative mode holds the pointer and reports only movement; a failed release is not logged.
void setPointerHeld(bool held)
{
    // A driver without relative mode (the offscreen one) still reports movements.
    if (SDL_SetRelativeMouseMode(held ? SDL_TRUE : SDL_FALSE) != 0 && held)
        ErrorLog::info("Platform: relative mouse mode unavailable: %s\n", SDL_GetError());
}

class SdlMouseDevice : public MouseDevice {
public:
    ~SdlMouseDevice() override
    {
        // The pointer is only released when the hub was acquired.
        if (mouseHub().acquired)
            setPointerHeld(false);
        mouseHub().acquired = false;
    }

    DeviceResult acquire() override
    {
        MouseHub& hub = mouseHub();
        if (hub.acquired)
            return DeviceResult::NoEffect;
        hub.acquired = true;
        hub.buffer.clear();
        hub.overflow = false;
        // Acquiring starts from no movement and no buttons pressed, even if a button is physically
        // held.
        hub.state = MouseState{};
        setPointerHeld(true);
        return DeviceResult::Ok;
    }
    DeviceResult unacquire() override
    {
        MouseHub& hub = mouseHub();
        if (!hub.acquired)
            return DeviceResult::NoEffect;
        hub.acquired = false;
        hub.buffer.clear();
        setPointerHeld(false);
        return DeviceResult::Ok;
    }
    DeviceResult setBufferSize(uint32_t elements) override
    {
        // Checked on each append, so elements already past a smaller new capacity stay queued.
        mouseHub().capacity = elements;
        return DeviceResult::Ok;
    }
    DeviceResult getState(MouseState& state) override
    {
        MouseHub& hub = mouseHub();
        if (!hub.acquired)
            return DeviceResult::NotAcquired;
        state = hub.state;
        // Movement and wheel are cleared by each read, so the next read gives only what came
        // since; buttons keep their value.
        hub.state.x = hub.state.y = hub.state.z = 0;
        return DeviceResult::Ok;
    }
    DeviceResult getBufferedData(std::vector<MouseElement>& out, std::size_t maxElements) override
    {
        MouseHub& hub = mouseHub();
        if (!hub.acquired)
            return DeviceResult::NotAcquired;
        while (!hub.buffer.empty() && maxElements-- > 0) {
            out.push_back(hub.buffer.front());
            hub.buffer.pop_front();
        }
        const bool overflow = hub.overflow;
        hub.overflow = false;
        return overflow ? DeviceResult::BufferOverflow : DeviceResult::Ok;
    }
};

class SdlMouseBackend : public MouseBackend {
public:
    std::unique_ptr<MouseDevice> openMouse(PlatformHandle, PlatformHandle, MouseOpenStep& failedStep,
                                           DeviceResult& failure) override
    {
        if (!openPlatformVideo()) {
            failedStep = MouseOpenStep::InputSystem;
            failure = DeviceResult::NotInitialized;
            return nullptr;
        }
        failedStep = MouseOpenStep::None;
        return std::make_unique<SdlMouseDevice>();
    }
};

// Maps SDL buttons to indexes 0 to 3; X2 and any other button give -1.
int buttonIndex(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
    }
}

} // namespace

bool routeSdlInputEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        routeKey(event.key);
        return true;
    case SDL_MOUSEMOTION: {
        MouseHub& hub = mouseHub();
        // Motion adds to the immediate state only while acquired, so movement from before
        // acquisition is never reported.
        if (hub.acquired) {
            hub.state.x += event.motion.xrel;
            hub.state.y += event.motion.yrel;
        }
        if (event.motion.xrel != 0)
            routeMouseElement(MouseOffset::X, event.motion.xrel, event.motion.timestamp);
        if (event.motion.yrel != 0)
            routeMouseElement(MouseOffset::Y, event.motion.yrel, event.motion.timestamp);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int index = buttonIndex(event.button.button);
        // An unmapped button is dropped but still counts as a handled mouse event.
        if (index < 0)
            return true;
        const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
        MouseHub& hub = mouseHub();
        if (hub.acquired)
            hub.state.buttons[index] = pressed ? 0x80 : 0;
        routeMouseElement(static_cast<MouseOffset>(static_cast<int>(MouseOffset::Button0) + index), pressed ? 0x80 : 0,
                          event.button.timestamp);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        // Each wheel step becomes 120 units, so y = -2 gives -240.
        const int32_t delta = event.wheel.y * 120; // one notch
        MouseHub& hub = mouseHub();
        if (hub.acquired)
            hub.state.z += delta;
        if (delta != 0)
            routeMouseElement(MouseOffset::Wheel, delta, event.wheel.timestamp);
        return true;
    }
    default:
        // False leaves the event to the caller.
        return false;
    }
}

std::unique_ptr<event::KeyboardBackend> makeSdlKeyboardBackend() { return std::make_unique<SdlKeyboardBackend>(); }
std::unique_ptr<MouseBackend> makeSdlMouseBackend() { return std::make_unique<SdlMouseBackend>(); }
