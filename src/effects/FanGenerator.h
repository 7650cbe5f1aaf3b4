#pragma once
// Bursts of `count` particles from the source position, their velocities spread evenly over
// `fanAngle` radians of azimuth about the world vertical, centred on the turned velocity.

#include "effects/ParticleGenerator.h"

class FanGenerator : public ParticleGenerator {
public:
    // Count and size 0: a default-built fan emits nothing.
    FanGenerator() = default;
    // `count` is truncated toward zero (clamped to the int32 range).
    FanGenerator(const CoordFrame& source, float fanAngle, const math::Vector& velocity, float rate, float count,
                 float size);

    std::unique_ptr<ParticleGenerator> clone() const override;
    // "FanGenerator %f %f %f %f %f %f %f ": rate, count, fan angle, velocity x y z, size.
    void buildFromString(const std::string& description) override;
    void generate(ParticleSystem& system, float elapsed) override;

    int getCount() const { return mCount; }
    float getFanAngle() const { return mFanAngle; }
    float getSize() const { return mSize; }
    const math::Vector& getVelocity() const { return mVelocity; }

private:
    float mFanAngle = 0.0f;
    math::Vector mVelocity{0.0f, 0.0f, 0.0f};
    float mSize = 0.0f;
    int mCount = 0;
};
