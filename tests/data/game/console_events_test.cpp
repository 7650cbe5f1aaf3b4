// The console with its own layouts and every screen manager, driven by events as the game
// sends them at 640 x 480 under SDL's offscreen driver: the managers find every widget they
// look up, help opens on the welcome page, Escape closes it, every part, chassis and
// generic topic has a page, and the tutorial loads quietly, starts at Start and follows a
// new user. Then a player's mouse builds a vehicle: the chassis brick dropped on the slot,
// the MediumEngine brick dropped on the vehicle preview occupying its cells, and a Timer
// dropped on the wiring panel and dragged onto the engine making "Wire1"; looking at the
// design afterwards saves and compiles nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ConsoleHarness.h"
#include "GameFolder.h"
#include "LogCapture.h"
#include "PlayerMouse.h"
#include "app/FrameDrawer.h"
#include "attachgrid/ProxyFinder.h"
#include "consoleox/Console.h"
#include "consoleox/HelpScreenManager.h"
#include "consoleox/HoloBox.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/TutorialStateMachine.h"
#include "consoleox/UserRecord.h"
#include "consoleox/VehiclePreview.h"
#include "consoleox/VisibleGrid.h"
#include "consoleox/WiringPanel.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/DropdownList.h"
#include "consoleui/EditField.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/console/SlowableClock.h"
#include "wiring/WiringState.h"
#include "world/World.h"

namespace {

using consoleharness::drain;
using playermouse::Pixel;

void post(int32_t type, const std::string& sender = {}, const std::string& text = {}, int32_t i = 0)
{
    event::EventQueue::post(event::Event(type, sender, {}, 0, 0, 0, i, 0.0f, text));
    drain();
}

// The file names of the class files of a game folder, without folder and extension.
std::vector<std::string> classesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const std::string& path : gamefolder::filesIn(folder, ".vmf"))
        names.push_back(path.substr(folder.size() + 1, path.size() - folder.size() - 5));
    return names;
}

// The console with its screens, made as the game makes it; the log lines that report a
// broken layout, screen or tutorial must stay away.
class ConsoleEvents : public consoleharness::ConsoleHarness {
protected:
    void SetUp() override
    {
        ConsoleHarness::SetUp();
        Console::getInstance();
    }
    void expectNoFaultLines()
    {
        for (const char* bad : {"crucialComponentPtrWithName", "tutorial state file", "Tutorial transition",
                                "Couldn't find", "Couldn't even find", "SystemLayout::", "Assert failed",
                                "MISSING ASSET", "invalid syntax"})
            EXPECT_EQ(log.text().find(bad), std::string::npos) << bad << "\n" << log.text();
    }

    // One pass of the main loop after the mouse is read: the queue dispatched, the console's
    // frame drawn as the game draws it (the dragged tile at the mouse too) and the clock's
    // frame ended, then what the drawing sent dispatched.
    void frame()
    {
        drain();
        World::getInstance()->projectMotion();
        World::getInstance()->tickClock();
        ConsoleFrameDrawer().draw();
        SlowableClock::getInstance()->graphicsTick();
        drain();
    }
    // Frames until `done` holds, for at most ten seconds of the real clock that animations
    // follow; answers `done`.
    bool frameUntil(const std::function<bool()>& done)
    {
        const uint32_t start = SlowableClock::systemMilliseconds();
        while (!done() && SlowableClock::systemMilliseconds() - start < 10000)
            frame();
        return done();
    }

    ScopedLogFilter filter{"ew"};
    LogCapture log;
};

TEST_F(ConsoleEvents, TheScreensFindTheirWidgetsAndHelpAndTheTutorialWork)
{
    TutorialStateMachine& tutorial = TutorialStateMachine::getInstance();
    EXPECT_EQ(tutorial.getCurrentStateName(), "Start");

    // The first event: every manager looks its widgets up; help opens on the welcome page.
    post(event::HelpToggle);
    HelpScreenManager& help = HelpScreenManager::getInstance();
    EXPECT_TRUE(help.isShown());
    bool active = false;
    EXPECT_TRUE(ComponentTree::getInstance().isRootActive("HelpLayout", active) && active);
    auto* topics = dynamic_cast<DropdownList*>(ComponentTree::getInstance().componentWithName("HelpLayoutComponentName"));
    ASSERT_NE(topics, nullptr);
    EXPECT_EQ(topics->getSelectedText(), "Welcome to Ombrix");
    post(event::KeyPress, {}, {}, 1); // Escape
    EXPECT_FALSE(help.isShown());

    // In the workshop every selection counts: each part, chassis and generic topic has a page.
    post(event::SetConsoleMode, {}, "WiringMode");
    std::vector<std::pair<std::string, std::string>> selections = {
        {"Component", ""}, {"Vehicle", ""}, {"Wire", "Timer-MediumEngine"}, {"Scenario", "s_TestingGround"},
        {"Error", "GridPlacement"}, {"Error", "CompileError"}, {"Error", "DeletedWires"}, {"Error", ""}};
    for (const char* folder : {"Components/Physical", "Components/Logical"})
        for (const std::string& name : classesIn(folder))
            selections.emplace_back("Component", name);
    for (const char* chassis : {"HoverL", "WheelM"})
        selections.emplace_back("Vehicle", chassis);
    for (const auto& [sender, topic] : selections) {
        post(event::HelpSelection, sender, topic);
        post(event::HelpToggle);
        EXPECT_TRUE(help.isShown()) << sender << " " << topic;
        EXPECT_EQ(help.getShownText().find("Couldn't even find the help"), std::string::npos)
            << sender << " " << topic;
        post(event::HelpToggle);
    }
    EXPECT_GT(selections.size(), 20u);

    // A new user moves the tutorial on.
    post(event::LoginNewUserCreatedUI);
    EXPECT_EQ(tutorial.getCurrentStateName(), "NewUser");

    expectNoFaultLines();
}

// The tutorial's guide follows the slot: a vehicle loaded into it moves on from the
// chassis, emptying it goes back to the chassis also from "Ready! Press GO!"; and the
// login and options panel shows none of the workshop's balloons.
TEST_F(ConsoleEvents, TheTutorialFollowsTheSlotAndLeavesTheOptionsPanelAlone)
{
    TutorialStateMachine& tutorial = TutorialStateMachine::getInstance();
    struct Step {
        const char* from;
        int32_t event;
        const char* text;
        const char* to;
    };
    const Step steps[] = {
        {"Chassis", event::VehicleLoadedUI, "", "Parts"},
        {"Chassis", event::VehicleCreatedUI, "WheelM", "Parts"},
        {"Engine", event::CurrentVehicleSlotCleared, "", "Chassis"},
        {"Wire", event::CurrentVehicleSlotCleared, "", "Chassis"},
        {"Go", event::CurrentVehicleSlotCleared, "", "Chassis"},
        {"Chassis", event::SetConsoleMode, "OptionsQuit", "Options"},
        {"Go", event::SetConsoleMode, "OptionsQuit", "Options"},
        {"Options", event::LoginNewUserCreatedUI, "", "NewUser"},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(tutorial.setState(step.from));
        post(step.event, {}, step.text);
        EXPECT_EQ(tutorial.getCurrentStateName(), step.to) << step.from << " " << event::eventName(step.event);
    }
    // A login leaves the panel for the scenario screen, and the guide with it.
    ASSERT_TRUE(tutorial.setState("Options"));
    post(event::LoginUserChanged, {}, "Ann");
    EXPECT_NE(tutorial.getCurrentStateName(), "Options");
    expectNoFaultLines();
}

// A new player, the testing ground, the WheelM chassis brick of the vehicle holo box
// dropped on the slot, the MediumEngine brick dropped on the vehicle preview, a Timer
// dropped on the wiring panel and dragged onto the engine: all with the mouse. Back on the
// vehicle screen the design is saved; looking at it on the wiring and component screens
// then saves nothing more.
TEST_F(ConsoleEvents, APlayerPlacesAnEngineAndWiresATimerToItWithTheMouse)
{
    // The player's record and vehicles go from the game folder, also when a step fails.
    struct Player {
        const std::string name = "dragger";
        Player() { forget(); }
        ~Player()
        {
            UserRecord::destroyInstance(); // writes the record
            forget();
        }
        void forget() const
        {
            std::filesystem::remove(gamefolder::path() / "Users" / (name + ".usr"));
            std::filesystem::remove_all(gamefolder::path() / "Vehicles" / name);
        }
    } const player;
    playermouse::PlayerMouse mouse(window.manager, [this] { frame(); });
    ASSERT_TRUE(mouse.isOpen());
    // The game opens the console after start: the model's animation, then the fade.
    post(event::OpenConsole);
    ConsoleToggler& toggler = Console::getInstance().getToggler();
    ASSERT_TRUE(frameUntil([&toggler] { return toggler.isIdleOpen(); })) << toggler.getAnimState();
    ComponentTree& tree = ComponentTree::getInstance();

    // Log in as a new player (the name typed into the field) and pick the testing ground.
    EditField* newUser = nullptr;
    ASSERT_TRUE(tree.componentPtrWithName("NewUserEditField", newUser));
    newUser->setText(player.name);
    ASSERT_TRUE(mouse.click("NewUserButton"));
    ASSERT_TRUE(mouse.click("OptionsButton"));
    ASSERT_TRUE(mouse.click("LoginButton"));
    ASSERT_EQ(UserRecord::getInstance()->getCurrentUserName(), player.name);
    ASSERT_TRUE(mouse.click("ScenarioButton"));
    ASSERT_TRUE(mouse.click("MiscButton"));
    ListBox* scenarios = nullptr;
    ASSERT_TRUE(tree.componentPtrWithName("MiscRadioMenu", scenarios));
    int testingGround = -1;
    for (int i = 0; i < scenarios->size(); ++i)
        if (scenarios->getItemKey(i).find("s_TestingGround") != std::string::npos)
            testingGround = i;
    ASSERT_GE(testingGround, 0);
    ASSERT_TRUE(mouse.choose("MiscRadioMenu", testingGround));
    MatchMaker& matchMaker = *MatchMaker::getInstance();
    ASSERT_GE(matchMaker.countTeamSlots(1), 1);

    // The chassis brick dropped on the slot: a new vehicle of the player on that chassis.
    ASSERT_TRUE(mouse.click("VehicleButton"));
    const Pixel chassis = mouse.where("Brick: Vehicles/WheelM.vmf");
    const Pixel slot = mouse.where("M_Slot_1_1.slot");
    ASSERT_TRUE(chassis.found() && slot.found()) << chassis << slot;
    mouse.drag(chassis, slot);
    ASSERT_FALSE(matchMaker.isSlotEmpty(1, 1));
    EXPECT_TRUE(matchMaker.isSlotEditable(1, 1));
    EXPECT_EQ(matchMaker.getSlotVehicleExtends(1, 1), "WheelM");
    CSSWiringState* design = matchMaker.getCurrentCSSWS();
    ASSERT_NE(design, nullptr);
    EXPECT_FALSE(design->getChassisModelName().empty());
    ASSERT_GT(design->getGridList().getNumGrids(), 0);

    // The engine brick dropped where the preview shows room for it occupies its cells.
    ASSERT_TRUE(mouse.click("ComponentButton"));
    const PhysicalProxy* engine = ProxyFinder::getInstance()->findPhysicalProxy("MediumEngine");
    ASSERT_NE(engine, nullptr);
    VehiclePreview* preview = nullptr;
    ASSERT_TRUE(tree.componentPtrWithName("VehiclePreview", preview));
    const Pixel free = mouse.where([&](const Pixel& p) {
        const std::string name = playermouse::nameAt(p);
        if (!componentNamesMatch(name, "VehiclePreview") && !componentNamesMatch(name, "VisibleGrid"))
            return false;
        const VisibleGrid::GridPoint g = preview->getGrid().pixelToGrid(p.x, p.y);
        return design->canPlace(g.x, g.y, *engine);
    });
    const Pixel brick = mouse.where("PhysicalBrick.MediumEngine");
    ASSERT_TRUE(free.found() && brick.found()) << free << brick;
    mouse.drag(brick, free);
    ASSERT_EQ(design->getNumPhysicalProxies(), 1);
    const PhysicalProxy* placed = design->getPhysicalProxy(0);
    EXPECT_EQ(placed->getClassName(), "MediumEngine");
    const VisibleGrid::GridPoint at = preview->getGrid().pixelToGrid(free.x, free.y);
    EXPECT_TRUE(design->hasComponentAt(at.x, at.y));
    int occupied = 0;
    for (int32_t g = 0; g < design->getGridList().getNumGrids(); ++g)
        for (const APGrid::Cell& cell : design->getGridList().getGrid(g)->getCells())
            occupied += cell.value > 0 ? 1 : 0;
    const AttachPointSet& footprint = engine->getAttachPointSet();
    EXPECT_EQ(occupied, footprint.getXUnits() * footprint.getYUnits());

    // The Timer's row chosen in the row menu; its brick dropped on the wiring panel.
    ASSERT_TRUE(mouse.click("WiringButton"));
    HoloBox* logical = nullptr;
    ASSERT_TRUE(tree.componentPtrWithName("logHB", logical));
    int timers = 0;
    for (auto row = logical->rowsBegin(); row != logical->rowsEnd() && *row != "Timers"; ++row)
        ++timers;
    ASSERT_TRUE(mouse.choose("logHBPickRow", timers));
    ASSERT_TRUE(frameUntil([logical] { return logical->getNavigator().isAtRest(); }));
    WiringPanel* panel = nullptr;
    ASSERT_TRUE(tree.componentPtrWithName("WiringPanel", panel));
    const std::string engineTile = "WiringPanelComponentID#" + std::to_string(placed->getId());
    const Pixel engineAt = mouse.where(engineTile);
    const Pixel panelAt = mouse.where("WiringPanel");
    ASSERT_TRUE(engineAt.found() && panelAt.found()) << engineAt << panelAt;
    // Across the panel from the engine, on the bare panel.
    const Pixel across{2 * panelAt.x - engineAt.x, 2 * panelAt.y - engineAt.y};
    const Pixel drop = mouse.where([&](const Pixel& p) {
        return std::abs(p.x - across.x) < 20 && std::abs(p.y - across.y) < 20 &&
               componentNamesMatch(playermouse::nameAt(p), "WiringPanel");
    });
    const Pixel timerBrick = mouse.where("LogicalBrick.Timer");
    ASSERT_TRUE(drop.found() && timerBrick.found()) << drop << timerBrick;
    mouse.drag(timerBrick, drop);
    WSMWiringState* wiring = matchMaker.getCurrentWSMWS();
    ASSERT_NE(wiring, nullptr);
    ASSERT_EQ(wiring->getNumLogicalProxies(), 1);
    const LogicalProxy* timer = wiring->getLogicalProxy(0);
    EXPECT_EQ(timer->getClassName(), "Timer");

    // From the Timer's tile onto the engine's: the first wire.
    const Pixel timerAt = mouse.where("WiringPanelComponentID#" + std::to_string(timer->getId()));
    ASSERT_TRUE(timerAt.found());
    mouse.drag(timerAt, mouse.where(engineTile));
    ASSERT_EQ(wiring->getNumWires(), 1);
    const LogicalWire* wire = wiring->getWire(0);
    EXPECT_EQ(wire->getName(), "Wire1");
    EXPECT_EQ(wire->getSourceCompID(), timer->getId());
    EXPECT_EQ(wire->getDestCompID(), placed->getId());
    EXPECT_EQ(panel->getSelectionType(), 3); // the new wire is selected

    // Back on the vehicle screen the edited design is saved and compiled.
    auto* state = dynamic_cast<WiringState*>(wiring);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(mouse.click("VehicleButton"));
    ASSERT_EQ(state->getDirty(), 1);
    const std::filesystem::path stateFile = state->myFilePath() + ".wst";
    const std::filesystem::path classFile = state->myClassPath();
    ASSERT_TRUE(std::filesystem::exists(classFile)) << classFile;
    const auto savedAt = std::filesystem::last_write_time(stateFile);
    const auto compiledAt = std::filesystem::last_write_time(classFile);

    // Looking is not editing: the wiring screen with the mouse over the tiles, the wire's
    // tag and the bare panel, then the component screen with its view of the panel, then
    // back: nothing is saved or compiled.
    ASSERT_TRUE(mouse.click("WiringButton"));
    for (const std::string& tile : {engineTile, "WiringPanelComponentID#" + std::to_string(timer->getId()),
                                    "WiringPanelComponentID#" + std::to_string(wire->getId()), std::string("WiringPanel")})
        if (const Pixel at = mouse.where(tile); at.found())
            mouse.moveTo(at);
    ASSERT_TRUE(mouse.click("ComponentButton"));
    for (int n = 0; n < 5; ++n)
        frame();
    ASSERT_TRUE(mouse.click("VehicleButton"));
    EXPECT_EQ(state->getDirty(), 1);
    EXPECT_EQ(std::filesystem::last_write_time(stateFile), savedAt);
    EXPECT_EQ(std::filesystem::last_write_time(classFile), compiledAt);

    expectNoFaultLines();
}

} // namespace
