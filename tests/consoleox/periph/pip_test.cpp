// The vehicle and scenario views and the loading indicator on the recording GL table.
#include <gtest/gtest.h>

#include "PeriphTestSupport.h"
#include "camera/CameraRailer.h"
#include "attachgrid/LogicalProxy.h"
#include "consoleox/ComponentPIP.h"
#include "consoleox/LoadingIndicator.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/SlotDesign.h"
#include "consoleox/ScenarioPIP.h"
#include "consoleox/VehiclePIP.h"
#include "consoleox/VehicleSlot.h"
#include "consoleox/WiringPIP.h"
#include "wiring/WiringState.h"
#include "graphics/CobFileWriter.h"
#include "graphics/GLStateCache.h"
#include "util/GameVariables.h"
#include "world/World.h"

namespace {

// A model file of one textured triangle.
void writeTriangleModel(const std::string& gamePath)
{
    // One mesh of three vertices with one texture coordinate each; each face corner pairs a
    // position index with a texcoord index. The mesh goes into a group named body, and the
    // finished bytes are written as a game file.
    graphics::CobFileWriter cob;
    graphics::CobFileWriter::Mesh mesh;
    mesh.positions = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    mesh.texCoords = {0, 0, 1, 0, 0, 1};
    mesh.faces = {{{{0, 0}, {1, 1}, {2, 2}}}};
    mesh.texture = "textures/txbs_outline.tga";
    cob.addMesh(cob.addGroup(0, "body"), "plate", mesh);
    const std::vector<uint8_t>& bytes = cob.finish();
    periphtest::writeGameFile(gamePath, std::string(bytes.begin(), bytes.end()));
}

// Runs on the recording GL table: each GL call is kept as a name and an argument string, and the
// helpers below count, filter or locate those calls. The loading flag is cleared before and after
// each test. The scenario view's frame drawer is reset at teardown, so no test's lambda outlives
// what it captured.
class PipTest : public treetest::TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        GameVariables::setBool("areLoading", false);
    }
    void TearDown() override
    {
        GameVariables::setBool("areLoading", false);
        ScenarioPIP::setGameFrameDrawer(nullptr);
        TreeTest::TearDown();
    }
    // Puts the component at x, z in a frame facing +x with +z up, and makes it fully opaque; at
    // alpha 0 the loading indicator draws nothing.
    static void place(ConsoleComponent& c, float x, float z, float w, float h)
    {
        c.setPosition(CoordFrame(x, 0.0f, z, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        c.setSize(w, h);
        c.setAlpha(1.0f);
    }
    int count(const std::string& name) const { return gl.count(name); }
    // The calls named `name`, with their arguments, in order.
    std::vector<std::string> callsOf(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const RecordingGL::Call& c : gl.calls())
            if (c.name == name)
                out.push_back(c.args);
        return out;
    }
    // Index of the first call with that name, and with those exact arguments if any are given, or
    // -1 if there is none; used to check the order of calls.
    int indexOf(const std::string& name, const std::string& args = {}) const
    {
        for (std::size_t i = 0; i < gl.calls().size(); ++i)
            if (gl.calls()[i].name == name && (args.empty() || gl.calls()[i].args == args))
                return static_cast<int>(i);
        return -1;
    }

    RecordingGL gl;
};

TEST_F(PipTest, TheLoadingIndicatorShowsFromTheFirstFrameOfLoading)
{
    RCPtr<LoadingIndicator> indicator(new LoadingIndicator(Color(10, 20, 30, 255), Color(200, 100, 0, 255), Color(1)));
    place(*indicator, 1000, 1000, 2000, 500);
    gl.clear();
    // Before loading starts, the indicator draws no primitives.
    indicator->draw();
    EXPECT_EQ(count("glBegin"), 0);
    GameVariables::setBool("areLoading", true);
    indicator->draw();
    EXPECT_GT(count("glBegin") + count("glDrawArrays"), 0);
    gl.clear();
    indicator->draw();
    // Call count of a later frame; the next frame must match it.
    const std::size_t second = gl.calls().size();
    gl.clear();
    indicator->draw(); // laid out once: the same picture again
    EXPECT_EQ(gl.calls().size(), second);
    indicator->setAlpha(0.0f);
    gl.clear();
    // Fully transparent: not a single GL call.
    indicator->draw();
    EXPECT_TRUE(gl.calls().empty());
}

// Each graphics frame lasts exactly half a second, so animations advance by a fixed step on every
// draw.
class FixedFrameClock : public SlowableClock {
public:
    FixedFrameClock() : SlowableClock([] { return 0u; }, ClockSettings{}) {}
    float getGraphicsDeltaT() override { return 0.5f; }
};

TEST_F(PipTest, TheVehicleViewFollowsSlotsChassisAndRenames)
{
    writeTriangleModel("models/pipchassis.cob");

    RCPtr<VehiclePIP> view(new VehiclePIP);
    place(*view, 100, 100, 1000, 1000);
    // An empty model name leaves nothing to show, and the draw makes no rotations.
    view->showSlotVehicle("", "Racer");
    EXPECT_EQ(view->getMode(), VehiclePIP::Nothing);
    gl.clear();
    view->draw();
    EXPECT_EQ(count("glRotatef"), 0);

    view->showChassis("models/pipchassis.cob");
    EXPECT_EQ(view->getMode(), VehiclePIP::Chassis);
    EXPECT_EQ(view->getCaption(), "Chassis");
    ASSERT_NE(view->getModel(), nullptr);
    // The same chassis shown as a slot vehicle takes the vehicle's name as its caption.
    view->showSlotVehicle("models/pipchassis.cob", "Racer");
    EXPECT_EQ(view->getCaption(), "Racer");
    gl.clear();
    view->draw();
    EXPECT_EQ(count("glRotatef"), 2); // tilted, then turned
    EXPECT_EQ(count("glPushMatrix"), count("glPopMatrix"));
    // The rename payload is "old,new". It matches the shown name, so the caption changes and the
    // mode stays; the event is not consumed.
    EXPECT_FALSE(view->handleComponentEvent(event::Event(event::UserVehicleRenamed, {}, {}, 0, 0, 0, 0, 0.0f,
                                                         "Racer,Rocket")));
    EXPECT_EQ(view->getCaption(), "Rocket");
    EXPECT_EQ(view->getMode(), VehiclePIP::SlotVehicle);
}

TEST_F(PipTest, TheVehicleViewTurnsSixtyDegreesInHalfASecond)
{
    FixedFrameClock clock;
    RCPtr<VehiclePIP> view(new VehiclePIP);
    view->setClock(&clock);
    place(*view, 0, 0, 800, 800);
    LogCapture log;
    view->showChassis("models/nosuchchassis.cob");
    gl.clear();
    view->draw();
    // Two draws of 0.5 s each turn the view by 120 degrees, that is 60 degrees per half second,
    // even with no model loaded.
    view->draw();
    EXPECT_FLOAT_EQ(view->getAngle(), 120.0f);
    // Without a model nothing is drawn, once logged, and no state is left behind.
    EXPECT_EQ(count("glRotatef"), 0);
    EXPECT_EQ(count("glPushMatrix"), count("glPopMatrix"));
    // find equal to rfind means the message appears at most once over both draws.
    EXPECT_EQ(log.text().find("no chassis model"), log.text().rfind("no chassis model"));
    EXPECT_TRUE(log.contains("no chassis model"));
}

TEST_F(PipTest, TheScenarioViewBorrowsTheCameraAndRailForOneFrame)
{
    RCPtr<ScenarioPIP> view(new ScenarioPIP);
    // GL counts rows from the bottom, so window rows 300..450 become y 150 (600 − 450) with height
    // 150 in the scissor and the viewport.
    place(*view, 4000, 3000, 2000, 1500); // window pixels 400..600 x 300..450 of 800 x 600
    const auto rail = [&view](const std::string& name) {
        view->handleComponentEvent(event::Event(event::SetCurrentPreviewRail, {}, {}, 0, 0, 0, 0, 0.0f, name));
    };
    // Two keys one second apart, moving 5 units along x.
    periphtest::writeGameFile("rails/pip.rail", "[time 1] [pos 0 0 0] [ori 1 0 0] [up 0 0 1]\n"
                                                "[time 2] [pos 5 0 0] [ori 1 0 0] [up 0 0 1]\n");
    rail("rails/pip.rail");
    ASSERT_TRUE(view->isActive());

    World& world = *World::getInstance();
    Camera own = world.getCamera();
    // A far clip of 777 marks the world's camera. The frame drawer must see the view's own camera
    // with a far clip of 100, and the world must get 777 back afterwards.
    own.setFarClip(777.0f);
    world.setCamera(own);
    // A copy of the railer, so its rail file can be compared after the draw.
    const CameraRailer before = *CameraRailer::getInstance();
    float farSeen = 0.0f;
    bool scissored = false;
    // Runs inside drawSelf, so it sees the borrowed camera and whether the scissor was set before
    // the frame was drawn.
    ScenarioPIP::setGameFrameDrawer([&] {
        farSeen = World::getInstance()->getCamera().getFarClip();
        scissored = indexOf("glScissor") >= 0;
    });
    gl.clear();
    view->drawSelf();
    EXPECT_FLOAT_EQ(farSeen, 100.0f);
    EXPECT_TRUE(scissored);
    EXPECT_EQ(callsOf("glScissor"), std::vector<std::string>{"400, 150, 200, 150"});
    // The viewport is set to the view's rectangle for the frame, then put back to the full 800 x
    // 600 window.
    EXPECT_EQ(callsOf("glViewport"), (std::vector<std::string>{"400, 150, 200, 150", "0, 0, 800, 600"}));
    EXPECT_FLOAT_EQ(world.getCamera().getFarClip(), 777.0f);
    EXPECT_EQ(CameraRailer::getInstance()->getRailFileName(), before.getRailFileName());
    EXPECT_EQ(count("glPushMatrix"), count("glPopMatrix"));

    // An empty rail name stops the view.
    rail("");
    EXPECT_FALSE(view->isActive());
    gl.clear();
    view->drawSelf();
    EXPECT_TRUE(gl.calls().empty());
    // A rail file that was never written leaves the view inactive as well.
    rail("rails/none.rail");
    EXPECT_FALSE(view->isActive());
}

// A design of one logical component made the match maker's current one; answers its id.
int32_t installTimerDesign(const RCPtr<WiringState>& design)
{
    // Timer1 sits at (0.25, -0.5), the point the wiring view later zooms onto.
    LogicalProxy timer;
    timer.assignNewId();
    timer.setName("Timer1");
    timer.setPosition(0.25f, -0.5f);
    timer.setPanelPosition(100.0f, 200.0f);
    const int32_t id = design->addLogicalProxy(timer).getId();
    installDesign(design);
    return id;
}

// Every GL call as "name(args)", in order.
std::vector<std::string> recording(const RecordingGL& gl)
{
    std::vector<std::string> out;
    for (const RecordingGL::Call& c : gl.calls())
        out.push_back(c.name + "(" + c.args + ")");
    return out;
}

TEST_F(PipTest, TheComponentViewDrawsThePanelAndGivesItBackUnchanged)
{
    tree->addRoot("Main", true);
    RCPtr<RegionMode> mode = tree->getCurrentRoot()->setModeNamed("Wiring");
    RCPtr<WiringPanel> panel(new WiringPanel);
    panel->setName("WiringPanel");
    place(*panel, 1000, 500, 4000, 3000);
    // A zoom of 2 and a pan of 30, 40, so the test can check that both come back unchanged after
    // the view borrows the panel.
    panel->setZoom(2.0f);
    panel->setPan(30.0f, 40.0f);
    mode->addComponent(RCPtr<ConsoleComponent>(panel.get()));
    RCPtr<WiringState> design(new WiringState);
    installTimerDesign(design);
    RCPtr<ComponentPIP> view(new ComponentPIP("wiringpanel"));
    place(*view, 6000, 4000, 1500, 1000);

    gl.clear();
    panel->draw();
    // The panel drawn alone gives the baseline recording.
    const std::vector<std::string> before = recording(gl);
    gl.clear();
    view->draw();
    EXPECT_NE(recording(gl), before); // its own place and zoom
    gl.clear();
    panel->draw();
    // The same calls as before the view drew, so zoom, pan, size and position were all restored.
    EXPECT_EQ(recording(gl), before);
    EXPECT_FLOAT_EQ(panel->getZoom(), 2.0f);
    EXPECT_FLOAT_EQ(panel->getPanX(), 30.0f);
    EXPECT_FLOAT_EQ(panel->getPanY(), 40.0f);
    EXPECT_FLOAT_EQ(panel->getWidth(), 4000.0f);
    EXPECT_FLOAT_EQ(panel->getPosition().position.x, 1000.0f);

    LogCapture log;
    // A view naming a panel that isn't in the tree logs that name in brackets.
    RCPtr<ComponentPIP> orphan(new ComponentPIP("NoPanel"));
    place(*orphan, 0, 0, 100, 100);
    gl.clear();
    orphan->draw();
    EXPECT_TRUE(log.contains("[NoPanel]"));
    // Removes the design installed into the match maker, so later tests don't see it.
    MatchMaker::getInstance()->clearAllSlots();
}

TEST_F(PipTest, TheWiringViewEasesOntoOneSelectedComponent)
{
    tree->addRoot("Main", true);
    RCPtr<RegionMode> mode = tree->getCurrentRoot()->setModeNamed("Wiring");
    RCPtr<VehiclePreview> preview(new VehiclePreview(1000.0f));
    preview->setName("VehiclePreview");
    place(*preview, 4000, 3000, -1, -1);
    mode->addComponent(RCPtr<ConsoleComponent>(preview.get()));

    RCPtr<WiringState> design(new WiringState);
    const int32_t id = installTimerDesign(design);
    MatchMaker& maker = *MatchMaker::getInstance();

    FixedFrameClock clock; // half a second a frame
    // With nothing selected, the view's target scale is the 2.0 given here.
    RCPtr<WiringPIP> view(new WiringPIP("VehiclePreview", 2.0f));
    view->setClock(&clock);
    place(*view, 6000, 1000, 1000, 800);
    const auto select = [&view](const std::string& lists) {
        EXPECT_FALSE(view->handleComponentEvent(
            event::Event(event::WiringSelectionNotify, {}, {}, 0, 0, 0, 0, 0.0f, lists)));
    };
    // The payload as the wiring panel writes it: ": " before each list, a blank after each item.
    const auto payload = [](const std::vector<std::string>& physical, const std::vector<std::string>& logical,
                            const std::vector<std::string>& wires) {
        std::string text;
        for (const auto* list : {&physical, &logical, &wires}) {
            text += ": ";
            for (const std::string& item : *list)
                text += item + " ";
        }
        return text;
    };
    // One physical component, the timer, selected on its own.
    const std::string one = payload({std::to_string(id)}, {}, {});

    GameVariables::setBool("useGLScissor", false);
    select(one);
    EXPECT_FLOAT_EQ(view->getTargetScale(), 2.0f); // without scissoring the zoom stays

    GameVariables::setBool("useGLScissor", true);
    select(one);
    // One selected component: a target scale of 6, three times the base of 2, centred on the
    // timer's position (0.25, -0.5).
    EXPECT_FLOAT_EQ(view->getTargetScale(), 6.0f);
    EXPECT_FLOAT_EQ(view->getTargetX(), 0.25f);
    EXPECT_FLOAT_EQ(view->getTargetY(), -0.5f);
    gl.clear();
    view->draw();
    EXPECT_FLOAT_EQ(view->getScale(), 2.0f + 0.5f * 4.0f * 2.5f); // dt x gap x easing
    EXPECT_FLOAT_EQ(view->getOffsetX(), 0.5f * 0.25f * 2.1f);
    // One scissor per draw.
    EXPECT_EQ(count("glScissor"), 1);
    // The preview is lent and given back.
    EXPECT_FLOAT_EQ(preview->getPosition().position.x, 4000.0f);
    EXPECT_FLOAT_EQ(preview->getAlpha(), 1.0f);

    // Two components, a wire, a logical list, a clear: back out.
    for (const std::string& lists : {payload({std::to_string(id), "9"}, {}, {}), payload({}, {std::to_string(id)}, {}),
                                     payload({}, {}, {"w1"})}) {
        select(one);
        select(lists);
        EXPECT_FLOAT_EQ(view->getTargetScale(), 2.0f) << lists;
        EXPECT_FLOAT_EQ(view->getTargetX(), 0.0f) << lists;
    }
    select(one);
    // The cleared notice also brings the target back to the base scale.
    view->handleComponentEvent(event::Event(event::WiringSelectionClearedNotify));
    EXPECT_FLOAT_EQ(view->getTargetScale(), 2.0f);

    // Not three lists, or an unknown id: logged, the target stays.
    select(one);
    LogCapture log;
    // "1:2" does not split into three lists, and 4711 is not an id in the design; each fails a
    // check that is logged, and the target stays at 6.
    select("1:2");
    select(payload({"4711"}, {}, {}));
    EXPECT_FLOAT_EQ(view->getTargetScale(), 6.0f);
    EXPECT_TRUE(log.contains("(tokens.size() == 3)"));
    EXPECT_TRUE(log.contains("(currentProxy)"));

    // The rectangle is centred on the view's position.
    EXPECT_EQ(view->componentNameAt(5600, 700), "");
    view->setName("WiringView");
    EXPECT_EQ(view->componentNameAt(5600, 700), "WiringView");
    EXPECT_EQ(view->componentNameAt(6501, 1000), "");
    maker.clearAllSlots();
    // Scissoring is switched off again so later tests start without it.
    GameVariables::setBool("useGLScissor", false);
}

TEST_F(PipTest, ASelectedSlotShowsItsVehicleAndMakesItCurrent)
{
    writeTriangleModel("models/pipslot.cob");

    tree->addRoot("Main", true);
    RCPtr<RegionMode> mode = tree->getCurrentRoot()->setModeNamed("Vehicles");
    RCPtr<VehicleSlot> slotWidget(new VehicleSlot(2, 1));
    slotWidget->setName("A_Slot_2_1");
    mode->addComponent(RCPtr<ConsoleComponent>(slotWidget.get()));
    MatchMaker& maker = *MatchMaker::getInstance();
    // Two slot 1 entries, for teams 1 and 2; only team 2's design gets a name and a chassis.
    maker.getSlots().clear();
    for (int32_t team : {1, 2}) {
        MatchSlot slot;
        slot.team = team;
        slot.slot = 1;
        slot.wiringState = RCPtr<WiringState>(new WiringState);
        maker.getSlots().push_back(slot);
    }
    maker.getSlots()[1].wiringState->setName("Racer");
    maker.getSlots()[1].wiringState->setChassisModelName("models/pipslot.cob");
    ASSERT_TRUE(maker.setCurrentSlot(1, 1));

    RCPtr<VehiclePIP> view(new VehiclePIP);
    const auto selected = [&view](const std::string& sender, int32_t payload) {
        EXPECT_FALSE(view->handleComponentEvent(
            event::Event(event::SlotVehicleSelected, sender, {}, 0, 0, 0, payload, 0.0f, sender)));
    };
    // The payload packs team * 256 + slot, so 513 means team 2, slot 1; coming from an unknown
    // sender it is ignored.
    selected("SomethingElse", 2 * 256 + 1);
    EXPECT_EQ(view->getMode(), VehiclePIP::Nothing);
    selected("A_Slot_2_1", 2 * 256 + 1); // team 2, slot 1
    EXPECT_EQ(view->getMode(), VehiclePIP::SlotVehicle);
    EXPECT_EQ(view->getCaption(), "Racer");
    EXPECT_NE(view->getModel(), nullptr);
    // A slot whose design has no chassis yet blanks the view.
    maker.getSlots()[1].wiringState->setChassisModelName("");
    // An empty chassis name clears both the mode and the caption.
    selected("A_Slot_2_1", 2 * 256 + 1);
    EXPECT_EQ(view->getMode(), VehiclePIP::Nothing);
    EXPECT_EQ(view->getCaption(), "");
    maker.clearAllSlots();
}

} // namespace
