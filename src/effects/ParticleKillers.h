#pragma once
// Killers remove particles that are too old or too low.

#include "effects/ParticleComponents.h"

class TimeKiller : public ParticleKiller {
public:
    // A default-built killer lets every particle age (those below height 0 still die).
    explicit TimeKiller(float maxAge = 3.4028235e38f) : mMaxAge(maxAge) {}
    std::unique_ptr<ParticleKiller> clone() const override;
    // Older than the maximum age, or below height 0.
    void kill(ParticleSystem& system, float now) override;
    // "TimeKiller %f"; the age is stored as it is read.
    void buildFromString(const std::string& description) override;
    float getMaxAge() const { return mMaxAge; }

private:
    float mMaxAge;
};

class FloorKiller : public ParticleKiller {
public:
    // A default-built killer's floor lies below everything.
    explicit FloorKiller(float floorHeight = -3.4028235e38f) : mFloorHeight(floorHeight) {}
    std::unique_ptr<ParticleKiller> clone() const override;
    void kill(ParticleSystem& system, float now) override;
    // "FloorKiller %f ".
    void buildFromString(const std::string& description) override;
    float getFloorHeight() const { return mFloorHeight; }

private:
    float mFloorHeight;
};
