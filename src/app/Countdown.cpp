/*
 * One shared Countdown runs the pre-scenario count. start sets 3 seconds and pauses the world's
 * clock. Each update that is not suspended subtracts the frame's length and shows the truncated
 * seconds. At zero or below, update resets and resumes the clock and hides the layout. suspend and
 * resume flip the flag and the layout's visibility.
 */
#include "app/Countdown.h"

#include "app/Services.h"

namespace {

const char* const countdownLayout = "CountdownLayout";

} // namespace

Countdown& Countdown::getInstance()
{
    static Countdown countdown;
    return countdown;
}

void Countdown::start()
{
    mRunning = true;
    mSuspended = false;
    mSecondsLeft = 3.0f;
    app::services().world->pauseClock();
}

void Countdown::update(float frameSeconds)
{
    if (mSuspended)
        return;
    app::Services& p = app::services();
    if (mRunning) {
        p.layouts->setRootActive(countdownLayout, true);
        mSecondsLeft -= frameSeconds;
        // Whole seconds, truncated: 2, 1, 0 from a fresh start.
        p.layouts->setCountdownValue(static_cast<float>(static_cast<int>(mSecondsLeft)));
        if (mSecondsLeft <= 0.0f) {
            mRunning = false;
            p.world->resetClock();
            p.world->resumeClock();
        }
    }
    // Hides the layout on every update once the count is over or was never started, including
    // after resume has shown it again.
    if (!mRunning)
        p.layouts->setRootActive(countdownLayout, false);
}

void Countdown::suspend()
{
    mSuspended = true;
    app::services().layouts->setRootActive(countdownLayout, false);
}

void Countdown::resume()
{
    mSuspended = false;
    app::services().layouts->setRootActive(countdownLayout, true);
}
