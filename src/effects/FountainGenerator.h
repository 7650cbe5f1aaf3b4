#pragma once
// Fountains: a steady stream about a direction, each particle within `spread` radians of it
// at the direction's length as speed (give or take 10 %); the pulse fountain emits only
// during the first `onTime` seconds of every onTime + offTime.

#include "effects/ParticleGenerator.h"
#include "util/math/Matrix.h"

class FountainGenerator : public ParticleGenerator {
public:
    FountainGenerator() = default;
    FountainGenerator(const CoordFrame& source, float spread, const math::Vector& direction, float rate, float size);

    std::unique_ptr<ParticleGenerator> clone() const override;
    // "FountainGenerator %f %f %f %f %f %f ": rate, spread, direction x y z, size.
    void buildFromString(const std::string& description) override;
    void generate(ParticleSystem& system, float elapsed) override;

    float getSpread() const { return mSpread; }
    float getSpeed() const { return mSpeed; }
    float getSize() const { return mSize; }
    const Matrix4& getRotation() const { return mRotation; }

protected:
    float mSpread = 0.0f;
    float mSpeed = 0.0f;
    Matrix4 mRotation;
    float mSize = 0.0f;
};

class PulseFountainGenerator : public FountainGenerator {
public:
    PulseFountainGenerator() = default;

    std::unique_ptr<ParticleGenerator> clone() const override;
    // "PulseFountainGenerator %f %f" (on time, off time) followed by " FountainGenerator"
    // and a fountain description.
    void buildFromString(const std::string& description) override;
    void generate(ParticleSystem& system, float elapsed) override;

    float getOnTime() const { return mOnTime; }
    float getOffTime() const { return mOffTime; }
    float getPhase() const { return mPhase; }

private:
    float mOnTime = 1.0f;
    float mOffTime = 0.0f;
    float mPhase = 0.0f;
};
