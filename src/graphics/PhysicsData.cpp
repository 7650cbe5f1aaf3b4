#include "graphics/PhysicsData.h"

#include "util/ErrorLog.h"

void PhysicsData::reset()
{
    mMass = 1.0f;
    mScalar2 = 1.0f;
    mScalar3 = 1.0f;
    mScalar4 = 1.0f;
    mInitialMotion.set(0.0f, 0.0f, 0.0f);
    mInitialRotation.set(0.0f, 0.0f, 0.0f);
    mAcceleration.set(0.0f, 0.0f, 0.0f);
    mRotationAcceleration.set(0.0f, 0.0f, 0.0f);
}

void PhysicsData::setMass(float newMass)
{
    // The mass comes from a model file: a bad one is reported, not asserted.
    if (!(newMass > 0.0f))
        ErrorLog::error("PhysicsData::setMass(): mass %f is not above 0 (newMass > 0)\n", newMass);
    mMass = newMass;
}
