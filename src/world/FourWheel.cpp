/*
 * Moves a wheeled vehicle each tick in two passes: applyForces latches steering and throttle and
 * applies grip, rolling friction at each axle and the engine push, then integrate sets the yaw
 * rate and moves the vehicle, straight or along a turning circle. Both measure the step from the
 * tick time that integrate writes at its end, so applyForces must come first in a tick; run
 * afterwards it sees a zero step and does nothing. The circle's centre and radius carry over from
 * tick to tick.
 */
#include "world/FourWheel.h"

#include <algorithm>
#include <cmath>

#include "graphics/GraphicsDebug.h"
#include "physics/Heading.h"
#include "util/ErrorLog.h"
#include "world/ChassisFriction.h"
#include "world/Vehicle.h"
#include "world/World.h"

namespace {

constexpr float PI_F = 3.1415927f;
constexpr float HALF_PI_F = PI_F / 2.0f;
// The sideways force is capped at this fraction of the vehicle's weight.
constexpr float LATERAL_GRIP = 0.95f;

const Color WHITE(255, 255, 255);
const Color BLUE(0, 0, 255);
const Color CYAN(0, 255, 255);
const Color YELLOW(255, 255, 0);

// v turned into the heading frame (x along the heading, y to the left).
math::Vector toHeadingFrame(math::Vector v, float heading)
{
    math::Z_AXIS.rotateVector(v, -heading);
    return v;
}

} // namespace

void FourWheel::wrapAngle(float& angle)
{
    // Whole turns at a time, so an angle of 7 comes back as about 0.717.
    while (angle > PI_F)
        angle -= 6.2831855f;
    while (angle < -PI_F)
        angle += 6.2831855f;
}

void FourWheel::setSteeringAngle(float degrees)
{
    mSteeringAngle = std::clamp(degrees, -mMaxTurningAngle, mMaxTurningAngle);
}

void FourWheel::setMaxAcceleration(float acceleration)
{
    if (acceleration >= 0.0f)
        mMaxAcceleration = acceleration;
}

void FourWheel::setThrottle(float percent) { mThrottle = std::clamp(percent, -100.0f, 100.0f); }

void FourWheel::setMaxTurningAngle(float newTurningAngle)
{
    if (!(newTurningAngle >= 0.0f))
        ErrorLog::error("FourWheel::setMaxTurningAngle(%f): newTurningAngle >= 0 failed; stored all the same.\n",
                        static_cast<double>(newTurningAngle));
    mMaxTurningAngle = newTurningAngle;
}

void FourWheel::setTurnRate(float newTurnRate)
{
    if (!(newTurnRate >= 0.0f))
        ErrorLog::error("FourWheel::setTurnRate(%f): newTurnRate >= 0 failed; stored all the same.\n",
                        static_cast<double>(newTurnRate));
    mTurnRate = newTurnRate;
}

void FourWheel::applyForces(double time)
{
    Vehicle* vehicle = parent("FourWheel::applyForces");
    // A colliding vehicle returns before the reactions are cleared, so this pass leaves them as
    // they were.
    if (vehicle == nullptr || vehicle->isColliding())
        return;
    Kinematics& k = vehicle->getKinematics();
    k.clearReactions();
    const double dt = time - k.current().TickTime;
    if (dt < 0.0) {
        ErrorLog::error("fourwheel: deltaT = %f\n", dt);
        return;
    }
    // A zero step applies nothing and latches no new steering or throttle.
    if (dt == 0.0)
        return;
    // Latched here, so integrate and the engine force use this pass's values even if a script
    // changes the requests in between.
    mActualSteeringAngle = mSteeringAngle;
    mUsedThrottle = mThrottle;

    const math::Point front(0.5f * mLength, 0.0f, 0.0f);
    const math::Point rear(-0.5f * mLength, 0.0f, 0.0f);
    const float heading = headingOf(k.current().frame.forward);
    const math::Vector vF = toHeadingFrame(k.getVelocityAtPoint(front), heading);
    const math::Vector vR = toHeadingFrame(k.getVelocityAtPoint(rear), heading);
    const math::Vector vC = toHeadingFrame(k.current().VLinear, heading);

    // The rear wheels roll along the heading, so only the heading component of the rear velocity
    // is rolling; the front velocity is projected onto the steered wheel direction.
    const math::Vector rearRolling(vR.x, 0.0f, 0.0f);
    math::Vector wheel(1.0f, 0.0f, 0.0f);
    math::Z_AXIS.rotateVector(wheel, degToRad(mActualSteeringAngle));
    const math::Vector frontRolling = wheel * dot(wheel, vF);

    const float dtf = static_cast<float>(dt);
    const float mass = vehicle->getTotalMass();
    const float g = World::getInstance()->getGravity();
    // Lateral grip at the centre, at most what stops the sideways motion in this step.
    const math::Vector lateral(0.0f, vC.y, 0.0f);
    // Example: mass 1000, g 9.8, sideways speed 2 and step 0.02 need 100000 to stop, the cap is
    // 9310, so 9310 is applied against the sideways motion.
    if (lateral.lengthSquared() >= 0.000001f) {
        const float need = lateral.length() * mass / dtf;
        const float force = std::min(LATERAL_GRIP * g * mass, need);
        math::Vector direction = -lateral;
        direction.normalize();
        vehicle->applyLocalForce(direction, force, math::Point(0.0f, 0.0f, 0.0f));
    }
    applyRollingFriction(*vehicle, frontRolling, front, dtf);
    applyRollingFriction(*vehicle, rearRolling, rear, dtf);
    applyEngineForce(*vehicle);
}

void FourWheel::applyRollingFriction(Vehicle& vehicle, const math::Vector& rolling, const math::Point& axle,
                                     float dt)
{
    // Below a speed of 0.001 nothing is applied, which also keeps normalize away from a zero
    // vector.
    if (rolling.lengthSquared() < 0.000001f)
        return;
    const float speed = rolling.length();
    const float mass = vehicle.getTotalMass();
    // Each axle carries half the mass: the force that stops its rolling in one step, capped at the
    // curve's coefficient for that speed times half the weight.
    const float need = speed * mass * 0.5f / dt;
    const float c = chassis::wheelRollCurve().evaluate(speed);
    const float force = std::min(World::getInstance()->getGravity() * c * mass * 0.5f, need);
    math::Vector direction = -rolling;
    direction.normalize();
    vehicle.applyLocalForce(direction, force, axle);
}

void FourWheel::applyEngineForce(Vehicle& vehicle)
{
    if (mUsedThrottle == 0.0f)
        return;
    // Percent of the maximum: 50 with a maximum of 2000 gives 1000 along local x; a negative
    // throttle pushes backwards.
    const float force = mUsedThrottle * 0.01f * mMaxAcceleration;
    vehicle.applyLocalForce(math::X_AXIS, force, math::Point(0.0f, 0.0f, 0.0f));
    const CoordFrame& frame = vehicle.getKinematics().current().frame;
    math::Vector shown = frame.forward;
    shown.setLength(std::fabs(force));
    graphics::addDebugVector(frame.position, force < 0.0f ? -shown : shown, WHITE, 1);
}

bool FourWheel::integrate(double time)
{
    Vehicle* vehicle = parent("FourWheel::integrate");
    if (vehicle == nullptr)
        return false;
    if (time < 0.0)
        ErrorLog::error("FourWheel::integrate: tickTime >= 0 failed (%f).\n", time);
    if (vehicle->isColliding())
        return false;
    Kinematics& k = vehicle->getKinematics();
    double dt = time - k.current().TickTime;
    // A negative step is logged and treated as zero, so the yaw rate is set without reactions and
    // the circle projection refuses to move.
    if (dt < 0.0) {
        ErrorLog::error("FourWheel: deltaT < 0 = %g\n", dt);
        dt = 0.0;
    }
    updateYawRate(*vehicle, dt);
    graphics::addDebugVector(k.current().frame.position, getParentHorizontalForce(), BLUE, 1);
    // Below half a degree of steering the vehicle moves straight, though any nonzero angle already
    // gave a yaw rate above.
    if (std::fabs(mActualSteeringAngle) >= 0.5f) {
        updateCircleVelocity(*vehicle, dt);
        projectVehicleInCircle(*vehicle, dt);
    } else {
        updateStraightVelocity(*vehicle, dt);
        moveStraight(*vehicle, dt);
    }
    k.current().TickTime = time;
    return true;
}

// Runs before this tick's projection, so it uses the circle of the previous tick.
void FourWheel::updateYawRate(Vehicle& vehicle, double dt)
{
    Kinematics& k = vehicle.getKinematics();
    const float inertia = k.getMomentOfInertia();
    const float dtf = static_cast<float>(dt);
    float& yaw = k.current().VRotational;
    if (mActualSteeringAngle == 0.0f) {
        // Steering exactly straight clears the torque and stops the spin outright, recording the
        // torque that would have stopped it.
        k.setTorque(math::ZERO_VECTOR);
        // A step of 0 (after a negative one was logged) has no reaction to record.
        if (dtf > 0.0f)
            k.addReactionTorque(-(inertia * yaw / dtf));
        yaw = 0.0f;
        return;
    }
    // Stays 0 while the radius is at most 0.05, as before the first circle step; the 2 pi factors
    // cancel, so speed 10 on radius 5 gives 2 radians per second.
    float w = 0.0f;
    if (mTurningRadius > 0.05f)
        w = k.current().VLinear.length() / (6.2831855f * mTurningRadius) * 6.2831855f;
    // Turning right going forward, or left going backward, turns clockwise.
    if ((mMovingForward && mActualSteeringAngle < 0.0f) || (!mMovingForward && mActualSteeringAngle > 0.0f))
        w = -w;
    if (dtf > 0.0f)
        k.addReactionTorque(-((yaw - w) * inertia / dtf));
    yaw = w;
}

void FourWheel::updateStraightVelocity(Vehicle& vehicle, double dt)
{
    Kinematics& k = vehicle.getKinematics();
    const math::Vector a = k.getHorizontalAcceleration();
    const math::Vector v = k.current().VLinear + a * static_cast<float>(dt);
    // Mass times acceleration is recorded as the reaction the wheels gave.
    k.addReactionForce(a * vehicle.getTotalMass());
    k.setVelocity(v);
}

void FourWheel::moveStraight(Vehicle& vehicle, double dt)
{
    KinematicsData& current = vehicle.getKinematics().current();
    current.frame.move(current.VLinear * static_cast<float>(dt));
}

math::Vector FourWheel::getForwardAcceleration(Vehicle& vehicle) const
{
    math::Vector a = getParentAcceleration();
    const math::Vector& forward = vehicle.getKinematics().current().frame.forward;
    // Signed size of the acceleration along the heading; the result points forward for a positive
    // value and backward for a negative one.
    const float d = dot(forward, a);
    a.setAzimuth(headingOf(forward));
    a.setLength(std::fabs(d));
    return d < 0.0f ? -a : a;
}

void FourWheel::updateCircleVelocity(Vehicle& vehicle, double dt)
{
    Kinematics& k = vehicle.getKinematics();
    const KinematicsData& current = k.current();
    graphics::addDebugVector(current.frame.position, mCircleCentre - current.frame.position, CYAN, 1);
    const float dtf = static_cast<float>(dt);
    math::Vector v = current.VLinear + getForwardAcceleration(vehicle) * dtf;
    const math::Vector& forward = current.frame.forward;
    // The velocity turned onto the heading line.
    v.setAzimuth(dot(v, forward) > 0.0f ? headingOf(forward) : headingOf(forward) + PI_F);
    if (dtf > 0.0f)
        k.addReactionForce((v - current.VLinear) / dtf * vehicle.getTotalMass());
    k.setVelocity(v);
}

void FourWheel::projectVehicleInCircle(Vehicle& vehicle, double dt)
{
    if (!(dt > 0.0)) {
        ErrorLog::error("projectVehicleInCircle: deltaT is not positive! (%f)\n", dt);
        return;
    }
    KinematicsData& current = vehicle.getKinematics().current();
    // Works on a copy written back only at the end, so each early return leaves the vehicle where
    // it was.
    CoordFrame frame = current.frame;
    math::Vector v = current.VLinear;
    if (v.lengthSquared() < 0.000001f)
        return;
    // The friction factor shortens only the distance travelled; the stored velocity stays.
    const float factor = chassis::wheelRotationFriction();
    if (factor != 1.0f)
        v = v * factor;

    // The direction of motion relative to the heading.
    math::Vector relative(1.0f, 0.0f, 0.0f);
    relative.setAzimuth(headingOf(v) - headingOf(frame.forward));
    graphics::addDebugVector(frame.position, relative, CYAN, 1);
    mMovingForward = dot(relative, math::X_AXIS) >= 0.0f;

    float rad = degToRad(mActualSteeringAngle);
    if (std::fabs(rad) >= 263.0f) {
        ErrorLog::warning("FourWheel::projectVehicleInCircle: actualSteeringAngle outside legal tan() range.  "
                          "Returning.\n");
        return;
    }
    wrapAngle(rad);
    const float t = std::fabs(std::tan(rad));
    if (!std::isfinite(t)) {
        ErrorLog::warning("FourWheel::projectVehicleInCircle: tan() returned NAN.  Returning.\n");
        return;
    }
    // Axle distance over the tangent: length 3 at 30 degrees gives 5.2; below a tangent of 1/30
    // the radius is fixed at 30.
    const float radius = t > 1.0f / 30.0f ? mLength / t : 30.0f;

    // The circle lies to the left for a positive angle.
    const bool left = mActualSteeringAngle > 0.0f;
    float phi = headingOf(frame.forward) + (left ? HALF_PI_F : -HALF_PI_F);
    // +1 sweeps counter-clockwise around the centre: forward on a left turn or backward on a right
    // one.
    const float sense = (mMovingForward && left) || (!mMovingForward && !left) ? 1.0f : -1.0f;
    wrapAngle(phi);
    const math::Vector offset(radius * std::cos(phi), radius * std::sin(phi), 0.0f);
    mCircleCentre = math::Point(frame.position.x + offset.x, frame.position.y + offset.y, frame.position.z);
    mTurningRadius = offset.length();
    graphics::addDebugVector(mCircleCentre, math::Z_AXIS, YELLOW, 1);

    const float dist = (v * static_cast<float>(dt)).length();
    // Starts from the vehicle's bearing seen from the centre; for example distance 1 on radius 5
    // sweeps atan(0.2), about 0.197 radians.
    float psi = headingOf(-offset);
    // The angle swept is atan(dist / R), not dist / R.
    psi += std::atan(dist / radius) * sense;
    wrapAngle(psi);
    const float x = std::cos(psi) * radius;
    const float y = std::sin(psi) * radius;
    if (std::isnan(x)) {
        ErrorLog::error("FourWheel::projectVehicleInCircle: xTrans is NAN.  Returning.\n");
        return;
    }
    if (std::isnan(y)) {
        ErrorLog::error("FourWheel::projectVehicleInCircle: yTrans is NAN.  Returning.\n");
        return;
    }
    frame.position = math::Point(mCircleCentre.x + x, mCircleCentre.y + y, mCircleCentre.z);
    // The heading is the circle's tangent, a quarter turn from the bearing, chosen by the turn's
    // side and not by the direction of motion.
    frame.setHeading(left ? psi + HALF_PI_F : psi - HALF_PI_F);
    current.frame = frame;
}
