/*
 * Plays scripted mouse input. ScriptedMouseBackend and every device it opens share one
 * ScriptedMouseState. The owner's move and button calls fill that state's buffer and immediate
 * state, and the devices hand them out. Each device counts itself in devicesOpened and
 * devicesReleased. acquire, getState and getBufferedData each first take the front of their own
 * result queue, so the owner can script failures apart from the input data.
 */
#include "platforms/ScriptedMouse.h"

namespace {

// Pops the next scripted result. An empty queue answers Ok, so an unscripted call acts as a
// working device: queuing {NotAcquired} fails one call, then Ok follows.
DeviceResult next(std::deque<DeviceResult>& results)
{
    if (results.empty())
        return DeviceResult::Ok;
    const DeviceResult result = results.front();
    results.pop_front();
    return result;
}

class ScriptedMouseDevice : public MouseDevice {
public:
    explicit ScriptedMouseDevice(std::shared_ptr<ScriptedMouseState> state) : mState(std::move(state))
    {
        ++mState->devicesOpened;
    }
    ~ScriptedMouseDevice() override { ++mState->devicesReleased; }

    DeviceResult acquire() override
    {
        const DeviceResult result = next(mState->acquireResults);
        // A scripted Ok while already acquired gives NoEffect and keeps the flag set. A scripted
        // failure is returned as is and never changes the flag.
        if (result == DeviceResult::Ok && mState->acquired)
            return DeviceResult::NoEffect;
        if (result == DeviceResult::Ok)
            mState->acquired = true;
        return result;
    }
    DeviceResult unacquire() override
    {
        if (!mState->acquired)
            return DeviceResult::NoEffect;
        mState->acquired = false;
        return DeviceResult::Ok;
    }
    DeviceResult setBufferSize(uint32_t) override { return DeviceResult::Ok; }
    DeviceResult getState(MouseState& state) override
    {
        const DeviceResult result = next(mState->stateResults);
        if (result != DeviceResult::Ok)
            return result;
        if (!mState->acquired)
            return DeviceResult::NotAcquired;
        state = mState->state;
        // Movement is relative: x, y and z are cleared by each read, so the next read reports only
        // what moved since. Buttons keep their value.
        mState->state.x = mState->state.y = mState->state.z = 0;
        return DeviceResult::Ok;
    }
    DeviceResult getBufferedData(std::vector<MouseElement>& out, std::size_t maxElements) override
    {
        const DeviceResult result = next(mState->bufferResults);
        if (result != DeviceResult::Ok)
            return result;
        if (!mState->acquired)
            return DeviceResult::NotAcquired;
        // Hands out at most maxElements of the oldest elements and leaves the rest queued for the
        // next call; maxElements 0 moves nothing.
        while (!mState->buffer.empty() && maxElements-- > 0) {
            out.push_back(mState->buffer.front());
            mState->buffer.pop_front();
        }
        return DeviceResult::Ok;
    }

private:
    std::shared_ptr<ScriptedMouseState> mState;
};

} // namespace

ScriptedMouseBackend::ScriptedMouseBackend() : mState(std::make_shared<ScriptedMouseState>()) {}

std::unique_ptr<MouseDevice> ScriptedMouseBackend::openMouse(PlatformHandle, PlatformHandle, MouseOpenStep& failedStep,
                                                             DeviceResult& failure)
{
    // failedStep is always written, None on success; failure is only written when the open fails.
    failedStep = mState->openFailure;
    if (failedStep != MouseOpenStep::None) {
        failure = DeviceResult::Other;
        return nullptr;
    }
    return std::make_unique<ScriptedMouseDevice>(mState);
}

void ScriptedMouseBackend::move(int32_t dx, int32_t dy, uint32_t timeStamp)
{
    // Each non-zero axis gets its own element and sequence number, so move(3, 0, t) queues one X
    // element and move(0, 0, t) queues none.
    if (dx != 0)
        mState->buffer.push_back({MouseOffset::X, dx, timeStamp, mState->nextSequence++});
    if (dy != 0)
        mState->buffer.push_back({MouseOffset::Y, dy, timeStamp, mState->nextSequence++});
    mState->state.x += dx;
    mState->state.y += dy;
}

void ScriptedMouseBackend::button(int index, bool pressed, uint32_t timeStamp)
{
    // Only buttons 0 to 3 exist; any other index is ignored, with nothing queued and no state
    // changed.
    if (index < 0 || index > 3)
        return;
    // The offset is Button0 moved on by the index, so index 2 gives the offset two past Button0.
    const MouseOffset offset = static_cast<MouseOffset>(static_cast<int>(MouseOffset::Button0) + index);
    mState->buffer.push_back({offset, pressed ? 0x80 : 0, timeStamp, mState->nextSequence++});
    // 0x80 marks a pressed button and 0 a released one, the same value in the element and in the
    // state.
    mState->state.buttons[index] = pressed ? 0x80 : 0;
}
