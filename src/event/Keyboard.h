#pragma once
// The keyboard: reads a buffered keyboard device once per main-loop pass and posts a
// KeyPress or KeyRelease event for every key transition, with the key's character; tracks
// shift, ctrl and alt and the caps-lock and num-lock toggles; repeats the last pressed key
// after a delay at a rate. The device comes from a KeyboardBackend (the platform layer's,
// or a scripted one in tests and headless runs).

#include <cstdint>
#include <memory>

#include "event/Event.h"
#include "event/KeyboardBackend.h"

namespace event {

// Scan codes the keyboard itself watches.
enum KeyCode : uint8_t {
    KeyNumLock = 0x45,
    KeyCapsLock = 0x3A,
    KeyLeftShift = 0x2A,
    KeyRightShift = 0x36,
    KeyLeftAlt = 0x38,
    KeyRightAlt = 0xB8,
    KeyLeftCtrl = 0x1D,
    KeyRightCtrl = 0x9D,
};

class Keyboard {
public:
    static constexpr uint32_t BUFFER_SIZE = 256;
    static constexpr int32_t DEFAULT_REPEAT_DELAY = 500;
    static constexpr int32_t DEFAULT_REPEAT_RATE = 100;
    // At most this many repeats are posted in one pass; a longer stall drops the rest.
    static constexpr int32_t MAX_REPEAT_BURST = 3;

    // The process-wide keyboard, created on first use and never destroyed.
    static Keyboard* getInstance();

    Keyboard() = default;
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // The backend that opens devices (owned). Closes any open device first.
    void setBackend(std::unique_ptr<KeyboardBackend> backend);
    KeyboardBackend* getBackend() const { return mBackend.get(); }

    // Opens, configures and acquires the device (releasing one opened earlier), then reads
    // the repeat settings. True when the device was acquired.
    bool initDevice(PlatformHandle instance, PlatformHandle window);
    bool reAcquire();
    void unAcquire();
    // Unacquires and releases the device. Always true.
    bool closeDevice();
    bool hasDevice() const { return mDevice != nullptr; }

    // Reads the device, posts the key events and the due repeats. False on a device error.
    bool update();
    // Posts the repeats of the held key that have come due.
    void postRepeats();

    // Shift 1, caps lock 2, alt 4, ctrl 8, num lock 16.
    int32_t getModifiers() const;
    void setRepeat(int32_t delay, int32_t rate);
    int32_t getRepeatDelay() const { return mRepeatDelay; }
    int32_t getRepeatRate() const { return mRepeatRate; }
    // The immediate state of one key (bit 7 set: down), as of the last update.
    uint8_t keyState(uint8_t scanCode) const { return mKeyState[scanCode]; }

    // Forgets the toggles, the modifiers and the repeat (a replay or a test starting afresh).
    void resetState();

private:
    void readRepeatSettings();
    // After the device was unacquired: the held modifiers may have changed unseen.
    void resyncAfterAcquire();
    bool readImmediateState();

    std::unique_ptr<KeyboardBackend> mBackend;
    std::unique_ptr<KeyboardDevice> mDevice;
    uint8_t mKeyState[256] = {};
    Event mRepeatEvent;
    int32_t mPressTime = 0;
    int64_t mRepeatsSent = 0; // wide: a long stall at a short rate counts many
    int32_t mRepeatDelay = DEFAULT_REPEAT_DELAY;
    int32_t mRepeatRate = DEFAULT_REPEAT_RATE;
    bool mNumLock = false;
    bool mCapsLock = false;
    bool mShift = false;
    bool mCtrl = false;
    bool mAlt = false;
    bool mLost = false;
    bool mAcquired = false; // as far as this object knows
};

} // namespace event

using event::Keyboard;
