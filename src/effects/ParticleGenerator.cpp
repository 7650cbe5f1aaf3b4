/*
 * Tracks where an effect emits from and how many particles a tick emits. The source is either a
 * fixed frame or a world object, with id 0 meaning none. An object's frame is re-read on each
 * getSourcePosition call, optionally through a stored offset, and the last good frame is cached.
 * Emission counts carry their fractional part from tick to tick.
 */
#include "effects/ParticleGenerator.h"

#include <cmath>
#include <limits>

#include "effects/ParticleSystem.h"
#include "util/ErrorLog.h"
#include "util/math/Matrix.h"
#include "world/ObjectIDException.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"

void ParticleGenerator::setSourcePosition(const CoordFrame& frame)
{
    mSourceFrame = frame;
    mAttachedObject = 0;
    mKeepOffset = false;
}

CoordFrame ParticleGenerator::getSourcePosition()
{
    if (mAttachedObject != 0) {
        try {
            const CoordFrame& objectFrame = ObjectPool::getVisible(mAttachedObject).getCoordFrame();
            mSourceFrame = objectFrame;
            // The offset frame is mapped through the object's matrix, so the offset stays fixed
            // relative to the object as it moves and turns.
            if (mKeepOffset) {
                mSourceFrame = mOffsetFrame;
                Matrix4(objectFrame).transformFrame(mSourceFrame);
            }
        } catch (const ObjectIDException&) {
            // A vanished object leaves the last frame it gave in place, and this logs on every
            // call.
            ErrorLog::error("ParticleGenerator::getSourcePosition(): ObjectID %d is not a valid visible id.\n",
                            mAttachedObject);
        }
    }
    return mSourceFrame;
}

void ParticleGenerator::attachToObject(int32_t objectID)
{
    if (objectID < 0) {
        ErrorLog::error("ParticleGenerator::attachToObject(%d): ObjectID is invalid, call ignored.\n", objectID);
        return;
    }
    mAttachedObject = objectID;
    mKeepOffset = false;
}

void ParticleGenerator::attachToObjectWithOffset(int32_t objectID, const CoordFrame& offset)
{
    if (objectID < 0) {
        ErrorLog::error("ParticleGenerator::attachToObject(%d): ObjectID is invalid, call ignored.\n", objectID);
        return;
    }
    mAttachedObject = objectID;
    mOffsetFrame = offset;
    mKeepOffset = true;
}

void ParticleGenerator::attachToObjectAndPreserveOffset(int32_t objectID)
{
    if (objectID < 0) {
        ErrorLog::error("ParticleGenerator::attachToObjectAndPreserveOffset(%d): ObjectID is invalid, call ignored.\n",
                        objectID);
        return;
    }
    // Only the object changes: whichever offset mode and offset frame were set before carry over
    // to the new object.
    mAttachedObject = objectID;
}

int32_t ParticleGenerator::getAttachedObject() const { return mAttachedObject; }

bool ParticleGenerator::isSourceValid() const
{
    if (mAttachedObject == 0)
        return true;
    try {
        ObjectPool::getVisible(mAttachedObject);
        return true;
    } catch (const ObjectIDException&) {
        return false;
    }
}

void ParticleGenerator::setRate(float rate)
{
    mRate = rate;
    mCarry = 0.0f;
}

int ParticleGenerator::getEmissionCount(float elapsed)
{
    const float x = elapsed * mRate + mCarry;
    constexpr float kMax = 2147483520.0f; // the largest float below 2^31
    if (!(x > -kMax && x < kMax)) {
        // Beyond the int range (or not a number): clamped, and nothing is carried on.
        mCarry = 0.0f;
        if (std::isnan(x))
            return 0;
        return x > 0.0f ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    // With rate 30, 0.05 seconds and a carry of 0.6, x = 2.1, which gives 2 particles and a carry
    // of about 0.1. A negative x truncates toward zero and leaves a negative carry.
    const int n = static_cast<int>(x);
    mCarry = x - static_cast<float>(n);
    return n;
}

Particle* ParticleGenerator::newParticle(ParticleSystem& system) { return system.getNewParticle(); }
