/*
 * A projectile that leaves a host and ignores that host until armed. It explodes on its first
 * solid hit, on any hit-point change, or when the physics step resets its frame. explode plays the
 * sound and spawns the weapon class's effects through ProjectileManager, then schedules this
 * object's deletion. It then hands every Moving object to detonate through SplashDamageFunctor,
 * which pushes and damages those within reach. MineProjectile is pushed down until its position
 * goes below z 0, then stays flat at 0.
 */
#include "world/SlowProjectile.h"

#include <algorithm>

#include "collide/CollisionData.h"
#include "sound/QueuedSoundList.h"
#include "util/ErrorLog.h"
#include "util/console/SlowableClock.h"
#include "util/math/Matrix.h"
#include "world/ObjectIDException.h"
#include "world/ObjectPool.h"
#include "world/ProjectileManager.h"
#include "world/World.h"

namespace {

float worldRealTime() { return World::getInstance()->clock().getRealTime(); }

constexpr float kTiny = 0.000001f;

} // namespace

// fireSlowProjectile sets the fire time again at launch.
SlowProjectile::SlowProjectile() : mFireTime(worldRealTime()) {}

// Armed strictly after the arming time. Fired at 10.0 with an arming time of 0.5, it is armed only
// after 10.5.
bool SlowProjectile::isArmed() { return worldRealTime() - mFireTime > mArmingTime; }

bool SlowProjectile::isChildOf(int32_t id)
{
    // Once armed, the host no longer counts as a parent, and getTopNode answers with the
    // projectile's own ID.
    if (isArmed())
        return false;
    if (id == mParentID)
        return true;
    try {
        return ObjectPool::getVisible(mParentID).isChildOf(id);
    } catch (const ObjectIDException&) {
        ErrorLog::error("SlowProjectile::isChildOf(): Couldn't find parent.\n");
        return false;
    }
}

int32_t SlowProjectile::getTopNode()
{
    if (isArmed())
        return getObjectID();
    try {
        return ObjectPool::getVisible(mParentID).getTopNode();
    } catch (const ObjectIDException&) {
        ErrorLog::error("SlowProjectile::getTopNode(): Couldn't find parent.\n");
        return getObjectID();
    }
}

bool SlowProjectile::collideWithVisible(Visible& other, CollisionData& data)
{
    // Hitting a static visible needs only this projectile to be solid, while a moving one must be
    // solid too.
    if (!isSolid())
        return false;
    return explode(data.getPoint(), other.getObjectID());
}

bool SlowProjectile::collideWithMoving(Visible& other, CollisionData& data)
{
    if (!isSolid() || !other.isSolid())
        return false;
    return explode(data.getPoint(), other.getObjectID());
}

// Any change of hit points, whatever its amount, explodes the projectile at its position with no
// hit object (-1).
void SlowProjectile::changeHitPointsBy(float) { explode(getPosition().position, -1); }

void SlowProjectile::resetToPreviousFrame()
{
    // The frame is restored first, so the explosion happens at the restored position.
    Moving::resetToPreviousFrame();
    explode(getPosition().position, -1);
}

bool SlowProjectile::explode(const math::Point& point, int32_t hitObjectID)
{
    ProjectileManager& manager = ProjectileManager::getInstance();
    const int32_t id = getObjectID();
    // An explosion already scheduled in this tick makes further hits return false with no effects.
    if (!manager.isNotPendingDeletion(id))
        return false;
    QueuedSoundList::getInstance()->playSoundAtPosition(mExplosionSound, getPosition().position);
    getKinematics().commit();
    manager.spawnExplosionEffects(mParentWeaponName, point);
    manager.scheduleDeletion(id);
    // Every Moving object, the hit one included, is treated as splash (direct false).
    SplashDamageFunctor splash(*this, point, hitObjectID);
    ObjectPool::forEachMoving(splash);
    return true;
}

void SplashDamageFunctor::apply(int32_t, Moving& object)
{
    // The projectile skips itself.
    if (&object != &mProjectile)
        mProjectile.detonate(object, mCentre, false);
}

void SlowProjectile::detonate(Moving& target, const math::Point& centre, bool direct)
{
    const float reach = mSplashRadius;
    const float rt = target.getBounds().radius;
    const math::Point tp = target.getPosition().position;
    const float d = (centre - tp).length();
    // Out of reach when the gap from the target's radius exceeds the splash radius.
    if (rt + reach < d)
        return;
    // f falls from 1 at the target's surface to 0 at the edge of reach. Example: rt 2, reach 10, d
    // 7 gives 1 - 5 / 10 = 0.5. A centre inside the target is capped at 1.
    const float f = std::min(1.0f, 1.0f - (d - rt) / reach);

    math::Point p = centre;
    math::Vector a = getVelocity();
    // Splash from outside, or a projectile that is nearly still, pushes at the target's surface
    // point facing the centre, along the line from the centre toward the target.
    if ((!direct && d > rt) || a.lengthSquared() < kTiny) {
        math::Vector v = centre - tp;
        v.setLength(rt);
        a = -v;
        p = tp + v;
    }
    // When the centre sits on the target's centre, that line has no length, so the projectile's
    // velocity is used instead.
    if (a.lengthSquared() < kTiny)
        a = getVelocity();
    // A still projectile at the target's centre gives no direction to push along: the
    // damage alone applies.
    if (a.lengthSquared() >= kTiny) {
        a.normalize();
        const math::Vector c = a * (f * mDamage * 0.05f);
        Kinematics& e = target.getKinematics();
        Matrix4 toBody(target.getPosition());
        toBody.invert();
        math::Point l = p;
        toBody.transformPoint(l);
        // The contact point in the target's body frame gives the turning arm about z, and k is how
        // much of the push turns the body.
        const math::Vector lever(l.y, -l.x, 0.0f);
        const float invM = 1.0f / (e.getBodyMass() + e.getChildMass());
        const float invI = 1.0f / e.getMomentOfInertia();
        const float k = dot(a, lever);
        const math::Vector vp = e.getVelocityAtPoint(l);
        // The impulse comes from the contact velocity along a compared with c, with factor 1.8 and
        // scaled by f.
        const float j = -1.8f * dot(c - vp, a) / (k * k * invI + invM) * f;
        math::Vector velocity = e.current().VLinear + a * (-j * invM);
        // The push stays in the ground plane.
        velocity.z = 0.0f;
        target.setVelocity(velocity);
        e.setRotationalVelocity(e.current().VRotational - j * invI * k);
        e.commit();
        target.applyProjectedPosition();
    }
    // The full damage applies whatever f is. f scales only the push.
    target.applyDamageWithVisuals(mDamage, p, "Damage");
}

void MineProjectile::integrate(double time)
{
    if (mLanded)
        return;
    // A constant downward local force is applied at the origin on every step until the mine lands.
    applyLocalForce(math::Vector(0.0f, 0.0f, 1.0f), -5.0f, math::Point(0.0f, 0.0f, 0.0f));
    Moving::integrate(time);
    Kinematics& e = getKinematics();
    // The mine lands on the first step that ends below z 0.
    if (!(e.current().frame.position.z < 0.0f))
        return;
    CoordFrame grounded = e.current().frame;
    grounded.position.z = 0.0f;
    setCoordFrame(grounded);
    // After landing it is clamped to z 0 and stilled, and later integrate calls return at once.
    mLanded = true;
    e.clearForces();
    e.setVelocity(math::Vector(0.0f, 0.0f, 0.0f));
    e.current().VRotational = 0.0f;
    e.commit();
}
