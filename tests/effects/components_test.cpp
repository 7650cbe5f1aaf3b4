// Movers, killers and forgers on a pool of hand-placed particles.
#include "ParticleTestSupport.h"

#include "effects/FountainGenerator.h"
#include "effects/ParticleComponentFactory.h"

using namespace fxtest;

namespace {

// Each test gets a fresh fountain system from the manager, and particles are placed only by put,
// so until an update runs the pool holds just the hand-placed particles that the components are
// called on directly.
class ComponentTest : public ParticleTest {
protected:
    // Members are built after the ParticleTest base, so the manager has already been emptied and
    // the clock installed; the system belongs to the manager and is deleted in the base
    // destructor.
    ParticleSystem& system = makeSystem(FountainGenerator());
    // Reads the live array afresh on each call, because killing and removing move particles
    // between slots; i must be below getNumParticles, and the count the call fills in is not used.
    Particle& at(int i)
    {
        int count = 0;
        return system.getParticles(count)[i];
    }
};

} // namespace

// Velocity changes before the position steps: z velocity 0 - 9.8 * 0.05 = -0.49, then z moves
// -0.49 * 0.05 = -0.0245 and x moves 1 * 0.05 = 0.05.
TEST_F(ComponentTest, MoversChangeVelocityThenStep)
{
    put(system, math::Point(0, 0, 0), math::Vector(1, 0, 0));
    GravityMover gravity;
    gravity.buildFromString("GravityMover -9.8");
    gravity.move(system, 0.05f);
    EXPECT_NEAR(at(0).velocity.z, -0.49f, 1e-6f);
    EXPECT_NEAR(at(0).position.z, -0.49f * 0.05f, 1e-6f);
    EXPECT_NEAR(at(0).position.x, 0.05f, 1e-6f);

    struct Air {
        float speed, after;
    };
    // With "GravityAirMover 0 5" over 0.1 s, a speed of 5.04 is expected to stay as it is while
    // 6.0 drops to 5.7; any change to the drag must keep both.
    for (const Air& c : {Air{5.04f, 5.04f}, Air{6.0f, 5.7f}}) {
        at(0).velocity = math::Vector(c.speed, 0, 0);
        GravityAirMover air;
        air.buildFromString("GravityAirMover 0 5");
        air.move(system, 0.1f);
        EXPECT_NEAR(at(0).velocity.length(), c.after, 1e-5f);
    }

    at(0).velocity = math::ZERO_VECTOR;
    at(0).position = math::Point();
    JitterMover jitter;
    jitter.buildFromString("JitterMover 2");
    jitter.move(system, 0.5f);
    // Jitter 2 over 0.5 s moves the position by exactly 2 * 0.5 = 1 in some direction and leaves
    // the velocity alone.
    EXPECT_NEAR((at(0).position - math::Point()).length(), 1.0f, 1e-5f);
    EXPECT_EQ(at(0).velocity, math::ZERO_VECTOR);

    const Particle before = at(0);
    for (auto* mover : std::initializer_list<ParticleMover*>{&gravity, &jitter})
        mover->move(system, 0.0f);
    EXPECT_EQ(at(0).position, before.position) << "elapsed 0 moves nothing";
}

// Each text has too few values, so the values from the constructor stay: gravity -1 and jitter 1.
TEST_F(ComponentTest, RejectedMoverTextsChangeNothing)
{
    GravityAirMover air(-1.0f, 7.0f);
    air.buildFromString("GravityAirMover -3");
    EXPECT_EQ(air.getGravity(), -1.0f);
    JitterMover jitter(1.0f);
    jitter.buildFromString("JitterMover");
    EXPECT_EQ(jitter.getJitter(), 1.0f);
    EXPECT_TRUE(log.contains("GravityAirMover::buildFromString(GravityAirMover -3): Malformatted string found, ignoring.\n"));
    EXPECT_TRUE(log.contains("JitterMover::buildFromString(JitterMover): Malformatted string found, ignoring.\n"));
}

// With the clock at 0, TimeKiller 2 takes both the particle born at -3 (age 3 > 2) and the one at
// z -0.01, so 2 of the 4 remain.
TEST_F(ComponentTest, KillersRemoveOldAndLowParticles)
{
    clock.now = 0.0f;
    put(system, math::Point(0, 0, 0), math::ZERO_VECTOR);     // young, at 0: lives
    put(system, math::Point(0, 0, -0.01f), math::ZERO_VECTOR); // young but low: dies
    put(system, math::Point(0, 0, 5), math::ZERO_VECTOR);
    at(2).birthTime = -3.0f;                                    // old: dies
    put(system, math::Point(0, 0, 1), math::ZERO_VECTOR);
    TimeKiller time;
    time.buildFromString("TimeKiller 2");
    time.kill(system, 0.0f);
    ASSERT_EQ(system.getNumParticles(), 2);
    EXPECT_EQ(at(0).position.z, 0.0f);
    // The z 1 particle was last in the pool and ends up at index 1, so a particle moved into a
    // freed slot must be tested in its turn and not skipped.
    EXPECT_EQ(at(1).position.z, 1.0f) << "the moved-in particle is tested too";

    // Floor 0.5 removes the z 0 survivor; a particle exactly at the floor is kept, so the test is
    // strict.
    FloorKiller floor;
    floor.buildFromString("FloorKiller 0.5");
    floor.kill(system, 0.0f);
    ASSERT_EQ(system.getNumParticles(), 1);
    FloorKiller zero(0.0f);
    at(0).position.z = 0.0f;
    zero.kill(system, 0.0f);
    EXPECT_EQ(system.getNumParticles(), 1) << "exactly at the floor survives";

    // Each component logs its own message on rejection, and the stored values stay: max age 9 and
    // floor 0.5.
    TimeKiller partial(9.0f);
    partial.buildFromString("TimeKiller x");
    EXPECT_EQ(partial.getMaxAge(), 9.0f);
    EXPECT_TRUE(log.contains("TimeKiller::buildFromString(TimeKiller x): Invalid string specified.\n"));
    floor.buildFromString("FloorKiller");
    EXPECT_EQ(floor.getFloorHeight(), 0.5f);
    EXPECT_TRUE(log.contains("FloorKiller::buildFromString(FloorKiller): Error reading string, ignoring.\n"));
}

// Ages 1 to 3 blend red to blue and size 2 to 4: at age 2, halfway, each channel of 0.5 gives 127
// and the size is 3; ages below 1 or from 3 on are left alone.
TEST_F(ComponentTest, TimeForgerBlendsOverAges)
{
    TimeForger forger;
    forger.buildFromString("TimeForger 1 3 (1 0 0 1) (0 0 1 0) 2 4");
    struct Case {
        float age;
        Color color;
        float size;
    };
    const Case cases[] = {
        {0.5f, Color(9, 9, 9, 9), 7.0f}, // too young: unchanged
        {1.0f, Color(255, 0, 0, 255), 2.0f},
        {2.0f, Color(127, 0, 127, 127), 3.0f},
        {3.0f, Color(9, 9, 9, 9), 7.0f}, // from the end age on: unchanged
    };
    for (const Case& c : cases) {
        Particle& p = put(system, math::Point(), math::ZERO_VECTOR, 7.0f);
        p.color = Color(9, 9, 9, 9);
        // Setting birthTime to 10 - age lets a forge at time 10 see exactly that age.
        p.birthTime = 10.0f - c.age;
        forger.forge(system, 10.0f);
        EXPECT_EQ(p.color, c.color) << c.age;
        EXPECT_FLOAT_EQ(p.size, c.size) << c.age;
        // Removing the case's particle leaves each case with one particle to forge.
        system.removeParticle(0);
    }
}

// The heights are given high first; z 5 lies halfway, giving grey 127 and size 3, while z 0 and z
// 10 at the ends keep their colour.
TEST_F(ComponentTest, ZRangeForgerBlendsStrictlyBetweenHeights)
{
    ZRangeForger forger;
    forger.buildFromString("ZRangeForger 10 0 (1 1 1 1) (0 0 0 1) 4 2");
    for (float z : {0.0f, 5.0f, 10.0f})
        put(system, math::Point(0, 0, z), math::ZERO_VECTOR, 9.0f).color = Color(1, 2, 3, 4);
    forger.forge(system, 0.0f);
    EXPECT_EQ(at(0).color, Color(1, 2, 3, 4));
    EXPECT_EQ(at(1).color, Color(127, 127, 127, 255));
    EXPECT_FLOAT_EQ(at(1).size, 3.0f);
    EXPECT_EQ(at(2).color, Color(1, 2, 3, 4));
}

// The default period is 1; the first forge at the clock's own time has elapsed 0 and changes
// nothing, and the second, at weight 0.5, moves black to 127 and size 2 to 2 + 0.5 * (10 - 2) = 6.
TEST_F(ComponentTest, DiscreteTimeForgerApproachesItsTargets)
{
    clock.now = 1.0f;
    DiscreteTimeForger forger;
    EXPECT_EQ(forger.getPeriod(), 1.0f);
    forger.buildFromString("DiscreteTimeForger 2 (1 1 1 1) 10");
    Particle& p = put(system, math::Point(), math::ZERO_VECTOR, 2.0f);
    p.color = Color(0, 0, 0, 255);
    forger.forge(system, 1.0f); // elapsed 0
    EXPECT_EQ(p.color, Color(0, 0, 0, 255));
    EXPECT_EQ(p.size, 2.0f);
    forger.forge(system, 1.5f); // w = 0.5
    EXPECT_EQ(p.color, Color(127, 127, 127, 255));
    EXPECT_FLOAT_EQ(p.size, 6.0f);

    DiscreteTimeForger still;
    still.buildFromString("DiscreteTimeForger 0 (1 1 1 1) 10");
    still.forge(system, 5.0f);
    EXPECT_FLOAT_EQ(p.size, 6.0f) << "a period of 0 forges nothing";
}

// Numbers read before the fault are stored (5 and 6 here; period 3 below), but the colours and
// sizes change only when the whole text is accepted.
TEST_F(ComponentTest, RejectedForgerTextsStoreNumbersReadBeforeTheFault)
{
    TimeForger time;
    time.buildFromString("TimeForger 1 2 (1 1 1 1) (0 0 0 0) 3 4");
    time.buildFromString("TimeForger 5 6 (0 0 x");
    EXPECT_EQ(time.getStartValue(), 5.0f);
    EXPECT_EQ(time.getEndValue(), 6.0f);
    EXPECT_EQ(time.getStartColor(), Color(255, 255, 255, 255)) << "colours change only on acceptance";
    EXPECT_EQ(time.getStartSize(), 3.0f);
    EXPECT_TRUE(log.contains("TimeForger::buildFromString(TimeForger 5 6 (0 0 x): Invalid string specified, only "
                             "read 4 arguments, expecting 12.\n"));

    DiscreteTimeForger discrete;
    discrete.buildFromString("DiscreteTimeForger 3 (1 1 1 1)");
    EXPECT_EQ(discrete.getPeriod(), 3.0f);
    EXPECT_EQ(discrete.getTargetColor(), Color());
    EXPECT_TRUE(log.contains("DiscreteTimeForger::buildFromString(DiscreteTimeForger 3 (1 1 1 1)): Invalid string "
                             "specified, only read 5 arguments, expecting 6.\n"));

    ZRangeForger z;
    z.buildFromString("ZRangeForger");
    EXPECT_TRUE(log.contains("ZRangeForger::buildFromString(ZRangeForger): Invalid string specified, only read 0 "
                             "arguments, expecting 12.\n"));
}

// The first word picks the class and is case-sensitive; an empty text or a name of another kind
// gives null, and a known name with no numbers still gives an object.
TEST_F(ComponentTest, FactoryChoosesByTheFirstWord)
{
    EXPECT_NE(dynamic_cast<DefaultMover*>(effects::buildMover("DefaultMover anything").get()), nullptr);
    auto gravity = effects::buildMover("GravityMover -2");
    EXPECT_EQ(dynamic_cast<GravityMover&>(*gravity).getGravity(), -2.0f);
    EXPECT_NE(dynamic_cast<FloorKiller*>(effects::buildKiller("FloorKiller 1").get()), nullptr);
    EXPECT_NE(dynamic_cast<DiscreteTimeForger*>(effects::buildForger("DiscreteTimeForger").get()), nullptr);
    EXPECT_EQ(effects::buildMover("gravitymover 1"), nullptr);
    EXPECT_EQ(effects::buildForger(""), nullptr);
    EXPECT_EQ(effects::buildDrawer("TimeKiller 1"), nullptr);
}
