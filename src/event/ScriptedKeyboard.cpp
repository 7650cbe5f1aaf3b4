/*
 * Implements the scripted keyboard. The backend and every device it opens share one
 * ScriptedKeyboardState, so the owner's press, release and queued results reach whichever device
 * is open. Each device call pops the next scripted result from its own queue, with Ok when the
 * queue is empty, and then applies the acquired flag. Destroying a device clears the acquired flag
 * and counts the release.
 */
#include "event/ScriptedKeyboard.h"

#include <algorithm>
#include <cstring>

namespace event {

namespace {

KeyDeviceResult nextResult(std::deque<KeyDeviceResult>& results)
{
    // An empty queue means Ok, so calls the owner never scripted succeed.
    if (results.empty())
        return KeyDeviceResult::Ok;
    const KeyDeviceResult result = results.front();
    results.pop_front();
    return result;
}

class ScriptedKeyboardDevice : public KeyboardDevice {
public:
    explicit ScriptedKeyboardDevice(std::shared_ptr<ScriptedKeyboardState> state) : mState(std::move(state)) {}
    ~ScriptedKeyboardDevice() override
    {
        mState->acquired = false;
        ++mState->devicesReleased;
    }

    KeyDeviceResult acquire() override
    {
        ++mState->acquireCalls;
        KeyDeviceResult result = nextResult(mState->acquireResults);
        // With nothing queued, two acquire calls give Ok and then NoEffect. A scripted failure
        // leaves the flag as it was. acquireCalls counts every call, failing ones included.
        if (result == KeyDeviceResult::Ok && mState->acquired)
            result = KeyDeviceResult::NoEffect;
        if (result == KeyDeviceResult::Ok || result == KeyDeviceResult::NoEffect)
            mState->acquired = true;
        return result;
    }

    KeyDeviceResult unacquire() override
    {
        // Unacquire takes no scripted result. It reports NoEffect when the device was not
        // acquired.
        const bool was = mState->acquired;
        mState->acquired = false;
        return was ? KeyDeviceResult::Ok : KeyDeviceResult::NoEffect;
    }

    KeyDeviceResult getState(uint8_t state[256]) override
    {
        KeyDeviceResult result = nextResult(mState->stateResults);
        // A scripted Ok becomes NotAcquired while the device is unacquired. On any result but Ok,
        // `state` is left untouched.
        if (result == KeyDeviceResult::Ok && !mState->acquired)
            result = KeyDeviceResult::NotAcquired;
        if (result == KeyDeviceResult::Ok)
            std::memcpy(state, mState->keys, 256);
        return result;
    }

    KeyDeviceResult getBufferedData(std::vector<KeyElement>& out, std::size_t maxElements) override
    {
        const KeyDeviceResult result = nextResult(mState->bufferResults);
        // BufferOverflow still delivers elements, as Ok does. Any other result delivers nothing
        // and leaves the buffer intact. The acquired flag is not checked here.
        if (result != KeyDeviceResult::Ok && result != KeyDeviceResult::BufferOverflow)
            return result;
        // For example, with 5 elements queued and maxElements 3, the oldest 3 are appended and 2
        // remain.
        const std::size_t count = std::min(maxElements, mState->buffer.size());
        out.insert(out.end(), mState->buffer.begin(), mState->buffer.begin() + static_cast<std::ptrdiff_t>(count));
        mState->buffer.erase(mState->buffer.begin(), mState->buffer.begin() + static_cast<std::ptrdiff_t>(count));
        return result;
    }

private:
    std::shared_ptr<ScriptedKeyboardState> mState;
};

} // namespace

ScriptedKeyboardBackend::ScriptedKeyboardBackend() : mState(std::make_shared<ScriptedKeyboardState>()) {}

std::unique_ptr<KeyboardDevice> ScriptedKeyboardBackend::openKeyboard(PlatformHandle, PlatformHandle, uint32_t,
                                                                      KeyboardOpenStep& failedStep)
{
    // openFailure stays set, so every open fails until the owner resets it. The handles and
    // bufferSize are ignored, and press appends without a limit.
    failedStep = mState->openFailure;
    if (failedStep != KeyboardOpenStep::None)
        return nullptr;
    ++mState->devicesOpened;
    return std::make_unique<ScriptedKeyboardDevice>(mState);
}

void ScriptedKeyboardBackend::press(uint8_t scanCode, uint32_t timeStamp)
{
    // The sequence number rises by one for each element, across presses and releases alike.
    mState->buffer.push_back(KeyElement{scanCode, true, timeStamp, mState->nextSequence++});
    mState->keys[scanCode] = 0x80;
}

void ScriptedKeyboardBackend::release(uint8_t scanCode, uint32_t timeStamp)
{
    mState->buffer.push_back(KeyElement{scanCode, false, timeStamp, mState->nextSequence++});
    mState->keys[scanCode] = 0;
}

void ScriptedKeyboardBackend::setKeyDown(uint8_t scanCode, bool down)
{
    mState->keys[scanCode] = down ? 0x80 : 0;
}

} // namespace event
