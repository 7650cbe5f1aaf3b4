// The five generators: emission counts, the directions and speeds they give, their
// description texts and what default-built ones do.
#include "ParticleTestSupport.h"

#include "effects/BoxGenerator.h"
#include "effects/FanGenerator.h"
#include "effects/FlashGenerator.h"
#include "effects/FountainGenerator.h"
#include "effects/ParticleComponentFactory.h"

using namespace fxtest;

namespace {

using GeneratorTest = ParticleTest;

// Copies the live particles so that later updates cannot change what the test checks.
std::vector<Particle> live(ParticleSystem& system)
{
    int count = 0;
    Particle* p = system.getParticles(count);
    return std::vector<Particle>(p, p + count);
}

} // namespace

// The counts match 1.5 particles per 0.05 s tick: 1 with 0.5 carried, then 2 with nothing carried,
// repeating. A count beyond int is clamped to its maximum, and no fraction is carried from it.
TEST_F(GeneratorTest, FractionsCarryOverTicks)
{
    FountainGenerator fountain;
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i)
        counts.push_back(fountain.getEmissionCount(0.05f));
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 2}));
    fountain.setRate(3e38f);
    EXPECT_EQ(fountain.getEmissionCount(10.0f), std::numeric_limits<int>::max()) << "clamped to the int range";
    EXPECT_EQ(fountain.getEmissionCount(0.0f), 0) << "nothing carried from a clamped count";
}

// A rate of 10 over 1 s gives 10 particles, moving only along z and within a tenth of the speed:
// 4.5..5.5 for 5 and 2.7..3.3 for 3.
TEST_F(GeneratorTest, FountainsEmitAboutTheirDirection)
{
    struct Case {
        const char* text;
        float minSpeed, maxSpeed;
    };
    const Case cases[] = {
        {"FountainGenerator 10 0 0 0 -5 0.1", 4.5f, 5.5f}, // along -z: the rotation stays identity
        {"FountainGenerator 10 0 0 0 3 0.1", 2.7f, 3.3f},
    };
    for (const Case& c : cases) {
        FountainGenerator fountain;
        fountain.buildFromString(c.text);
        ParticleSystem& system = makeSystem(fountain);
        step(system, 1.0f);
        const auto particles = live(system);
        ASSERT_EQ(particles.size(), 10u) << c.text;
        for (const Particle& p : particles) {
            EXPECT_NEAR(p.velocity.x, 0.0f, 1e-5f) << c.text;
            EXPECT_NEAR(p.velocity.y, 0.0f, 1e-5f) << c.text;
            EXPECT_GE(p.velocity.z, c.minSpeed) << c.text;
            EXPECT_LE(p.velocity.z, c.maxSpeed) << c.text;
            EXPECT_EQ(p.size, 0.1f);
            EXPECT_EQ(p.color, Color(255, 255, 255, 255));
        }
    }
}

// Facing the source along +Y turns the fountain's +X onto +Y. Each particle starts somewhere on
// the 0..0.5 vy stretch flown in the 0.5 s tick and is then moved 0.5 vy, so y lies between 0.5 vy
// and vy.
TEST_F(GeneratorTest, FountainTurnsToASidewaysDirectionAndItsSource)
{
    FountainGenerator fountain;
    fountain.buildFromString("FountainGenerator 20 0 2 0 0 1");
    ParticleSystem& system = makeSystem(fountain);
    // Source facing +Y: the fountain's +X becomes +Y.
    system.setSourcePosition(CoordFrame(math::Point(0, 0, 10), math::Y_AXIS, math::Z_AXIS));
    step(system, 0.5f);
    for (const Particle& p : live(system)) {
        EXPECT_NEAR(p.velocity.x, 0.0f, 1e-4f);
        EXPECT_NEAR(p.velocity.z, 0.0f, 1e-4f);
        EXPECT_GE(p.velocity.y, 1.8f - 1e-4f);
        EXPECT_LE(p.velocity.y, 2.2f + 1e-4f);
        // Spread along the stretch flown during the tick, then moved for the tick.
        EXPECT_GE(p.position.y, 0.5f * p.velocity.y - 1e-4f);
        EXPECT_LE(p.position.y, p.velocity.y + 1e-4f);
        EXPECT_FLOAT_EQ(p.position.z, 10.0f);
    }
}

// The flash waits for a tick with nonzero elapsed time, then emits all 50 at once with speeds 4 ±
// 1 and size 0.2, and never again.
TEST_F(GeneratorTest, FlashFiresOnce)
{
    FlashGenerator flash;
    flash.buildFromString("FlashGenerator 50 4 1 0.2");
    ParticleSystem& system = makeSystem(flash);
    system.update(); // elapsed 0: not yet
    EXPECT_EQ(system.getNumParticles(), 0);
    step(system, 0.05f);
    const auto particles = live(system);
    ASSERT_EQ(particles.size(), 50u);
    for (const Particle& p : particles) {
        EXPECT_EQ(p.color, Color(255, 255, 255, 255));
        EXPECT_GE(p.velocity.length(), 3.0f - 1e-4f);
        EXPECT_LE(p.velocity.length(), 5.0f + 1e-4f);
        EXPECT_FLOAT_EQ(p.size, 0.2f);
    }
    step(system, 0.05f);
    EXPECT_EQ(system.getNumParticles(), 50) << "a second update emits nothing";
}

// A centre of 0.5 gives 127; red varies by ±0.2, so 0.3..0.7 gives 76..178, while green and blue,
// with zero variation, stay fixed.
TEST_F(GeneratorTest, FlashColoursVaryAboutTheCentre)
{
    FlashGenerator flash;
    flash.buildFromString("FlashGenerator 20 1 0 1 (0.5 0.5 1 1) (0.2 0 0 0)");
    EXPECT_EQ(flash.getCenterColor(), Color(127, 127, 255, 255));
    ParticleSystem& system = makeSystem(flash);
    step(system, 0.05f);
    for (const Particle& p : live(system)) {
        EXPECT_GE(p.color.getRed(), 76);
        EXPECT_LE(p.color.getRed(), 178);
        EXPECT_EQ(p.color.getGreen(), 127);
        EXPECT_EQ(p.color.getBlue(), 255);
    }
}

// Each burst spreads its particles evenly from -0.5 to 0.5 in azimuth at speed 1; a single
// particle sits at 0.
TEST_F(GeneratorTest, FanSpreadsEvenlyOverItsAngle)
{
    struct Case {
        const char* text;
        std::vector<float> azimuths;
    };
    const Case cases[] = {
        {"FanGenerator 20 3 1 1 0 0 0.5", {-0.5f, 0.0f, 0.5f}},
        {"FanGenerator 20 1 1 1 0 0 0.5", {0.0f}},
    };
    for (const Case& c : cases) {
        FanGenerator fan;
        fan.buildFromString(c.text);
        ParticleSystem& system = makeSystem(fan);
        step(system, 0.05f); // one burst
        const auto particles = live(system);
        ASSERT_EQ(particles.size(), c.azimuths.size()) << c.text;
        for (std::size_t i = 0; i < particles.size(); ++i) {
            EXPECT_NEAR(azimuthOf(particles[i].velocity), c.azimuths[i], 1e-5f) << c.text;
            EXPECT_NEAR(particles[i].velocity.length(), 1.0f, 1e-5f);
        }
    }
}

// Rate 100 over 0.5 s gives 50 particles, placed in half-open ranges: x from 9 to 11 and y from -2
// to 2 about the source at (10, 0, 5), each with velocity exactly (0, 0, 1).
TEST_F(GeneratorTest, BoxPlacesWithinItsExtents)
{
    BoxGenerator box;
    box.buildFromString("BoxGenerator 100 1 2 0 0.5 (0 0 1)");
    ParticleSystem& system = makeSystem(box);
    system.setSourcePosition(CoordFrame(math::Point(10, 0, 5), math::X_AXIS, math::Z_AXIS));
    step(system, 0.5f);
    const auto particles = live(system);
    ASSERT_EQ(particles.size(), 50u);
    for (const Particle& p : particles) {
        EXPECT_GE(p.position.x, 9.0f);
        EXPECT_LT(p.position.x, 11.0f);
        EXPECT_GE(p.position.y, -2.0f);
        EXPECT_LT(p.position.y, 2.0f);
        EXPECT_EQ(p.velocity, math::Vector(0, 0, 1));
    }
}

// On 0.5 s and off 1.5 s make a 2 s cycle; at rate 20 an on step of 0.25 s emits 5, and the phase
// at 2.0 wraps to 0 and is on again.
TEST_F(GeneratorTest, PulseEmitsOnlyInItsOnTime)
{
    PulseFountainGenerator pulse;
    pulse.buildFromString("PulseFountainGenerator 0.5 1.5 FountainGenerator 20 0 0 0 1 1");
    EXPECT_FLOAT_EQ(pulse.getRate(), 20.0f);
    ParticleSystem& system = makeSystem(pulse);
    std::vector<int> counts;
    for (int i = 0; i < 8; ++i) {
        const int before = system.getNumParticles();
        step(system, 0.25f);
        counts.push_back(system.getNumParticles() - before);
    }
    EXPECT_EQ(counts, (std::vector<int>{5, 5, 0, 0, 0, 0, 0, 5})) << "phase 0.25, 0.5 on; 0.75 .. 1.75 off; 0 on";

    // With on and off both 0 the pulse never goes off: 2 × 5 = 10.
    PulseFountainGenerator always;
    always.buildFromString("PulseFountainGenerator 0 0 FountainGenerator 20 0 0 0 1 1");
    ParticleSystem& both = makeSystem(always);
    step(both, 0.25f);
    step(both, 0.25f);
    EXPECT_EQ(both.getNumParticles(), 10);
}

// A flash given 8 values is ignored as a whole (count stays 0); a fountain given nan keeps its
// speed of 5; a pulse stores its on time of 3 before the head fails and keeps the default rate of
// 30.
TEST_F(GeneratorTest, RejectedTextsAreLoggedAndKeepOrPartlyStore)
{
    FlashGenerator flash;
    flash.buildFromString("FlashGenerator 50 4 1 0.2 (1 1 1 1)"); // 8 values
    EXPECT_EQ(flash.getCount(), 0);
    EXPECT_TRUE(log.contains(
        "FlashGenerator::buildFromString(FlashGenerator 50 4 1 0.2 (1 1 1 1)): Malformatted string found, ignoring.\n"));

    FountainGenerator fountain;
    fountain.buildFromString("FountainGenerator 10 0 0 0 -5 0.1");
    fountain.buildFromString("FountainGenerator 10 0 0 0 nan 0.1");
    EXPECT_FLOAT_EQ(fountain.getSpeed(), 5.0f) << "a non-finite number makes the text malformed";
    EXPECT_TRUE(log.contains("FountainGenerator::buildFromString(FountainGenerator 10 0 0 0 nan 0.1): "
                             "Malformatted string found, ignoring.\n"));

    PulseFountainGenerator pulse;
    pulse.buildFromString("PulseFountainGenerator 3 FountainGenerator 1 0 0 0 1 1");
    EXPECT_FLOAT_EQ(pulse.getOnTime(), 3.0f) << "the on time was read before the head failed";
    EXPECT_FLOAT_EQ(pulse.getRate(), 30.0f);
    EXPECT_TRUE(log.contains("PulseFountainGenerator::buildFromString(PulseFountainGenerator 3 FountainGenerator 1 0 0 "
                             "0 1 1): Malformatted string received!\n"));
    // When only the fountain part is rejected, the on and off times read before it are kept.
    pulse.buildFromString("PulseFountainGenerator 1 2 FountainGenerator 1 0");
    EXPECT_FLOAT_EQ(pulse.getOffTime(), 2.0f) << "kept when only the fountain part is rejected";

    FanGenerator fan;
    fan.buildFromString("FanGenerator 1 2 3");
    BoxGenerator box;
    box.buildFromString("BoxGenerator 1 2 3 4 5 6 7 8"); // no parentheses
    EXPECT_EQ(box.getSize(), 0.0f);
    EXPECT_TRUE(log.contains("FanGenerator::buildFromString(FanGenerator 1 2 3): Malformatted string found"));
    EXPECT_TRUE(log.contains("BoxGenerator::buildFromString(BoxGenerator 1 2 3 4 5 6 7 8): Malformatted"));
}

// A junk description still yields a default-built generator: flash and fan emit nothing, and any
// particle the box emits has size 0; a name that is not a generator gives null.
TEST_F(GeneratorTest, DefaultBuiltGeneratorsEmitNothingVisible)
{
    for (const char* text : {"FlashGenerator junk", "FanGenerator junk", "BoxGenerator junk"}) {
        std::unique_ptr<ParticleGenerator> generator = effects::buildGenerator(text);
        ASSERT_NE(generator, nullptr) << text;
        ParticleSystem& system = makeSystem(*generator);
        step(system, 0.5f);
        for (const Particle& p : live(system))
            EXPECT_EQ(p.size, 0.0f) << text;
        // The box is left out of the count check because it may emit particles of size 0.
        if (std::string(text) != "BoxGenerator junk") {
            EXPECT_EQ(system.getNumParticles(), 0) << text;
        }
    }
    EXPECT_EQ(effects::buildGenerator("TimeKiller 3"), nullptr);
}

// With a limit of 10, a rate of 100 over 1 s still leaves 16 live particles, and the early stop is
// logged.
TEST_F(GeneratorTest, FullPoolEndsTheTicksEmission)
{
    FountainGenerator fountain;
    fountain.buildFromString("FountainGenerator 100 0 0 0 1 1");
    ParticleSystem& system = makeSystem(fountain);
    system.setMaxParticles(10);
    step(system, 1.0f);
    EXPECT_EQ(system.getNumParticles(), 16);
    EXPECT_TRUE(log.contains("FountainGenerator::generate: Max particles reached, generate terminated early.\n"));
}

// The log line gives the bound: 10000 particles.
TEST_F(GeneratorTest, ABillionParticlesASecondStopAtThePoolBound)
{
    // Without a size limit, and with one above the bound, the pool stops at the bound.
    for (const int limit : {-1, 2000000000}) {
        // Labels any failure with the limit of the pass it came from.
        SCOPED_TRACE(limit);
        // A capture per pass, so the once-only check counts just this system's lines over both
        // steps.
        LogCapture bound;
        FountainGenerator fountain;
        fountain.buildFromString("FountainGenerator 1000000000 0 0 0 1 1");
        ParticleSystem& system = makeSystem(fountain);
        system.setMaxParticles(limit);
        step(system, 1.0f);
        step(system, 1.0f);
        EXPECT_EQ(system.getNumParticles(), ParticleSystem::MAX_POOL_SIZE);
        EXPECT_EQ(system.getCapacity(), ParticleSystem::MAX_POOL_SIZE);
        const std::string line = "ParticleSystem::getNewParticle(): the bound of 10000 particles was reached.\n";
        const std::string text = bound.text();
        EXPECT_NE(text.find(line), std::string::npos) << text;
        // find equal to rfind means the line appears only once.
        EXPECT_EQ(text.find(line), text.rfind(line)) << "logged once";
    }
}
