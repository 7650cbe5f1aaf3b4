// A box driven into a fixed wall through the world tick: detection, response, record and
// the collision counter over the following ticks.

#include <gtest/gtest.h>

#include "collide/CollisionArea.h"
#include "world/Colliders.h"
#include "world/CollisionManager.h"
#include "world/Moving.h"
#include "world/WorldRunSupport.h"

namespace {

class CollidingLinks : public StandInWorldLinks {
public:
    void collideObjects(int32_t) override { collideWorldObjects(); }
};

class TickCollisionTest : public worldtest::WorldRunTest {
protected:
    void SetUp() override
    {
        WorldRunTest::SetUp();
        installWorldLinks(&mColliding);
    }
    CollidingLinks mColliding;
};

TEST_F(TickCollisionTest, BoxDrivenIntoAWallBouncesAndCountsAsColliding)
{
    startRun();
    LineSegmentList room;
    room.add(LineSegment(-20, -20, -20, 20));
    room.add(LineSegment(-20, 20, 20, 20));
    room.add(LineSegment(20, 20, 20, -20));
    room.add(LineSegment(20, -20, -20, -20));
    world().getArena()->addRoomBoundary(room);

    auto* wall = new Visible();
    ObjectPool::Register(*wall);
    wall->addColPrimitive(CollisionBox2D(math::Point(1.2f, -3, -1), math::Point(2, 3, 1)), nullptr);
    auto* box = new Moving();
    ObjectPool::Register(static_cast<Moving&>(*box));
    ObjectPool::Register(static_cast<Visible&>(*box));
    box->addColPrimitive(CollisionBox2D(math::Point(-0.5f, -0.5f, -0.5f), math::Point(0.5f, 0.5f, 0.5f)), nullptr);
    box->getKinematics().current().TickTime = world().clock().getRealTime();
    box->setVelocity(math::Vector(2, 0, 0));
    box->getKinematics().commit();

    std::vector<bool> colliding;
    std::vector<float> x;
    for (int tick = 0; tick < 5; ++tick) {
        gameTick();
        colliding.push_back(box->isColliding());
        x.push_back(box->getPosition().position.x);
    }
    // The first tick starts the clock; then steps of 0.25 s. At 1.0 the box would reach
    // into the wall: the contact's edge crossings give no normal, so the box steps back
    // along its velocity and bounces off at 0.9 of its speed (no lever arm, j = -3.8).
    EXPECT_EQ(colliding, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_NEAR(x[1], 0.5f, 1e-4);
    EXPECT_NEAR(x[2], 0.5f, 1e-4);
    EXPECT_NEAR(x[3], 0.05f, 1e-4);
    EXPECT_NEAR(box->getVelocity().x, -1.8f, 1e-4);
    const CollisionData& last = CollisionManager::getInstance()->getCurrentCollision();
    EXPECT_EQ(last.objectA, box->getObjectID());
    EXPECT_EQ(last.objectB, wall->getObjectID());
}

} // namespace
