// Colour fades of visible primitives, model primitives, doors and the structure bank.

#include <gtest/gtest.h>

#include <cstdio>

#include "ArenaFixture.h"
#include "graphics/Portal.h"
#include "platforms/RecordingGL.h"
#include "world/Door.h"
#include "world/ModelPrimitive.h"
#include "world/StructureBank.h"

using namespace arenatest;

namespace {

// Minimal primitive for the fade and door tests. It draws nothing and reports an animation as just
// finished only when the name asked for equals finished, so a test can pick which door animation
// has ended.
class Plain : public VisiblePrimitive {
public:
    std::unique_ptr<VisiblePrimitive> clone() const override { return std::make_unique<Plain>(*this); }
    void draw() override {}
    bool animationJustFinished(const std::string& name) override { return name == finished; }
    std::string finished;
};

// Builds a fade from opaque red (alpha 255) to b, which by default is the same red at alpha 0, so
// only alpha moves. Halfway through, the tests expect alpha 127.
PrimitiveColorFade fade(int32_t mode, float duration, Color b = Color(255, 0, 0, 0))
{
    PrimitiveColorFade f;
    f.colourA = Color(255, 0, 0, 255);
    f.colourB = b;
    f.mode = mode;
    f.duration = duration;
    return f;
}

using PrimitiveTest = worldtest::WorldTest;

TEST_F(PrimitiveTest, OneShotFadesSwitchOffAndBackAndForthFadesRunOn)
{
    struct Case {
        int32_t mode;
        bool activeAtEnd;
    };
    // Modes 1 and 2 are expected to switch the primitive off once the fade runs past its end,
    // while modes 3 and 4 keep it on and turn round. Each case runs 1 s of a 2 s fade (halfway,
    // alpha 127), then 1.5 s more, reaching 2.5 s, which is past the end.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, true}}) {
        Plain p;
        p.setVisualProperties(fade(c.mode, 2.0f));
        p.setActive(true);
        p.update(1.0f);
        EXPECT_TRUE(p.isActive()) << c.mode;
        EXPECT_EQ(p.getColorFade().getColour().getAlpha(), 127) << c.mode;
        p.update(1.5f);
        EXPECT_EQ(p.isActive(), c.activeAtEnd) << c.mode;
        if (c.mode >= 3) {
            // The forward overshoot is dropped; the backward one is mirrored.
            EXPECT_TRUE(p.getColorFade().reversing);
            EXPECT_FLOAT_EQ(p.getColorFade().elapsed, 2.0f);
            // Going back from 2.0 by 2.5 s would reach -0.5; mirrored, that is 0.5 s into a fresh
            // forward run, so reversing is cleared and the fade is not finished.
            p.update(2.5f);
            EXPECT_FALSE(p.getColorFade().reversing);
            EXPECT_FLOAT_EQ(p.getColorFade().elapsed, 0.5f);
            EXPECT_FALSE(p.getColorFade().finished);
        }
        // Age keeps counting every update whatever the fade does: 1 + 1.5 = 2.5 for the one-shot
        // modes, plus the extra 2.5 = 5.0 for the others.
        EXPECT_FLOAT_EQ(p.getAge(), c.mode >= 3 ? 5.0f : 2.5f);
    }
}

TEST_F(PrimitiveTest, SwitchingOnRestartsTheFade)
{
    Plain p;
    p.setVisualProperties(fade(1, 2.0f));
    // The primitive was never switched on, yet after 3 s of a 2 s one-shot fade it is expected
    // off. Switching on again must put the colour back to colourA and clear finished.
    p.update(3.0f);
    EXPECT_FALSE(p.isActive());
    p.setActive(true);
    EXPECT_EQ(p.getColorFade().getColour(), Color(255, 0, 0, 255));
    EXPECT_FALSE(p.getColorFade().finished);
}

TEST_F(PrimitiveTest, AlphaDecidesTheDrawingPass)
{
    Plain p;
    EXPECT_FALSE(p.isTranslucent()) << "white, opaque by default";
    // The same primitive is reused; each setVisualProperties replaces the fade, and any alpha
    // below 255 moves it to the translucent pass.
    for (const auto& [alpha, translucent] : {std::pair{255, false}, std::pair{254, true}, std::pair{0, true}}) {
        PrimitiveColorFade f;
        f.colourA = Color(10, 20, 30, alpha);
        p.setVisualProperties(f);
        EXPECT_EQ(p.isTranslucent(), translucent) << alpha;
    }
}

TEST_F(PrimitiveTest, NegativeTimeIsReportedAndStillRunsTheFadeBack)
{
    Plain p;
    p.setVisualProperties(fade(1, 2.0f));
    p.update(1.0f);
    LogCapture log;
    // A negative step is logged against the timePassed >= 0 check but still applied, taking
    // elapsed from 1.0 back to 0.5.
    p.update(-0.5f);
    EXPECT_TRUE(log.contains("timePassed >= 0"));
    EXPECT_FLOAT_EQ(p.getColorFade().elapsed, 0.5f);
}

TEST_F(PrimitiveTest, BoundsOfModelsAndOfAnEmptyList)
{
    Visible empty;
    // An empty Visible gives a zero-sized box with zero radius rather than failing.
    const OrientedBox none = empty.getBounds();
    EXPECT_EQ(none.halfExtent0, 0.0f);
    EXPECT_EQ(none.radius, 0.0f);

    writeArenaModels();
    Visible shown;
    LogCapture log;
    const int32_t id = shown.addVisModel("models/track_hy.cob");
    ASSERT_NE(shown.getPrimitiveList().find(id), nullptr);
    EXPECT_TRUE(shown.getPrimitiveList().find(id)->isDrawn());
    shown.getPrimitiveList().find(id)->setActive(false);
    EXPECT_TRUE(shown.getPrimitiveList().find(id)->isDrawn()) << "models draw whether on or not";
    // A model that cannot be loaded is logged by path but still added to the list, hence two
    // primitives.
    shown.addVisModel("models/missing.cob");
    EXPECT_TRUE(log.contains("ModelPrimitive::ModelPrimitive(models/missing.cob): Couldn't load model."));
    EXPECT_EQ(shown.getPrimitiveList().primitives().size(), 2u);
}

TEST_F(PrimitiveTest, DoorClosingSwitchesItsPortalOff)
{
    Door fresh;
    EXPECT_EQ(fresh.getName(), "Unnamed door");
    EXPECT_EQ(fresh.getObjectID(), 0);
    EXPECT_EQ(fresh.getPortal(), nullptr);

    RecordingGL gl;
    graphics::Portal portal(graphics::Model("P_CA_HY_1"), 0, 1);
    portal.setEnabled(true);
    // Not seen this frame: only the portal switch runs, nothing is drawn.
    Door door;
    door.setVisibleThisFrame(false);
    door.setPortal(&portal);
    Plain leaf;
    // The leaf reports openDoor as just finished, which leaves the portal enabled.
    leaf.finished = "openDoor";
    door.addVisPrimitive(leaf, nullptr);
    door.drawOpaque();
    EXPECT_TRUE(portal.isEnabled());

    Door closed;
    closed.setVisibleThisFrame(false);
    closed.setPortal(&portal);
    leaf.finished = "closeDoor";
    closed.addVisPrimitive(leaf, nullptr);
    // The closing door is drawn only through its clone, and the portal ends disabled, so the clone
    // switches the same portal object.
    std::unique_ptr<Visible> copy = closed.clone();
    copy->drawOpaque();
    EXPECT_FALSE(portal.isEnabled());

    // Without a portal a closing door changes nothing.
    Door lonely;
    lonely.setVisibleThisFrame(false);
    lonely.addVisPrimitive(leaf, nullptr);
    // No expectation here: the call only has to run with no portal to switch.
    lonely.drawOpaque();
}

TEST_F(PrimitiveTest, StructureBankReadsEachModelOnce)
{
    writeArenaModels();
    const std::string dir = worldtest::programDirectory();
    ModelFile engine;
    int32_t root = 0;
    engine.group(0, "engine", &root);
    engine.mesh(root, "block", rect(0, 0, 2, 1));
    engine.write("models/engine.cob");

    // The bank is one process-wide instance, so its cache outlives this test. Names are matched
    // whatever their case, and the cached entry serves the lower-case name.
    StructureBank* bank = StructureBank::getInstance();
    graphics::Structure* first = bank->getStructure("models/Engine.cob");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "engine");
    // With the file deleted, the next lookup can only succeed from the cache.
    std::remove((dir + "/models/engine.cob").c_str());
    EXPECT_EQ(bank->getStructure("models/engine.cob"), first) << "read once, under the lower-case name";
    PhysicsData* physics = bank->getPhysicsData("MODELS/ENGINE.COB");
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(bank->getPhysicsData("models/engine.cob"), physics);

    LogCapture log;
    // A failed load gives null for both structure and physics data. Writing the file afterwards
    // lets the next lookup succeed, because the failure was not remembered.
    EXPECT_EQ(bank->getStructure("models/later.cob"), nullptr);
    EXPECT_EQ(bank->getPhysicsData("models/later.cob"), nullptr);
    engine.write("models/later.cob");
    EXPECT_NE(bank->getPhysicsData("models/Later.cob"), nullptr) << "a missing model is never cached";
}

} // namespace
