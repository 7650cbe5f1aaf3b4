// The road from login to a started scenario in process, drawn on the real GL under SDL's
// offscreen driver: "login Ann", a pick from the battle menu, "loadvehicle", then
// "startscenario 1234": the design is saved and compiled, the console closes and the
// world starts with the seed.

#include <chrono>
#include <thread>

#include "GameScreens.h"
#include "LogCapture.h"
#include "consoleox/GoManager.h"
#include "consoleox/LoginScreenManager.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/TutorialStateMachine.h"
#include "consoleox/UserRecord.h"
#include "consoleui/Button.h"
#include "consoleui/Console2D.h"
#include "consoleui/DropdownList.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/MouseCursor.h"
#include "event/MessageLogger.h"
#include "graphics/GLSetup.h"
#include "graphics/TextureManager.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/RendererLibrary.h"
#include "util/GameVariables.h"
#include "util/RegistryMap.h"
#include "util/console/CommandProcessor.h"
#include "world/WorldLinks.h"

namespace gamescreens {

namespace {

class GameFlowTest : public GameScreensTest {
protected:
    void SetUp() override
    {
        GameScreensTest::SetUp();
        resumeCommands(); // an earlier test's started scenario may have paused them
    }
    void TearDown() override
    {
        resumeCommands();
        worldLinks().setGameMode(WorldLinks::InConsole);
        setConsoleDisplay(nullptr);
        if (mWindowOpen) {
            TextureManager::uncacheAllTextures();
            EXPECT_TRUE(mDisplay->destroyWindow(true));
            clearTextures();
        }
        GameScreensTest::TearDown();
    }
    // Lifts every pause a start, a scenario run or the console's move leaves.
    static void resumeCommands()
    {
        for (const char* reason : {"", "worldScenario", "consoleMoving"})
            CommandProcessor::getInstance()->resumeProcessing(reason);
    }
    // The game's display in a window of SDL's offscreen driver (Mesa), in this process's
    // settings (the managers the fixture made stay).
    bool openWindow()
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        util::RegistryMap::instance()->get("user/daruzeviv/world/fullscreen").setString("0");
        clearTextures();
        mDisplay = std::make_unique<GLDisplayManager_WIN>(makeSdlDisplayBackend(), RendererLibrary::instance());
        DisplayHooks hooks = mDisplay->hooks();
        hooks.initGLState = graphics::initGLState;
        mDisplay->setHooks(hooks);
        mDisplay->readSettings();
        mWindowOpen = mDisplay->setupRenderer() && mDisplay->initWindow();
        if (mWindowOpen)
            setConsoleDisplay(mDisplay.get());
        return mWindowOpen;
    }
    // Drops every texture, and the cursor that an earlier login of the process loaded with
    // its textures, so no model draws a freed one.
    static void clearTextures()
    {
        TextureManager::clear();
        MouseCursor::reset();
    }
    // Console frames until the condition holds; false after five seconds.
    bool framesUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            drain();
            Console::getInstance().draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    bool consoleShows(const std::string& text)
    {
        for (const std::string& s : recorder.texts(event::DoDisplayConsoleString))
            if (s == text)
                return true;
        return false;
    }

    std::unique_ptr<GLDisplayManager_WIN> mDisplay;
    bool mWindowOpen = false;
};

TEST_F(GameFlowTest, FromLoginToAStartedScenario)
{
    ASSERT_TRUE(openWindow());
    const std::string messages = worldtest::programDirectory() + "/messages.log";
    MessageLogger::getInstance()->openLogFile(messages);
    ConsoleToggler& toggler = Console::getInstance().getToggler();
    EventQueue::post(event::Event(event::OpenConsole));
    ASSERT_TRUE(framesUntil([&] { return toggler.isIdleOpen(); })) << toggler.getAnimState() << " " << toggler.getFadeState();

    login("Ann");
    pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
    ASSERT_EQ(MatchMaker::getInstance()->getSlots().size(), 1u);
    Button* go = find<Button>("GoButton");
    ASSERT_NE(go, nullptr);
    EXPECT_FALSE(go->isEnabled()) << "an empty slot";
    // The grey button says why on its quick help, and a refused start says so too.
    EXPECT_EQ(go->getHelpText(), "A vehicle slot is empty:|fill every slot on the Vehicle screen.");
    EXPECT_EQ(command("startscenario"), "Attempt to start scenario failed.\n");
    drain();
    EXPECT_TRUE(consoleShows("Match is not ready to be started.\n"));
    EXPECT_TRUE(consoleShows("A vehicle slot is empty: fill every slot on the Vehicle screen.\n"));

    EXPECT_EQ(command("loadvehicle 1 1 Vehicles/HoverL.vmf"), "Vehicle Vehicles/HoverL.vmf loaded into team 1, slot 1");
    drain();
    EXPECT_TRUE(go->isEnabled());
    EXPECT_EQ(go->getHelpText(), "") << "the layout's own help is back";
    EXPECT_EQ(command("startscenario 1 2"),
              "StartScenario [seed]: Starts the current scenario with the given (optional) random seed.\n");

    GameVariables::setInt("MemSnapshotFrames", 10);
    EXPECT_EQ(command("startscenario 1234"), "Scenario started.\n");
    int32_t frames = 0;
    GameVariables::getInt("MemSnapshotFrames", frames);
    EXPECT_EQ(frames, 30);
    for (const char* ext : {".wst", ".qel", ".vmf"})
        EXPECT_FALSE(fileText(std::string("Vehicles/Ann/Ann_HoverL") + ext).empty()) << ext;
    EXPECT_EQ(MatchMaker::getInstance()->getSlotVehicleName(1, 1), "Vehicles/Ann/Ann_HoverL.vmf");

    World* world = World::getInstance();
    ASSERT_TRUE(framesUntil([&] { return world->isScenarioRunning(); }));
    EXPECT_TRUE(toggler.isIdleClosed());
    EXPECT_EQ(world->getSeed(), 1234);
    EXPECT_EQ(command("startscenario"), "Attempt to start scenario failed.\n") << "a scenario runs";

    MessageLogger::getInstance()->closeLogFile();
    const std::string log = fileText("messages.log");
    EXPECT_NE(log.find("LoadVehicle(1,1): Vehicles/HoverL.vmf\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Start scenario: 1234\n"), std::string::npos) << log;
}

TEST_F(GameFlowTest, TheGoButtonStartsAndALockIsNotCheckedByTheCommand)
{
    login("Ann");
    pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
    EXPECT_EQ(command("loadvehicle 1 1 Vehicles/HoverL.vmf"), "Vehicle Vehicles/HoverL.vmf loaded into team 1, slot 1");
    recorder.seen.clear();
    EventQueue::processEvent(event::Event(event::MajorChange, "GoButton"));
    bool closing = false;
    for (const event::Event& e : recorder.seen)
        closing = closing || e.type == event::CloseConsole;
    EXPECT_TRUE(closing);
    EXPECT_TRUE(World::getInstance()->getNewSeedFlag()) << "the button starts with a random seed";
}

TEST_F(GameFlowTest, AStartAfterAFailedLoadIsRefusedAndCommandsGoOn)
{
    // The failed load leaves no scenario behind: the start is refused with a reply and the
    // reason on the console, and queued command lines still run.
    login("Ann");
    pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
    EXPECT_EQ(command("loadvehicle 1 1 Vehicles/HoverL.vmf"), "Vehicle Vehicles/HoverL.vmf loaded into team 1, slot 1");
    EXPECT_EQ(command("loadscenario Scenarios/s_Nothing.vmf"), "Couldn't load scenario Scenarios/s_Nothing.vmf\n");
    recorder.seen.clear();
    EXPECT_EQ(command("startscenario"), "Attempt to start scenario failed.\n");
    drain();
    EXPECT_TRUE(consoleShows("No scenario is loaded: pick one on the Scenario screen.\n"));
    CommandProcessor* processor = CommandProcessor::getInstance();
    processor->resumeProcessing("");
    EXPECT_FALSE(processor->isPaused());
    for (const event::Event& e : recorder.seen)
        EXPECT_NE(e.type, event::CloseConsole) << "the console stays open";
}

TEST_F(GameFlowTest, AFailedLoadTakesTheSlotsAndLimitsOfTheScenarioBefore)
{
    // The scenario before had a default vehicle and limits; a scenario that fails to load
    // must not leave them on the vehicle screen under its empty title.
    login("Ann");
    pick("MiscRadioMenu", "Scenarios/Sub/s_Folder.vmf");
    drain();
    MatchMaker& maker = *MatchMaker::getInstance();
    PointWeightManager& limits = *PointWeightManager::getInstance();
    ASSERT_FALSE(maker.isSlotEmpty(1, 1));
    ASSERT_EQ(limits.getPointLimit(), 5000);
    ASSERT_NE(find<Label>("M_SlotTeamPoint_1")->getText(), "");

    pick("MiscRadioMenu", "Scenarios/s_Nothing.vmf");
    drain();
    EXPECT_TRUE(maker.getSlots().empty());
    EXPECT_TRUE(find<VehicleSlot>("M_Slot_1_1")->getContainedSlot().getVehicles().empty());
    EXPECT_EQ(limits.getPointLimit(), 0);
    EXPECT_EQ(limits.getWeightLimit(), 0);
    for (const char* name : {"M_SlotName_1_1", "M_SlotPointWeight_1_1", "M_SlotTeamPoint_1", "M_SlotTeamWeight_1",
                             "CSSVehiclePointWeightAndLimitsLabel", "WSVehiclePointWeightAndLimitsLabel",
                             "VehicleScenarioNameLabel"})
        EXPECT_EQ(find<Label>(name)->getText(), "") << name;
    EXPECT_EQ(find<Button>("GoButton")->getHelpText(), "No scenario is loaded:|pick one on the Scenario screen.");

    // The next scenario that loads sets its slots and limits up again.
    pick("MiscRadioMenu", "Scenarios/Sub/s_Folder.vmf");
    drain();
    EXPECT_FALSE(maker.isSlotEmpty(1, 1));
    EXPECT_EQ(limits.getPointLimit(), 5000);
}

TEST_F(GameFlowTest, LoginRefusesNamesThatAreNoLegalUserNames)
{
    for (const char* name : {"../../x", "a/b", "x-y"}) {
        LogCapture log;
        EXPECT_NE(command(std::string("login ") + name), std::string("Logged in as user ") + name + ".\n") << name;
        EXPECT_TRUE(log.contains("is not a legal user name")) << name;
    }
    EXPECT_FALSE(UserRecord::getInstance()->getCurrentUserName() == "../../x");
    EXPECT_EQ(command("login"), "Login [username] -- logs in as the named user. Should only be used from the login "
                                "screen or a script.\n");
    login("Ann");
    EXPECT_EQ(LoginScreenManager::getLastLogin(), "Ann");
    EXPECT_TRUE(std::filesystem::is_directory(worldtest::programDirectory() + "/Vehicles/Ann"));
    EXPECT_EQ(recorder.texts(event::LoginUserChanged), std::vector<std::string>{"Ann"});
}

TEST_F(GameFlowTest, ANewPlayersNameIsLimitedWithAMessage)
{
    // A name that would not fit the player's files and labels is refused where it is
    // entered, with the reason on the console; the player stays on the login panel.
    auto* field = find<EditField>("NewUserEditField");
    auto* users = find<DropdownList>("UserList");
    ASSERT_NE(field, nullptr);
    const int32_t count = users->size();
    const std::string tooLong(280, 'a');
    const std::string told = "Names have at most 12 characters: please type a shorter one.\n";
    for (const std::string& name : {tooLong, std::string("Abcdefghijklm")}) {
        field->setText(name);
        recorder.seen.clear();
        EventQueue::processEvent(event::Event(event::LoginNewUserCreated));
        drain();
        EXPECT_FALSE(UserRecord::getInstance()->hasCurrentUser()) << name.size();
        EXPECT_EQ(users->size(), count);
        EXPECT_TRUE(consoleShows(told)) << name.size();
        EXPECT_TRUE(recorder.texts(event::SetConsoleMode).empty()) << "no tutorial for nobody";
    }
    EXPECT_FALSE(std::filesystem::exists(worldtest::programDirectory() + "/Vehicles/Abcdefghijklm"));
    EXPECT_EQ(command("login " + tooLong), "Can't log in as user " + tooLong + ".\n");
    field->setText("Abcdefghijkl");
    EventQueue::processEvent(event::Event(event::LoginNewUserCreated));
    EXPECT_EQ(UserRecord::getInstance()->getCurrentUserName(), "Abcdefghijkl") << "twelve is enough";
}

TEST_F(GameFlowTest, TheGoButtonFollowsLimitsAndSeedsFollowTheArgument)
{
    login("Ann");
    pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
    ASSERT_TRUE(MatchMaker::getInstance()->setCurrentSlot(1, 1));
    ASSERT_TRUE(MatchMaker::getInstance()->loadSlot("Vehicles/HoverL.vmf", UserVehicle));
    Button* go = find<Button>("GoButton");
    auto notify = [&] {
        EventQueue::post(event::Event(event::GoManagerChangeNotify));
        drain();
    };
    notify();
    EXPECT_TRUE(go->isEnabled());
    // Over the point limit: disabled (a local limits check, "nolimits" is for good).
    PointWeightManager::getInstance()->setLimits(1, 90000);
    EventQueue::processEvent(event::Event(event::PhysicalComponentAdded, {}, {}, 0, 0, 0, 5, 0.0f, "E MediumEngine"));
    notify();
    EXPECT_FALSE(go->isEnabled());
    PointWeightManager::getInstance()->setLimits(5000, 90000);
    PointWeightManager::getInstance()->refresh();
    notify();
    EXPECT_TRUE(go->isEnabled());

    // 0 and a non-number give a random seed; MemSnapshotFrames above 30 stays.
    GameVariables::setInt("MemSnapshotFrames", 45);
    World* world = World::getInstance();
    EXPECT_EQ(command("startscenario abc"), "Scenario started.\n");
    EXPECT_TRUE(world->getNewSeedFlag());
    int32_t frames = 0;
    GameVariables::getInt("MemSnapshotFrames", frames);
    EXPECT_EQ(frames, 45);
}

// The tutorial's balloons reach the console's frame through the component tree: with the
// tutorial on, a frame of the open console shows the current state's balloon in the
// tutorial's colours (here a magenta found nowhere else on the screens); off, none.
TEST_F(GameFlowTest, AConsoleFrameShowsTheTutorialsCurrentBalloon)
{
    ASSERT_TRUE(openWindow());
    ConsoleToggler& toggler = Console::getInstance().getToggler();
    EventQueue::post(event::Event(event::OpenConsole));
    ASSERT_TRUE(framesUntil([&] { return toggler.isIdleOpen(); })) << toggler.getAnimState() << " " << toggler.getFadeState();
    TutorialStateMachine& tutorial = TutorialStateMachine::getInstance();
    const Color foreground = tutorial.getForegroundColor();
    const Color background = tutorial.getBackgroundColor();
    ASSERT_TRUE(tutorial.setState("Start")); // the login panel's balloons
    tutorial.setColors(Color(255, 0, 255, 255), Color(255, 0, 255, 255));
    const int width = mDisplay->getWidth();
    const int height = mDisplay->getHeight();
    const auto magentaPixels = [&] {
        GLFunctionTable& gl = glTable();
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Console::getInstance().draw();
        std::vector<GLubyte> pixels(static_cast<std::size_t>(width * height * 4));
        gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int count = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            count += pixels[i] > 240 && pixels[i + 1] < 16 && pixels[i + 2] > 240;
        return count;
    };
    tutorial.setOn(false);
    EXPECT_EQ(magentaPixels(), 0);
    tutorial.setOn(true);
    EXPECT_GT(magentaPixels(), width * height / 100) << "a balloon of at least a hundredth of the screen";
    tutorial.setOn(false);
    tutorial.setColors(foreground, background);
}

TEST_F(GameFlowTest, ANewUserGoesToTheTutorialAndAKnownNameIsOnlySelected)
{
    login("Ann");
    pick("BattleRadioMenu", "Scenarios/s_TestingGround.vmf");
    command("loadvehicle 1 1 Vehicles/TutCar.vmf");
    drain();
    ASSERT_FALSE(MatchMaker::getInstance()->getSlots().empty());
    ASSERT_TRUE(MatchMaker::getInstance()->getSlots().front().filled);
    auto* field = find<EditField>("NewUserEditField");
    auto* users = find<DropdownList>("UserList");
    field->setText("Dee");
    recorder.seen.clear();
    EventQueue::processEvent(event::Event(event::LoginNewUserCreated));
    EXPECT_EQ(UserRecord::getInstance()->getCurrentUserName(), "Dee");
    EXPECT_EQ(users->getSelectedText(), "Dee");
    EXPECT_TRUE(std::filesystem::is_directory(worldtest::programDirectory() + "/Vehicles/Dee"));
    drain();
    // The screens hear of the new user as of a login (the scenario menus fill, Ann's
    // vehicle leaves the slot), but Ann stays the last login.
    EXPECT_EQ(recorder.texts(event::LoginUserChanged), std::vector<std::string>{"Dee"});
    EXPECT_EQ(recorder.texts(event::LoginNewUserCreatedUI).size(), 1u);
    for (const MatchSlot& slot : MatchMaker::getInstance()->getSlots())
        EXPECT_FALSE(slot.filled);
    EXPECT_EQ(LoginScreenManager::getLastLogin(), "Ann");
    const int32_t count = users->size();
    EventQueue::processEvent(event::Event(event::LoginNewUserCreated));
    EXPECT_EQ(users->size(), count) << "the same name again only selects it";

    // Enter logs in only in console mode on a screen under "OptionsQuit".
    recorder.seen.clear();
    EventQueue::processEvent(event::Event(event::KeyPress, {}, {}, 0, 0, 0, 28));
    drain();
    EXPECT_TRUE(recorder.texts(event::LoginButtonClicked).empty());
    EventQueue::processEvent(event::Event(event::LoginButtonClicked));
    drain();
    EXPECT_EQ(recorder.texts(event::LoginUserChanged), std::vector<std::string>{"Dee"});
}

} // namespace

} // namespace gamescreens
