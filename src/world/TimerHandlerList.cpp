#include "world/TimerHandlerList.h"

#include "util/ErrorLog.h"
#include "util/math/UniqueID.h"
#include "vm/VirtualMachine.h"
#include "world/HandlerList.h"

void TimerHandler::start(int32_t id, const VmData& value, float newPeriod, bool newRepeat)
{
    mID = id;
    handler = value;
    repeat = newRepeat;
    period = newPeriod;
    timeLeft = newPeriod;
    paused = false;
}

bool TimerHandler::tick(float elapsed)
{
    if (mID == 0)
        return true;
    if (paused)
        return false;
    timeLeft -= elapsed;
    if (timeLeft >= 0.0f)
        return false;
    if (handler.findVM() == nullptr) {
        ErrorLog::error("TimerHandler::tick: dead VM %d for timer handler", handler.getVmID());
        free();
        return true;
    }
    // The script may free or reuse this record while it runs: the call works on copies.
    const int32_t id = mID;
    const VmData invoked = handler;
    const int32_t rc = invokeScriptHandler(invoked);
    if (mID != id)
        return mID == 0;
    if (rc != EXIT_RANUNTILRETURN) {
        ErrorLog::error("TimerHandler::tick: invokeHandler(%s) failed, rc = %d", vmDataToString(invoked).c_str(), rc);
        if (rc == EXIT_DEADVM) {
            ErrorLog::error("Suppressing bad handler");
            free();
            return true;
        }
    }
    if (repeat) {
        // The overshoot carries over, so a repeating timer keeps its average rate.
        timeLeft += period;
        return false;
    }
    free();
    return true;
}

TimerHandlerList& TimerHandlerList::getInstance()
{
    static TimerHandlerList instance;
    return instance;
}

int32_t TimerHandlerList::addHandler(const VmData& handler, float period, bool repeat)
{
    if (!handler.isa(VMHANDLER)) {
        ErrorLog::error("TimerHandlerList::addHandler(%s): VmData isn't a handler, not adding.\n",
                        vmDataToString(handler).c_str());
        return 0;
    }
    if (handler.findVM() == nullptr)
        return 0;
    TimerHandler* record = nullptr;
    for (TimerHandler& timer : mTimers)
        if (timer.mID == 0) {
            record = &timer;
            break;
        }
    if (record == nullptr)
        record = &mTimers.emplace_back();
    record->start(getNextUniqueID(), handler, period, repeat);
    return record->mID;
}

bool TimerHandlerList::removeHandler(int32_t id)
{
    for (TimerHandler& timer : mTimers)
        if (timer.mID == id) {
            timer.free();
            return true;
        }
    if (ErrorLog::isEnabled('w'))
        ErrorLog::warning("TimerHandlerList::removeHandler(%d) -- not found!\n", id);
    return false;
}

bool TimerHandlerList::pauseHandler(int32_t id, bool pause)
{
    for (TimerHandler& timer : mTimers)
        if (timer.mID == id) {
            timer.paused = pause;
            return true;
        }
    ErrorLog::error("TimerHandlerList::removeHandler(%d) -- not found!\n", id);
    return false;
}

void TimerHandlerList::clear()
{
    if (!mTicking) {
        mTimers.clear();
        return;
    }
    // A script ended the run while its timer fired: the records go after the tick.
    for (TimerHandler& timer : mTimers)
        timer.free();
    mClearPending = true;
}

void TimerHandlerList::tick(float elapsed)
{
    // List nodes stay in place while the list grows (scripts may add timers while one
    // fires; new ones are appended and count down from the next tick on).
    mTicking = true;
    const std::size_t count = mTimers.size();
    auto it = mTimers.begin();
    for (std::size_t k = 0; k < count; ++k, ++it)
        it->tick(elapsed);
    mTicking = false;
    if (mClearPending) {
        mClearPending = false;
        mTimers.clear();
    }
}
