// The main loop drives the World's tick through the live world port.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppFakes.h"
#include "LogCapture.h"
#include "app/FrameDrawer.h"
#include "app/GameMain.h"
#include "app/LiveWorld.h"
#include "platforms/RecordingGL.h"
#include "app/StartupRoutines.h"
#include "effects/FountainGenerator.h"
#include "effects/OpenGLDrawer.h"
#include "effects/ParticleForgers.h"
#include "effects/ParticleKillers.h"
#include "effects/ParticleMovers.h"
#include "effects/ParticleSystemManager.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/console/GLUTFileOutputter.h"
#include "util/console/SlowableClock.h"
#include "world/ObjectPool.h"
#include "world/ProjectileManager.h"
#include "world/Visible.h"
#include "world/World.h"

namespace {

// The log filter for one scope; the default "e" afterwards.
class ScopedLiveWorldFilter {
public:
    explicit ScopedLiveWorldFilter(const std::string& filter) { ErrorLog::setFilter(filter); }
    ~ScopedLiveWorldFilter() { ErrorLog::setFilter("e"); }
};

// Installs the LiveWorld into the services, the app's world links and the slowable clock into the
// World, keeping what was there before. The destructor frees the World and then restores the links
// and services in the reverse order.
class LiveWorldTest : public testing::Test {
protected:
    LiveWorldTest()
    {
        setVariableDefaults();
        app::Services with = app::services();
        with.world = &live;
        previous = app::installServices(with);
        previousLinks = installWorldLinks(&links);
        World::getInstance()->setClock(&clock);
    }
    ~LiveWorldTest() override
    {
        World::Free();
        installWorldLinks(previousLinks);
        app::installServices(previous);
    }

    FakePorts ports;
    app::LiveWorld live;
    app::AppWorldLinks links;
    uint32_t now = 0;
    // Each read of the time source adds 1000 to now, so every frame sees a later time.
    SlowableClock clock{[this] { return now += 1000; }, ClockSettings{4.0f, 1000.0f}};
    app::Services previous;
    WorldLinks* previousLinks = nullptr;
    MainLoop loop;
};

} // namespace

TEST_F(LiveWorldTest, GameFramesTickTheWorld)
{
    // The pool takes the heap object, so the test never deletes it. It is expected to expire
    // during the game frames below.
    auto* mortal = new Visible;
    mortal->setLifetime(0.5f);
    const int32_t id = ObjectPool::Register(*mortal);
    // A reset leaves the clock paused, and a frame run while paused leaves real time at zero.
    live.resetClock();
    EXPECT_TRUE(live.isClockPaused());
    loop.updateGameFrame();
    EXPECT_FLOAT_EQ(clock.getRealTime(), 0.0f) << "a paused clock moves nothing";
    live.resumeClock();
    // After two running frames the object with a 0.5 lifetime is still in the pool. The third
    // frame removes it, and by then real time reads 0.75.
    for (int k = 0; k < 2; ++k)
        loop.updateGameFrame();
    EXPECT_NE(ObjectPool::find(id), nullptr);
    loop.updateGameFrame();
    EXPECT_EQ(ObjectPool::find(id), nullptr);
    EXPECT_FLOAT_EQ(clock.getRealTime(), 0.75f);
}

TEST_F(LiveWorldTest, GameFramesLeaveNoTraceWithoutTheDeveloperSwitches)
{
    // At "ew" a frame writes no log line and no geometry file; the trace class 'F' logs
    // each frame, the "outputObjects" switch makes the file.
    std::filesystem::remove("collisions.glut");
    // The clock is reset and resumed so the frames below run as game frames.
    live.resetClock();
    live.resumeClock();
    {
        ScopedLiveWorldFilter filter("ew");
        LogCapture log;
        loop.updateGameFrame();
        EXPECT_EQ(log.text(), "");
        EXPECT_FALSE(std::filesystem::exists("collisions.glut"));
    }
    {
        ScopedLiveWorldFilter filter("ewF");
        LogCapture log;
        // The switch is turned back off right after the frame, so later frames write no geometry
        // file.
        GameVariables::setBool(HashedName("outputObjects"), true);
        loop.updateGameFrame();
        GameVariables::setBool(HashedName("outputObjects"), false);
        EXPECT_EQ(log.text(), "Updating game frame...\n");
        EXPECT_TRUE(std::filesystem::exists("collisions.glut"));
    }
    GLUTFileOutputter::getInstance()->restart(); // closed again, with the switch off
    std::filesystem::remove("collisions.glut");
}

TEST_F(LiveWorldTest, CameraAndGameModeGoThroughTheWorld)
{
    app::CameraSpec spec;
    // The camera starts at x=1 facing +x, so moving forward by 2 puts it at x=3. The far clip
    // passed here, 100, is what the World's camera reports.
    spec.frame = CoordFrame(1.0f, 2.0f, 3.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1));
    live.setCamera(spec, 0.1f, 100.0f);
    live.moveCameraForward(2.0f);
    EXPECT_FLOAT_EQ(live.getCameraFrame().position.x, 3.0f);
    EXPECT_FLOAT_EQ(World::getInstance()->getCamera().getFarClip(), 100.0f);
    // A mode set on GameState is read back through the world links.
    GameState::setGameMode(GameState::InConsole);
    EXPECT_EQ(worldLinks().getGameMode(), WorldLinks::InConsole);
}

TEST_F(LiveWorldTest, ParticleSystemsFollowTheWorld)
{
    auto& manager = ParticleSystemManager::getInstance();
    // The singleton manager is emptied first so the size checks count only this case's systems.
    manager.deleteAllSystems();
    auto* repaired = new Visible;
    const int32_t id = ObjectPool::Register(*repaired);
    // With hit points set equal to the damage capacity of 10, the system attached to the object
    // switches off. The unattached system stays on.
    repaired->setDamageCapacity(10.0f);
    ParticleSystem* attached =
        manager.createSystem(DefaultMover(), FloorKiller(), FountainGenerator(), OpenGLDrawer(), DefaultForger());
    ParticleSystem* free =
        manager.createSystem(DefaultMover(), FloorKiller(), FountainGenerator(), OpenGLDrawer(), DefaultForger());
    attached->attachToObject(id);
    repaired->setHitPoints(10.0f);
    EXPECT_FALSE(attached->isOn()) << "a fully repaired object's damage effects end";
    EXPECT_TRUE(free->isOn());
    // Deleting through the links empties the whole manager.
    links.deleteAllParticleSystems();
    EXPECT_EQ(manager.size(), 0u);
}

TEST_F(LiveWorldTest, ProjectileParticlesAreCopiesSwitchedOn)
{
    auto& manager = ParticleSystemManager::getInstance();
    manager.deleteAllSystems();
    ParticleSystem* source =
        manager.createSystem(DefaultMover(), FloorKiller(), FountainGenerator(), OpenGLDrawer(), DefaultForger());
    // The source is switched off so the test can see that each copy is switched on by the copy
    // call itself.
    source->turnOff();
    // The copies take the next ids of the program-wide counter.
    auto newest = [&manager, source] {
        ParticleSystem* found = nullptr;
        // Scans the 63 ids after the source and keeps the last one found, which is the most recent
        // copy.
        for (int id = source->getId() + 1; id < source->getId() + 64; ++id)
            if (ParticleSystem* s = manager.findSystem(id))
                found = s;
        return found;
    };
    // A copy attached to object 17 rides on that object and is not temporary.
    links.attachParticleSystemCopy(source->getId(), 17);
    ASSERT_EQ(manager.size(), 2u);
    ParticleSystem* riding = newest();
    ASSERT_NE(riding, nullptr);
    EXPECT_TRUE(riding->isOn());
    EXPECT_EQ(riding->getGenerator().getAttachedObject(), 17);
    EXPECT_FALSE(riding->isTemporary());

    // A copy started at a point is temporary, switched on, and generates from that point.
    links.startParticleSystemCopyAt(source->getId(), math::Point(1, 2, 3));
    ASSERT_EQ(manager.size(), 3u);
    ParticleSystem* blast = newest();
    EXPECT_TRUE(blast->isOn());
    EXPECT_TRUE(blast->isTemporary());
    EXPECT_EQ(blast->getGenerator().getSourcePosition().position, math::Point(1, 2, 3));

    links.attachParticleSystemCopy(-5, 17); // no such system: nothing
    links.startParticleSystemCopyAt(-5, math::Point(0, 0, 0));
    EXPECT_EQ(manager.size(), 3u);
    // Clears the singleton so no systems carry over into later cases.
    manager.deleteAllSystems();
}

TEST_F(LiveWorldTest, ExplodedProjectilesGoRightAfterTheCollisionStep)
{
    auto* spent = new Visible;
    const int32_t id = ObjectPool::Register(*spent);
    // Flushing removes the object from the pool and clears its pending-deletion mark.
    ProjectileManager::getInstance().scheduleDeletion(id);
    live.flushProjectileDeletes();
    EXPECT_EQ(ObjectPool::find(id), nullptr);
    EXPECT_TRUE(ProjectileManager::getInstance().isNotPendingDeletion(id));
}

TEST_F(LiveWorldTest, CameraRailsNameTheirFileAfterTheScenarioAndDriveTheWorldsCamera)
{
    // Spaces in the scenario name become underscores, and ".rail" is appended.
    worldLinks().setRailFile("Race One");
    EXPECT_EQ(CameraRailer::getInstance()->getRailFileName(), "Race_One.rail");

    app::LiveRailWorld railWorld;
    // The rail world hands out the World's own camera object, not a copy, as the address check
    // confirms.
    RailWorld* previous = CameraRailer::setWorld(&railWorld);
    World::getInstance()->getCamera().frame.position = math::Point(7, 8, 9);
    EXPECT_EQ(&CameraRailer::getWorld()->getCamera(), &World::getInstance()->getCamera());
    RecordingGL gl;
    GameFrameDrawer().draw(); // no rail loaded: the camera stays
    EXPECT_FLOAT_EQ(World::getInstance()->getCamera().frame.position.x, 7.0f);
    // Puts back the previous rail world and a fresh railer so later cases start from defaults.
    CameraRailer::setWorld(previous);
    CameraRailer::setInstance(CameraRailer());
}
