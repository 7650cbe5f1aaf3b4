// Particle-system natives and the effect spawners, with effect classes compiled by qelc.

#include <filesystem>

#include "ScenarioFixture.h"
#include "effects/FountainGenerator.h"
#include "effects/OpenGLDrawer.h"
#include "effects/ParticleKillers.h"
#include "effects/ParticleMovers.h"
#include "effects/ParticleSystemManager.h"
#include "platforms/RecordingGL.h"
#include "system/SystemParticle.h"

using namespace scenariotest;

namespace {

// Adds helpers that create a particle system through its native and look systems up in the manager
// singleton; mGL keeps a RecordingGL alive for each test.
class ParticlesTest : public ScenarioTest {
protected:
    void TearDown() override
    {
        // The manager is process-wide, so without this the systems made by natives or spawned
        // effects would stay in it and change the size() counts that later tests compare against.
        ParticleSystemManager::getInstance().deleteAllSystems();
        ScenarioTest::TearDown();
    }
    int32_t createSystem()
    {
        // The native takes no arguments besides `this` and leaves the new system's ID on the
        // stack; popping it here keeps the caller's stack empty for later checks.
        EXPECT_TRUE(call(SystemParticle::sys_createParticleSystem, {}));
        return popInt();
    }
    // Dereferences findSystem's result unchecked, so it is only used with IDs the test knows
    // exist.
    ParticleSystem& system(int32_t ps) { return *ParticleSystemManager::getInstance().findSystem(ps); }
    ParticleSystem& newest()
    {
        ParticleSystem* last = nullptr;
        // Takes the system with the highest ID below 100000 as the newest one; the size() check
        // ends the loop at once when the manager holds no systems.
        for (int id = 0; id < 100000 && ParticleSystemManager::getInstance().size() > 0; ++id)
            if (ParticleSystem* s = ParticleSystemManager::getInstance().findSystem(id))
                last = s;
        return *last;
    }
    RecordingGL mGL;
};

} // namespace

TEST_F(ParticlesTest, NewSystemsHaveTheDefaultComponents)
{
    const int32_t ps = createSystem();
    ParticleSystem& s = system(ps);
    // A fresh system gets a GravityMover at -2, a FloorKiller at height 0, a generator sourced at
    // (0, 0, 5) and an OpenGLDrawer with blend factors 770 and 771.
    EXPECT_EQ(dynamic_cast<GravityMover&>(s.getMover()).getGravity(), -2.0f);
    EXPECT_EQ(dynamic_cast<FloorKiller&>(s.getKiller()).getFloorHeight(), 0.0f);
    EXPECT_EQ(s.getGenerator().getSourcePosition().position, math::Point(0, 0, 5));
    auto& drawer = dynamic_cast<OpenGLDrawer&>(s.getDrawer());
    EXPECT_EQ(drawer.getSourceFactor(), 770u);
    EXPECT_EQ(drawer.getDestFactor(), 771u);

    // Deleting reports true the first time and false once the ID is gone.
    ASSERT_TRUE(call(SystemParticle::sys_deleteParticleSystem, {i(ps)}));
    EXPECT_TRUE(popBool());
    ASSERT_TRUE(call(SystemParticle::sys_deleteParticleSystem, {i(ps)}));
    EXPECT_FALSE(popBool()) << "already deleted";
}

TEST_F(ParticlesTest, ComponentsByDescription)
{
    const int32_t ps = createSystem();
    // One description string per component native, with the exact log text it must produce.
    struct Case {
        SystemFunction::Handler native;
        const char* description;
        const char* line; // null: none
    };
    // Mover, forger and killer errors name only the component type in the message, while the
    // drawer error quotes the whole string; an unknown generator is ignored without any log line.
    const Case cases[] = {
        {SystemParticle::sys_setMover, "TurboMover 3", "SystemParticle::sys_setMover(): Mover (TurboMover) not recognized.\n"},
        {SystemParticle::sys_setGenerator, "SwirlGenerator 1 2", nullptr},
        {SystemParticle::sys_setDrawer, "Sketch a b", "SystemParticle::sys_setDrawer(Sketch a b): Malformed drawer string found, ignoring.\n"},
        {SystemParticle::sys_setForger, "Nope", "SystemParticle::sys_setForger(): Forger (Nope) not recognized.\n"},
        {SystemParticle::sys_setKiller, "Nope", "SystemParticle::sys_setKiller(): Killer (Nope) not recognized.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // A fresh capture for each case, so every expectation sees only its own call's output.
        LogCapture log;
        ASSERT_TRUE(call(c.native, {i(ps), str(c.description)}));
        EXPECT_EQ(log.text(), c.line == nullptr ? "" : c.line);
    }
    EXPECT_EQ(dynamic_cast<GravityMover&>(system(ps).getMover()).getGravity(), -2.0f) << "unchanged";
    EXPECT_NE(dynamic_cast<FountainGenerator*>(&system(ps).getGenerator()), nullptr);

    // A gravity mover without its value keeps the natives' default after its own line.
    {
        LogCapture log;
        // A bare GravityMover logs a line and falls back to -9.8, not the -2 that a new system
        // starts with.
        ASSERT_TRUE(call(SystemParticle::sys_setMover, {i(ps), str("GravityMover")}));
        EXPECT_NE(log.text(), "");
        EXPECT_EQ(dynamic_cast<GravityMover&>(system(ps).getMover()).getGravity(), -9.8f);
    }
    // The doubled space still parses, giving -3.5.
    ASSERT_TRUE(call(SystemParticle::sys_setMover, {i(ps), str("GravityMover  -3.5")}));
    EXPECT_EQ(dynamic_cast<GravityMover&>(system(ps).getMover()).getGravity(), -3.5f);
    ASSERT_TRUE(call(SystemParticle::sys_setKiller, {i(ps), str("TimeKiller 2.0")}));
    EXPECT_EQ(dynamic_cast<TimeKiller&>(system(ps).getKiller()).getMaxAge(), 2.0f);

    // Invalid system: only its line.
    LogCapture log;
    // ps + 100 is not a known system, so each native logs its invalid-ID line and does nothing
    // else.
    ASSERT_TRUE(call(SystemParticle::sys_setMover, {i(ps + 100), str("TurboMover")}));
    ASSERT_TRUE(call(SystemParticle::sys_particlesTurnOff, {i(ps + 100)}));
    EXPECT_EQ(log.text(), "SystemParticle::sys_setMover(): Invalid particle system ID used.\n"
                          "SystemParticle::sys_particlesTurnOff(): Invalid particle system ID used.\n");
    // None of these natives leaves a value on the stack.
    EXPECT_EQ(stack().size(), 0u);
}

TEST_F(ParticlesTest, SystemSettingsAndAttachment)
{
    const int32_t ps = createSystem();
    ParticleSystem& s = system(ps);
    // A negative maximum is stored as -1.
    ASSERT_TRUE(call(SystemParticle::sys_setMaxParticles, {i(ps), i(-5)}));
    EXPECT_EQ(s.getMaxParticles(), -1);
    ASSERT_TRUE(call(SystemParticle::sys_particlesSetTemporary, {i(ps), i(1)}));
    EXPECT_TRUE(s.isTemporary());
    ASSERT_TRUE(call(SystemParticle::sys_particlesSetLifetime, {i(ps), f(3.0f)}));
    EXPECT_TRUE(s.hasLifetime());
    ASSERT_TRUE(call(SystemParticle::sys_particlesTurnOff, {i(ps)}));
    EXPECT_FALSE(s.isOn());
    ASSERT_TRUE(call(SystemParticle::sys_particlesTurnOn, {i(ps)}));
    EXPECT_TRUE(s.isOn());
    ASSERT_TRUE(call(SystemParticle::sys_particlesSetSourcePosition, {i(ps), position(frameAt(1, 2, 3))}));
    EXPECT_EQ(s.getGenerator().getSourcePosition().position, math::Point(1, 2, 3));

    // Object 0 does nothing at all, even for an unknown system.
    LogCapture log;
    // With object 0 there is no lookup of the system at all, so no invalid-ID line appears for ps
    // + 100.
    ASSERT_TRUE(call(SystemParticle::sys_particlesAttachToID, {i(ps + 100), i(0)}));
    ASSERT_TRUE(call(SystemParticle::sys_particlesAttachToIDWithOffset, {i(ps + 100), i(0), position(frameAt(0, 0, 0))}));
    ASSERT_TRUE(call(SystemParticle::sys_particlesAttachToID, {i(ps), i(0)}));
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(s.getGenerator().getAttachedObject(), 0);
    ASSERT_TRUE(call(SystemParticle::sys_particlesAttachToID, {i(ps), i(mCallerID)}));
    EXPECT_EQ(s.getGenerator().getAttachedObject(), mCallerID);
}

TEST_F(ParticlesTest, EffectScriptsAreFoundByAnyCaseAndListedOnce)
{
    std::string file;
    // The lookup ignores case: "TESTDAMAGE" finds TestDamageEffect.vmf.
    ASSERT_TRUE(SystemParticle::findEffectScript("TESTDAMAGE", file));
    EXPECT_NE(file.find("TestDamageEffect.vmf"), std::string::npos) << file;
    EXPECT_FALSE(SystemParticle::findEffectScript("nothing like it", file));

    // A class file added later is not seen.
    std::filesystem::copy_file(programDirectory() + "/Include/TestDamageEffect.vmf",
                               programDirectory() + "/Include/LateEffect.vmf");
    EXPECT_FALSE(SystemParticle::findEffectScript("late", file));
    // Removed again so the kept program folder is left as it was.
    std::filesystem::remove(programDirectory() + "/Include/LateEffect.vmf");

    // The native spawns at a world position through the effect's own natives.
    const std::size_t before = ParticleSystemManager::getInstance().size();
    // The effect script runs with the given position and a lifetime of 1.5, making exactly one new
    // system.
    ASSERT_TRUE(call(SystemParticle::sys_spawnEffectAtPosition, {str("testDamage"), position(frameAt(7, 8, 9)), f(1.5f)}));
    EXPECT_TRUE(popBool());
    ASSERT_EQ(ParticleSystemManager::getInstance().size(), before + 1);
    // Relies on the spawned system having the highest ID.
    EXPECT_EQ(newest().getGenerator().getSourcePosition().position, math::Point(7, 8, 9));
    EXPECT_TRUE(newest().hasLifetime());
    // An unknown effect name reports false.
    ASSERT_TRUE(call(SystemParticle::sys_spawnEffect, {str("no such"), i(mCallerID), position(frameAt(0, 0, 0)), f(0)}));
    EXPECT_FALSE(popBool());
}

TEST_F(ParticlesTest, EffectsSpawnedFromEffectsStopEightDeep)
{
    LogCapture log;
    const std::size_t before = ParticleSystemManager::getInstance().size();
    // The Recursive effect spawns itself; the depth limit stops it after 8 systems and logs the
    // nesting line.
    ASSERT_TRUE(call(SystemParticle::sys_spawnEffect, {str("Recursive"), i(mCallerID), position(frameAt(1, 0, 0)), f(0)}));
    EXPECT_TRUE(popBool());
    EXPECT_EQ(ParticleSystemManager::getInstance().size(), before + 8);
    EXPECT_TRUE(log.contains("SystemParticle::spawnEffectAtPosition(): Effects nested too deep, "));
    EXPECT_EQ(stack().size(), 0u);
}
