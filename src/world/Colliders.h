#pragma once
// The collision passes of the world tick: every moving object against every other visible
// object, repeated while the responses keep changing the mover (at most 50 repeats), and a
// tester that only detects. Every collision found is recorded with the collision manager.

#include <cstdint>

#include "world/Moving.h"
#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"

class CollisionData;

// Does `a` collide with `b`? Never for objects that are not collidable or share a top node
// (a vehicle and its components).
bool testCollisionPair(Visible& a, Visible& b, CollisionData& out);
// Tests, lets the mover respond (`responded` gets its answer) and records the collision.
bool collideMoverWith(Moving& mover, Visible& other, bool& responded);

class MoverAndVisiblesCollider : public UnaryObjectFunctor<Visible> {
public:
    MoverAndVisiblesCollider(int32_t moverID, Moving& mover) : mMoverID(moverID), mMover(mover) {}
    // Every visible gets its test, response and record; the first collision of the pass
    // decides the two flags.
    void apply(int32_t id, Visible& object) override;
    bool hasResponded() const { return mResponded; }

    bool collided = false;

private:
    int32_t mMoverID;
    Moving& mMover;
    bool mResponded = false;
};

class MovingVisibleCollider : public UnaryObjectFunctor<Moving> {
public:
    static constexpr int MAX_PASSES = 50;
    void apply(int32_t id, Moving& mover) override;
};

class MoverAndVisiblesCollisionTester : public UnaryObjectFunctor<Visible> {
public:
    MoverAndVisiblesCollisionTester(int32_t /*moverID*/, Moving& mover) : mMover(mover) {}
    void apply(int32_t id, Visible& object) override;
    bool hasFound() const { return mFound; }

private:
    bool mFound = false;
    Moving& mMover;
};

class Arena;

// Every collidable visible against the walls of the room it is in; a mover responds.
class VisibleArenaCollider : public UnaryObjectFunctor<Visible> {
public:
    VisibleArenaCollider(int32_t arenaID, Arena& arena);
    void apply(int32_t id, Visible& object) override;

private:
    int32_t mArenaID;
    Arena* mArena = nullptr;
};

// The collision step of one tick: visibles against the arena's walls (when there is an
// arena), movers against visibles, then the records to the scripts.
void collideWorldObjects(int32_t arenaID = 0);
// Forgets every script collision handler (a new scenario run).
void clearCollisionHandlers();
