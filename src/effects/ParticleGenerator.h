#pragma once
// The base of every particle generator: where the effect is (a fixed source frame, or a
// world object it follows, optionally at an offset) and how many particles a tick emits.

#include <cstdint>
#include <memory>
#include <string>

#include "util/math/CoordFrame.h"

class ParticleSystem;
struct Particle;

class ParticleGenerator {
public:
    virtual ~ParticleGenerator() = default;

    virtual std::unique_ptr<ParticleGenerator> clone() const = 0;
    virtual void buildFromString(const std::string& description) = 0;
    virtual void generate(ParticleSystem& system, float elapsed) = 0;
    virtual void setSourcePosition(const CoordFrame& frame);
    // The followed object's frame (with the offset applied) when one is followed and still
    // exists; otherwise the last known frame.
    virtual CoordFrame getSourcePosition();
    virtual void attachToObject(int32_t objectID);
    virtual void attachToObjectWithOffset(int32_t objectID, const CoordFrame& offset);
    virtual void attachToObjectAndPreserveOffset(int32_t objectID);
    virtual int32_t getAttachedObject() const;

    // False exactly when the followed object no longer exists as a visible object.
    bool isSourceValid() const;
    void setRate(float rate);
    float getRate() const { return mRate; }
    // elapsed x rate plus the fraction carried from earlier ticks, truncated toward zero
    // (clamped to the int32 range); the new fraction is carried on.
    int getEmissionCount(float elapsed);
    Particle* newParticle(ParticleSystem& system);

protected:
    ParticleGenerator() = default;
    ParticleGenerator(const ParticleGenerator&) = default;
    ParticleGenerator& operator=(const ParticleGenerator&) = default;

    float mRate = 30.0f;
    float mCarry = 0.0f;
    CoordFrame mSourceFrame;
    int32_t mAttachedObject = 0;
    bool mKeepOffset = false;
    CoordFrame mOffsetFrame;
};
