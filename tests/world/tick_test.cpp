// The World's tick passes and its drawing pass.

#include "graphics/AlphaQueue.h"
#include "WorldRunSupport.h"
#include "platforms/RecordingGL.h"
#include "world/ParentedVisible.h"

using worldtest::FakeArena;
using worldtest::ProbeThinking;
using worldtest::WorldRunTest;

namespace {

class TickTest : public WorldRunTest {
protected:
    // A running clock and no arena.
    void runClock() { world().resumeClock(); }
};

// A visual primitive whose draw only sets a colour: red 1.0 when opaque and 0.5 when translucent.
// The recorded glColor3f calls therefore show which primitive was drawn in each depth-mask phase.
class Translucent : public VisiblePrimitive {
public:
    explicit Translucent(bool translucent) : mTranslucent(translucent) {}
    // The copy carries mTranslucent along, so a clone draws in the same colour and reports the
    // same translucency.
    std::unique_ptr<VisiblePrimitive> clone() const override { return std::make_unique<Translucent>(*this); }
    void draw() override { glTable().glColor3f(mTranslucent ? 0.5f : 1.0f, 0.0f, 0.0f); }
    bool isTranslucent() const override { return mTranslucent; }

private:
    bool mTranslucent;
};

// Keeps, in recorded order, only the glDepthMask and glColor3f lines; rfind(prefix, 0) == 0 is a
// prefix test. The result interleaves the depth-write switches with the primitives drawn between
// them.
std::vector<std::string> depthMasks(const RecordingGL& gl)
{
    std::vector<std::string> out;
    for (const std::string& line : gl.lines())
        if (line.rfind("glDepthMask", 0) == 0 || line.rfind("glColor3f", 0) == 0)
            out.push_back(line);
    return out;
}

} // namespace

// Five rounds of the three passes run with the clock paused, and neither the 0.1 s repeating timer
// nor the 0.1 s lifetime is touched. After the clock resumes, a single updateVMs fires the timer
// once, and a single expireObjects removes the object from the pool.
TEST_F(TickTest, PausedClockChangesNothing)
{
    ProbeThinking probe;
    TimerHandlerList::getInstance().addHandler(probe.handler(), 0.1f, true);
    auto* mortal = new Visible;
    mortal->setLifetime(0.1f);
    const int32_t mortalID = ObjectPool::Register(*mortal);

    world().pauseClock();
    for (int k = 0; k < 5; ++k) {
        world().updateVMs();
        world().projectMotion();
        world().expireObjects();
    }
    EXPECT_EQ(probe.count(), 0);
    EXPECT_NE(ObjectPool::find(mortalID), nullptr);

    runClock();
    world().updateVMs();
    EXPECT_EQ(probe.count(), 1);
    world().expireObjects();
    EXPECT_EQ(ObjectPool::find(mortalID), nullptr);
}

// Each of the three rounds runs the update handler once, and the 0.5 s timer adds one call. The
// total is 4, with the timer's call put at 0.75 s by the message.
TEST_F(TickTest, UpdateHandlersThenTimersOfPooledObjects)
{
    // Scripted is both the pooled object and the call counter, so updates and timer calls land on
    // one count.
    struct Scripted : Visible, ProbeThinking {};
    auto* scripted = new Scripted;
    // The cast picks the Visible registration for an object that is also a ProbeThinking;
    // RegisterThinking then marks that same ID.
    const int32_t id = ObjectPool::Register(static_cast<Visible&>(*scripted));
    ObjectPool::RegisterThinking(id);
    scripted->addUpdateHandler(scripted->handler());
    TimerHandlerList::getInstance().addHandler(scripted->handler(), 0.5f, true);
    runClock();
    for (int k = 0; k < 3; ++k) {
        world().updateVMs();
        world().tickClock();
    }
    EXPECT_EQ(scripted->count(), 3 + 1) << "three updates, the timer at 0.75 s";
}

// The chain is the parent plus three ParentedVisibles, each parented on the one before. The
// bystander hangs off its own separate Visible, which makes 6 objects. One tick after the root is
// marked dead, all four chain members are gone and only the bystander and its parent remain,
// leaving 2.
TEST_F(TickTest, DeadParentTakesItsWholeChainInOneTick)
{
    auto* parent = new Visible;
    const int32_t parentID = ObjectPool::Register(*parent);
    int32_t id = parentID;
    std::vector<int32_t> chain{parentID};
    for (int k = 0; k < 3; ++k) {
        id = ObjectPool::Register(*new ParentedVisible(id, CoordFrame()));
        chain.push_back(id);
    }
    const int32_t bystander = ObjectPool::Register(*new ParentedVisible(ObjectPool::Register(*new Visible), CoordFrame()));
    runClock();
    gameTick();
    EXPECT_EQ(ObjectPool::count(), 6) << "nothing dead, nothing deleted";
    parent->markDead();
    gameTick();
    for (int32_t gone : chain)
        EXPECT_EQ(ObjectPool::find(gone), nullptr) << gone;
    EXPECT_NE(ObjectPool::find(bystander), nullptr);
    EXPECT_EQ(ObjectPool::count(), 2);
}

// The object survives the tick in which its lifetime reaches exactly zero, and is removed in the
// next one.
TEST_F(TickTest, LifetimeEndsInTheTickPastIt)
{
    auto* mortal = new Visible;
    mortal->setLifetime(0.5f);
    const int32_t id = ObjectPool::Register(*mortal);
    runClock();
    gameTick();
    gameTick();
    EXPECT_NE(ObjectPool::find(id), nullptr) << "0.5 s reached exactly";
    gameTick();
    EXPECT_EQ(ObjectPool::find(id), nullptr);
}

// With alpha drawing on, the opaque primitive draws with depth writes on, the translucent one with
// them off, and depth writes are then turned back on. With it off, only the opaque colour appears
// and a queued alpha model is dropped without being drawn.
TEST_F(TickTest, DrawingFollowsTheAlphaSwitch)
{
    auto* shown = new Visible;
    shown->addVisPrimitive(Translucent(false), nullptr);
    shown->addVisPrimitive(Translucent(true), nullptr);
    ObjectPool::Register(*shown);
    RecordingGL gl;
    {
        LogCapture log;
        // No arena is installed in this fixture, so the error is logged, yet the object is still
        // drawn.
        world().DrawObjects();
        EXPECT_TRUE(log.contains("Error: World::DrawObjects() failed to get an arena."));
    }
    ASSERT_TRUE(World::isAlphaDrawingOn());
    EXPECT_EQ(depthMasks(gl), (std::vector<std::string>{"glDepthMask(1)", "glColor3f(1, 0, 0)", "glDepthMask(0)",
                                                         "glColor3f(0.5, 0, 0)", "glDepthMask(1)"}));
    // Every matrix push made while drawing is popped again.
    EXPECT_EQ(gl.count("glPushMatrix"), gl.count("glPopMatrix"));

    struct Queued : graphics::QueuedAlphaModel {
        Matrix4 getWorldMatrix() const override { return Matrix4(); }
        void draw() override { ADD_FAILURE() << "drawn with alpha drawing off"; }
    } queued;
    graphics::queueAlphaModel(&queued);
    // The switch is global, so it is turned back on straight after the draw for the checks and
    // tests that follow.
    World::toggleAlphaDrawing();
    gl.clear();
    world().DrawObjects();
    World::toggleAlphaDrawing();
    EXPECT_EQ(graphics::queuedAlphaModelCount(), 0u) << "the queue never outlives its frame";
    EXPECT_EQ(depthMasks(gl), (std::vector<std::string>{"glDepthMask(1)", "glColor3f(1, 0, 0)"}));

    // In viewer mode, the fixture's links tell DrawObjects not to look for an arena, so no arena
    // error is logged.
    mLinks.setViewerMode(true);
    LogCapture viewer;
    world().DrawObjects();
    mLinks.setViewerMode(false);
    EXPECT_FALSE(viewer.contains("failed to get an arena")) << "the viewer asks for no arena";
}

// The helper made before the first reset survives every reset. The count is 4: that one plus three
// made after the reset. The next reset leaves 2, the lasting helper and the one still held by the
// RCPtr. The held helper's count of 2 is the world's reference plus the RCPtr's.
TEST_F(TickTest, KeyframeHelpersOfARunDieWithIt)
{
    KeyframeHelper source;
    source.setPositionKey(0, math::Vector(0.0f, 0.0f, 0.0f));
    source.setPositionKey(100, math::Vector(100.0f, 0.0f, 0.0f));
    source.completeKeyframes();
    KeyframeHelper* lasting = world().newKeyframeHelper(source);
    world().reset();
    world().newKeyframeHelper(source);
    // A structure kept in the bank still holds this one: it outlives the run.
    RCPtr<KeyframeHelper> held(world().newKeyframeHelper(source));
    world().newKeyframeHelper(source);
    EXPECT_EQ(world().keyframeHelperCount(), 4u);
    // The animation file defines "go" as frames 0 to 100, which playAnimation then starts on the
    // lasting helper.
    assettest::writeFile(worldtest::programDirectory() + "/Models/tick.anim", "go startFrame = 0 endFrame = 100\n");
    ASSERT_TRUE(lasting->importAnims("Models/tick.anim"));
    ASSERT_TRUE(lasting->playAnimation("go"));
    runClock();
    world().projectMotion();
    // One physics step advances the frame by 30 times the physics delta, so playback runs at 30
    // frames per second of physics time.
    EXPECT_FLOAT_EQ(lasting->getCurrentFrame(), 30.0f * world().clock().getPhysicsDeltaT());
    world().reset();
    EXPECT_EQ(world().keyframeHelperCount(), 2u);
    EXPECT_EQ(held->refCount(), 2);
    world().reset();
    EXPECT_EQ(world().keyframeHelperCount(), 2u);
    EXPECT_EQ(lasting->refCount(), 1);
}
