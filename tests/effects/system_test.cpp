// Particle systems and their manager: pool growth and limits, the update order, stopping,
// lifetimes, cloning and deletion.
#include "ParticleTestSupport.h"

#include "effects/FlashGenerator.h"
#include "effects/FountainGenerator.h"
#include "world/Visible.h"

using namespace fxtest;

namespace {

// Records the order of the component calls (and the elapsed and now values they get).
std::vector<std::string>* gCalls = nullptr;
// Appends to the vector that the SystemTest constructor points gCalls at, so the recording
// components may only run while a SystemTest fixture exists.
void note(const std::string& s) { gCalls->push_back(s); }

// A generator that records each elapsed value it gets and then puts emit particles at (0, 0, 1)
// with zero velocity, so each test chooses whether its system has particles.
class NoteGenerator : public FountainGenerator {
public:
    // Copies the whole NoteGenerator, so emit is kept in any copy the system makes through clone.
    std::unique_ptr<ParticleGenerator> clone() const override { return std::make_unique<NoteGenerator>(*this); }
    void generate(ParticleSystem& system, float elapsed) override
    {
        note("generate " + std::to_string(elapsed));
        for (int i = 0; i < emit; ++i)
            put(system, math::Point(0, 0, 1), math::ZERO_VECTOR);
    }
    int emit = 1;
};
class NoteMover : public DefaultMover {
public:
    std::unique_ptr<ParticleMover> clone() const override { return std::make_unique<NoteMover>(*this); }
    void move(ParticleSystem&, float elapsed) override { note("move " + std::to_string(elapsed)); }
};
class NoteKiller : public FloorKiller {
public:
    std::unique_ptr<ParticleKiller> clone() const override { return std::make_unique<NoteKiller>(*this); }
    // Records the call and, when killAll is set, removes every particle starting from the last
    // index; since the last one is taken each time, no particle is moved into a slot that is still
    // to be visited.
    void kill(ParticleSystem& system, float) override
    {
        note("kill");
        int count = 0;
        // Only the count is used here; getParticles sets it to the number of live particles.
        system.getParticles(count);
        while (killAll && count > 0)
            killParticle(system, --count);
    }
    bool killAll = false;
};
class NoteForger : public DefaultForger {
public:
    std::unique_ptr<ParticleForger> clone() const override { return std::make_unique<NoteForger>(*this); }
    void forge(ParticleSystem&, float) override { note("forge"); }
};
class NoteDrawer : public OpenGLDrawer {
public:
    std::unique_ptr<ParticleDrawer> clone() const override { return std::make_unique<NoteDrawer>(*this); }
    void draw(ParticleSystem& system) override { note("draw " + std::to_string(system.getId())); }
};

class SystemTest : public ParticleTest {
protected:
    // The component calls of every test land in this fixture's calls vector.
    SystemTest() { gCalls = &calls; }
    // Creates a system in the manager from the recording components, with emit particles per
    // generate call and killAll on the killer, and returns a reference to the manager's system.
    ParticleSystem& noteSystem(int emit = 1, bool killAll = false)
    {
        NoteGenerator generator;
        generator.emit = emit;
        NoteKiller killer;
        killer.killAll = killAll;
        return *ParticleSystemManager::getInstance().createSystem(NoteMover(), killer, generator, NoteDrawer(),
                                                                  NoteForger());
    }
    std::vector<std::string> calls;
};

} // namespace

TEST_F(SystemTest, UpdateGeneratesMovesKillsForgesDraws)
{
    // With emit 0 the first update has no particles, and the recorded calls show that such an
    // update stops after generate.
    ParticleSystem& system = noteSystem(0);
    clock.now = 0.25f;
    system.update();
    EXPECT_EQ(calls, (std::vector<std::string>{"generate 0.250000"})) << "nothing to move without particles";

    calls.clear();
    // getGenerator returns the system's own generator as the base type, so the cast is needed to
    // change emit on it rather than on the local generator in noteSystem.
    static_cast<NoteGenerator&>(system.getGenerator()).emit = 1;
    // The elapsed value is the clock step since the last update: 0.5 - 0.25 = 0.25.
    clock.now = 0.5f;
    system.update();
    const std::string draw = "draw " + std::to_string(system.getId());
    EXPECT_EQ(calls, (std::vector<std::string>{"generate 0.250000", "move 0.250000", "kill", "forge", draw}));

    calls.clear();
    system.update(); // a frame without a physics tick: elapsed 0
    EXPECT_EQ(calls, (std::vector<std::string>{"generate 0.000000", "move 0.000000", "kill", "forge", draw}));
}

TEST_F(SystemTest, PoolGrowsByDoublingUpToTheLimit)
{
    // The limit of 10 is below the initial pool, yet 16 particles are handed out before the 17th
    // request fails and logs the limit.
    ParticleSystem& system = makeSystem(FountainGenerator());
    system.setMaxParticles(10);
    for (int i = 0; i < 16; ++i)
        EXPECT_NE(system.getNewParticle(), nullptr) << "the initial pool holds 16 whatever the limit";
    EXPECT_EQ(system.getNewParticle(), nullptr);
    EXPECT_TRUE(log.contains(
        "ParticleSystem::getNewParticle(): Couldn't get new particle, size limit of 10 was reached!\n"));

    // Raising the limit to 20 lets the pool grow: doubling 16 would give 32, but capacity is
    // capped at 20, so exactly 4 more requests succeed.
    system.setMaxParticles(20);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(system.getNewParticle(), nullptr);
    EXPECT_EQ(system.getCapacity(), 20);
    EXPECT_EQ(system.getNewParticle(), nullptr);

    // A negative limit is stored as -1, meaning no limit; the next request doubles the full pool
    // of 20 to 40 and brings the count to 21.
    system.setMaxParticles(-7);
    EXPECT_EQ(system.getMaxParticles(), -1);
    EXPECT_NE(system.getNewParticle(), nullptr);
    EXPECT_EQ(system.getCapacity(), 40);
    EXPECT_EQ(system.getNumParticles(), 21);
}

TEST_F(SystemTest, RemovalMovesTheLastParticleIn)
{
    ParticleSystem& system = makeSystem(FountainGenerator());
    // Particles sit at x = 0, 1, 2; removing index 0 moves the last one (x = 2) into slot 0, so
    // the order becomes 2, 1.
    for (int i = 0; i < 3; ++i)
        put(system, math::Point(float(i), 0, 0), math::ZERO_VECTOR);
    EXPECT_EQ(system.removeParticle(0), 2);
    int count = 0;
    Particle* p = system.getParticles(count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(p[0].position.x, 2.0f);
    EXPECT_EQ(p[1].position.x, 1.0f);
}

TEST_F(SystemTest, StoppedSystemsDrawTheirRestThenGo)
{
    auto& manager = ParticleSystemManager::getInstance();
    ParticleSystem& first = noteSystem();
    ParticleSystem& second = noteSystem();
    const int firstId = first.getId();
    const int secondId = second.getId();
    clock.now = 0.1f;
    manager.updateAll();
    // Each system records five calls per update, so calls[4] is the first system's draw and the
    // last entry is the second system's.
    EXPECT_EQ(calls.back(), "draw " + std::to_string(secondId)) << "updated in creation order";
    EXPECT_EQ(calls[4], "draw " + std::to_string(firstId));

    first.stop();
    // Keeps the one particle alive, so the stopped system still has something to draw on this
    // update.
    static_cast<NoteKiller&>(first.getKiller()).killAll = false;
    calls.clear();
    manager.updateAll();
    // The clock has not moved, so elapsed is 0; move is the first recorded call because the
    // stopped system no longer generates.
    EXPECT_EQ(calls.front(), "move 0.000000") << "a stopped system emits no more but draws what it has";

    static_cast<NoteKiller&>(first.getKiller()).killAll = true;
    // After this update the system has no particles but is still held by the manager.
    manager.updateAll(); // kills the rest: not drawn
    EXPECT_NE(manager.findSystem(firstId), nullptr);
    calls.clear();
    // This updateAll deletes the empty stopped system without updating it, so the first recorded
    // call is the second system's generate.
    manager.updateAll();
    EXPECT_EQ(manager.findSystem(firstId), nullptr) << "deleted without an update";
    EXPECT_EQ(calls.front(), "generate 0.000000");
    EXPECT_EQ(manager.size(), 1u);
    EXPECT_FALSE(manager.deleteSystem(firstId));
    EXPECT_TRUE(manager.deleteSystem(secondId));
}

TEST_F(SystemTest, TemporarySystemsWithoutParticlesStayUntilTheyHadSome)
{
    auto& manager = ParticleSystemManager::getInstance();
    ParticleSystem& system = noteSystem(0);
    system.setTemporary(true);
    // Two updates in which no particle was ever made leave the temporary system in place.
    manager.updateAll();
    manager.updateAll();
    EXPECT_EQ(manager.size(), 1u);
}

TEST_F(SystemTest, LifetimeStopsAtTheFirstPositiveElapsed)
{
    ParticleSystem& system = noteSystem(0);
    system.setLifetime(0.0f);
    // The clock has not moved, so this update has elapsed 0, and the lifetime of 0 does not yet
    // end the system.
    system.update();
    EXPECT_TRUE(system.isOn());
    step(system, 0.05f);
    // The first update with a positive elapsed turns the system off and marks it temporary.
    EXPECT_FALSE(system.isOn());
    EXPECT_TRUE(system.isTemporary());
}

TEST_F(SystemTest, CloneStartsFresh)
{
    auto& manager = ParticleSystemManager::getInstance();
    FlashGenerator flash;
    flash.buildFromString("FlashGenerator 5 1 0 1");
    ParticleSystem& source = makeSystem(flash);
    source.setSourcePosition(CoordFrame(math::Point(1, 2, 3), math::X_AXIS, math::Z_AXIS));
    source.setMaxParticles(3);
    source.setLifetime(4.0f);
    source.setTemporary(true);
    source.turnOff();
    // The clone keeps the generator's settings and source position but none of the system state
    // set above: it gets a new id, no limit, no lifetime, is not temporary, is on, and has a fresh
    // pool of 16.
    ParticleSystem* copy = manager.cloneSystem(source.getId());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getId(), source.getId());
    EXPECT_EQ(copy->getMaxParticles(), -1);
    EXPECT_FALSE(copy->hasLifetime());
    EXPECT_FALSE(copy->isTemporary());
    EXPECT_TRUE(copy->isOn());
    EXPECT_EQ(copy->getCapacity(), 16);
    EXPECT_EQ(copy->getGenerator().getSourcePosition().position, math::Point(1, 2, 3));
    // The source was turned off, yet the copy's flash emits its five particles on its first step.
    step(*copy, 0.05f);
    EXPECT_EQ(copy->getNumParticles(), 5) << "the cloned flash is armed";
    // An id with no system gives null.
    EXPECT_EQ(manager.cloneSystem(-5), nullptr);
}

TEST_F(SystemTest, FollowedObjectsStopTheirSystems)
{
    auto& manager = ParticleSystemManager::getInstance();
    auto* target = new Visible;
    // The object stands at (5, 0, 0) facing along the Y axis.
    target->setCoordFrame(CoordFrame(math::Point(5, 0, 0), math::Y_AXIS, math::Z_AXIS));
    const int32_t id = ObjectPool::Register(*target);
    ParticleSystem& follower = noteSystem(0);
    ParticleSystem& other = noteSystem(0);
    // The offset's x of 1 is taken along the object's forward axis, so the source lands at (5, 1,
    // 0).
    follower.attachToObjectWithOffset(id, CoordFrame(math::Point(1, 0, 0), math::X_AXIS, math::Z_AXIS));
    EXPECT_EQ(follower.getGenerator().getSourcePosition().position.y, 1.0f) << "offset along the object's forward";

    // Only systems attached to this id are stopped; the other system stays on.
    manager.stopSystemsAttachedTo(id);
    EXPECT_FALSE(follower.isOn());
    EXPECT_TRUE(other.isOn());

    follower.turnOn();
    // An invalid id is logged and ignored, and the earlier attachment is kept.
    follower.attachToObject(-1);
    EXPECT_TRUE(log.contains("ParticleGenerator::attachToObject(-1): ObjectID is invalid, call ignored.\n"));
    EXPECT_EQ(follower.getGenerator().getAttachedObject(), id);

    // Once the object is gone the source is invalid; the system keeps its last known frame, logs
    // the missing id, and is turned off on its next update.
    ObjectPool::DeleteObject(id);
    EXPECT_FALSE(follower.getGenerator().isSourceValid());
    step(follower, 0.05f);
    EXPECT_FALSE(follower.isOn()) << "stopped at the next update";
    const CoordFrame last = follower.getGenerator().getSourcePosition();
    EXPECT_EQ(last.position, math::Point(5, 1, 0)) << "the last known frame stays";
    EXPECT_TRUE(log.contains("ParticleGenerator::getSourcePosition(): ObjectID " + std::to_string(id) +
                             " is not a valid visible id.\n"));
}
