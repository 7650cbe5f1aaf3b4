/*
 * Keeps a moving object's placement, masses and collision flag in its Kinematics record and guards
 * the mass setters against unusable values. Placing the object writes both the current and the
 * previous kinematic frame. FinalizeKinematics commits the state, snaps it, applies the position
 * and then checks it against the arena; afterFinalize clears the forces and counts the collision
 * flag down.
 */
#include "world/Moving.h"

#include <cmath>

#include "util/ErrorLog.h"
#include "world/Arena.h"
#include "world/ShadowModelPrimitive.h"
#include "world/World.h"

namespace {

float checkedMass(const float& value, float least, const char* setter)
{
    // NaN fails the comparison and infinities fail isfinite, so both fall back to least. Example:
    // setWeight(0) logs and stores 0.001.
    if (value >= least && std::isfinite(value))
        return value;
    ErrorLog::error("Moving::%s: %f is not a usable value, using %f.\n", setter, value, least);
    return least;
}

} // namespace

Moving::Moving()
{
    // The defaults go through the checked setters, so they obey the same lower bounds as script
    // values.
    setWeight(1.0f);
    setMomentOfInertia(0.25f);
}

void Moving::setCoordFrame(const CoordFrame& frame)
{
    CoordFrame placed = frame;
    math::Vector forward = placed.forward;
    placed.setForward(forward.normalize());
    Visible::setCoordFrame(placed);
    // Writing both frames makes a placement a jump, not motion. The collision responses, which
    // copy previous into current, then return to this spot.
    mKinematics.current().frame = placed;
    mKinematics.previous().frame = placed;
}

int32_t Moving::addVisModel(const std::string& modelFile, const CoordFrame* placement, PhysicsData* physics,
                            graphics::Structure* loaded)
{
    return getPrimitiveList().add(ShadowModelPrimitive(modelFile, physics, placement, loaded));
}

int32_t Moving::addModelWithCollision(const std::string& modelFile, PhysicsData* physics,
                                      const CoordFrame* placement, graphics::Structure* loaded)
{
    return addModelAndBox(modelFile, physics, placement, loaded, placement);
}

void Moving::projectMotion(double time)
{
    integrate(time);
    mKinematics.settle();
}

void Moving::applyProjectedPosition()
{
    // A copy: the placement overwrites the record it is read from.
    const CoordFrame frame = mKinematics.current().frame;
    setCoordFrame(frame);
}

void Moving::FinalizeKinematics()
{
    mKinematics.commit();
    mKinematics.snapState();
    applyProjectedPosition();
    // Without an arena (console mode, the model viewer) there is no outline to leave.
    Arena* arena = World::getInstance()->getArena();
    // Only the position is tested. A frame inside the arena becomes the one that
    // resetToPreviousFrame returns to.
    if (arena == nullptr || arena->isInsideArena(mKinematics.current().frame.position)) {
        mKinematics.storeLastInsideFrame();
        return;
    }
    if (ErrorLog::isEnabled('p'))
        ErrorLog::writeLine("Moving::FinalizeKinematics(): Object outside the arena - resetting.");
    resetToPreviousFrame();
}

void Moving::afterFinalize()
{
    mKinematics.clearForces();
    // This is counting down, not clearing. A contact sets the counter to 2, this call lowers it to
    // 1, and isColliding stays true until the following finalize reaches 0.
    setColliding(false);
}

void Moving::setWeight(const float& weight)
{
    mKinematics.setBodyMass(checkedMass(weight, MIN_MASS, "setWeight"));
}

void Moving::setChildMass(const float& mass)
{
    // Unlike the body mass, a child mass of 0 is accepted, because the body mass alone keeps the
    // total above zero.
    mKinematics.setChildMass(checkedMass(mass, 0.0f, "setChildMass"));
}

void Moving::setMomentOfInertia(const float& moment)
{
    mKinematics.setMomentOfInertia(checkedMass(moment, MIN_MASS, "setMomentOfInertia"));
}

void Moving::setColliding(bool colliding)
{
    if (colliding)
        mCollisionCounter = 2;
    else if (mCollisionCounter > 0)
        --mCollisionCounter;
}

void Moving::setRotationalVelocity(const math::Vector& axisRate)
{
    mKinematics.setRotationalVelocity(dot(axisRate, math::Z_AXIS));
}
