/*
 * Gives a hovering vehicle drag and hover friction only: applyForces adds air drag on its front
 * and side faces plus rotational drag, and applyFriction a force against the velocity.
 * attachScript may replace, from the vehicle's script, the drag constant that scales every drag
 * term.
 */
#include "world/Hovercraft.h"

#include <cmath>

#include "util/ErrorLog.h"
#include "vm/VehicleVM.h"
#include "world/ChassisFriction.h"
#include "world/Vehicle.h"

void Hovercraft::attachScript(VirtualMachine& machine, VmData&)
{
    auto* vehicleMachine = dynamic_cast<VehicleVM*>(&machine);
    if (vehicleMachine == nullptr) {
        ErrorLog::error("Hovercraft::attachScript: the machine is not a vehicle's; drag constant stays %f.\n",
                        static_cast<double>(mDragConstant));
        return;
    }
    float value = mDragConstant;
    // A failed read keeps the constant, without a log line.
    if (!vehicleMachine->getChassisProperty("getDragConstant", value))
        return;
    // A non-number would make every drag force one, refused tick after tick.
    if (!std::isfinite(value)) {
        ErrorLog::error("Hovercraft::attachScript: getDragConstant() is not a finite number; drag constant stays %f.\n",
                        static_cast<double>(mDragConstant));
        return;
    }
    mDragConstant = value;
}

void Hovercraft::applyForces(double)
{
    Vehicle* vehicle = parent("Hovercraft::applyForces");
    if (vehicle == nullptr)
        return;
    Kinematics& k = vehicle->getKinematics();
    // Face areas are height times width or length, each scaled by the drag constant.
    k.applyAirDrag(mHeight * mDragConstant * mWheelBase, 0.0f, nullptr);        // front faces
    k.applyAirDrag(mHeight * mDragConstant * mLength, 1.57075f, nullptr);       // side faces
    k.applyRotationalDrag(mWheelBase, mHeight, mLength * 0.5f, mDragConstant);  // long faces
    k.applyRotationalDrag(mLength, mHeight, mWheelBase * 0.5f, mDragConstant);  // short faces
}

void Hovercraft::applyFriction(double time)
{
    Vehicle* vehicle = parent("Hovercraft::applyFriction");
    if (vehicle == nullptr)
        return;
    const FrictionCurve& curve = chassis::hoverCurve();
    Kinematics& k = vehicle->getKinematics();
    const double dt = time - k.current().TickTime;
    // A zero or negative step applies nothing.
    if (dt <= 0.0)
        return;
    const math::Vector v = k.current().VLinear;
    const float s = v.length();
    // Below 0.01 nothing is applied, which also keeps normalize away from a zero vector.
    if (s < 0.01f)
        return;
    // A fraction, given by the curve, of the force that would stop the vehicle in this step.
    const float force = curve.evaluate(s) * (vehicle->getTotalMass() * s / static_cast<float>(dt));
    math::Vector direction = -v;
    direction.normalize();
    k.addWorldForce(direction, force);
}
