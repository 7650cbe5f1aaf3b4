// The mover-against-visibles passes: pass counts, the 50-repeat limit, records and the
// detection-only tester.

#include <gtest/gtest.h>

#include "world/Colliders.h"
#include "world/CollisionManager.h"
#include "world/Vehicle.h"
#include "world/WorldTestSupport.h"

namespace {

// A mover whose tests and responses answer as configured, counting both.
class ScriptedMover : public Moving {
public:
    // Counts each collision test and answers it with `hits`.
    bool collide(Visible&, CollisionData&) override
    {
        ++tests;
        return hits;
    }
    // Counts each collision response and answers it with `answer`.
    bool collideWithMoving(Visible&, CollisionData&) override
    {
        ++responses;
        return answer;
    }
    // `hits` and `answer` script the two replies; `tests` and `responses` count the calls made.
    bool hits = false;
    bool answer = false;
    int tests = 0;
    int responses = 0;
};

// A vehicle that always collides and whose response always answers true.
class StuckVehicle : public Vehicle {
public:
    bool collide(Visible&, CollisionData&) override { return true; }
    bool collideWithMoving(Visible&, CollisionData&) override { return true; }
};

// Registers the object both as a Moving and as a Visible, so the pool's passes over movers and
// over visibles both include it.
template <class T>
T& registerMoving(T* object)
{
    ObjectPool::Register(static_cast<Moving&>(*object));
    ObjectPool::Register(static_cast<Visible&>(*object));
    return *object;
}

class CollidersTest : public worldtest::WorldTest {
protected:
    void TearDown() override
    {
        // Processes any collisions still pending, so none of them reach the next test.
        CollisionManager::getInstance()->processCollisions();
        WorldTest::TearDown();
    }
};

TEST_F(CollidersTest, PassesPerMover)
{
    struct Case {
        bool hits;
        bool answer;
        int passes;
        bool givesUp;
    };
    // In the table, a miss takes 1 pass, a hit with a false response takes 1 more, and a hit whose
    // response stays true repeats until 50 repeats are used up, 51 passes in all.
    for (const Case& c : {Case{false, false, 1, false}, Case{true, false, 2, false}, Case{true, true, 51, true}}) {
        // Each case starts from an empty pool, so it holds only this mover and one plain visible.
        ObjectPool::cleanup();
        ScriptedMover& mover = registerMoving(new ScriptedMover());
        ObjectPool::Register(*new Visible());
        mover.hits = c.hits;
        mover.answer = c.answer;
        LogCapture log;
        MovingVisibleCollider collider;
        collider.apply(mover.getObjectID(), static_cast<Moving&>(mover));
        EXPECT_EQ(mover.tests, c.passes) << c.passes; // the mover itself is never tested
        EXPECT_EQ(mover.responses, c.hits ? c.passes : 0);
        EXPECT_EQ(log.containsLine("Too many collisions (50) of an object in a single frame, giving up."), c.givesUp);
        // However many passes ran, a colliding mover leaves a single pending record.
        EXPECT_EQ(CollisionManager::getInstance()->pendingCount(), c.hits ? 1u : 0u);
        CollisionManager::getInstance()->processCollisions();
    }
}

TEST_F(CollidersTest, AVehicleStuckForFiftyPassesGoesBackToItsLastInsideFrame)
{
    StuckVehicle& vehicle = registerMoving(new StuckVehicle());
    ObjectPool::Register(*new Visible());
    const CoordFrame inside(math::Point(1, 2, 0), math::X_AXIS, math::Z_AXIS);
    vehicle.setCoordFrame(inside);
    // Stores the frame at (1, 2) as the last inside frame before the position is moved off to (4,
    // 4).
    vehicle.getKinematics().storeLastInsideFrame();
    vehicle.getKinematics().current().frame.position = math::Point(4, 4, 0);
    vehicle.getKinematics().current().VLinear = math::Vector(1, 0, 0);
    LogCapture log;
    MovingVisibleCollider collider;
    collider.apply(vehicle.getObjectID(), static_cast<Moving&>(vehicle));
    const std::string text = log.text();
    const std::size_t tooMany = text.find("Too many collisions (50) of an object in a single frame, giving up.");
    const std::size_t reset = text.find("Bad collision - resetting object to previous frame.");
    ASSERT_NE(tooMany, std::string::npos) << text;
    ASSERT_NE(reset, std::string::npos) << text;
    // The reset is logged after the give-up line.
    EXPECT_LT(tooMany, reset);
    EXPECT_EQ(vehicle.getKinematics().current().frame.position, inside.position);
    // The vehicle goes back to the stored position and its speed is zeroed.
    EXPECT_EQ(vehicle.getKinematics().current().VLinear, math::ZERO_VECTOR);

    // Any other mover stays and gets no second line (the pass-count table above).
    ObjectPool::cleanup();
    ScriptedMover& mover = registerMoving(new ScriptedMover());
    ObjectPool::Register(*new Visible());
    mover.hits = mover.answer = true;
    mover.getKinematics().current().frame.position = math::Point(4, 4, 0);
    LogCapture other;
    collider.apply(mover.getObjectID(), static_cast<Moving&>(mover));
    EXPECT_FALSE(other.contains("Bad collision"));
    // A mover that is not a vehicle is left at (4, 4) after giving up.
    EXPECT_EQ(mover.getKinematics().current().frame.position, math::Point(4, 4, 0));
}

TEST_F(CollidersTest, OnlyTheFirstCollisionOfAPassDecides)
{
    ScriptedMover& mover = registerMoving(new ScriptedMover());
    Visible& a = *new Visible();
    Visible& b = *new Visible();
    ObjectPool::Register(a);
    ObjectPool::Register(b);
    mover.hits = true;
    MoverAndVisiblesCollider pass(mover.getObjectID(), mover);
    // One pass over both visibles; the mover hits each of them.
    ObjectPool::forEachVisible(pass);
    EXPECT_TRUE(pass.collided);
    // The response answered false, so the pass records no response.
    EXPECT_FALSE(pass.hasResponded());
    EXPECT_EQ(mover.responses, 2) << "every colliding visible gets its response";
    CollisionManager::getInstance()->processCollisions();
    EXPECT_EQ(CollisionManager::getInstance()->getCurrentCollision().objectA, mover.getObjectID());
    // After processing, the current collision pairs the mover with b.
    EXPECT_EQ(CollisionManager::getInstance()->getCurrentCollision().objectB, b.getObjectID());
}

TEST_F(CollidersTest, NonCollidableAndSameHierarchyNeverCollide)
{
    ScriptedMover& mover = registerMoving(new ScriptedMover());
    Visible& other = *new Visible();
    ObjectPool::Register(other);
    mover.hits = true;
    CollisionData out;
    EXPECT_TRUE(testCollisionPair(mover, other, out));
    // An object is not tested against itself.
    EXPECT_FALSE(testCollisionPair(mover, mover, out));
    other.setNonCollidable(true);
    // A non-collidable visible is never reported, even though the mover would hit it.
    EXPECT_FALSE(testCollisionPair(mover, other, out));
    bool responded = true;
    EXPECT_FALSE(collideMoverWith(mover, other, responded));
    // responded is cleared to false when no collision takes place.
    EXPECT_FALSE(responded);
    EXPECT_EQ(CollisionManager::getInstance()->pendingCount(), 0u);

    MoverAndVisiblesCollisionTester tester(mover.getObjectID(), mover);
    ObjectPool::forEachVisible(tester);
    EXPECT_FALSE(tester.hasFound());
    other.setNonCollidable(false);
    // The same tester is reused; the second pass finds `other` now that it is collidable again.
    ObjectPool::forEachVisible(tester);
    EXPECT_TRUE(tester.hasFound());
    EXPECT_EQ(mover.responses, 0) << "the tester only detects";
    // The tester records no collision with the manager.
    EXPECT_EQ(CollisionManager::getInstance()->pendingCount(), 0u);
}

} // namespace
