#pragma once
// Particles at random places of a box about the source position, all with one velocity.

#include "effects/ParticleGenerator.h"
#include "util/math/Box.h"

class BoxGenerator : public ParticleGenerator {
public:
    // Size 0 and no velocity: a default-built box emits only invisible, resting particles.
    BoxGenerator() = default;
    BoxGenerator(const math::Point& point, const OrientedBox& box, float rate, float size,
                 const math::Vector& velocity);

    std::unique_ptr<ParticleGenerator> clone() const override;
    // "BoxGenerator %f %f %f %f %f (%f %f %f)": rate, half extents x y z, size, velocity.
    void buildFromString(const std::string& description) override;
    void generate(ParticleSystem& system, float elapsed) override;

    const OrientedBox& getBox() const { return mBox; }
    float getSize() const { return mSize; }
    const math::Vector& getVelocity() const { return mVelocity; }

private:
    OrientedBox mBox;
    float mSize = 0.0f;
    math::Vector mVelocity{0.0f, 0.0f, 0.0f};
};
