/*
 * Recolours and resizes particles in place on each forge call. The two range forgers work out a
 * start-colour weight g from a particle's age or height, and share readRange and blend through
 * RangeForger. DiscreteTimeForger eases every particle toward one target by an amount set by the
 * time since its own previous forge.
 */
#include "effects/ParticleForgers.h"

#include "effects/DescriptionMatcher.h"
#include "effects/GeneratorSupport.h"
#include "effects/ParticleSystem.h"
#include "util/ErrorLog.h"

namespace {

// a x g + b x (1 - g), channel by channel, clamped through the float setters.
Color mix(const Color& a, const Color& b, float g)
{
    Color out;
    out.setRedF(a.getRedF() * g + b.getRedF() * (1.0f - g));
    out.setGreenF(a.getGreenF() * g + b.getGreenF() * (1.0f - g));
    out.setBlueF(a.getBlueF() * g + b.getBlueF() * (1.0f - g));
    out.setAlphaF(a.getAlphaF() * g + b.getAlphaF() * (1.0f - g));
    return out;
}

} // namespace

std::unique_ptr<ParticleForger> DefaultForger::clone() const { return std::make_unique<DefaultForger>(*this); }

void RangeForger::readRange(const std::string& description, const char* keyword)
{
    float start[4] = {}, end[4] = {};
    const std::string pattern = std::string(keyword) + " %f %f (%f %f %f %f) (%f %f %f %f) %f %f";
    const int read = effects::matchDescription(description, pattern,
                                               {&mStartValue, &mEndValue, &start[0], &start[1], &start[2], &start[3],
                                                &end[0], &end[1], &end[2], &end[3], &mStartSize, &mEndSize});
    if (read != 12) {
        ErrorLog::error("%s::buildFromString(%s): Invalid string specified, only read %d arguments, expecting 12.\n",
                        keyword, description.c_str(), read);
        return;
    }
    mStartColor = effects::colorFromFractions(start);
    mEndColor = effects::colorFromFractions(end);
}

void RangeForger::blend(Particle& p, float g) const
{
    // g = 1 gives the start colour and size, and g = 0 gives the end ones. For sizes 2 and 6 and g
    // = 0.25, the size is 0.5 + 4.5 = 5.
    p.color = mix(mStartColor, mEndColor, g);
    p.size = mStartSize * g + mEndSize * (1.0f - g);
}

std::unique_ptr<ParticleForger> TimeForger::clone() const { return std::make_unique<TimeForger>(*this); }

void TimeForger::buildFromString(const std::string& description) { readRange(description, "TimeForger"); }

void TimeForger::forge(ParticleSystem& system, float now)
{
    int count = 0;
    Particle* particles = system.getParticles(count);
    for (int i = 0; i < count; ++i) {
        // g runs from 1 at the start age toward 0 at the end: range 0 to 2 and age 0.5 give g =
        // 1.5 / 2 = 0.75. The half-open test is never met when the end is not above the start, so
        // the range divisor is never zero.
        const float age = now - particles[i].birthTime;
        if (mStartValue <= age && age < mEndValue)
            blend(particles[i], (mEndValue - age) / (mEndValue - mStartValue));
    }
}

std::unique_ptr<ParticleForger> ZRangeForger::clone() const { return std::make_unique<ZRangeForger>(*this); }

void ZRangeForger::buildFromString(const std::string& description) { readRange(description, "ZRangeForger"); }

void ZRangeForger::forge(ParticleSystem& system, float)
{
    int count = 0;
    Particle* particles = system.getParticles(count);
    for (int i = 0; i < count; ++i) {
        const float z = particles[i].position.z;
        // The test accepts either order of the two heights, and its strict bounds exclude equal
        // heights, so the divisor below is never zero. With start 10, end 0 and z = 2.5, g = 2.5 /
        // 10 = 0.25.
        const bool between = (mStartValue < z && z < mEndValue) || (mEndValue < z && z < mStartValue);
        if (between)
            blend(particles[i], (z - mEndValue) / (mStartValue - mEndValue));
    }
}

DiscreteTimeForger::DiscreteTimeForger() : mLastForgeTime(ParticleSystem::physicsTime()) {}

// Copies everything but the last forge time, which restarts at the current physics time; the
// defaulted assignment does copy it.
DiscreteTimeForger::DiscreteTimeForger(const DiscreteTimeForger& other)
    : ParticleForger(other),
      mPeriod(other.mPeriod),
      mTargetColor(other.mTargetColor),
      mTargetSize(other.mTargetSize),
      mLastForgeTime(ParticleSystem::physicsTime())
{
}

std::unique_ptr<ParticleForger> DiscreteTimeForger::clone() const
{
    return std::make_unique<DiscreteTimeForger>(*this);
}

void DiscreteTimeForger::buildFromString(const std::string& description)
{
    float target[4] = {};
    const int read = effects::matchDescription(description, "DiscreteTimeForger %f (%f %f %f %f) %f",
                                               {&mPeriod, &target[0], &target[1], &target[2], &target[3],
                                                &mTargetSize});
    if (read != 6) {
        ErrorLog::error(
            "DiscreteTimeForger::buildFromString(%s): Invalid string specified, only read %d arguments, expecting 6.\n",
            description.c_str(), read);
        return;
    }
    mTargetColor = effects::colorFromFractions(target);
}

void DiscreteTimeForger::forge(ParticleSystem& system, float now)
{
    // The time is recorded before the period check, so a forger without a valid period still
    // follows the clock. The negated test also turns away a NaN period.
    const float delta = now - mLastForgeTime;
    mLastForgeTime = now;
    if (!(mPeriod > 0.0f))
        return;
    // w weighs the target: a period of 1 and 0.05 seconds since the last forge give w = 0.1, so
    // each particle keeps 90 % of its colour and size.
    const float w = 2.0f * delta / mPeriod;
    int count = 0;
    Particle* particles = system.getParticles(count);
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[i];
        p.color = mix(mTargetColor, p.color, w);
        p.size = p.size * (1.0f - w) + mTargetSize * w;
    }
}
