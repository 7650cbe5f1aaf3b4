/*
 * Eases a point across a displacement. moveBy sets a constant acceleration and the half and end
 * times, and updateTo turns a clock time into the offset reached by then. The end of a motion
 * folds that offset into the committed position.
 */
#include "consoleox/EasedVectorMotion.h"

#include "event/EventQueue.h"
#include "util/console/SlowableClock.h"

namespace {
constexpr float SECONDS_PER_MS = 0.001f;
}

int32_t EasedVectorMotion::now()
{
    return static_cast<int32_t>(event::EventQueue::clock()->getMillisecondsSinceStart());
}

void EasedVectorMotion::setPosition(const math::Vector& position)
{
    mPosition = position;
    mOffset = math::Vector(0.0f, 0.0f, 0.0f);
    mVelocity = math::Vector(0.0f, 0.0f, 0.0f);
    // Only x is cleared: nothing reads the acceleration while no motion runs.
    mAcceleration.x = 0.0f;
    mHalfTime = mEndTime = mStartTime = -1;
}

void EasedVectorMotion::moveBy(const math::Vector& v, float seconds)
{
    // Commits the running motion's end, so the new motion starts where the old one would have
    // finished.
    if (mEndTime != -1)
        updateTo(mEndTime);
    mStartTime = now();
    // a = 4v/T² covers half of v by the half time and the other half while slowing to rest. For
    // example, v = (8,0,0) over 2 s gives a = 8: 4 units after 1 s at speed 8, and 4 + 8 − 4 = 8
    // at the end.
    mAcceleration = v * (4.0f / (seconds * seconds));
    mHalfTime = static_cast<int32_t>(static_cast<double>(mStartTime) + seconds * 1000.0 * 0.5);
    mEndTime = static_cast<int32_t>(static_cast<double>(mStartTime) + seconds * 1000.0);
    mVelocity = math::Vector(0.0f, 0.0f, 0.0f);
}

void EasedVectorMotion::update() { updateTo(now()); }

void EasedVectorMotion::updateTo(int32_t ms)
{
    // A start at clock time 0 counts as no motion.
    if (mStartTime <= 0)
        return;
    bool completes = false;
    // Clamping to the end time keeps the deceleration from running past rest and reversing the
    // motion.
    if (mEndTime > 0 && ms >= mEndTime) {
        ms = mEndTime;
        completes = true;
    }
    if (mHalfTime > 0 && ms > mHalfTime) {
        const float e = static_cast<float>(mHalfTime - mStartTime) * SECONDS_PER_MS;
        const float d = static_cast<float>(ms - mHalfTime) * SECONDS_PER_MS;
        math::Vector atHalf = mVelocity * e;
        atHalf += mAcceleration * (0.5f * e * e);
        math::Vector speedAtHalf = mVelocity;
        speedAtHalf += mAcceleration * e;
        mOffset = atHalf;
        mOffset += speedAtHalf * d;
        mOffset -= mAcceleration * (0.5f * d * d);
    } else {
        const float e = static_cast<float>(ms - mStartTime) * SECONDS_PER_MS;
        mOffset = mVelocity * e;
        mOffset += mAcceleration * (0.5f * e * e);
    }
    if (completes) {
        // Ending the motion commits the offset and sets all times to -1, so updates do nothing
        // until the next moveBy.
        mPosition += mOffset;
        mOffset = mVelocity = mAcceleration = math::Vector(0.0f, 0.0f, 0.0f);
        mHalfTime = mEndTime = mStartTime = -1;
    }
}

math::Vector EasedVectorMotion::getPosition() const
{
    math::Vector at = mPosition;
    at += mOffset;
    return at;
}

bool EasedVectorMotion::isAtRest() const
{
    return mVelocity.lengthSquared() < 1e-6f && mAcceleration.lengthSquared() < 1e-6f;
}
