/*
 * Setters for a chassis' parent and size check their input, log a failed check, and store the
 * value anyway. The parent lookups log a missing parent and then give a zero vector rather than
 * dereferencing null.
 */
#include "world/Chassis.h"

#include "util/ErrorLog.h"
#include "world/Vehicle.h"

void Chassis::setParent(Vehicle* newParent)
{
    // A null parent is logged but still stored, which detaches the chassis; later parent lookups
    // then log again and return zero vectors.
    if (newParent == nullptr)
        ErrorLog::error("Chassis::setParent: newParent != NULL failed.\n");
    mParent = newParent;
}

void Chassis::setWheelBase(float newWheelBase)
{
    // The negated test also catches NaN, which fails every comparison, so NaN is logged as well as
    // 0 and negatives.
    if (!(newWheelBase > 0.0f))
        ErrorLog::error("Chassis::setWheelBase(%f): newWheelBase > 0 failed; stored all the same.\n",
                        static_cast<double>(newWheelBase));
    mWheelBase = newWheelBase;
}

void Chassis::setLength(float newLength)
{
    if (!(newLength > 0.0f))
        ErrorLog::error("Chassis::setLength(%f): newLength > 0 failed; stored all the same.\n",
                        static_cast<double>(newLength));
    mLength = newLength;
}

// Each caller passes its own name, so the log line shows which operation found no parent.
Vehicle* Chassis::parent(const char* operation) const
{
    if (mParent == nullptr)
        ErrorLog::error("%s: mParent != NULL failed.\n", operation);
    return mParent;
}

math::Vector Chassis::getParentAcceleration() const
{
    Vehicle* vehicle = parent("Chassis::getParentAcceleration");
    return vehicle == nullptr ? math::ZERO_VECTOR : vehicle->getKinematics().getHorizontalAcceleration();
}

math::Vector Chassis::getParentHorizontalForce() const
{
    Vehicle* vehicle = parent("Chassis::getParentHorizontalForce");
    return vehicle == nullptr ? math::ZERO_VECTOR : vehicle->getKinematics().getHorizontalForce();
}
