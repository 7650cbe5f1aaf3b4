/*
 * Runs the collision step of a tick through functors that ObjectPool applies to each visible or
 * moving object. Every visible is tested against the arena's walls first, then each mover against
 * every visible, and at the end the collision manager hands the recorded pairs to the script
 * handlers. testCollisionPair filters the pairs, and collideMoverWith sends the response either to
 * a slow projectile or to the mover, then records the data with both IDs. MovingVisibleCollider
 * repeats a mover's pass while responses keep coming, and resets a vehicle to its previous frame
 * when the passes run out.
 */
#include "world/Colliders.h"

#include "collide/CollisionData.h"
#include "util/ErrorLog.h"
#include "world/Arena.h"
#include "world/CollisionManager.h"
#include "world/CollisionMaps.h"
#include "world/ObjectIDException.h"
#include "world/ObjectPool.h"
#include "world/SlowProjectile.h"
#include "world/Vehicle.h"

bool testCollisionPair(Visible& a, Visible& b, CollisionData& out)
{
    if (!b.isCollidable() || !a.isCollidable())
        return false;
    // A shared top node also excludes an object tested against itself, as well as a vehicle
    // against its own parts.
    if (a.getTopNode() == b.getTopNode())
        return false;
    return a.collide(b, out);
}

bool collideMoverWith(Moving& mover, Visible& other, bool& responded)
{
    responded = false;
    CollisionData out;
    if (!testCollisionPair(mover, other, out))
        return false;
    if (auto* projectile = dynamic_cast<SlowProjectile*>(&other)) {
        // The projectile answers in the mover's place, from its own side of the contact.
        out.flipNormal();
        responded = projectile->collideWithMoving(mover, out);
    } else {
        responded = mover.collideWithMoving(other, out);
    }
    // The IDs are set after the response, mover first; the manager orders the pair itself when
    // building its key.
    out.setIDs(mover.getObjectID(), other.getObjectID());
    CollisionManager::getInstance()->recordCollision(out);
    return true;
}

void MoverAndVisiblesCollider::apply(int32_t, Visible& object)
{
    bool responded = false;
    const bool hit = collideMoverWith(mMover, object, responded);
    // Only the first hit of a pass sets the two flags. Later hits still respond and record, but a
    // pass whose first hit did not respond counts as settled even if a later hit did.
    if (!collided && hit) {
        collided = true;
        mResponded = responded;
    }
}

void MovingVisibleCollider::apply(int32_t id, Moving& mover)
{
    // With no hit in this first pass there are no repeats; otherwise up to MAX_PASSES more passes
    // follow, 51 in all.
    MoverAndVisiblesCollider first(id, mover);
    ObjectPool::forEachVisible(first);
    if (!first.collided)
        return;
    for (int passes = 0; passes < MAX_PASSES; ++passes) {
        MoverAndVisiblesCollider again(id, mover);
        ObjectPool::forEachVisible(again);
        // A pass with no hit leaves mResponded false as well, so it also ends the repeats.
        if (!again.hasResponded())
            return;
    }
    if (ErrorLog::isEnabled('e'))
        ErrorLog::writeLine("Too many collisions (" + std::to_string(MAX_PASSES) +
                            ") of an object in a single frame, giving up.");
    // A vehicle goes back to its last committed frame inside the arena; others stay.
    Moving* again = nullptr;
    // The ID may no longer name a moving object by now; then there is nothing to reset.
    try {
        again = &ObjectPool::getMoving(id);
    } catch (const ObjectIDException&) {
        return;
    }
    if (auto* vehicle = dynamic_cast<Vehicle*>(again)) {
        vehicle->resetToPreviousFrame();
        if (ErrorLog::isEnabled('e'))
            ErrorLog::writeLine("Bad collision - resetting object to previous frame.");
    }
}

void MoverAndVisiblesCollisionTester::apply(int32_t, Visible& object)
{
    CollisionData out;
    if (testCollisionPair(mMover, object, out))
        mFound = true;
}

VisibleArenaCollider::VisibleArenaCollider(int32_t arenaID, Arena& arena) : mArenaID(arenaID), mArena(&arena) {}

void VisibleArenaCollider::apply(int32_t id, Visible& object)
{
    CollisionData out;
    if (!object.isCollidable() || !mArena->isCollidable())
        return;
    if (!object.CollideWithArena(mArena, out))
        return;
    out.setIDs(id, mArenaID);
    object.collideWithVisible(*mArena, out);
    CollisionManager::getInstance()->recordCollision(out);
}

void collideWorldObjects(int32_t arenaID)
{
    // An arenaID of 0 means there is no arena, so the wall pass is skipped.
    if (arenaID != 0) {
        // The World's arena ID names its arena; should that ever fail, the walls are left
        // out of this tick rather than the program ended.
        if (auto* arena = dynamic_cast<Arena*>(ObjectPool::find(arenaID))) {
            VisibleArenaCollider walls(arenaID, *arena);
            ObjectPool::forEachVisible(walls);
        } else {
            ErrorLog::error("collideWorldObjects(): object %d is not the arena; no wall collisions.\n", arenaID);
        }
    }
    MovingVisibleCollider movers;
    ObjectPool::forEachMoving(movers);
    // Dispatch runs only after every pass, so each pair's handlers see the last record written for
    // it in this tick.
    CollisionManager::getInstance()->processCollisions();
}

void clearCollisionHandlers()
{
    Collision1Map::getInstance()->clear();
    Collision2Map::getInstance()->clear();
}
