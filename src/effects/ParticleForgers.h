#pragma once
// Forgers recolour and resize live particles by age, height or elapsed time. Colours blend
// channel by channel as fractions; g is the weight of the start colour and size.

#include "effects/Particle.h"
#include "effects/ParticleComponents.h"
#include "util/Color.h"

class DefaultForger : public ParticleForger {
public:
    std::unique_ptr<ParticleForger> clone() const override;
    // The text is not read.
    void buildFromString(const std::string&) override {}
    void forge(ParticleSystem&, float) override {}
};

// The blend between two colours and sizes over a range of values (ages or heights).
// Plain numbers are stored as they are read; colours only from an accepted text.
class RangeForger : public ParticleForger {
public:
    float getStartValue() const { return mStartValue; }
    float getEndValue() const { return mEndValue; }
    Color getStartColor() const { return mStartColor; }
    Color getEndColor() const { return mEndColor; }
    float getStartSize() const { return mStartSize; }
    float getEndSize() const { return mEndSize; }

protected:
    // "<keyword> %f %f (%f %f %f %f) (%f %f %f %f) %f %f".
    void readRange(const std::string& description, const char* keyword);
    void blend(Particle& p, float g) const;

    float mStartValue = 0.0f;
    float mEndValue = 0.0f;
    Color mStartColor;
    Color mEndColor;
    float mStartSize = 0.0f;
    float mEndSize = 0.0f;
};

class TimeForger : public RangeForger {
public:
    std::unique_ptr<ParticleForger> clone() const override;
    void buildFromString(const std::string& description) override;
    // Blends particles aged from the start value up to (not including) the end value.
    void forge(ParticleSystem& system, float now) override;
};

class ZRangeForger : public RangeForger {
public:
    std::unique_ptr<ParticleForger> clone() const override;
    void buildFromString(const std::string& description) override;
    // Blends particles strictly between the two heights.
    void forge(ParticleSystem& system, float now) override;
};

class DiscreteTimeForger : public ParticleForger {
public:
    // Period 1, opaque black, size 0, last forge now.
    DiscreteTimeForger();
    DiscreteTimeForger(const DiscreteTimeForger& other);
    DiscreteTimeForger& operator=(const DiscreteTimeForger&) = default;
    // A clone is a new construction: its last forge time is now.
    std::unique_ptr<ParticleForger> clone() const override;
    // "DiscreteTimeForger %f (%f %f %f %f) %f"; period and size stored as read.
    void buildFromString(const std::string& description) override;
    // Moves colour and size 2 x delta / period of the way toward the targets; a period of
    // 0 or less forges nothing.
    void forge(ParticleSystem& system, float now) override;

    float getPeriod() const { return mPeriod; }
    Color getTargetColor() const { return mTargetColor; }
    float getTargetSize() const { return mTargetSize; }
    float getLastForgeTime() const { return mLastForgeTime; }

private:
    float mPeriod = 1.0f;
    Color mTargetColor;
    float mTargetSize = 0.0f;
    float mLastForgeTime;
};
