/*
 * Turns two throttle settings into tread speeds. On each physics step it turns them into forces at
 * the two tread points and a torque that damps the yaw. steppedVehicle guards both passes.
 * integrate returns false, which leaves the motion to the vehicle's free integration.
 */
#include "world/Treads.h"

#include <algorithm>

#include "physics/Heading.h"
#include "util/ErrorLog.h"
#include "world/ChassisFriction.h"
#include "world/Vehicle.h"

void Treads::setLeftTreadThrottle(float percent) { setTreadThrottle(percent, mLeftTreadSpeed, mLeftMaxSpeed); }

void Treads::setRightTreadThrottle(float percent) { setTreadThrottle(percent, mRightTreadSpeed, mRightMaxSpeed); }

void Treads::setTreadThrottle(float percent, float& speed, float maxSpeed)
{
    // The product is zero or negative when the new throttle or the current speed is zero or their
    // signs differ, for example throttle -50 while the tread runs at 4.
    if (percent * speed <= 0.0f && mParent != nullptr) {
        Kinematics& k = mParent->getKinematics();
        k.setTorque(math::ZERO_VECTOR);
        k.current().VRotational = 0.0f;
        k.commit();
    }
    // Throttle 150 with a maximum of 10 gives 100 × 0.01 × 10 = 10; throttle -50 gives -5.
    speed = std::clamp(percent, -100.0f, 100.0f) * 0.01f * maxSpeed;
}

void Treads::setMaxTreadSpeed(float speed)
{
    speed = std::max(speed, 0.0f);
    mLeftMaxSpeed = speed;
    mRightMaxSpeed = speed;
}

void Treads::driveTread(Vehicle& vehicle, const math::Point& point, const math::Vector& velocity, float speed,
                        float dt)
{
    const math::Vector d = math::Vector(speed, 0.0f, 0.0f) - velocity;
    // Below a gap of 0.001 nothing is pushed, which also keeps normalize away from a zero vector.
    if (d.lengthSquared() < 0.000001f)
        return;
    math::Vector direction = d;
    direction.normalize();
    // The force that closes the gap within one step for half the mass: mass 100, gap 2 and dt 0.1
    // give 100 × 0.5 × 2 / 0.1 = 1000 along the gap.
    vehicle.applyLocalForce(direction, vehicle.getTotalMass() * 0.5f * d.length() / dt, point);
}

Vehicle* Treads::steppedVehicle(const char* operation, double time, double& dt) const
{
    Vehicle* vehicle = parent(operation);
    if (vehicle == nullptr || vehicle->isColliding())
        return nullptr;
    dt = time - vehicle->getKinematics().current().TickTime;
    if (dt <= 0.0) {
        ErrorLog::error("tread: deltaT = %f\n", dt);
        return nullptr;
    }
    return vehicle;
}

void Treads::applyForces(double time)
{
    double dt = 0.0;
    Vehicle* vehicle = steppedVehicle("Treads::applyForces", time, dt);
    if (vehicle == nullptr)
        return;
    Kinematics& k = vehicle->getKinematics();
    const math::Point left(0.0f, 0.5f * mWheelBase, 0.0f);
    const math::Point right(0.0f, -0.5f * mWheelBase, 0.0f);
    math::Vector vL = k.getVelocityAtPoint(left);
    math::Vector vR = k.getVelocityAtPoint(right);
    // A zero wheel base puts both treads at the centre, so the rotation is cleared.
    if (left == right) {
        k.setTorque(math::ZERO_VECTOR);
        k.current().VRotational = 0.0f;
    }
    const float heading = headingOf(k.current().frame.forward);
    // Turning back by the heading makes x the forward component, which is what the tread speed is
    // compared with.
    math::Z_AXIS.rotateVector(vL, -heading);
    math::Z_AXIS.rotateVector(vR, -heading);
    driveTread(*vehicle, left, vL, mLeftTreadSpeed, static_cast<float>(dt));
    driveTread(*vehicle, right, vR, mRightTreadSpeed, static_cast<float>(dt));
}

void Treads::applyFriction(double time)
{
    double dt = 0.0;
    Vehicle* vehicle = steppedVehicle("Treads::applyFriction", time, dt);
    if (vehicle == nullptr)
        return;
    Kinematics& k = vehicle->getKinematics();
    const FrictionCurve& curve = chassis::treadRotationCurve();
    // The torque that would stop the yaw within the step, scaled by the curve at itself.
    const float c = -(k.getMomentOfInertia() * k.current().VRotational / static_cast<float>(dt));
    k.addTorque(math::Z_AXIS, curve.evaluate(c) * c);
}
