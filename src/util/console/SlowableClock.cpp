/*
 * Drives game time from a millisecond source. Physics advances in fixed steps of 1/rate seconds
 * counted since resetClocks. The throttle busy-waits inside physicsTick so that ticks come at most
 * "throttle" times per second. graphicsTick moves the frame time with real time but lets a frame
 * advance by at most one physics step, and adds the excess to the slip. getGameTime subtracts that
 * slip. The constructor checks the settings and then resets the clocks, which leaves the clock
 * paused.
 */
#include "util/console/SlowableClock.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <locale>
#include <sstream>

#include "util/ErrorLog.h"

namespace {

constexpr int32_t MAX_THROTTLE_WAIT = 50;    // milliseconds one tick waits at most
constexpr int32_t THROTTLE_SLACK = 5;        // the last milliseconds are not waited out
constexpr double TIME_GRID = 16384.0;        // realTime is a multiple of 1 / TIME_GRID

std::ostringstream classicStream()
{
    std::ostringstream out;
    // The classic locale gives log lines the same decimal point and digit grouping whatever the
    // user's locale is.
    out.imbue(std::locale::classic());
    return out;
}

} // namespace

SlowableClock* SlowableClock::getInstance()
{
    // Kept until the process ends; never torn down with the singletons.
    static SlowableClock clock(systemMilliseconds, readClockSettings());
    return &clock;
}

uint32_t SlowableClock::systemMilliseconds()
{
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    // Truncated to 32 bits, so the count wraps about every 49.7 days; the unsigned differences
    // taken below still come out right across a wrap.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

SlowableClock::SlowableClock(MillisecondSource milliseconds, const ClockSettings& settings)
    : mMilliseconds(std::move(milliseconds))
{
    float rate = DEFAULT_PHYSICS_RATE;
    if (settings.physicsRate) {
        rate = *settings.physicsRate;
        // Testing !(rate > 0) also rejects NaN, which a plain rate <= 0 test would let through.
        if (!(rate > 0.0f))
            fatalError("%s", "SlowableClock: You have a regentry called PhysicsRate - if you use "
                             "it, it must NOT be <= zero. Default if you delete it is 20.");
    }
    float throttle = DEFAULT_PHYSICS_THROTTLE;
    if (settings.physicsThrottle) {
        throttle = *settings.physicsThrottle;
        // The throttle, in ticks per second, must be above the rate; with the defaults 20 and 30
        // the step is 0.05 s and the throttle interval is 33 ms.
        if (!(throttle > rate))
            fatalError("%s", "SlowableClock: You have a regentry called PhysicsThrottle - if you "
                             "use it, it must NOT be <= the PhysicsRate. Default if you delete it "
                             "is 30.");
    }

    mPhysicsDeltaT = 1.0f / rate;
    const float interval = 1000.0f / throttle;
    // 1000 / 30 = 33.33 truncates to 33 ms; a throttle small enough to push the interval past
    // INT32_MAX is clamped rather than converted out of range.
    mThrottleInterval = interval >= static_cast<float>(INT32_MAX) ? INT32_MAX
                                                                   : static_cast<int32_t>(interval);
    // All three time stamps start at construction, so the first throttle wait counts from here.
    mLastGraphicsTickTime = mLastPhysicsTickTime = mStartTime = now();
    resetClocks();
}

SlowableClock::~SlowableClock()
{
    if (ErrorLog::isEnabled('e'))
        ErrorLog::writeRaw(report());
}

float SlowableClock::getSecondsSinceStart()
{
    // The unsigned difference survives a wrap of the counter; 2500 ms gives 2.5 s.
    return static_cast<float>((now() - mStartTime) * 0.001);
}

uint32_t SlowableClock::getMillisecondsSinceStart()
{
    return now() - mStartTime;
}

uint32_t SlowableClock::toMillisecondsSinceStart(uint32_t time) const
{
    // `time` must come from the same millisecond source as the start time.
    return time - mStartTime;
}

float SlowableClock::getSecondsSinceReset()
{
    return static_cast<float>((now() - mResetTime) * 0.001);
}

void SlowableClock::resetClocks()
{
    if (ErrorLog::isEnabled('k'))
        ErrorLog::writeRaw("SlowableClock::resetClocks");
    mResetTime = now();
    // Real time, frame time and slip restart at zero with the step count, and the clock stays
    // paused until setPaused(false).
    mRealTime = mFrameTime = mGraphicsDeltaT = mSlip = 0.0f;
    mRunningSteps = 0;
    mPaused = true;
    mSlowed = false;
}

bool SlowableClock::isPhysicsTickDue()
{
    // Due when one more step would still end before now; with 0.05 s steps and a realTime of 1.0,
    // a tick is due once more than 1.05 s have passed since the reset.
    return mRealTime + mPhysicsDeltaT < getSecondsSinceReset();
}

int32_t SlowableClock::getThrottleWait()
{
    // The time is computed unsigned and read as signed, so an overdue tick gives a negative wait,
    // which becomes 0. Example: last tick at 1000, interval 33, now 1020 gives a wait of 13 ms.
    const auto wait = static_cast<int32_t>(
        mLastPhysicsTickTime + static_cast<uint32_t>(mThrottleInterval) - now());
    return wait > 0 ? wait : 0;
}

bool SlowableClock::isPhysicsTickNear()
{
    // Example: a 20 ms wait minus 5 ms slack and an 8 ms lead leaves 7 ms; after a 0.016 s frame
    // the limit is 8 ms, so the tick counts as near.
    const float wait = static_cast<float>(getThrottleWait() - THROTTLE_SLACK - mTickLead);
    return wait <= mGraphicsDeltaT * 500.0f;
}

void SlowableClock::spin()
{
    // Polling the timer keeps the wait a real wait that no optimiser removes.
    const uint32_t start = now();
    while (now() == start) {
    }
}

void SlowableClock::sleepForExtraRealTime()
{
    int32_t wait = getThrottleWait();
    // A wait over 50 ms is logged and cut to 50, so one tick stalls the loop for at most that
    // long.
    if (wait > MAX_THROTTLE_WAIT) {
        if (ErrorLog::isEnabled('e'))
            ErrorLog::writeRaw("SlowableClock::sleepForExtraRealTime #1 had too long to wait: " +
                               std::to_string(wait));
        wait = MAX_THROTTLE_WAIT;
    }
    // Waits out all but the last THROTTLE_SLACK milliseconds, one timer step at a time.
    while (wait > THROTTLE_SLACK) {
        spin();
        const int32_t remaining = getThrottleWait();
        if (remaining <= wait) {
            wait = remaining;
        } else {
            if (ErrorLog::isEnabled('e'))
                ErrorLog::writeRaw(
                    "SlowableClock::sleepForExtraRealTime had a longer wait, keeping original." +
                    std::to_string(remaining));
            --wait;
        }
    }
}

void SlowableClock::physicsTick()
{
    const auto lead = static_cast<int32_t>(now() - mLastGraphicsTickTime);
    // The lead is how long after the last frame this tick began, clamped to 0 through the throttle
    // interval; isPhysicsTickNear uses it for the next pass.
    mTickLead = lead < 0 ? 0 : (lead > mThrottleInterval ? mThrottleInterval : lead);
    sleepForExtraRealTime();
    // Stamped after the sleep, so the next throttle wait counts from when this tick really ran.
    mLastPhysicsTickTime = now();
    ++mPhysicsFrames;
    // While paused the tick is still counted and throttled, but the step count and real time stand
    // still.
    if (!mPaused) {
        ++mRunningSteps;
        const double exact = static_cast<double>(mRunningSteps) * mPhysicsDeltaT;
        // Deriving real time from the step count keeps rounding from adding up. Example: step 3 at
        // 0.05 s is 0.15, which becomes 2458 / 16384, about 0.150024.
        mRealTime = static_cast<float>(std::floor(exact * TIME_GRID + 0.5) / TIME_GRID);
    }
    if (ErrorLog::isEnabled('k')) {
        std::ostringstream line = classicStream();
        line << "SlowableClock:: physics tick #" << mPhysicsFrames
             << (mPaused ? " (paused)" : " (running)") << ", deltaT=" << mPhysicsDeltaT
             << ", realTime=" << mRealTime;
        ErrorLog::writeRaw(line.str());
    }
}

float SlowableClock::getPhysicsDeltaT()
{
    return mPaused ? 0.0f : mPhysicsDeltaT;
}

float SlowableClock::getRealTime()
{
    return mRealTime;
}

void SlowableClock::setPaused(bool paused)
{
    mPaused = paused;
}

bool SlowableClock::isPaused()
{
    return mPaused;
}

void SlowableClock::graphicsTick()
{
    ++mGraphicsFrames;
    mLastGraphicsTickTime = now();
    // newSlip is how far real time has run past frame time plus slip plus one step. Example: with
    // a 0.05 s step, frame time 1.0, slip 0 and now 1.08, newSlip is 0.03, so the frame moves 0.05
    // and the slip becomes 0.03.
    const auto nowSeconds = static_cast<float>((mLastGraphicsTickTime - mResetTime) * 0.001);
    const float newSlip = nowSeconds - mFrameTime - mSlip - mPhysicsDeltaT;
    if (ErrorLog::isEnabled('k')) {
        std::ostringstream line = classicStream();
        line << "SlowableClock:: newSlip = " << nowSeconds << " - " << mFrameTime << " - "
             << mSlip << " - " << mPhysicsDeltaT << " = " << newSlip;
        ErrorLog::writeRaw(line.str());
    }
    if (newSlip > 0.0f) {
        mSlip += newSlip;
        mSlowed = true;
        mGraphicsDeltaT = mPhysicsDeltaT;
    } else {
        mSlowed = false;
        // Otherwise the frame moves by all the real time since the last frame time, and the slip
        // already gathered stays as it is.
        mGraphicsDeltaT = nowSeconds - mFrameTime;
    }
    mFrameTime += mGraphicsDeltaT;
    if (ErrorLog::isEnabled('k')) {
        std::ostringstream line = classicStream();
        line << "SlowableClock:: graphics tick #" << mGraphicsFrames
             << ", deltaT=" << mGraphicsDeltaT << ", frameTime=" << mFrameTime
             << ", slip=" << mSlip;
        ErrorLog::writeRaw(line.str());
    }
}

float SlowableClock::getGraphicsDeltaT()
{
    return mGraphicsDeltaT;
}

float SlowableClock::getFrameTime()
{
    return mFrameTime;
}

float SlowableClock::getGameTime()
{
    // The slip gathered by slowed frames is subtracted here, so game time falls behind real time
    // by that amount.
    return getSecondsSinceReset() - mSlip;
}

bool SlowableClock::isSlowed()
{
    return mSlowed;
}

std::string SlowableClock::report()
{
    std::ostringstream text = classicStream();
    text << mGraphicsFrames << " graphics frames, " << mPhysicsFrames << " physics frames, "
         << getSecondsSinceStart() << " seconds total run time.";
    return text.str();
}
