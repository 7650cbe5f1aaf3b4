/*
 * Builds the game-screens test fixture. ScenarioTest::sources supplies the script sources to
 * compile: one chassis, two vehicles, and scenarios made from a text template.
 * GameScreensTest::SetUp does the rest in a fixed order. It copies the built game's models and
 * texts once per process, then wipes users and per-test singletons. It then builds a console
 * layout in C++, lets a subclass extend it, and only after that creates the console, whose screen
 * managers look their widgets up at once. The remaining helpers run console commands, drain the
 * event queue, post radio-menu picks and read files below the program directory.
 */
#include "KeptFolders.h"
#include "GameScreens.h"

#include <fstream>
#include <iterator>

#include "app/LiveWorld.h"
#include "consoleox/GoManager.h"
#include "consoleox/LoginScreenManager.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/ScenarioScreenManager.h"
#include "consoleox/UserRecord.h"
#include "consoleox/VehicleHoloBox.h"
#include "consoleui/Button.h"
#include "consoleui/DragHelper.h"
#include "consoleui/DropdownList.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/TextBoxUI.h"
#include "util/GameVariables.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"

namespace scenariotest {

namespace {

// Body of a chassis class, meant to follow a "class X extends Chassis" header as HoverS does in
// sources. Its model name "models/hoverl.cob" is what LoadingTest later expects as the slot's
// chassis model.
const char* const kChassisBody = R"(
  public sub init(s as PhysicalComponentSystemObject)
    system = s
  end sub
  public function getModelName() as string
    getModelName = "models/hoverl.cob"
  end function
  public function getGroup() as string
    getGroup = "Chassis"
  end function
  public function getChassisType() as string
    getChassisType = "HovercraftChassis"
  end function
  public function getChassisWeight() as integer
    getChassisWeight = 800
  end function
end class
)";

// A scenario class: its title, descriptor, limits and slot string (empty: no makeCurrent).
std::string scenario(const std::string& name, const std::string& descriptor, const std::string& slots,
                     const std::string& extra = {})
{
    // Each member is emitted as complete "public function … end function" lines joined by
    // newlines. For example, scenario("r_Race", "Race3 N", "") yields the title "Title r_Race", a
    // descriptor function and no makeCurrent.
    std::string text = "class " + name + " extends BaseScenario\n";
    text += "  public function getTitle() as string\n    getTitle = \"Title " + name + "\"\n  end function\n";
    text += "  public function getDescription() as string\n    getDescription = \"First|Second\"\n  end function\n";
    // An empty descriptor leaves getScenarioDescriptorString out of the class altogether.
    if (!descriptor.empty())
        text += "  public function getScenarioDescriptorString() as string\n    getScenarioDescriptorString = \"" +
                descriptor + "\"\n  end function\n";
    // Every generated scenario gets the same limits: 5000 points and 90000 weight.
    text += "  public function getPointLimit() as integer\n    getPointLimit = 5000\n  end function\n";
    text += "  public function getWeightLimit() as integer\n    getWeightLimit = 90000\n  end function\n";
    text += "  public function loadComponents() as boolean\n    loadComponents = true\n  end function\n";
    // The slot string goes straight to setupVehicleSelectionScreen. The tests bear out that "M
    // 1U-" gives one slot, "M 1U- 1U-" gives two, and "M 1U-DefCar.vmf" gives one slot filled with
    // DefCar. An empty string leaves the scenario with no slots.
    if (!slots.empty())
        text += "  public sub makeCurrent()\n    ok as boolean\n    ok = system.setupVehicleSelectionScreen(\"" + slots +
                "\")\n  end sub\n";
    // Extra members are inserted before "end class", so they land inside the class body.
    return text + extra + "end class\n";
}

// A minimal vehicle class whose chassis name is "HoverL".
std::string vehicle(const std::string& name)
{
    return "class " + name + " extends BaseVehicle\n  public function getChassisName() as string\n"
           "    getChassisName = \"HoverL\"\n  end function\nend class\n";
}

} // namespace

// Pairs of game path and source text. Folder placement matters: DefCar sits in Scenarios/Sub
// beside s_Folder, which names it as its default vehicle. Only p_Earned and S_FinalShowdown get
// the auth member, which the earned-scenario tests rely on.
std::vector<std::pair<std::string, std::string>> ScenarioTest::sources()
{
    // An auth member returning "earned"; it is appended through the extra parameter.
    const std::string auth = "  public function auth() as string\n    auth = \"earned\"\n  end function\n";
    return {
        {"Vehicles/HoverS.qel", "class HoverS extends Chassis" + std::string(kChassisBody)},
        {"Vehicles/TutCar.qel", vehicle("TutCar")},
        {"Scenarios/Sub/DefCar.qel", vehicle("DefCar")},
        {"Scenarios/s_TestingGround.qel", scenario("s_TestingGround", "Battle1 R", "M 1U-")},
        {"Scenarios/s_Required.qel", scenario("s_Required", "Battle1 R", "M 1R-")},
        {"Scenarios/s_TwoSlots.qel", scenario("s_TwoSlots", "Battle1 R", "M 1U- 1U-")},
        {"Scenarios/Sub/s_Folder.qel", scenario("s_Folder", "Misc1 R", "M 1U-DefCar.vmf")},
        {"Scenarios/r_Race.qel", scenario("r_Race", "Race3 N", "")},
        {"Scenarios/t_Tiny.qel", scenario("t_Tiny", "Tutorial1 R", "")},
        {"Scenarios/r_OneWord.qel", scenario("r_OneWord", "Race3", "")},
        {"Scenarios/r_NoGroup.qel", scenario("r_NoGroup", "Puzzle2 R", "")},
        {"Scenarios/p_Earned.qel", scenario("p_Earned", "Sports1 R", "", auth)},
        {"Scenarios/S_FinalShowdown.qel", scenario("S_FinalShowdown", "Sports2 R", "", auth)},
    };
}

} // namespace scenariotest

namespace gamescreens {

namespace {

namespace fs = std::filesystem;

// The built game's texts (code template, messages) and models, once per process.
void copyBuiltGame()
{
    // The flag is set before copying begins, so a failed copy is not retried by later tests in the
    // same process.
    static bool done = false;
    if (done)
        return;
    done = true;
    const fs::path game = OMBRIX_GAME_DIR;
    const fs::path program = worldtest::programDirectory();
    // Only the models and text folders are copied from the built game into the program directory.
    worldtest::copyGameFolders(game.string(), {"models", "text"});
    // Without the console model its animations count as finished, so the console opens and
    // closes on the clock alone (its lights would also outlive the light manager at exit).
    for (const char* ext : {".cob", ".anim"})
        fs::remove(program / "models" / (std::string("moob_console_full_screen_anim") + ext));
    testsupport::keepFolder(program.string()); // each test starts from the copy
}

// Wraps the raw widget in an RCPtr, which takes ownership, then names it, sizes it (400 by 100 by
// default) and adds it to the mode.
template <class T>
void add(RegionMode& mode, T* widget, const std::string& name, float w = 400, float h = 100)
{
    RCPtr<ConsoleComponent> c(widget);
    c->setName(name);
    c->setSize(w, h);
    mode.addComponent(c);
}

// Creates a fresh "ConsoleLayout" root. ScenarioMode and TutorialScenarioMode exist only as empty
// modes. Mode "M" matches the leading "M" in the scenario slot strings and holds the widgets the
// managers look up by name.
void buildLayout()
{
    ComponentTree& tree = ComponentTree::getInstance();
    // ASSERT_TRUE returns only from buildLayout on failure, so SetUp continues without a root.
    ASSERT_TRUE(tree.addRoot("ConsoleLayout", true));
    RCPtr<ScreenRegion> root = tree.getCurrentRoot();
    root->setModeNamed("ScenarioMode");
    root->setModeNamed("TutorialScenarioMode");
    RCPtr<RegionMode> m = root->setModeNamed("M");
    // Slot widgets for team 1, slots 1 and 2. Their names follow M_Slot_<team>_<slot>, which the
    // tests use to find them.
    add(*m, new VehicleSlot(1, 1), "M_Slot_1_1", 900, 340);
    add(*m, new VehicleSlot(1, 2), "M_Slot_1_2", 900, 340);
    for (const char* name : {"M_SlotName_1_1", "M_SlotName_1_2", "M_SlotPointWeight_1_1", "M_SlotPointWeight_1_2",
                             "M_SlotTeamPoint_1", "M_SlotTeamWeight_1", "CSSVehiclePointWeightAndLimitsLabel",
                             "WSVehiclePointWeightAndLimitsLabel", "VehicleScenarioNameLabel",
                             "ComponentScenarioNameLabel", "WiringScenarioNameLabel"})
        add(*m, new Label("", Label::CenterX, Color(13)), name);
    for (const char* name : {"GoButton", "VehicleButton", "ComponentButton", "WiringButton"})
        add(*m, new Button(name, Button::CenterX, Color(13), Color(13), Color(13)), name);
    // The scenario name, description, new-user field, user list and holo box are the widgets that
    // the pick and login tests read back.
    add(*m, new EditField(2000, 200, 30, "", false), "ScenarioName");
    add(*m, new TextBoxUI(2000, 800, 30, 6, "", false, true), "ScenarioDescription");
    add(*m, new EditField(2000, 200, 30, "", true), "NewUserEditField");
    add(*m, new DropdownList(2000, 200, 200, 200, 30, 5), "UserList");
    add(*m, new VehicleHoloBox, "vehicleHB", 3000, 1500);
}

} // namespace

void GameScreensTest::SetUp()
{
    worldtest::programDirectory();
    copyBuiltGame();
    // Each test starts without users and their vehicles.
    UserRecord::destroyInstance();
    for (const char* folder : {"Users", "Vehicles/Ann", "Vehicles/P", "Vehicles/Bob", "Vehicles/Cy"})
        fs::remove_all(fs::path(worldtest::programDirectory()) / folder);
    // The base fixture's SetUp runs after the user folders are gone, and before the layouts folder
    // is removed.
    ScenarioTest::SetUp();
    // The game's own layouts (compiled with its classes) stay out: the fixture builds its
    // tree afresh for each test, and managers that keep layout components for the process
    // must not see two trees.
    fs::remove_all(fs::path(worldtest::programDirectory()) / "layouts");
    XMsg::loadMessages();
    GameVariables::setBool("useGLScissor", true); // a start-up default the holo boxes read
    // TearDown resets this factory to an empty function, so later fixtures do not inherit it.
    World::setArenaFactory([] { return std::make_unique<app::GameArena>(); });
    // Per-process singletons are cleared before the new tree is built, including a suspended match
    // slot that TearDown does not drop.
    EventQueue::clear();
    Console::destroyInstance();
    ComponentTree::reset();
    DragHelper::reset();
    MatchMaker::getInstance()->getSlots().clear();
    MatchMaker::getInstance()->dropSuspendedSlot();
    buildLayout();
    extendLayout();
    registerConsoleCommands();
    Console::getInstance(); // no layout classes: logged; the screens register behind it
    // Registered after the console exists. Recorder::handleEvent returns false, so recording never
    // stops an event.
    EventQueue::registerHandler(&recorder, 2);
    ErrorLog::setFilter("ewio");
}

void GameScreensTest::TearDown()
{
    // Pending events are dropped before the console and tree are destroyed, so nothing queued by
    // this test is dispatched in the next.
    EventQueue::clear();
    Console::destroyInstance();
    ComponentTree::reset();
    DragHelper::reset();
    MatchMaker::getInstance()->getSlots().clear();
    World::setArenaFactory({});
    ScenarioTest::TearDown();
}

// Precondition: the line holds at least one token, because tokens[0] is read unchecked. The
// command name itself stays in the argument list, so "loadvehicle 1 1 Vehicles/HoverL.vmf" passes
// four tokens.
std::string GameScreensTest::command(const std::string& line)
{
    std::vector<std::string> tokens;
    tokenize(line, " ", tokens);
    return ConsoleCommand::execute(tokens[0], tokens);
}

void GameScreensTest::drain()
{
    // Handlers may post further events, so processing repeats round after round. The 20-round cap
    // ends an endless chain, and anything still pending after that stays queued.
    for (int n = 0; n < 20 && EventQueue::hasPending(); ++n)
        EventQueue::processDueEvents();
}

void GameScreensTest::pick(const std::string& menu, const std::string& path)
{
    // The menu name goes in as the event's second argument and the scenario path as its last, the
    // same shape the radio menu posts.
    EventQueue::post(event::Event(event::MinorChange, menu, {}, 0, 0, 0, 0, 0.0f, path));
    drain();
}

void GameScreensTest::login(const std::string& user)
{
    // The reply must match exactly; on a mismatch ASSERT_EQ returns only from login. Draining then
    // lets the login's events fill the user's screens.
    ASSERT_EQ(command("login " + user), "Logged in as user " + user + ".\n");
    drain();
}

std::string GameScreensTest::fileText(const std::string& gamePath)
{
    // A missing file leaves the stream failed, and the iterator range is then empty, giving an
    // empty string. Binary mode keeps the bytes exactly as stored.
    std::ifstream in(worldtest::programDirectory() + "/" + gamePath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace gamescreens
