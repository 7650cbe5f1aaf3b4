// Objects against the walls of their room through the world tick.

#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "WorldRunSupport.h"
#include "collide/CollisionArea.h"
#include "world/Colliders.h"
#include "world/CollisionManager.h"
#include "world/Moving.h"

namespace {

// Sends the links' collision step to collideWorldObjects, so each tick tests objects against the
// arena's walls. SetUp installs it after the base SetUp has installed mLinks, and the base
// TearDown restores the links that were there before mLinks.
class WallLinks : public StandInWorldLinks {
public:
    void collideObjects(int32_t arenaID) override { collideWorldObjects(arenaID); }
};

class ArenaCollisionTest : public worldtest::WorldRunTest {
protected:
    void SetUp() override
    {
        WorldRunTest::SetUp();
        // Writes the model files, such as models/ca.cob, that loadRoom reads below.
        arenatest::writeArenaModels();
        installWorldLinks(&mWalls);
    }
    WallLinks mWalls;
};

TEST_F(ArenaCollisionTest, BoxDrivenIntoABoundaryWallBouncesOffIt)
{
    startRun();
    Arena* arena = world().getArena();
    ASSERT_NE(arena, nullptr);
    arena->loadRoom("models/ca.cob", "CA");

    auto* box = new Moving();
    ObjectPool::Register(static_cast<Moving&>(*box));
    ObjectPool::Register(static_cast<Visible&>(*box));
    box->addColPrimitive(CollisionBox2D(math::Point(-0.5f, -0.5f, -0.5f), math::Point(0.5f, 0.5f, 0.5f)), nullptr);
    // The box's right face starts at 8.4 + 0.5 = 8.9. At 2 units a second and 0.25 s steps it
    // gains about 0.5 a tick (9.4, 9.9, 10.4), so it reaches the wall at x = 10 on the third tick,
    // well inside the eight allowed.
    box->setCoordFrame(CoordFrame(math::Point(8.4f, 5, 0), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    box->setRoomIndex(0);
    box->getKinematics().current().TickTime = world().clock().getRealTime();
    box->setVelocity(math::Vector(2, 0, 0));
    box->getKinematics().commit();

    bool collided = false;
    for (int tick = 0; tick < 8 && !collided; ++tick) {
        gameTick();
        collided = box->isColliding();
    }
    ASSERT_TRUE(collided);
    EXPECT_LT(box->getVelocity().x, 0.0f) << "the wall turns the box back";
    EXPECT_LT(box->getPosition().position.x, 9.5f);
    const CollisionData& last = CollisionManager::getInstance()->getCurrentCollision();
    EXPECT_EQ(last.objectA, box->getObjectID());
    EXPECT_EQ(last.objectB, arena->getObjectID());
}

TEST_F(ArenaCollisionTest, ObjectsWithoutARoomMeetNoWalls)
{
    startRun();
    Arena* arena = world().getArena();
    arena->loadRoom("models/ca.cob", "CA");
    Visible still;
    still.addColPrimitive(CollisionBox2D(math::Point(9.5f, 4, -1), math::Point(10.5f, 6, 1)), nullptr);
    still.genMatrices();
    CollisionData out;
    // Only room 0 is loaded, so -2 and 5 both lie outside the room list and meet no wall.
    still.setRoomIndex(-2);
    EXPECT_FALSE(still.CollideWithArena(arena, out));
    still.setRoomIndex(0);
    EXPECT_TRUE(still.CollideWithArena(arena, out)) << "straddling the wall at x = 10";
    still.setRoomIndex(5);
    EXPECT_FALSE(still.CollideWithArena(arena, out));
}

} // namespace
