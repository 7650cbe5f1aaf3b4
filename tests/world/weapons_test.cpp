// Weapons through the world's tick: registration of projectile types per weapon class,
// firing (placement, velocity, damage), arming, explosions with their splash, mines, and
// the collision of a mover with a projectile.

#include <cmath>

#include "WeaponTestSupport.h"
#include "collide/CollisionData.h"
#include "world/CollisionManager.h"
#include "world/Door.h"

using weapontest::Description;
using weapontest::WeaponTest;

namespace {

CoordFrame facing(const math::Point& at, const math::Vector& forward)
{
    return CoordFrame(at, forward, math::Vector(0, 0, 1));
}

void expectNear(const math::Triple& actual, const math::Triple& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(WeaponTest, RegistrationPerWeaponClass)
{
    Description first;
    first.damage = 25.0f;
    first.velocity = math::Vector(10.0f, 0.0f, 0.0f); // above the speed limit
    const VmData blaster = armed("Blaster", first);
    Description second;
    second.damage = 99.0f;
    manager().registerSlowProjectile(mVM.get(), blaster, description(second));

    const SlowProjectile* prototype = manager().findPrototype("Blaster");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->getName(), "BlasterSlowProjectile");
    EXPECT_EQ(prototype->getDamage(), 25.0f) << "the first registration holds";
    EXPECT_EQ(prototype->getExplosionSound(), "sounds/boom.wav");
    EXPECT_EQ(prototype->getParentWeaponName(), "Blaster");
    EXPECT_FLOAT_EQ(prototype->getVelocity().length(), 5.0f) << "start speed clamped";
    EXPECT_EQ(ObjectPool::count(), 0) << "the prototype stays out of the pool";

    // Only the class named exactly "MineLayer" lays mines.
    armed("MineLayer", first);
    armed("MineLayerX", first);
    EXPECT_NE(dynamic_cast<const MineProjectile*>(manager().findPrototype("MineLayer")), nullptr);
    ASSERT_NE(manager().findPrototype("MineLayerX"), nullptr);
    EXPECT_EQ(dynamic_cast<const MineProjectile*>(manager().findPrototype("MineLayerX")), nullptr);
    const int32_t launcher = host();
    manager().fireSlowProjectile(object("MineLayer"), launcher, 1.0f);
    manager().fireSlowProjectile(object("MineLayerX"), launcher, 1.0f);
    const auto fired = projectiles();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NE(dynamic_cast<MineProjectile*>(fired[0]), nullptr);
    EXPECT_EQ(dynamic_cast<MineProjectile*>(fired[1]), nullptr);
}

TEST_F(WeaponTest, MissingMethodsAndABadStartingIdLogAndStillWork)
{
    VmData partial = object("Partial");
    partial[0] = floatValue(40.0f);
    const VmData weapon = object("MineLayerX");
    {
        LogCapture log;
        manager().registerSlowProjectile(mVM.get(), weapon, partial);
        EXPECT_TRUE(log.contains("SystemWeapon::sys_registerSlowProjectile(): Couldn't find method called "
                                 "<getModelName> in MineLayerXSlowProjectile!"))
            << log.text();
        EXPECT_TRUE(log.contains("Couldn't find method called <getExplosionSound> in MineLayerXSlowProjectile!"));
    }
    ASSERT_NE(manager().findPrototype("MineLayerX"), nullptr);
    EXPECT_EQ(manager().findPrototype("MineLayerX")->getDamage(), 40.0f);

    const VmData blaster = armed("Blaster", Description());
    LogCapture log;
    manager().fireSlowProjectile(blaster, 777, 2.0f);
    EXPECT_TRUE(log.contains("SystemWeapon::sys_fireSlowProjectile(): Invalid objectID passed...has host component "
                             "been built?"));
    // Still registered in both pools, at the default frame, velocity neither turned nor scaled.
    const auto fired = projectiles();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(ObjectPool::visibleIDs().count(fired[0]->getObjectID()), 1u);
    EXPECT_EQ(fired[0]->getPosition().position, math::Point(0, 0, 0));
    EXPECT_EQ(fired[0]->getVelocity(), math::Vector(1, 0, 0));
    EXPECT_EQ(fired[0]->getDamage(), 25.0f);
}

TEST_F(WeaponTest, FiringPlacesTurnsAndScales)
{
    Description d;
    d.velocity = math::Vector(5.0f, 0.0f, 0.0f);
    d.offset = math::Point(1.0f, 0.0f, 0.0f);
    const VmData blaster = armed("Blaster", d);
    manager().addProjectileParticles(blaster, 31);
    const int32_t launcher = host(facing(math::Point(2, 3, 0), math::Vector(0, 1, 0)));

    struct Case {
        float multiplier;
        float damage;
        float speed;
    };
    const Case cases[] = {{2.0f, 10.0f, 5.0f}, {1.0f, 25.0f, 5.0f}, {0.5f, 25.0f, 2.5f}};
    for (const Case& c : cases) {
        manager().fireSlowProjectile(blaster, launcher, c.multiplier);
        SlowProjectile* p = projectiles().back();
        SCOPED_TRACE(c.multiplier);
        EXPECT_EQ(p->getDamage(), c.damage);
        // The velocity turns with the host; the offset is in world axes.
        expectNear(p->getVelocity(), math::Vector(0.0f, c.speed, 0.0f));
        expectNear(p->getPosition().position, math::Point(3, 3, 0));
        EXPECT_EQ(p->getParentID(), launcher);
        EXPECT_EQ(p->getKinematics().previous().frame.position, p->getPosition().position) << "committed";
    }
    ASSERT_EQ(mWeaponLinks.attached.size(), 3u);
    EXPECT_EQ(mWeaponLinks.attached.back(), std::make_pair(31, projectiles().back()->getObjectID()));

    // After a scenario reset the weapon must register again.
    manager().reset();
    manager().fireSlowProjectile(blaster, launcher, 1.0f);
    EXPECT_EQ(projectiles().size(), 3u);
}

TEST_F(WeaponTest, UnarmedProjectilesSpareTheirVehicleArmedOnesHitIt)
{
    Moving& car = mover(math::Point(0, 0, 0));
    car.setDamageCapacity(100.0f);
    auto* gun = new ParentedVisible(car.getObjectID(), CoordFrame());
    const int32_t gunID = ObjectPool::Register(*gun);
    const VmData blaster = this->blaster(math::Vector(0.0f, 0.0f, 0.0f));
    manager().addExplosionParticles(blaster, 42);

    manager().fireSlowProjectile(blaster, gunID, 1.0f);
    SlowProjectile* shot = projectiles().at(0);
    const int32_t shotID = shot->getObjectID();
    EXPECT_EQ(shot->getTopNode(), car.getObjectID());
    EXPECT_TRUE(shot->isChildOf(gunID));
    // Inside the car for 0.0, 0.25 and 0.5 s of clock time: not armed, no explosion.
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_NE(ObjectPool::find(shotID), nullptr);
    EXPECT_EQ(explosions(), 0);
    EXPECT_EQ(car.getHitPoints(), 100.0f);

    tick(); // 0.75 s: armed, it explodes on the car and is gone after the collision step
    EXPECT_EQ(ObjectPool::find(shotID), nullptr);
    EXPECT_EQ(explosions(), 1);
    EXPECT_EQ(car.getHitPoints(), 75.0f);
    ASSERT_EQ(mWeaponLinks.started.size(), 1u);
    EXPECT_EQ(mWeaponLinks.started[0].first, 42);
}

TEST_F(WeaponTest, SplashScalesThePushWithDistance)
{
    SlowProjectile shot;
    shot.setDamage(25.0f);
    struct Case {
        float beyond; // distance from the explosion beyond the target's bounding radius
        float push;   // 1.8 x 0.05 x damage x f^2 for a target at rest
        float hitPoints;
    };
    const float f = 1.0f - 0.5f / 0.8f;
    const Case cases[] = {{0.5f, 1.8f * 0.05f * 25.0f * f * f, 75.0f},
                          {0.8f, 0.0f, 75.0f},    // the edge of reach: damage, no push
                          {0.81f, 0.0f, 100.0f}}; // out of reach
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beyond);
        Moving& target = mover(math::Point(0, 0, 0), 0.5f);
        target.addVisModel("models/shot.cob");
        const float radius = target.getBounds().radius;
        ASSERT_GT(radius, 0.1f);
        target.setCoordFrame(facing(math::Point(radius + c.beyond, 0, 0), math::Vector(1, 0, 0)));
        target.setDamageCapacity(100.0f);
        shot.detonate(target, math::Point(0, 0, 0), false);
        expectNear(target.getVelocity(), math::Vector(c.push, 0, 0));
        EXPECT_EQ(target.getHitPoints(), c.hitPoints);
    }
    // A still projectile exploding at the target's centre has no direction to push along.
    Moving& target = mover(math::Point(3, 3, 0), 0.5f);
    target.setDamageCapacity(100.0f);
    shot.detonate(target, math::Point(3, 3, 0), false);
    EXPECT_EQ(target.getVelocity(), math::Vector(0, 0, 0));
    EXPECT_EQ(target.getPosition().position, math::Point(3, 3, 0));
    EXPECT_EQ(target.getHitPoints(), 75.0f);
}

TEST_F(WeaponTest, ProjectilesInEachOthersReachExplodeOnceEach)
{
    const VmData blaster = this->blaster(math::Vector(0.0f, 0.0f, 0.0f));
    const int32_t launcher = host();
    manager().fireSlowProjectile(blaster, launcher, 1.0f);
    manager().fireSlowProjectile(blaster, launcher, 1.0f);
    const auto pair = projectiles();
    ASSERT_EQ(pair.size(), 2u);
    pair[1]->setCoordFrame(facing(math::Point(0.15f, 0, 0), math::Vector(1, 0, 0)));
    const int32_t a = pair[0]->getObjectID();
    const int32_t b = pair[1]->getObjectID();
    for (int i = 0; i < 3; ++i)
        tick();
    ASSERT_NE(ObjectPool::find(a), nullptr) << "they touch, but share their launcher until armed";
    tick();
    EXPECT_EQ(explosions(), 2);
    EXPECT_EQ(ObjectPool::find(a), nullptr);
    EXPECT_EQ(ObjectPool::find(b), nullptr);
    EXPECT_TRUE(manager().isNotPendingDeletion(a));
}

TEST_F(WeaponTest, AMineFallsToTheGroundAndStays)
{
    Description d;
    d.velocity = math::Vector(0.0f, 0.0f, 0.0f);
    const VmData layer = armed("MineLayer", d);
    manager().fireSlowProjectile(layer, host(facing(math::Point(4, 5, 1), math::Vector(1, 0, 0))), 1.0f);
    auto* mine = dynamic_cast<MineProjectile*>(projectiles().at(0));
    ASSERT_NE(mine, nullptr);
    for (int i = 0; i < 6; ++i)
        tick();
    EXPECT_TRUE(mine->hasLanded());
    expectNear(mine->getPosition().position, math::Point(4, 5, 0));
    EXPECT_EQ(mine->getVelocity(), math::Vector(0, 0, 0));
    for (int i = 0; i < 4; ++i)
        tick();
    expectNear(mine->getPosition().position, math::Point(4, 5, 0));
}

TEST_F(WeaponTest, ANonSolidProjectilePassesThrough)
{
    const VmData blaster = this->blaster(math::Vector(1.0f, 0.0f, 0.0f));
    auto* wall = new Visible;
    wall->addColPrimitive(CollisionBox2D(math::Point(1.0f, -2.0f, -1.0f), math::Point(1.5f, 2.0f, 1.0f)), nullptr);
    ObjectPool::Register(*wall);
    manager().fireSlowProjectile(blaster, host(), 1.0f);
    SlowProjectile* ghost = projectiles().at(0);
    ghost->setSolid(false);
    ghost->setFireTime(-10.0f); // armed from the start
    for (int i = 0; i < 12; ++i)
        tick();
    EXPECT_EQ(explosions(), 0);
    EXPECT_GT(ghost->getPosition().position.x, 2.0f) << "through the wall";
}

TEST_F(WeaponTest, AMoverDrivingIntoAProjectileSetsItOffWithoutResponding)
{
    const VmData blaster = this->blaster(math::Vector(1, 0, 0));
    manager().fireSlowProjectile(blaster, host(), 1.0f);
    SlowProjectile* shot = projectiles().at(0);
    shot->setFireTime(-10.0f);
    shot->setVelocity(math::Vector(0, 0, 0));
    Moving& car = mover(math::Point(0.4f, 0, 0), 0.4f);
    car.setVelocity(math::Vector(-1, 0, 0));
    shot->genMatrices();
    car.genMatrices();

    CollisionData seen;
    ASSERT_TRUE(testCollisionPair(car, *shot, seen));
    bool responded = false;
    ASSERT_TRUE(collideMoverWith(car, *shot, responded));
    EXPECT_TRUE(responded) << "the projectile answered with its explosion";
    EXPECT_EQ(explosions(), 1);
    EXPECT_FALSE(car.isColliding()) << "the mover itself does not respond";
    CollisionManager::getInstance()->processCollisions();
    const CollisionData& record = CollisionManager::getInstance()->getCurrentCollision();
    EXPECT_EQ(record.getNormal(), -seen.getNormal());
    EXPECT_EQ(record.objectA, car.getObjectID());
    EXPECT_EQ(record.objectB, shot->getObjectID());
}

} // namespace

namespace {

TEST_F(WeaponTest, WallsSetProjectilesOffAndLeavingTheArenaToo)
{
    // A room x 0..10, y 0..10 whose walls hold more than one outline (so that the walls
    // are edges to cross, not a box to be inside of).
    arenatest::ModelFile range;
    int32_t root = 0, shadow = 0, boundary = 0;
    range.group(0, "RG", &root);
    range.mesh(root, "floor", arenatest::rect(0, 0, 10, 10));
    range.group(root, "shadow", &shadow);
    range.mesh(shadow, "outline", arenatest::rect(0, 0, 10, 10));
    range.group(root, "boundary", &boundary);
    range.mesh(boundary, "walls", arenatest::rect(0, 0, 10, 10));
    range.mesh(boundary, "pillar", arenatest::rect(2, 2, 2.5f, 2.5f));
    range.write("models/range.cob");
    startRun();
    world().getArena()->loadRoom("models/range.cob", "RG");
    // 0.15 a tick: less than the shot's size, so it cannot pass the wall between two ticks.
    const VmData blaster = this->blaster(math::Vector(0.6f, 0.0f, 0.0f));
    manager().addExplosionParticles(blaster, 9);
    const int32_t launcher = host(facing(math::Point(8, 5, 0), math::Vector(1, 0, 0)));

    // A solid one explodes on the wall at x = 10, where the wall test met it.
    manager().fireSlowProjectile(blaster, launcher, 1.0f);
    SlowProjectile* shot = projectiles().at(0);
    shot->setRoomIndex(0);
    EXPECT_TRUE(tickUntilGone(shot->getObjectID()));
    EXPECT_EQ(explosions(), 1);
    ASSERT_EQ(mWeaponLinks.started.size(), 1u);
    EXPECT_NEAR(mWeaponLinks.started[0].second.x, 10.0f, 0.15f);

    // A non-solid one passes the wall, leaves the arena and explodes back at its last
    // place inside.
    manager().fireSlowProjectile(blaster, launcher, 1.0f);
    SlowProjectile* ghost = projectiles().at(0);
    const int32_t ghostID = ghost->getObjectID();
    ghost->setRoomIndex(0);
    ghost->setSolid(false);
    for (int i = 0; i < 20 && explosions() < 2; ++i)
        tick();
    EXPECT_EQ(explosions(), 2);
    ASSERT_EQ(mWeaponLinks.started.size(), 2u);
    EXPECT_LT(mWeaponLinks.started[1].second.x, 10.0f);
    tick();
    EXPECT_EQ(ObjectPool::find(ghostID), nullptr);

    // Fired from outside the arena: it explodes at once where it was fired (not at the
    // origin), and goes with the next deletions.
    manager().fireSlowProjectile(blaster, host(facing(math::Point(12, 5, 0), math::Vector(1, 0, 0))), 1.0f);
    EXPECT_EQ(explosions(), 3);
    ASSERT_EQ(mWeaponLinks.started.size(), 3u);
    EXPECT_EQ(mWeaponLinks.started[2].second, math::Point(12, 5, 0));
    const int32_t outsideID = projectiles().at(0)->getObjectID();
    EXPECT_FALSE(manager().isNotPendingDeletion(outsideID));
    manager().flushDeletions();
    EXPECT_TRUE(projectiles().empty());
}

TEST_F(WeaponTest, ADoorStopsMoversAndShots)
{
    // Rooms CA (x 0..10) and HY (x 10..20); the door between them stands at x = 10 over
    // y 0..10.
    arenatest::writeArenaModels();
    startRun();
    Arena& arena = *world().getArena();
    arena.loadRoom("models/ca.cob", "CA");
    arena.loadRoom("models/hy.cob", "HY");
    arena.addAdjacentDoors("models/doors.cob");
    ASSERT_NE(arena.findDoor("P_CA_HY_1"), nullptr);
    Visible& door = ObjectPool::getVisible(arena.findDoor("P_CA_HY_1")->getObjectID());
    ASSERT_TRUE(door.getCollisionArea().anyEnabled());
    const OrientedBox leaf = door.getCollisionArea().getUnionBounds();
    EXPECT_NEAR(leaf.centre.x, 10.0f, 1e-4);
    EXPECT_NEAR(leaf.centre.y, 5.0f, 1e-4);
    EXPECT_NEAR(leaf.halfExtent1, 5.0f, 1e-4);

    // A mover reaching into the door collides with it.
    Moving& car = mover(math::Point(9.8f, 1.0f, 0.0f), 0.4f);
    car.genMatrices();
    CollisionData contact;
    EXPECT_TRUE(testCollisionPair(car, door, contact));

    // A shot fired at the door explodes there; no room is assigned to it, so only the door
    // can stop it.
    const VmData blaster = this->blaster(math::Vector(0.6f, 0.0f, 0.0f));
    manager().addExplosionParticles(blaster, 9);
    manager().fireSlowProjectile(blaster, host(facing(math::Point(8, 8, 0), math::Vector(1, 0, 0))), 1.0f);
    EXPECT_TRUE(tickUntilGone(projectiles().at(0)->getObjectID()));
    EXPECT_EQ(explosions(), 1);
    ASSERT_EQ(mWeaponLinks.started.size(), 1u);
    EXPECT_NEAR(mWeaponLinks.started[0].second.x, 10.0f, 0.15f);
}

} // namespace

namespace {

TEST_F(WeaponTest, AResetDropsTheDeletionsStillPendingFromTheRun)
{
    // A shot that exploded in the run's last tick waits for the next deletions; the run
    // ends first.
    manager().fireSlowProjectile(blaster(math::Vector(0.6f, 0.0f, 0.0f)), host(), 1.0f);
    const int32_t shotID = projectiles().at(0)->getObjectID();
    manager().scheduleDeletion(shotID);
    world().reset();
    EXPECT_TRUE(manager().isNotPendingDeletion(shotID));
    // The next run gives the ID to another object, which the deletions leave alone.
    int32_t id = 0;
    while (id < shotID)
        id = host();
    manager().flushDeletions();
    EXPECT_NE(ObjectPool::find(shotID), nullptr);
}

} // namespace
