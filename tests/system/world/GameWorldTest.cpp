// The shipped parts and vehicles in room TG with the real natives: default vehicles load
// cleanly, generated designs drive, hover and obey wire colours, and DemoBot's radar, filter
// and launcher hit a foe.

#include <gtest/gtest.h>

#include <cmath>

#include "GameWorld.h"
#include "LogCapture.h"
#include "effects/ParticleSystemManager.h"
#include "util/ErrorLog.h"
#include "world/ObjectPool.h"
#include "world/SlowProjectile.h"

using gameworld::GameWorldTest;

namespace {

// Straight-line distance in the floor plane from the object's current position to (x, y), with z
// left out; the ID must name a moving object in the pool.
float distanceFrom(int32_t id, float x, float y)
{
    const math::Point p = ObjectPool::getMoving(id).getPosition().position;
    return std::hypot(p.x - x, p.y - y);
}

} // namespace

TEST_F(GameWorldTest, DefaultVehiclesLoadWithoutAnErrorLine)
{
    ASSERT_NE(loadArena(), nullptr);
    // The four vehicles go down the line x = -5 at y = -9, -3, 3 and 9, so their 6-unit spacing
    // keeps them apart.
    float y = -9.0f;
    for (const char* name : {"DemoBot", "SumoBot", "RaceBot", "TutorBot"}) {
        SCOPED_TRACE(name);
        // A fresh capture for each vehicle, so any error line is reported with the vehicle that
        // caused it.
        LogCapture log;
        EXPECT_NE(place(std::string("Scenarios/Vehicles/") + name + ".vmf", 1, -5.0f, y), 0) << log.text();
        EXPECT_EQ(log.text(), "") << log.text();
        y += 6.0f;
    }
}

TEST_F(GameWorldTest, GeneratedWheelDrivesWhenItsLoopTimerSetsTheThrottle)
{
    // Each time the loop timer ticks (period 0.5 s), wire "go" sends 60 to the engine's throttle.
    // Its last field is the wire's colour, 0 here, so the wire acts without any mode.
    const wstgen::DefaultVehicle design{"WorldWheel", "WheelM", "Drives on the timer's tick.",
                                        {{"MediumEngine", "engine", true, -0.2f, -0.1f, 'n', {}},
                                         {"LoopTimer", "clock", false, 0, 0, 'n', {{"period", "0.5"}}}},
                                        {{"go", "clock", "tick", "engine", "throttle", 's', "60", "", 0}}};
    std::string error;
    ASSERT_TRUE(generate(design, error)) << error;
    ASSERT_NE(loadArena(), nullptr);
    LogCapture log;
    const int32_t id = place("Scenarios/Vehicles/WorldWheel.vmf", 1, 0.0f, 0.0f);
    ASSERT_NE(id, 0) << log.text();
    // ticksIn(3.0) whole physics ticks; the timer's ticks fall inside them, so the throttle is set
    // well before the check.
    run(3.0f);
    EXPECT_GT(distanceFrom(id, 0.0f, 0.0f), 0.5f) << log.text();
    EXPECT_EQ(log.text(), "");
}

TEST_F(GameWorldTest, GeneratedHovercraftMovesOnItsThruster)
{
    // The thrust is preset to 60 and there are no wires, so the thruster pushes from the first
    // tick with no logic.
    const wstgen::DefaultVehicle design{"WorldHover", "HoverL", "Thrusts ahead.",
                                        {{"Thruster", "thruster", true, -0.45f, 0.025f, 'n', {{"thrust", "60"}}}},
                                        {}};
    std::string error;
    ASSERT_TRUE(generate(design, error)) << error;
    ASSERT_NE(loadArena(), nullptr);
    LogCapture log;
    const int32_t id = place("Scenarios/Vehicles/WorldHover.vmf", 1, 0.0f, 0.0f);
    ASSERT_NE(id, 0) << log.text();
    run(3.0f);
    // The threshold is lower than the wheel's 0.5, since the check only asks whether the hover
    // moved at all.
    EXPECT_GT(distanceFrom(id, 0.0f, 0.0f), 0.1f) << log.text();
    EXPECT_EQ(log.text(), "");
}

// Full throttle straight at the room's wall (x = 20) for long after reaching it: the vehicle
// stops at the wall and the collider neither gives up nor resets it.
class WallTest : public GameWorldTest {
protected:
    // The vehicle's ID once it has pressed against the wall for 25 s; 0 on a failure.
    int32_t pressAgainstTheWall(const wstgen::DefaultVehicle& design)
    {
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions that
        // return void. A failure instead returns 0, which the caller's ASSERT_NE catches.
        std::string error;
        EXPECT_TRUE(generate(design, error)) << error;
        if (!error.empty() || loadArena() == nullptr)
            return 0;
        LogCapture log;
        const int32_t id = place("Scenarios/Vehicles/" + std::string(design.name) + ".vmf", 1, 0.0f, 0.0f);
        EXPECT_NE(id, 0) << log.text();
        if (id == 0)
            return 0;
        // Placed at the origin facing +x, 20 s is enough to reach the wall at x = 20 and keep
        // pressing. atWall.x > 1 shows the vehicle went forward and not elsewhere.
        run(20.0f);
        const math::Point atWall = ObjectPool::getMoving(id).getPosition().position;
        EXPECT_GT(atWall.x, 1.0f) << "it drove off";
        // Five more seconds at full power must move it less than 0.5 from where it stood at 20 s,
        // so the wall holds it.
        run(5.0f);
        EXPECT_LT(distanceFrom(id, atWall.x, atWall.y), 0.5f) << "held by the wall";
        // Both texts would mean the collider gave up on the contact or moved the vehicle out of
        // it.
        EXPECT_FALSE(log.contains("Too many collisions")) << log.text();
        EXPECT_FALSE(log.contains("Bad collision")) << log.text();
        return id;
    }
};

TEST_F(WallTest, AWheeledVehicleStopsWithItsFrontAtTheWall)
{
    const wstgen::DefaultVehicle wheel{"WorldRammer", "WheelM", "Drives into the wall.",
                                       {{"MediumEngine", "engine", true, -0.2f, -0.1f, 'n', {{"throttle", "100"}}}},
                                       {}};
    const int32_t id = pressAgainstTheWall(wheel);
    ASSERT_NE(id, 0);
    // The wall pushes back: the vehicle's front stops at it, not its centre.
    const OrientedBox box = ObjectPool::getMoving(id).getCollisionArea().getUnionBounds();
    // The vehicle faces +x, so centre.x + halfExtent0 is taken as its front face. That face must
    // lie between 19.5 and 20.05, which allows at most 5 cm into the wall and 0.5 short of it.
    EXPECT_LT(box.centre.x + box.halfExtent0, 20.05f) << "in the wall";
    EXPECT_GT(box.centre.x + box.halfExtent0, 19.5f) << "short of the wall";
}

TEST_F(WallTest, AHovercraftIsHeldByTheWall)
{
    const wstgen::DefaultVehicle hover{"WorldHoverRammer", "HoverL", "Thrusts into the wall.",
                                       {{"Thruster", "thruster", true, -0.45f, 0.025f, 'n', {{"thrust", "100"}}}},
                                       {}};
    // pressAgainstTheWall does all the checking; a nonzero ID only means it ran to the end.
    EXPECT_NE(pressAgainstTheWall(hover), 0);
}

TEST_F(GameWorldTest, ColouredWireActsOnlyAfterTheModeSwitchApplies)
{
    // The loop timer's wire has colour 2; a one-shot timer applies mode 2 after 2 s.
    const wstgen::DefaultVehicle design{"WorldModes", "WheelM", "Drives once its mode is on.",
                                        {{"MediumEngine", "engine", true, -0.2f, -0.1f, 'n', {}},
                                         {"LoopTimer", "clock", false, 0, 0, 'n', {{"period", "0.5"}}},
                                         {"ModeSwitch", "modes", false, 0, 0, 'n', {{"mode", "2"}}},
                                         {"Timer", "later", false, 0, 0, 'n', {{"delay", "2"}, {"armed", "1"}}}},
                                        {{"go", "clock", "tick", "engine", "throttle", 's', "60", "", 2},
                                         {"arm", "later", "expired", "modes", "apply", 's', "", "", 0}}};
    std::string error;
    ASSERT_TRUE(generate(design, error)) << error;
    ASSERT_NE(loadArena(), nullptr);
    LogCapture log;
    const int32_t id = place("Scenarios/Vehicles/WorldModes.vmf", 1, 0.0f, 0.0f);
    ASSERT_NE(id, 0) << log.text();
    // The one-shot timer fires after 2 s, so at 1.75 s mode 2 is not applied yet. The colour-2
    // wire is then ignored and the vehicle must stay within 0.05 of the origin.
    run(1.75f);
    EXPECT_LT(distanceFrom(id, 0.0f, 0.0f), 0.05f) << "mode 0: the coloured wire is idle";
    // Running to 4.75 s leaves about 2.75 s with mode 2 on, enough for the coloured wire to drive
    // more than 0.5.
    run(3.0f);
    EXPECT_GT(distanceFrom(id, 0.0f, 0.0f), 0.5f) << log.text();
    EXPECT_EQ(log.text(), "");
}

// DemoBot's radar looks 30 degrees to each side: the fixture's scripted caller at the
// origin stays outside it.
TEST_F(GameWorldTest, DemoBotHitsAFoeWithARocket)
{
    // No parts and no wires: a chassis that only stands and takes hits.
    const wstgen::DefaultVehicle target{"WorldTarget", "WheelM", "Stands still.", {}, {}};
    std::string error;
    ASSERT_TRUE(generate(target, error)) << error;
    ASSERT_NE(loadArena(), nullptr);
    LogCapture log;
    // DemoBot (team 1) and the foe (team 2) stand on the line y = 6, 7 units apart. DemoBot faces
    // +x, straight at the foe.
    const int32_t demo = place("Scenarios/Vehicles/DemoBot.vmf", 1, -4.0f, 6.0f);
    const int32_t foe = place("Scenarios/Vehicles/WorldTarget.vmf", 2, 3.0f, 6.0f);
    ASSERT_NE(demo, 0) << log.text();
    ASSERT_NE(foe, 0) << log.text();
    // These are baselines: the foe's hit points tell a hit, and the particle count tells the
    // damage effect.
    const float before = ObjectPool::getVisible(foe).getHitPoints();
    const std::size_t effects = ParticleSystemManager::getInstance().size();
    bool hit = false;
    std::string fired;
    // The test runs one tick at a time so it can stop on the first hit and catch the rocket while
    // it is in flight. It gives up after 10 s.
    for (int n = 0; n < gameworld::ticksIn(10.0f) && !hit; ++n) {
        run(gameworld::kTick);
        // The rocket in flight: named after its launcher, with RocketProjectile's damage,
        // fired from a part of DemoBot.
        for (int32_t k = foe + 1; k < foe + 20 && fired.empty(); ++k)
            if (auto* rocket = dynamic_cast<SlowProjectile*>(ObjectPool::find(k)))
                fired = rocket->getName() + " " + std::to_string(static_cast<int>(rocket->getDamage())) + " " +
                        rocket->getParentWeaponName() + " " + std::to_string(ObjectPool::getVisible(rocket->getParentID()).getTopNode() == demo);
        // The find() check comes first, so a foe already removed from the pool counts as hit and
        // getVisible is never called on it.
        hit = ObjectPool::find(foe) == nullptr || ObjectPool::getVisible(foe).getHitPoints() < before;
    }
    // The string is: the projectile's name, its damage cut to an int, its launcher's name, and "1"
    // when the launcher's top node is DemoBot.
    EXPECT_EQ(fired, "RocketLauncherSlowProjectile 25 RocketLauncher 1");
    ASSERT_TRUE(hit) << log.text();
    EXPECT_GT(ParticleSystemManager::getInstance().size(), effects) << "the \"Damage\" effect";
    EXPECT_EQ(log.text(), "") << log.text();
}

TEST_F(GameWorldTest, TrackAndBumpSensorsDriveTheirWires)
{
    // Room TG has no track: the track sensor reports offTrack and the wheels turn. A bump
    // against a foe stops the other one's engine.
    const wstgen::DefaultVehicle turner{"WorldTurner", "WheelM", "Turns off the track.",
                                        {{"MediumEngine", "engine", true, -0.2f, -0.1f, 'n', {{"throttle", "60"}}},
                                         {"Steering", "steering", true, -0.25f, 0.1f, 'n', {}},
                                         {"TrackSensor", "edge", true, 0.25f, -0.15f, 'n', {}}},
                                        {{"turn", "edge", "offTrack", "steering", "angle", 's', "30", "", 0}}};
    const wstgen::DefaultVehicle bumper{"WorldBumper", "WheelM", "Stops on a bump.",
                                        {{"MediumEngine", "engine", true, -0.2f, -0.1f, 'n', {{"throttle", "60"}}},
                                         {"BumpSensor", "bumper", true, 0.25f, -0.05f, 'n', {}}},
                                        {{"halt", "bumper", "bumped", "engine", "stop", 's', "", "", 0}}};
    const wstgen::DefaultVehicle target{"WorldTarget", "WheelM", "Stands still.", {}, {}};
    std::string error;
    for (const wstgen::DefaultVehicle* design : {&turner, &bumper, &target})
        ASSERT_TRUE(generate(*design, error)) << error;
    ASSERT_NE(loadArena(), nullptr);
    LogCapture log;
    // The bumper at (-10, 8) has the team-2 target 1.2 ahead of it at x = -8.8 on the same line.
    // The turner is far away at y = -8.
    const int32_t turning = place("Scenarios/Vehicles/WorldTurner.vmf", 1, -10.0f, -8.0f);
    const int32_t bumping = place("Scenarios/Vehicles/WorldBumper.vmf", 1, -10.0f, 8.0f);
    const int32_t wall = place("Scenarios/Vehicles/WorldTarget.vmf", 2, -8.8f, 8.0f);
    ASSERT_NE(turning, 0) << log.text();
    ASSERT_NE(bumping, 0) << log.text();
    ASSERT_NE(wall, 0) << log.text();
    run(1.0f);
    // Everything starts facing +x. A forward.y above 0.3 after 1 s means the wheels turned it
    // towards +y.
    EXPECT_GT(ObjectPool::getMoving(turning).getPosition().forward.y, 0.3f) << "steered left";
    run(3.0f); // the bump, then the bumper rolls out
    // The bumper's position after the bump is sampled here; over the next 2 s it must move less
    // than 0.05.
    const math::Point stopped = ObjectPool::getMoving(bumping).getPosition().position;
    run(2.0f);
    EXPECT_LT(distanceFrom(bumping, stopped.x, stopped.y), 0.05f) << "the bump stopped the engine";
    // Staying below x = -9 shows the bumper stopped short of the target at -8.8 and did not push
    // on past it.
    EXPECT_LT(ObjectPool::getMoving(bumping).getPosition().position.x, -9.0f);
    EXPECT_EQ(log.text(), "");
}

TEST_F(GameWorldTest, DemoBotHoldsFireAtAFriend)
{
    const wstgen::DefaultVehicle target{"WorldTarget", "WheelM", "Stands still.", {}, {}};
    std::string error;
    ASSERT_TRUE(generate(target, error)) << error;
    ASSERT_NE(loadArena(), nullptr);
    LogCapture log;
    ASSERT_NE(place("Scenarios/Vehicles/DemoBot.vmf", 1, -4.0f, 6.0f), 0) << log.text();
    // The target is on team 1 here, the same team as DemoBot, at the same spot the foe took in the
    // rocket test.
    const int32_t friendly = place("Scenarios/Vehicles/WorldTarget.vmf", 1, 3.0f, 6.0f);
    ASSERT_NE(friendly, 0) << log.text();
    const float before = ObjectPool::getVisible(friendly).getHitPoints();
    bool fired = false;
    // Over 4 s the flag latches true once any projectile appears among the IDs after the friend's.
    for (int n = 0; n < gameworld::ticksIn(4.0f); ++n) {
        run(gameworld::kTick);
        for (int32_t k = friendly + 1; k < friendly + 20; ++k)
            fired = fired || dynamic_cast<SlowProjectile*>(ObjectPool::find(k)) != nullptr;
    }
    EXPECT_FALSE(fired) << "the filter answers friend";
    // Exact equality: the friend must take no damage at all, not just survive.
    EXPECT_EQ(ObjectPool::getVisible(friendly).getHitPoints(), before);
    EXPECT_EQ(log.text(), "");
}
