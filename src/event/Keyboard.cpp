/*
 * The keyboard singleton, driven by one update() per pass. initDevice opens a device through the
 * backend and acquires it. Each update re-acquires a device marked lost, reads the immediate key
 * state, then drains the buffered transitions. Each transition adjusts the lock toggles and held
 * modifiers, becomes a KeyPress or KeyRelease event carrying its character and a clock time, and
 * is posted to EventQueue. The last press becomes the repeat event, whose repeats postRepeats
 * posts at the end of each update. reAcquire, unAcquire, closeDevice and readImmediateState keep
 * mAcquired and mLost in step with the device.
 */
#include "event/Keyboard.h"

#include <cstdlib>
#include <vector>

#include "event/BindCommands.h"
#include "event/EventQueue.h"
#include "event/KeyTables.h"
#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/console/SlowableClock.h"

namespace event {

namespace {

// Extra acquire attempts after a first failure, made back to back with no wait.
constexpr int MAX_ACQUIRE_RETRIES = 1000;

bool isDown(uint8_t state)
{
    // A key's state byte has its high bit set while the key is down.
    return (state & 0x80) != 0;
}

// A repeat setting as a decimal integer (0 when the text does not start with a number).
int32_t readMilliseconds(const char* path, int32_t fallback)
{
    // A missing entry keeps the default, but an entry that is not a number reads as 0: a rate of 0
    // turns repeats off in postRepeats, and a delay of 0 repeats at once.
    util::RegEntry& entry = util::RegistryMap::instance()->get(path);
    if (!entry.exists())
        return fallback;
    return static_cast<int32_t>(std::strtol(entry.getString().c_str(), nullptr, 10));
}

} // namespace

const char* keyDeviceResultText(KeyDeviceResult result)
{
    // Names a device result by its DirectInput constant for log lines; Other and any value outside
    // the enum get the fallback text.
    switch (result) {
    case KeyDeviceResult::Ok: return "DI_OK";
    case KeyDeviceResult::NoEffect: return "DI_NOEFFECT";
    case KeyDeviceResult::BufferOverflow: return "DI_BUFFEROVERFLOW";
    case KeyDeviceResult::NotAcquired: return "DIERR_NOTACQUIRED";
    case KeyDeviceResult::InputLost: return "DIERR_INPUTLOST";
    case KeyDeviceResult::Pending: return "E_PENDING";
    case KeyDeviceResult::InvalidParam: return "DIERR_INVALIDPARAM";
    case KeyDeviceResult::NotInitialized: return "DIERR_NOTINITIALIZED";
    case KeyDeviceResult::NotBuffered: return "DIERR_NOTBUFFERED";
    case KeyDeviceResult::OtherAppHasPriority: return "DIERR_OTHERAPPHASPRIO";
    case KeyDeviceResult::Other: break;
    }
    return "Unrecognized error value.";
}

Keyboard* Keyboard::getInstance()
{
    // The lambda runs only on the first call, as a function-local static initialiser, so the
    // console commands are registered once, before the keyboard is first handed out.
    static Keyboard* const keyboard = [] {
        registerKeyBindingCommands(); // the keyboard layer's console commands
        static Keyboard instance;
        return &instance;
    }();
    return keyboard;
}

Keyboard::~Keyboard() = default;

void Keyboard::setBackend(std::unique_ptr<KeyboardBackend> backend)
{
    // The device is released before the move, while the backend that opened it still exists.
    closeDevice();
    mBackend = std::move(backend);
}

bool Keyboard::initDevice(PlatformHandle instance, PlatformHandle window)
{
    // A second initialisation releases the device of the first.
    closeDevice();
    // With no backend, the log shows the same message as a failed input-system creation.
    if (mBackend == nullptr) {
        ErrorLog::error("Keyboard::initDevice: DirectInputCreate failed.\n");
        return false;
    }
    // The backend reports the failing step here; None, left when it names none, is logged as an
    // input-system failure.
    KeyboardOpenStep failed = KeyboardOpenStep::None;
    // The device buffer is asked for BUFFER_SIZE entries, the same limit update reads and
    // truncates to.
    mDevice = mBackend->openKeyboard(instance, window, BUFFER_SIZE, failed);
    if (mDevice == nullptr) {
        switch (failed) {
        case KeyboardOpenStep::None:
        case KeyboardOpenStep::InputSystem:
            ErrorLog::error("Keyboard::initDevice: DirectInputCreate failed.\n");
            break;
        case KeyboardOpenStep::Device:
            ErrorLog::error("Keyboard::initDevice: CreateDevice(SysKeyboard) failed.\n");
            break;
        case KeyboardOpenStep::DataFormat:
            ErrorLog::error("Keyboard::initDevice: SetDataFormat(SysKeyboard, dfDIKeyboard) failed.\n");
            break;
        case KeyboardOpenStep::CooperativeLevel:
            ErrorLog::error("Keyboard::initDevice: SetCooperativeLevel(SysKeyboard) failed.\n");
            break;
        case KeyboardOpenStep::BufferSize:
            ErrorLog::error("Keyboard::initDevice: SetProperty(Buffersize) failed.\n");
            break;
        }
        return false;
    }
    // A failed acquire leaves the device open, and the settings are still read. The next update's
    // state read then fails and marks the device lost, so a later update retries.
    const bool acquired = reAcquire();
    ErrorLog::info("Successfully Initialized Keyboard\n");
    readRepeatSettings();
    return acquired;
}

void Keyboard::readRepeatSettings()
{
    setRepeat(readMilliseconds("user/console/repeatDelay", DEFAULT_REPEAT_DELAY),
              readMilliseconds("user/console/repeatRate", DEFAULT_REPEAT_RATE));
}

bool Keyboard::reAcquire()
{
    // With no device there is nothing to acquire; this counts as success.
    if (mDevice == nullptr)
        return true;
    KeyDeviceResult result = mDevice->acquire();
    // NoEffect means the device was already acquired; both results count as success.
    if (result == KeyDeviceResult::Ok || result == KeyDeviceResult::NoEffect) {
        ErrorLog::info(result == KeyDeviceResult::Ok ? "Keyboard::reAcquire: Keyboard acquired.\n"
                                                     : "Keyboard::reAcquire: Keyboard already acquired.\n");
        resyncAfterAcquire();
        return true;
    }
    switch (result) {
    case KeyDeviceResult::InvalidParam:
        ErrorLog::error("Keyboard acquisition failed: DIERR_INVALIDPARAM\n");
        break;
    case KeyDeviceResult::NotInitialized:
        ErrorLog::error("Keyboard acquisition failed: DIERR_NOTINITIALIZED\n");
        break;
    case KeyDeviceResult::OtherAppHasPriority:
        ErrorLog::error("Keyboard acquisition failed: DIERR_OTHERAPPHASPRIO\n");
        break;
    default:
        ErrorLog::error("Generic Error in Keyboard::reAcquire. %s\n", keyDeviceResultText(result));
        break;
    }
    // After the failure is logged once, up to MAX_ACQUIRE_RETRIES further attempts follow without
    // logging, 1001 in all.
    for (int attempt = 0; attempt < MAX_ACQUIRE_RETRIES; ++attempt) {
        result = mDevice->acquire();
        if (result == KeyDeviceResult::Ok || result == KeyDeviceResult::NoEffect) {
            resyncAfterAcquire();
            return true;
        }
    }
    ErrorLog::error("Keyboard::reAcquire: Timed out while trying to reacquire Keyboard.\n");
    return false;
}

void Keyboard::resyncAfterAcquire()
{
    // Runs only when this object thought the device was unacquired, so a redundant acquire keeps
    // the held key repeating.
    if (mAcquired)
        return;
    mAcquired = true;
    // Keys may have been pressed or released while another window had the keyboard: the
    // held key is no longer known to be held, and the modifiers follow the keys as they are.
    mRepeatEvent = Event();
    mRepeatsSent = 0;
    // If the read fails, the modifiers keep their old values even though mAcquired is now true.
    if (mDevice->getState(mKeyState) != KeyDeviceResult::Ok)
        return;
    // Only shift, ctrl and alt are taken from the keys; the caps-lock and num-lock toggles are
    // counted from presses and stay as they were.
    mShift = isDown(mKeyState[KeyLeftShift]) || isDown(mKeyState[KeyRightShift]);
    mCtrl = isDown(mKeyState[KeyLeftCtrl]) || isDown(mKeyState[KeyRightCtrl]);
    mAlt = isDown(mKeyState[KeyLeftAlt]) || isDown(mKeyState[KeyRightAlt]);
}

void Keyboard::unAcquire()
{
    if (mDevice == nullptr)
        return;
    if (mDevice->unacquire() == KeyDeviceResult::NoEffect)
        ErrorLog::error("Keyboard::unAcquire: Keyboard already unAcquired.\n");
    // Cleared whatever the device answers.
    mAcquired = false;
}

bool Keyboard::closeDevice()
{
    if (mDevice != nullptr) {
        if (mDevice->unacquire() == KeyDeviceResult::NoEffect)
            ErrorLog::warning("Keyboard::closeDevice: Keyboard unacquired but not previously acquired.\n");
        mDevice.reset();
    }
    // Cleared even when there was no device.
    mAcquired = false;
    return true;
}

bool Keyboard::readImmediateState()
{
    // Fills mKeyState, which keyState() serves and resyncAfterAcquire also reads.
    const KeyDeviceResult result = mDevice->getState(mKeyState);
    switch (result) {
    case KeyDeviceResult::Ok:
        return true;
    case KeyDeviceResult::NotAcquired:
        ErrorLog::error("Keyboard::update: Device not acquired.\n");
        // NotAcquired and InputLost mark the device lost, so the next update calls reAcquire;
        // other failures only skip this pass.
        mLost = true;
        mAcquired = false;
        break;
    case KeyDeviceResult::InputLost:
        ErrorLog::error("Keyboard::update: Keyboard access has been interrupted.\n");
        mLost = true;
        mAcquired = false;
        break;
    case KeyDeviceResult::Pending:
        ErrorLog::error("Keyboard::update: Waiting for device to warm up.\n");
        break;
    case KeyDeviceResult::InvalidParam:
        ErrorLog::error("Keyboard::update: Invalid data passed.\n");
        break;
    default:
        ErrorLog::error("Keyboard::update: Generic error. %s\n", keyDeviceResultText(result));
        break;
    }
    return false;
}

bool Keyboard::update()
{
    if (mDevice == nullptr)
        return false;
    if (mLost) {
        // If reAcquire fails, mLost stays set and the pass goes on; the state read below decides
        // whether it ends here.
        if (reAcquire())
            mLost = false;
        else
            ErrorLog::error("Keyboard::update: Lost keyboard last update and couldn't get it back.\n");
    }
    if (!readImmediateState())
        return false;

    std::vector<KeyElement> elements;
    const KeyDeviceResult result = mDevice->getBufferedData(elements, BUFFER_SIZE);
    switch (result) {
    case KeyDeviceResult::Ok:
        break;
    case KeyDeviceResult::BufferOverflow:
        // Some transitions were lost, but those read are real: post them.
        ErrorLog::warning("Keyboard::update: Keyboard buffer overflowed; keys were lost.\n");
        break;
    case KeyDeviceResult::NotAcquired:
        ErrorLog::error("Keyboard::update: Device not acquired.\n");
        return false;
    case KeyDeviceResult::NotBuffered:
        ErrorLog::error("Keyboard::update: Keyboard data not buffered.\n");
        return false;
    case KeyDeviceResult::Pending:
        ErrorLog::error("Keyboard::update: Waiting for device to warm up.\n");
        return false;
    case KeyDeviceResult::NotInitialized:
        ErrorLog::error("Keyboard::update: Keyboard not initialized.\n");
        return false;
    case KeyDeviceResult::InputLost:
        ErrorLog::error("Keyboard::update: Keyboard access has been interrupted.\n");
        return false;
    case KeyDeviceResult::InvalidParam:
        ErrorLog::error("Keyboard::update: Invalid data passed.\n");
        return false;
    default:
        ErrorLog::error("Keyboard::update: Generic error. %s\n", keyDeviceResultText(result));
        return false;
    }
    // Guards against a backend that returns more elements than were asked for.
    if (elements.size() > BUFFER_SIZE)
        elements.resize(BUFFER_SIZE);

    SlowableClock* clock = EventQueue::clock();
    for (const KeyElement& element : elements) {
        const uint8_t code = element.scanCode;
        const bool pressed = element.pressed;
        switch (code) {
        case KeyNumLock:
            // Lock keys flip only on a press, so a release leaves them alone.
            if (pressed) {
                mNumLock = !mNumLock;
                ErrorLog::warning("Caught a num lock; num lock is now %s.\n", mNumLock ? "on" : "off");
            }
            break;
        case KeyCapsLock:
            if (pressed)
                mCapsLock = !mCapsLock;
            break;
        case KeyLeftShift:
        case KeyRightShift:
            // Either side's latest transition sets the flag: releasing one shift while the other
            // is still held clears mShift.
            mShift = pressed;
            break;
        case KeyLeftAlt:
        case KeyRightAlt:
            mAlt = pressed;
            break;
        case KeyLeftCtrl:
        case KeyRightCtrl:
            mCtrl = pressed;
            break;
        default:
            break;
        }

        Event event;
        event.type = pressed ? KeyPress : KeyRelease;
        // Built after the flags change, so a shift press carries ModShift itself and its release
        // does not.
        event.mod = getModifiers();
        event.mask = -1;
        event.i = code;
        // Uses the flags as this transition left them: 0x1E pressed with shift held and caps lock
        // off gives "A".
        const char c = KeyCharTable::lookup(code, mNumLock, mCapsLock, mShift);
        // A key with no character leaves s as default constructed.
        if (c != 0)
            event.s.assign(1, c);
        // Stamped from the device's time for the transition, not the time of this pass, so the
        // repeat delay counts from the real press.
        event.time = static_cast<int32_t>(clock->toMillisecondsSinceStart(element.timeStamp));
        // A key without a character logs a blank rather than a NUL byte.
        ErrorLog::warning("Got a key: %s == %c\n", DikNameTable::codeToName(code), c != 0 ? c : ' ');
        EventQueue::post(event);

        // Any press, a modifier or lock key included, becomes the repeat event; a release clears
        // it only when it is the same key, so releasing an earlier key leaves the newer one
        // repeating.
        if (pressed) {
            mRepeatEvent = event;
            mPressTime = event.time;
            mRepeatsSent = 0;
        } else if (mRepeatEvent.type != Nop && mRepeatEvent.i == event.i) {
            mRepeatEvent = Event();
        }
    }
    postRepeats();
    return true;
}

void Keyboard::postRepeats()
{
    // A rate of 0 also keeps the division below from dividing by zero.
    if (mRepeatRate == 0 || mRepeatEvent.type == Nop)
        return;
    const int64_t now = EventQueue::now();
    // Adding one rate puts the first repeat exactly at the delay. With delay 500 and rate 100: at
    // 500 ms after the press, elapsed is 100 and one repeat is due; at 750 ms, elapsed is 350, and
    // with one already sent (350 - 100) / 100 = 2.5, so two more go out. Before 400 ms, elapsed
    // clamps to 0 and nothing is due.
    int64_t elapsed = now - mPressTime - mRepeatDelay + mRepeatRate;
    if (elapsed < 0)
        elapsed = 0;
    const double due = static_cast<double>(elapsed - mRepeatsSent * mRepeatRate) /
                       static_cast<double>(mRepeatRate);
    const int64_t count = due > 0.0 ? static_cast<int64_t>(due) : 0;
    // After a stall only a short burst is posted; the missed repeats count as sent.
    const int64_t posted = count < MAX_REPEAT_BURST ? count : MAX_REPEAT_BURST;
    for (int64_t k = 0; k < posted; ++k)
        EventQueue::post(mRepeatEvent);
    mRepeatsSent += count;
}

int32_t Keyboard::getModifiers() const
{
    // The caps-lock and num-lock bits come from the toggles, not from whether those keys are held.
    return (mShift ? ModShift : 0) | (mCapsLock ? ModCapsLock : 0) | (mAlt ? ModAlt : 0) | (mCtrl ? ModCtrl : 0) |
           (mNumLock ? ModNumLock : 0);
}

void Keyboard::setRepeat(int32_t delay, int32_t rate)
{
    // No range check. Both values apply from the next postRepeats, measured from the press time
    // already stored.
    mRepeatDelay = delay;
    mRepeatRate = rate;
}

void Keyboard::resetState()
{
    // The device, mAcquired and the repeat settings are left as they are; only the tracked key
    // state is cleared.
    mRepeatEvent = Event();
    mPressTime = 0;
    mRepeatsSent = 0;
    mNumLock = mCapsLock = mShift = mCtrl = mAlt = false;
    mLost = false;
    for (uint8_t& key : mKeyState)
        key = 0;
}

} // namespace event
