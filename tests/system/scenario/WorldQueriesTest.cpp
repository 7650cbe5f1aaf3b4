// Line tests, the current collision, hit points and damage, weights, special points, teams.

#include "ScenarioFixture.h"
#include "collide/CollisionPrimitive2D.h"
#include "effects/ParticleSystemManager.h"
#include "system/SystemParticle.h"
#include "world/CollisionManager.h"
#include "world/ParentedVisible.h"
#include "world/WorldLinks.h"

using namespace scenariotest;

namespace {

// The world's damage effects go to the effect scripts, as in the game.
class EffectLinks : public StandInWorldLinks {
public:
    // Forwards effect spawns to SystemParticle, so damage effects in these tests make particle
    // systems through the compiled effect scripts.
    void spawnEffectAtPosition(const std::string& name, int32_t id, const CoordFrame& local, float lifetime) override
    {
        SystemParticle::spawnEffectAtPosition(name, id, local, lifetime);
    }
};

// This fixture runs with the effect links installed and an empty current collision.
class WorldQueriesTest : public ScenarioTest {
protected:
    void SetUp() override
    {
        ScenarioTest::SetUp();
        // installWorldLinks returns the links it replaced, and TearDown puts them back.
        mPreviousLinks = installWorldLinks(&mLinks);
        // Each test starts with an empty current collision, so a collision left from earlier
        // cannot pass as this test's result.
        CollisionManager::getInstance()->setCurrentCollision(CollisionData());
    }
    void TearDown() override
    {
        installWorldLinks(mPreviousLinks);
        // Removes every particle system the tests made through the effect links.
        ParticleSystemManager::getInstance().deleteAllSystems();
        ScenarioTest::TearDown();
    }
    // A 2 x 2 box-shaped object at (x, y).
    int32_t boxed(std::unique_ptr<Visible> object, float x, float y, bool solid = true)
    {
        // The box spans -1 to 1 in x and y around the object's origin and 0 to 1 in z, so an
        // object at x 15 has its near face at x 14.
        object->addColPrimitive(CollisionBox2D(math::Point(-1, -1, 0), math::Point(1, 1, 1)), nullptr);
        object->setCoordFrame(frameAt(x, y, 0));
        object->setSolid(solid);
        // The pool receives the raw object; release stops the unique_ptr from deleting it.
        return ObjectPool::Register(*object.release());
    }
    EffectLinks mLinks;
    WorldLinks* mPreviousLinks = nullptr;
};

} // namespace

TEST_F(WorldQueriesTest, LinesIgnoreTheEntityItsChildrenAndNonSolids)
{
    // Along +X the layout is: the entity at 0, a child of the entity built with a frame at x 5, a
    // non-solid box at 10 and a solid box at 15.
    const int32_t entity = boxed(std::make_unique<Visible>(), 0, 0);
    boxed(std::make_unique<ParentedVisible>(entity, frameAt(5, 0, 0)), 0, 0);
    boxed(std::make_unique<Visible>(), 10, 0, false);
    const int32_t solid = boxed(std::make_unique<Visible>(), 15, 0);
    tick();

    // The line runs from x 0 to 20 at z 0.5 and must pass the entity, its child and the non-solid
    // box. It stops at the solid box's face at x 14, so t = 14 / 20 = 0.7 and object B is 0.
    ASSERT_TRUE(call(SystemGameSystem::sys_worldLineCollisionTest, {i(entity), line({0, 0, 0.5f}, {20, 0, 0.5f})}));
    EXPECT_TRUE(popBool());
    ASSERT_TRUE(call(SystemGameSystem::sys_getCollisionObjectA, {}));
    EXPECT_EQ(popInt(), solid);
    ASSERT_TRUE(call(SystemGameSystem::sys_getCollisionObjectB, {}));
    EXPECT_EQ(popInt(), 0);
    ASSERT_TRUE(call(SystemGameSystem::sys_getCollisionPoint, {}));
    EXPECT_NEAR(popPoint().x, 14.0f, 1e-4f);
    ASSERT_TRUE(call(SystemGameSystem::sys_getCollisionNormal, {}));
    EXPECT_EQ(StackOpsX(stack()).popVector(), math::Vector(1, 0, 0));
    ASSERT_TRUE(call(SystemGameSystem::sys_getCollisionT, {}));
    EXPECT_NEAR(popFloat(), 0.7f, 1e-4f);

    // Too short: no hit, and the current collision stays.
    ASSERT_TRUE(call(SystemGameSystem::sys_worldLineCollisionTest, {i(entity), line({0, 0, 0}, {12, 0, 0})}));
    // A line ending at 12 stops short of x 14, and the earlier collision is kept.
    EXPECT_FALSE(popBool());
    EXPECT_EQ(CollisionManager::getInstance()->getCurrentCollision().objectA, solid);

    // A line in the entity's frame: facing +Y, the local +X line runs along world +Y.
    const int32_t turned = boxed(std::make_unique<Visible>(), 0, -30);
    // turned faces +Y at (0, -30). The local line from 0 to 15 along +X runs in world space from y
    // -30 to -15 and meets the box at y -20, whose face is at -21; turned's own box does not
    // count.
    ObjectPool::getVisible(turned).setCoordFrame(frameAt(0, -30, 0, math::Vector(0, 1, 0)));
    const int32_t ahead = boxed(std::make_unique<Visible>(), 0, -20);
    tick();
    ASSERT_TRUE(call(SystemGameSystem::sys_lineCollisionTest,
                     {i(turned), position(frameAt(0, 0, 0)), line({0, 0, 0}, {15, 0, 0})}));
    EXPECT_TRUE(popBool());
    EXPECT_EQ(CollisionManager::getInstance()->getCurrentCollision().objectA, ahead);

    LogCapture log;
    // An unknown entity ID fails before any line is tested.
    ASSERT_TRUE(call(SystemGameSystem::sys_lineCollisionTest, {i(999), position(frameAt(0, 0, 0)), line({0, 0, 0}, {1, 0, 0})}));
    EXPECT_FALSE(popBool());
    EXPECT_EQ(log.text(), "SystemGameSystem::sys_lineCollisionTest(): Couldn't get entity id.\n");
}

TEST_F(WorldQueriesTest, HitPointsDamageAndDeath)
{
    const int32_t id = boxed(std::make_unique<Visible>(), 0, 0);
    // The caller object's handler is registered as the death handler for id, and count() below
    // tells how often it ran.
    const VmData death = mCallerObject->handler();
    ASSERT_TRUE(call(SystemGeneral::sys_registerNamedHandler, {str("death"), i(id), data(death)}));
    ASSERT_TRUE(call(SystemGameSystem::sys_getHitPoints, {i(id)}));
    // A fresh Visible has no damage capacity: its hit points read -1, and damage is accepted but
    // not recorded.
    EXPECT_EQ(popFloat(), -1.0f) << "immune at first";
    ASSERT_TRUE(call(SystemGameSystem::sys_changeHitPointsBy, {i(id), f(5)}));
    EXPECT_TRUE(popBool());
    ASSERT_TRUE(call(SystemGameSystem::sys_getLastDamageAmount, {i(id)}));
    EXPECT_EQ(popFloat(), 0.0f) << "immune: nothing recorded";

    ObjectPool::getVisible(id).setDamageCapacity(10.0f);
    ASSERT_TRUE(call(SystemGameSystem::sys_setHitPoints, {i(id), f(3)}));
    EXPECT_TRUE(popBool());
    // A negative change heals: 3 - (-5) = 8, which is still under the capacity of 10.
    ASSERT_TRUE(call(SystemGameSystem::sys_changeHitPointsBy, {i(id), f(-5)}));
    EXPECT_TRUE(popBool());
    ASSERT_TRUE(call(SystemGameSystem::sys_getHitPoints, {i(id)}));
    EXPECT_EQ(popFloat(), 8.0f) << "healed";
    EXPECT_EQ(mCallerObject->count(), 0);
    ASSERT_TRUE(call(SystemGameSystem::sys_setHitPoints, {i(id), f(3)}));
    popBool();
    // From 3 hit points, damage of 4 leaves -1 and fires the death handlers; the second hit of 3
    // must not fire them again.
    for (const float damage : {4.0f, 3.0f}) {
        ASSERT_TRUE(call(SystemGameSystem::sys_changeHitPointsBy, {i(id), f(damage)}));
        EXPECT_TRUE(popBool());
    }
    EXPECT_EQ(mCallerObject->count(), 1) << "death handlers once";
    // 50 exceeds the capacity and is reduced to 10.
    ASSERT_TRUE(call(SystemGameSystem::sys_setHitPoints, {i(id), f(50)}));
    popBool();
    ASSERT_TRUE(call(SystemGameSystem::sys_getHitPoints, {i(id)}));
    EXPECT_EQ(popFloat(), 10.0f) << "cut to the capacity";

    LogCapture log;
    // For an unknown ID both natives log a line; getHitPoints gives 0 and changeHitPointsBy gives
    // false.
    ASSERT_TRUE(call(SystemGameSystem::sys_getHitPoints, {i(999)}));
    EXPECT_EQ(popFloat(), 0.0f);
    ASSERT_TRUE(call(SystemGameSystem::sys_changeHitPointsBy, {i(999), f(1)}));
    EXPECT_FALSE(popBool());
    EXPECT_EQ(log.text(), "SystemGameSystem::sys_getHitPoints(): Couldn't get visible.\n"
                          "SystemGameSystem::sys_changeHitPointsBy(): Couldn't get visible.\n");
}

TEST_F(WorldQueriesTest, DamageWithVisualsSpawnsTheDamageEffectNearTheHit)
{
    const int32_t id = boxed(std::make_unique<Visible>(), 10, 0);
    ObjectPool::getVisible(id).setDamageCapacity(10.0f);
    const std::size_t before = ParticleSystemManager::getInstance().size();
    // The box sits at x 10 and is hit at x 20 for 2 points. The effect is attached to the box, and
    // its source lands at 10 + 0.7 * 10 = 17, while hit points drop from 10 to 8.
    ASSERT_TRUE(call(SystemGameSystem::sys_applyDamageWithVisuals, {i(id), point(20, 0, 0), f(2)}));
    EXPECT_TRUE(popBool());
    ASSERT_EQ(ParticleSystemManager::getInstance().size(), before + 1);
    ParticleSystem* made = nullptr;
    // Scans IDs until the one new system is found, since the test does not know which ID the
    // manager assigned.
    for (int ps = 0; ps < 100000 && made == nullptr; ++ps)
        made = ParticleSystemManager::getInstance().findSystem(ps);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getGenerator().getAttachedObject(), id);
    const math::Point source = made->getGenerator().getSourcePosition().position;
    EXPECT_NEAR(source.x, 17.0f, 1e-4f) << "0.7 of the offset";
    ASSERT_TRUE(call(SystemGameSystem::sys_getHitPoints, {i(id)}));
    EXPECT_EQ(popFloat(), 8.0f);
}

TEST_F(WorldQueriesTest, WeightsOfMovingObjects)
{
    auto* moving = new Moving;
    // The same Moving is registered once as a Visible and once as itself; id comes from the first
    // registration.
    const int32_t id = ObjectPool::Register(static_cast<Visible&>(*moving));
    ObjectPool::Register(*moving);
    // The weight read back must equal the object's total mass, which must be positive; it is not
    // required to be 40.
    ASSERT_TRUE(call(SystemGameSystem::sys_setObjectWeight, {i(id), f(40)}));
    EXPECT_TRUE(popBool());
    ASSERT_TRUE(call(SystemGameSystem::sys_getObjectWeight, {i(id)}));
    EXPECT_EQ(popFloat(), moving->getTotalMass());
    EXPECT_GT(moving->getTotalMass(), 0.0f);

    const int32_t plain = boxed(std::make_unique<Visible>(), 0, 0);
    LogCapture log;
    // ID 0 gives 0 and logs nothing, while a plain Visible's ID gives 0 or false and logs one line
    // per native.
    ASSERT_TRUE(call(SystemGameSystem::sys_getObjectWeight, {i(0)}));
    EXPECT_EQ(popFloat(), 0.0f);
    EXPECT_EQ(log.text(), "");
    ASSERT_TRUE(call(SystemGameSystem::sys_getObjectWeight, {i(plain)}));
    EXPECT_EQ(popFloat(), 0.0f);
    ASSERT_TRUE(call(SystemGameSystem::sys_setObjectWeight, {i(plain), f(1)}));
    EXPECT_FALSE(popBool());
    const std::string n = std::to_string(plain);
    EXPECT_EQ(log.text(), "SystemGameSystem::get_ObjectWeight(): ObjectID " + n + " not a valid object.\n"
                          "SystemGameSystem::sys_setObjectWeight(): ObjectID " + n + " not a valid object.\n");
}

TEST_F(WorldQueriesTest, SpecialsAndTeamsWithoutAnArena)
{
    // Headings come from forward vectors: -Y gives about 270 and +Y about 90 whatever its length,
    // and straight up gives 0.
    EXPECT_NEAR(SystemGameSystem::specialHeading(math::Vector(0, -1, 0)), 270.0002f, 1e-4f);
    EXPECT_NEAR(SystemGameSystem::specialHeading(math::Vector(0, 3, 0)), 90.0001f, 1e-4f);
    EXPECT_EQ(SystemGameSystem::specialHeading(math::Vector(0, 0, 1)), 0.0f);

    LogCapture log;
    // Without an arena no special is found. The orientation comes back as -360, the points and the
    // position as (0, 0, -1) facing +X, and nothing is logged.
    ASSERT_TRUE(call(SystemGameSystem::sys_getOrientationFromSpecial, {str("start1")}));
    EXPECT_EQ(popFloat(), -360.0f);
    ASSERT_TRUE(call(SystemGameSystem::sys_getPointFromSpecial, {str("start1")}));
    EXPECT_EQ(popPoint(), math::Point(0, 0, -1));
    ASSERT_TRUE(call(SystemGameSystem::sys_getDimensionsFromSpecial, {str("start1")}));
    EXPECT_EQ(popPoint(), math::Point(0, 0, -1));
    ASSERT_TRUE(call(SystemGameSystem::sys_getPositionFromSpecial, {str("start1")}));
    const CoordFrame frame = popPosition();
    EXPECT_EQ(frame.position, math::Point(0, 0, -1));
    EXPECT_EQ(frame.forward, math::Vector(1, 0, 0));
    EXPECT_EQ(log.text(), "") << "a missing special is no error";

    // Without an arena, getTeam returns 0 and its log line names the arena.
    ASSERT_TRUE(call(SystemGameSystem::sys_getTeam, {i(mCallerID)}));
    EXPECT_EQ(popInt(), 0);
    EXPECT_TRUE(log.contains("arena"));
    EXPECT_EQ(stack().size(), 0u);
}
