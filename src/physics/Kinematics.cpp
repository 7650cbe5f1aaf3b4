/*
 * Implements the body-state integrator. The add and apply methods check their input, add it to the
 * local force, world force or torque, and draw a one-frame debug arrow. integrate builds the
 * current record from the previous one and these sums; the sums stay until clearForces. Reaction
 * force and torque are used only by getForceAtPoint. Every step of integrate is guarded by
 * checkFinite, which stops the object when its motion stops being finite.
 */
#include "physics/Kinematics.h"

#include <cmath>

#include "graphics/GraphicsDebug.h"
#include "physics/Heading.h"
#include "util/ErrorLog.h"
#include "util/console/FlagVariables.h"
#include "util/math/Matrix.h"

namespace {

// The only turning axis: every torque is added along it or read through its z component.
const math::Vector UP(0.0f, 0.0f, 1.0f);

// Every force and torque added shows for one frame as an arrow from the body, ten times
// its size: body forces in colour 6, world forces in colour 8, torques in colour 7.
constexpr float DEBUG_SCALE = 10.0f;
constexpr int DEBUG_FRAMES = 1;
const Color LOCAL_FORCE_COLOUR(6);
const Color WORLD_FORCE_COLOUR(8);
const Color TORQUE_COLOUR(7);

// True, with a logged line, when the vector or magnitude is not finite. Callers that have no
// magnitude pass 0.0f, so only the vector is checked.
bool refused(const math::Triple& v, float magnitude, const char* what)
{
    if (isFiniteVector(v) && std::isfinite(magnitude))
        return false;
    ErrorLog::error("Kinematics::%s: refusing a force that is not a finite number.\n", what);
    return true;
}

void dumpRecord(const KinematicsData& d)
{
    const CoordFrame& f = d.frame;
    ErrorLog::error("    Pos: %f, %f, %f  forward: %f, %f, %f  up: %f, %f, %f\n", f.position.x, f.position.y,
                    f.position.z, f.forward.x, f.forward.y, f.forward.z, f.up.x, f.up.y, f.up.z);
    ErrorLog::error("    VLinear: %f, %f, %f\n", d.VLinear.x, d.VLinear.y, d.VLinear.z);
    ErrorLog::error("    VRotational: %f\n", d.VRotational);
    ErrorLog::error("    TickTime: %f\n", d.TickTime);
}

} // namespace

bool isFiniteVector(const math::Triple& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void Kinematics::setVelocity(const math::Vector& v)
{
    if (!isFiniteVector(v)) {
        ErrorLog::error("Kinematics::setVelocity: refusing a velocity that is not a finite number.\n");
        return;
    }
    math::Vector stored = v;
    // Compares the squared length with 25, that is 5 squared. For example, (3, 4, 1) has squared
    // length 26 and is scaled down to length 5. The notice is written only when log flag 'b' is
    // on.
    if (stored.lengthSquared() > 25.0f) {
        if (ErrorLog::isEnabled('b'))
            ErrorLog::writeLine("Trying to set velocity vector too big! Clamping to 5.0.");
        stored.setLength(5.0f);
    }
    mCurrent.VLinear = stored;
}

void Kinematics::setRotationalVelocity(float rate)
{
    if (!std::isfinite(rate)) {
        ErrorLog::error("Kinematics::setRotationalVelocity: refusing a rate that is not a finite number.\n");
        return;
    }
    mCurrent.VRotational = rate;
}

void Kinematics::addLocalForce(const math::Vector& direction, const float& magnitude)
{
    if (refused(direction, magnitude, "addLocalForce"))
        return;
    // The force is kept in the body frame. Only the debug arrow is rotated to world by the
    // previous frame and drawn at the current position.
    mLocalLinearForce += direction * magnitude;
    math::Vector shown = direction * (magnitude * DEBUG_SCALE);
    Matrix3(mPrevious.frame).transform(shown);
    graphics::addDebugVector(mCurrent.frame.position, shown, LOCAL_FORCE_COLOUR, DEBUG_FRAMES);
}

void Kinematics::addWorldForce(const math::Vector& direction, const float& magnitude)
{
    if (refused(direction, magnitude, "addWorldForce"))
        return;
    mWorldLinearForce += direction * magnitude;
    graphics::addDebugVector(mCurrent.frame.position, direction * (magnitude * DEBUG_SCALE), WORLD_FORCE_COLOUR,
                             DEBUG_FRAMES);
}

void Kinematics::addTorque(const math::Vector& axis, const float& magnitude)
{
    if (refused(axis, magnitude, "addTorque"))
        return;
    // The full vector is summed, but integrate uses only its component along UP.
    mTorque += axis * magnitude;
    graphics::addDebugVector(mCurrent.frame.position, axis * (magnitude * DEBUG_SCALE), TORQUE_COLOUR, DEBUG_FRAMES);
}

void Kinematics::setTorque(const math::Vector& torque)
{
    if (!refused(torque, 0.0f, "setTorque"))
        mTorque = torque;
}

void Kinematics::clearForces()
{
    mLocalLinearForce = math::ZERO_VECTOR;
    mWorldLinearForce = math::ZERO_VECTOR;
    mTorque = math::ZERO_VECTOR;
}

void Kinematics::clearReactions()
{
    mReactionForce = math::ZERO_VECTOR;
    mReactionTorque = math::ZERO_VECTOR;
}

void Kinematics::addReactionForce(const math::Vector& force)
{
    if (!refused(force, 0.0f, "addReactionForce"))
        mReactionForce += force;
}

void Kinematics::addReactionTorque(float s)
{
    // UP is always finite, so in practice only s is checked.
    if (!refused(UP, s, "addReactionTorque"))
        mReactionTorque += UP * s;
}

// The torque is the force's part along the horizontal tangent at the point, times magnitude and
// distance. For point (2,0,0), normal (0,1,0) and magnitude 3: t = (0,1,0), so the torque is 1·3·2
// = 6 about +Z. A normal that is not unit length is logged but still used.
void Kinematics::ApplyLocalForce(const math::Vector& forceNormal, const float& magnitude,
                                 const math::Point& localPoint)
{
    if (refused(forceNormal, magnitude, "ApplyLocalForce") || refused(localPoint, 0.0f, "ApplyLocalForce"))
        return;
    if (!forceNormal.isUnit())
        ErrorLog::error("Kinematics::ApplyLocalForce: forceNormal isn't normalized.  This could be causing your physics problems!\n");
    const math::Vector point(localPoint.x, localPoint.y, localPoint.z);
    const float tpMag = point.length();
    // Points within 0.001 of the origin add no torque, which also avoids normalizing a zero
    // vector.
    if (tpMag > 0.001f) {
        math::Vector t = cross(UP, point);
        t.normalize();
        if (!std::isfinite(t.x))
            ErrorLog::error("torqueVect just went NAN - tpMag = %f\n", tpMag);
        const float torque = dot(forceNormal, t) * magnitude * tpMag;
        addTorque(UP, torque);
    }
    addLocalForce(forceNormal, magnitude);
}

void Kinematics::applyAirDrag(float coefficient, float angleOffset, const math::Point* localPoint)
{
    math::Vector vLocal = mCurrent.VLinear;
    // The transpose of the previous frame's rotation brings the velocity into the body frame.
    Matrix3(mPrevious.frame).transpose().transform(vLocal);
    const float s2 = mCurrent.VLinear.lengthSquared();
    if (s2 <= 0.001f)
        return;
    // A developer's breakpoint switch: read, and without effect on the motion.
    bool physicsTest = false;
    findFlag("zelkPhysicsTest", physicsTest);
    // Grows with the squared speed; for example, s2 = 4 gives q = 1.96.
    const float q = 1.225f * s2 * 0.4f;
    const float facing = headingOf(mCurrent.frame.forward) + angleOffset * std::fabs(std::sin(angleOffset));
    const float vh = headingOf(vLocal);
    // The drag is largest when the velocity heading lines up with facing and zero when they are at
    // right angles. Because |cos| and q are not negative, drag is negative only for a negative
    // coefficient, and then nothing is added.
    const float drag = coefficient * std::fabs(std::cos(vh - facing)) * q;
    if (drag < 0.0f)
        return;
    // A body-frame force against the body-frame velocity, so addLocalForce takes it in the right
    // frame.
    math::Vector dir = -vLocal;
    dir.normalize();
    if (localPoint != nullptr)
        ApplyLocalForce(dir, drag, *localPoint);
    else
        addLocalForce(dir, drag);
}

void Kinematics::applyRotationalDrag(float length, float height, float offset, float dragConstant)
{
    const float w = mCurrent.VRotational;
    const float sign = w < 0.0f ? -1.0f : 1.0f;
    const float half = length * 0.5f;
    // The torque always opposes the spin (sign) and grows with w squared. For length 2, height 1,
    // offset 0, w = 1 and dragConstant 1, it comes to about -6.58.
    const float torque = -((half * half * half * 0.33333334f + offset * offset) *
                           (height * 0.5f * w * w * 39.478504f) * sign * dragConstant);
    addTorque(UP, torque);
}

math::Vector Kinematics::computeWorldForce() const
{
    math::Vector f = mLocalLinearForce;
    // A local force with squared length under 1e-6 is skipped, so the rotation is done only when
    // it matters. The result is in world coordinates.
    if (f.lengthSquared() >= 0.000001f) {
        Matrix3(mPrevious.frame).transform(f);
        f += mWorldLinearForce;
    } else {
        f = mWorldLinearForce;
    }
    return f;
}

math::Vector Kinematics::getHorizontalForce() const
{
    math::Vector f = computeWorldForce();
    f.z = 0.0f;
    return f;
}

math::Vector Kinematics::getHorizontalAcceleration() const
{
    return getHorizontalForce() / getTotalMass();
}

math::Vector Kinematics::getVelocityAtPoint(const math::Point& localPoint) const
{
    // Below a spin of 0.1 only the linear velocity is returned. Otherwise the tangential velocity
    // is added: for point (1,0,0) in an unrotated frame with spin 2, the result is (0, 2, 0) plus
    // the linear velocity.
    if (std::fabs(mPrevious.VRotational) < 0.1f)
        return mPrevious.VLinear;
    math::Vector w(localPoint.x, localPoint.y, localPoint.z);
    const float radius = w.length();
    Matrix3(mPrevious.frame).transform(w);
    math::Vector n = cross(UP, w);
    n.setLength(radius * mPrevious.VRotational);
    return n + mPrevious.VLinear;
}

math::Vector Kinematics::getForceAtPoint(const math::Point& localPoint) const
{
    const Matrix3 rotation(mCurrent.frame);
    // The world and reaction forces are rotated into the body frame so that the local force and
    // tangential part can be added there; the sum is rotated back to world at the end.
    math::Vector a = mWorldLinearForce + mReactionForce;
    Matrix3(rotation).transpose().transform(a);
    a += mLocalLinearForce;
    const math::Vector point(localPoint.x, localPoint.y, localPoint.z);
    if (point.lengthSquared() >= 0.000001f) {
        // The up component of the torque plus reaction torque, divided by the point's distance,
        // becomes a tangential force. For torque 6 and point (2,0,0) this gives (0, 3, 0).
        const float s = dot(mTorque + mReactionTorque, UP) / point.length();
        math::Vector n = cross(UP, point);
        n.setLength(s);
        a += n;
    }
    rotation.transform(a);
    return a;
}

math::Vector& Kinematics::worldToLocal(math::Vector& v) const
{
    Matrix3(mCurrent.frame).transpose().transform(v);
    return v;
}

bool Kinematics::checkFinite(const char* failure)
{
    // Only the x component of the previous linear velocity and the current rotational velocity are
    // tested.
    if (std::isfinite(mPrevious.VLinear.x) && std::isfinite(mCurrent.VRotational))
        return true;
    // Forces, torques, masses and rates come from scripts and data, and their sums can
    // overflow: the step is logged with the dump and the object stops where it was.
    dump();
    ErrorLog::error("Kinematics::integrate: %s: the motion is not a finite number; the object stops.\n", failure);
    // Reaction force and torque are left as they are; only the accumulated forces and both
    // velocities are cleared.
    clearForces();
    mPrevious.zeroVelocity();
    mPrevious.zeroRotation();
    mCurrent.zeroVelocity();
    mCurrent.zeroRotation();
    mCurrent.frame = mPrevious.frame;
    return false;
}

// A semi-implicit Euler step: the new velocity comes from the previous one plus F/m·dt, then the
// position moves with the new velocity. For mass 1, force (2,0,0), dt 0.5 and rest: velocity
// (1,0,0), position moved by 0.5. The spin is then updated and the yaw turned in the same order.
void Kinematics::integrate(double time)
{
    if (!checkFinite("kinematics 1"))
        return;
    const double dt = time - mPrevious.TickTime;
    mCurrent.TickTime = time;
    // The world force used by this step is kept in mStepForce.
    mStepForce = computeWorldForce();
    const math::Vector a = mStepForce / getTotalMass();
    const float dtf = static_cast<float>(dt);
    // setVelocity applies the clamp to 5. A refused value leaves the current velocity as it was.
    setVelocity(mPrevious.VLinear + a * dtf);
    if (!checkFinite("kinematics 2"))
        return;
    mCurrent.frame = mPrevious.frame;
    mCurrent.frame.move(mCurrent.VLinear * dtf);
    if (!checkFinite("kinematics 3"))
        return;
    // A torque with squared length under 1e-6 counts as none, so a near-zero torque gives no
    // angular acceleration.
    const float alpha = mTorque.lengthSquared() < 0.000001f ? 0.0f : dot(mTorque, UP) / mMomentOfInertia;
    mCurrent.VRotational = static_cast<float>(alpha * dt + mPrevious.VRotational);
    if (!checkFinite("kinematics 5"))
        return;
    mCurrent.frame.rotateAngles(static_cast<float>(mCurrent.VRotational * dt), 0.0f);
    checkFinite("kinematics 6");
}

void Kinematics::settle()
{
    // Stops linear motion only when both speed and horizontal acceleration are below 0.01. It
    // clears local and world forces but not the torque.
    if (mCurrent.VLinear.length() < 0.01f && getHorizontalAcceleration().length() < 0.01f) {
        mLocalLinearForce = math::ZERO_VECTOR;
        mWorldLinearForce = math::ZERO_VECTOR;
        mCurrent.zeroVelocity();
    }
    const float torque = mTorque.length();
    // Stops spin when it is below 0.1 and the torque is below 0.01. Otherwise a non-finite torque
    // is only logged.
    if (std::fabs(mCurrent.VRotational) < 0.1f && torque < 0.01f) {
        mTorque = math::ZERO_VECTOR;
        mCurrent.zeroRotation();
    } else if (!std::isfinite(torque)) {
        ErrorLog::error("Torque went kablooie.\n");
    }
}

void Kinematics::snapState()
{
    mCurrent.snap();
    mPrevious.snap();
}

// Puts both records on the stored frame and stops all motion. Accumulated forces are kept.
void Kinematics::resetToLastInsideFrame()
{
    mCurrent.frame = mLastInsideFrame;
    mPrevious.frame = mLastInsideFrame;
    mCurrent.zeroVelocity();
    mCurrent.zeroRotation();
    mPrevious.zeroVelocity();
    mPrevious.zeroRotation();
}

// The previous, current and internal values are written in this order to the error log.
void Kinematics::dump() const
{
    ErrorLog::error("Kinematics data:\n");
    ErrorLog::error("  Previous kinematics data:\n");
    dumpRecord(mPrevious);
    ErrorLog::error("  Current kinematics data:\n");
    dumpRecord(mCurrent);
    ErrorLog::error("  Internal kinematics data:\n");
    ErrorLog::error("    LocalLinearForce: %f, %f, %f\n", mLocalLinearForce.x, mLocalLinearForce.y, mLocalLinearForce.z);
    ErrorLog::error("    WorldLinearForce: %f, %f, %f\n", mWorldLinearForce.x, mWorldLinearForce.y, mWorldLinearForce.z);
    ErrorLog::error("    Torque: %f, %f, %f\n", mTorque.x, mTorque.y, mTorque.z);
    ErrorLog::error("    BodyMass: %f\n", mBodyMass);
    ErrorLog::error("    ChildMass: %f\n", mChildMass);
    ErrorLog::error("    MomentOfInertia: %f\n", mMomentOfInertia);
}
