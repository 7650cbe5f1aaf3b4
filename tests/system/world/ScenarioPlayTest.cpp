// The shipped scenarios in the world with the real natives: their rooms, markers and track
// load, their vehicles are set down on the start markers, a destroyed opponent wins the
// battle and the win goes into the user's record, and a race run twice with one seed ends
// the same way at the same time.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "GameWorld.h"
#include "HeadlessGame.h"
#include "LogCapture.h"
#include "app/LiveWorld.h"
#include "platforms/FixedSizeDisplay.h"
#include "platforms/RecordingGL.h"
#include "sound/QueuedSoundList.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/MatchSlot.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/ScenarioScreenManager.h"
#include "consoleox/UserRecord.h"
#include "consoleox/VehicleSlot.h"
#include "consoleui/Button.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "consoleui/DragHelper.h"
#include "consoleui/EditComponent.h"
#include "consoleui/EditField.h"
#include "consoleui/Label.h"
#include "consoleui/RadioMenu.h"
#include "consoleui/StateButton.h"
#include "consoleui/TextBoxUI.h"
#include "event/EventHandler.h"
#include "event/EventQueue.h"
#include "util/ErrorLog.h"
#include "util/console/HandlerRegistry.h"
#include "util/console/CommandProcessor.h"
#include "vm/Qelsub.h"
#include "vm/TempVm.h"
#include "vm/VirtualMachine.h"
#include "world/Cone2DPrimitive.h"
#include "world/ObjectPool.h"
#include "world/World.h"

using gameworld::GameWorldTest;

namespace {

// Keeps the scenario's announcements: the text for the results screen with the clock's
// time, and the outcome events with their integer payload.
class Outcome : public event::EventHandler {
public:
    bool handleEvent(const Event& e) override
    {
        if (e.type == event::DoAppendText && e.target == "EndGameScenarioMessageText" && results.empty()) {
            results = e.s;
            time = World::getInstance()->clock().getRealTime();
        }
        if (e.type == event::ScenarioWon || e.type == event::ScenarioDraw || e.type == event::ScenarioLost)
            outcomes.push_back(std::string(event::eventName(e.type)) + " " + std::to_string(e.i));
        if (e.type == event::ScenarioReturnToConsoleEnd)
            ++returns;
        return false;
    }
    std::string results;
    float time = -1.0f;
    std::vector<std::string> outcomes;
    int returns = 0; // requests to end the run and return to the console
};

class ScenarioPlayTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        mPreviousLinks = installWorldLinks(&mLinks);
        mPreviousFactory = World::setArenaFactory([] { return std::make_unique<app::GameArena>(); });
        EventQueue::clear();
        EventQueue::registerHandler(&mOutcome, 2);
        addSlotScreens();
    }
    void TearDown() override
    {
        EventQueue::clear();
        ScenarioScreenManager::destroyInstance(); // it keeps widgets of this test's tree
        UserRecord::destroyInstance();
        MatchMaker::getInstance()->getSlots().clear();
        ComponentTree::reset();
        DragHelper::reset();
        CommandProcessor::getInstance()->resumeProcessing("worldScenario"); // a run left going
        World::Free();
        World::setArenaFactory(std::move(mPreviousFactory));
        installWorldLinks(mPreviousLinks);
        GameWorldTest::TearDown();
    }

    // The slot screens of the scenarios' slot strings: layout "M" with the player's slot,
    // layout "B" with the player's and the opponent's, and their labels.
    void addSlotScreens()
    {
        ComponentTree::reset();
        DragHelper::reset();
        ComponentTree& tree = ComponentTree::getInstance();
        ASSERT_TRUE(tree.addRoot("Console", true));
        RCPtr<ScreenRegion> root = tree.getCurrentRoot();
        auto add = [&](const std::string& mode, const RCPtr<ConsoleComponent>& c, const std::string& name) {
            c->setName(name);
            c->setSize(100, 40);
            root->setModeNamed(mode)->addComponent(c);
        };
        for (const std::string& mode : std::vector<std::string>{"M", "B"}) {
            for (int32_t team = 1; team <= (mode == "B" ? 2 : 1); ++team) {
                const std::string ts = std::to_string(team);
                add(mode, RCPtr<ConsoleComponent>(new VehicleSlot(team, 1)), mode + "_Slot_" + ts + "_1");
                for (const std::string& label : {"_SlotName_" + ts + "_1", "_SlotPointWeight_" + ts + "_1",
                                                "_SlotTeamPoint_" + ts, "_SlotTeamWeight_" + ts})
                    add(mode, RCPtr<ConsoleComponent>(new Label("", Label::CenterX, Color(13))), mode + label);
            }
        }
        for (const char* name : {"CSSVehiclePointWeightAndLimitsLabel", "WSVehiclePointWeightAndLimitsLabel"})
            add("M", RCPtr<ConsoleComponent>(new Label("", Label::CenterX, Color(13))), name);
        for (const char* name : {"GoButton", "VehicleButton", "ComponentButton", "WiringButton"})
            add("M", RCPtr<ConsoleComponent>(new Button(name, Button::CenterX, Color(13), Color(13), Color(13))), name);
        // The scenario screen's widgets: the picked scenario's texts and the five groups.
        for (const char* name : {"VehicleScenarioNameLabel", "ComponentScenarioNameLabel", "WiringScenarioNameLabel"})
            add("M", RCPtr<ConsoleComponent>(new Label("", Label::CenterX, Color(13))), name);
        add("M", RCPtr<ConsoleComponent>(new EditField(100, 40, 30, "", false)), "ScenarioName");
        add("M", RCPtr<ConsoleComponent>(new TextBoxUI(100, 40, 30, 6, "", false, true)), "ScenarioDescription");
        for (const char* name :
             {"BattleRadioMenu", "MiscRadioMenu", "RaceRadioMenu", "SportsRadioMenu", "TutorialRadioMenu"})
            add("M", RCPtr<ConsoleComponent>(new RadioMenu(100, 40, 20, 8)), name);
        MatchMaker::getInstance()->getSlots().clear();
        MatchMaker::getInstance()->dropSuspendedSlot();
    }

    // Loads the scenario as the scenario screen does; its arena, or null.
    Arena* select(const std::string& name)
    {
        std::string category;
        if (!World::getInstance()->selectScenario("Scenarios/" + name + ".vmf", category))
            return nullptr;
        return World::getInstance()->getArena();
    }

    // Starts the scenario with this vehicle class file in slot 1 of team 1 (the scenario's
    // own slot string puts its opponent in team 2) and the seed; false when the start
    // failed. The slot record takes the file as a loaded slot holds it.
    bool start(const std::string& name, const std::string& user, int32_t seed)
    {
        if (select(name) == nullptr)
            return false;
        MatchSlot* record = nullptr;
        for (MatchSlot& slot : MatchMaker::getInstance()->getSlots())
            if (slot.team == 1 && slot.slot == 1)
                record = &slot;
        if (record == nullptr)
            return false;
        record->vehicleName = user;
        record->filled = true;
        World& world = *World::getInstance();
        world.setNewSeedFlag(false);
        world.setSeed(seed);
        if (!world.startScenario())
            return false;
        world.resumeClock();
        return true;
    }

    // The vehicle of the team in the running arena, 0 when none.
    static int32_t vehicleOfTeam(int32_t team)
    {
        const Arena* arena = World::getInstance()->getArena();
        for (int32_t id : ObjectPool::movingIDs())
            if (arena != nullptr && arena->getTeam(id) == team)
                return id;
        return 0;
    }

    // The test hook that kills a vehicle: more damage than its hit points.
    static void destroy(int32_t id)
    {
        ObjectPool::getVisible(id).changeHitPointsBy(ObjectPool::getVisible(id).getHitPoints() + 1.0f);
    }

    // Runs tick by tick, dispatching what the scripts posted, until the results screen
    // has its text or the simulated seconds are over.
    void runToEnd(float seconds)
    {
        for (int n = gameworld::ticksIn(seconds); n > 0 && mOutcome.results.empty(); --n) {
            run(gameworld::kTick);
            EventQueue::processDueEvents();
        }
    }

    RecordingGL mGL; // the scenarios' cameras
    Outcome mOutcome;
    gameworld::HeadlessLinks mLinks; // and the game's arenas: room codes through "text/RoomCodes.txt"
    WorldLinks* mPreviousLinks = nullptr;
    World::ArenaFactory mPreviousFactory;
};

struct RoomMarkers {
    const char* scenario;
    std::vector<const char*> markers;
};

TEST_F(ScenarioPlayTest, EveryScenarioLoadsItsRoomWithTheMarkersItUses)
{
    const std::vector<RoomMarkers> cases = {
        {"t_GetStarted", {"start1", "goal"}},
        {"t_OXBasics", {"start1"}},
        {"t_TrackSensors", {"start1", "cp1", "cp2", "cp3", "cp4"}},
        {"s_TestingGround", {"start1"}},
        {"s_DemoContest", {"start1", "start2", "cp1", "cp2", "cp3", "cp4"}},
        {"s_Demo_Sumo", {"start1", "start2", "ring"}},
        {"s_DemoBattle", {"start1", "start2"}},
    };
    for (const RoomMarkers& c : cases) {
        SCOPED_TRACE(c.scenario);
        LogCapture log;
        Arena* arena = select(c.scenario);
        ASSERT_NE(arena, nullptr) << log.text();
        EXPECT_EQ(arena->getNumRooms(), 1);
        for (const char* marker : c.markers) {
            OrientedBox box;
            EXPECT_TRUE(arena->findSpecial(marker, box)) << marker;
        }
        EXPECT_EQ(log.text(), "");
    }
}

TEST_F(ScenarioPlayTest, TheFirstTutorialMarksItsGoal)
{
    // Its description promises a goal marker: a disc of the winning reach lies on the
    // floor around the goal, the only cone of the run.
    LogCapture log;
    ASSERT_TRUE(start("t_GetStarted", "Scenarios/Vehicles/TutorBot.vmf", 1)) << log.text();
    const Cone2DPrimitive* disc = nullptr;
    Visible* holder = nullptr;
    for (int32_t id : ObjectPool::visibleIDs())
        for (const auto& primitive : ObjectPool::getVisible(id).getPrimitiveList().primitives())
            if (const auto* cone = dynamic_cast<const Cone2DPrimitive*>(primitive.get())) {
                EXPECT_EQ(disc, nullptr) << "one cone";
                disc = cone;
                holder = &ObjectPool::getVisible(id);
            }
    ASSERT_NE(disc, nullptr);
    EXPECT_NEAR(holder->getPosition().position.x, -6.0f, 0.01f);
    EXPECT_NEAR(holder->getPosition().position.y, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(disc->getConeData().range, 2.0f);
    EXPECT_GT(disc->getConeData().spreadAngle, 350.0f);
    EXPECT_TRUE(disc->isDrawn());
    EXPECT_EQ(disc->getColorFade().mode, 4) << "filled, pulsing";
    EXPECT_EQ(log.text(), "Random seed is: 1.\n");
}

TEST_F(ScenarioPlayTest, TracksLieWhereTheSensorsLookForThem)
{
    struct Spot {
        const char* scenario;
        math::Point point;
        bool onTrack;
        const char* what;
    };
    const std::vector<Spot> spots = {
        {"t_TrackSensors", {11.0f, 0.0f, 0.0f}, true, "cp1, on the centre line"},
        {"t_TrackSensors", {0.0f, 6.6f, 0.0f}, true, "near the outer edge"},
        {"t_TrackSensors", {-1.5f, -6.0f, 0.0f}, true, "start1"},
        {"t_TrackSensors", {0.0f, 0.0f, 0.0f}, false, "the centre"},
        {"t_TrackSensors", {13.5f, 0.0f, 0.0f}, false, "outside the ring"},
        // The sumo ring is a track too: all of it, but nothing beyond radius 5.
        {"s_Demo_Sumo", {0.3f, 0.2f, 0.0f}, true, "the ring's middle"},
        {"s_Demo_Sumo", {-2.9f, 3.1f, 0.0f}, true, "inside the ring"},
        {"s_Demo_Sumo", {4.8f, 0.5f, 0.0f}, true, "at the ring's edge"},
        {"s_Demo_Sumo", {0.0f, 5.3f, 0.0f}, false, "beyond the ring"},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(std::string(spot.scenario) + ": " + spot.what);
        Arena* arena = select(spot.scenario);
        ASSERT_NE(arena, nullptr);
        EXPECT_EQ(arena->isOnTrack(spot.point), spot.onTrack);
        // What a sensor's script asks.
        ASSERT_TRUE(call(SystemLogical::sys_isOnTrack, {scenariotest::point(spot.point.x, spot.point.y, 0.3f)}));
        EXPECT_EQ(popBool(), spot.onTrack);
    }
}

TEST_F(ScenarioPlayTest, VehiclesStartOnTheirMarkersFacingTheirHeadings)
{
    LogCapture log;
    ASSERT_TRUE(start("s_Demo_Sumo", "Scenarios/Vehicles/TutorBot.vmf", 1))
        << log.text();
    const int32_t user = vehicleOfTeam(1);
    const int32_t bot = vehicleOfTeam(2);
    ASSERT_NE(user, 0);
    ASSERT_NE(bot, 0);
    const CoordFrame& u = ObjectPool::getMoving(user).getPosition();
    const CoordFrame& b = ObjectPool::getMoving(bot).getPosition();
    EXPECT_NEAR(u.position.x, -3.0f, 0.01f);
    EXPECT_NEAR(u.position.y, 0.0f, 0.01f);
    EXPECT_NEAR(b.position.x, 3.0f, 0.01f);
    EXPECT_GT(u.forward.x, 0.99f); // heading 0: towards +x
    EXPECT_LT(b.forward.x, -0.99f); // heading 180: towards the user
    EXPECT_EQ(log.text(), "Random seed is: 1.\n");
}

TEST_F(ScenarioPlayTest, DestroyingDemoBotWinsTheBattleAndTheUserRecordKeepsIt)
{
    // A new user picks the battle from its group on the scenario screen, as a player does.
    UserRecord::destroyInstance();
    std::filesystem::remove_all(worldtest::programDirectory() + "/Users");
    UserRecord::getInstance()->setCurrentUser("tester");
    EventQueue::registerHandler(ScenarioScreenManager::getInstance(), 2);
    EventQueue::post(event::Event(event::LoginUserChanged, "tester")); // fills the groups' menus
    EventQueue::post(event::Event(event::MinorChange, "BattleRadioMenu", {}, 0, 0, 0, 0, 0.0f,
                                  "Scenarios/s_DemoBattle.vmf"));
    EventQueue::processDueEvents();
    ASSERT_EQ(ScenarioScreenManager::getInstance()->getCurrentGroupName(), "BattleRadioMenu");

    LogCapture log;
    ASSERT_TRUE(start("s_DemoBattle", "Scenarios/Vehicles/TutorBot.vmf", 1))
        << log.text();
    runToEnd(1.0f);
    ASSERT_EQ(mOutcome.results, "");
    const int32_t bot = vehicleOfTeam(2);
    ASSERT_NE(bot, 0);
    destroy(bot);
    EventQueue::processDueEvents();
    EXPECT_EQ(mOutcome.results, "DemoBot was destroyed: you win the battle.");
    EXPECT_EQ(mOutcome.outcomes, std::vector<std::string>{"ScenarioWon 1"});
    // The win is saved in the user's file at once.
    std::ifstream in(worldtest::programDirectory() + "/Users/tester.usr", std::ios::binary);
    const std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(record.find("\nScenarioCompleted-Scenarios/s_DemoBattle.vmf 1\n"), std::string::npos) << record;
    // The run has ended: later deaths and the time limit announce nothing more.
    destroy(vehicleOfTeam(1));
    run(1.0f);
    EventQueue::processDueEvents();
    EXPECT_EQ(mOutcome.outcomes.size(), 1u);
}

TEST_F(ScenarioPlayTest, DemoBotFindsAndFightsItsFoeInTheShippedBattle)
{
    // The player's vehicle stays where it starts; DemoBot, on the other side of the arena
    // and turned towards it, must find it and damage it. Nobody collides across the arena on
    // the way: the vehicles stay on their own sides until they meet.
    LogCapture log;
    ASSERT_TRUE(start("s_DemoBattle", "Scenarios/Vehicles/TutorBot.vmf", 1)) << log.text();
    const int32_t user = vehicleOfTeam(1);
    ASSERT_NE(user, 0);
    const float full = ObjectPool::getVisible(user).getHitPoints();
    run(gameworld::kTick);
    EXPECT_NEAR(ObjectPool::getMoving(user).getPosition().position.x, -9.0f, 0.5f) << "still on its start";
    EXPECT_NEAR(ObjectPool::getMoving(vehicleOfTeam(2)).getPosition().position.x, 9.0f, 0.5f);
    for (int n = gameworld::ticksIn(120.0f); n > 0 && mOutcome.results.empty(); --n) {
        if (ObjectPool::getVisible(user).getHitPoints() < full)
            break;
        run(gameworld::kTick);
        EventQueue::processDueEvents();
    }
    EXPECT_TRUE(!mOutcome.results.empty() || ObjectPool::getVisible(user).getHitPoints() < full)
        << "DemoBot never hit its foe";
    EXPECT_FALSE(log.contains("Too many collisions")) << log.text();
}

TEST_F(ScenarioPlayTest, TheBattleIsWonByTheDesignItsHelpPageDescribes)
{
    // DemoBot fires the moment the battle starts, straight at the player's start, and one
    // rocket destroys any chassis: a parked vehicle is lost, armed or not. DemoBot's own
    // design against it stays symmetric to the end. What the help page tells a player to
    // build (DemoBot's parts and logic, turning slowly right and firing every half second)
    // leaves the path of the first rocket and sweeps its own across DemoBot's circle.
    using wstgen::DefaultVehicle;
    const DefaultVehicle bare{"Bare", "WheelM", "No parts.", {}, {}};
    const DefaultVehicle gunner{"Gunner", "WheelM", "A parked launcher that fires at a radar contact.",
                                {{"RocketLauncher", "launcher", true, 0.0f, 0.05f, 'n', {}},
                                 {"MediumRadar", "radar", true, 0.175f, 0.125f, 'n', {{"range", "20"}}}},
                                {{"shoot", "radar", "contact", "launcher", "fire", 's', "", "", 0}}};
    DefaultVehicle mirror = wstgen::defaultVehicles().front();
    ASSERT_EQ(std::string(mirror.name), "DemoBot");
    mirror.name = "Mirror";
    // The page lets the parts go anywhere on the chassis: two placements.
    struct Spot {
        float x, y;
    };
    const auto hunterWith = [](const char* name, Spot engine, Spot steering, Spot launcher, Spot radar) {
        return DefaultVehicle{name, "WheelM", "The battle's help page design.",
                              {{"MediumEngine", "engine", true, engine.x, engine.y, 'n', {{"throttle", "30"}}},
                               {"Steering", "steering", true, steering.x, steering.y, 'n', {{"angle", "-15"}}},
                               {"RocketLauncher", "launcher", true, launcher.x, launcher.y, 'n', {{"reload", "0.5"}}},
                               {"MediumRadar", "radar", true, radar.x, radar.y, 'n', {{"range", "20"}}},
                               {"Filter_IFF", "iff", false, 0, 0, 'n', {}},
                               {"LoopTimer", "clock", false, 0, 0, 'n', {{"period", "0.5"}}}},
                              {{"spotted", "radar", "contact", "iff", "target", 'c', "", "target", 0},
                               {"lost", "radar", "clear", "iff", "target", 'c', "", "target", 0},
                               {"recheck", "clock", "tick", "iff", "check", 's', "", "", 0},
                               {"shoot", "iff", "foe", "launcher", "fire", 's', "", "", 0}}};
    };
    const DefaultVehicle hunter = hunterWith("Hunter", {-0.2f, -0.1f}, {-0.25f, 0.1f}, {0.0f, 0.05f}, {0.175f, 0.125f});
    const DefaultVehicle hunterElsewhere =
        hunterWith("HunterElsewhere", {0.2f, 0.1f}, {0.25f, -0.15f}, {-0.25f, -0.05f}, {-0.075f, -0.125f});
    struct Case {
        const DefaultVehicle& design;
        const char* results;
        const char* outcome;
        float end; // when the run must have ended
    };
    const std::vector<Case> cases = {
        {bare, "Your vehicle was destroyed.", "ScenarioLost 1", 10.0f},
        {gunner, "Your vehicle was destroyed.", "ScenarioLost 1", 10.0f},
        {mirror, "Time is up: both vehicles still stand.", "ScenarioDraw 1", 180.0f},
        {hunter, "DemoBot was destroyed: you win the battle.", "ScenarioWon 1", 10.0f},
        {hunterElsewhere, "DemoBot was destroyed: you win the battle.", "ScenarioWon 1", 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design.name);
        std::string error;
        ASSERT_TRUE(generate(c.design, error)) << error;
        mOutcome = Outcome();
        LogCapture log;
        // The arena refuses a vehicle over the battle's limits; they are in force here.
        ASSERT_TRUE(start("s_DemoBattle", std::string("Scenarios/Vehicles/") + c.design.name + ".vmf", 1234))
            << log.text();
        const Arena& arena = *World::getInstance()->getArena();
        const VehicleLimits& limits = *PointWeightManager::getInstance();
        EXPECT_GT(limits.getPointLimit(), 0);
        EXPECT_LE(arena.getTeamPoints(1), limits.getPointLimit());
        EXPECT_GT(limits.getWeightLimit(), 0);
        EXPECT_LE(arena.getTeamWeight(1), limits.getWeightLimit());
        runToEnd(c.end + 1.0f);
        EXPECT_EQ(mOutcome.results, c.results);
        EXPECT_EQ(mOutcome.outcomes, std::vector<std::string>{c.outcome});
        EXPECT_LE(mOutcome.time, c.end + gameworld::kTick);
        World::getInstance()->endScenario();
    }
}

bool scenarioPlaySoundOn() { return true; }

TEST_F(ScenarioPlayTest, TheBattleIsHeardEnginesBumpsRocketsAndExplosions)
{
    // TutorBot drives on into DemoBot or a wall; DemoBot fires at it. Each of these plays
    // its sound (the game data tests load the files).
    QueuedSoundList::setSoundEnabledSource(scenarioPlaySoundOn);
    LogCapture log;
    ASSERT_TRUE(start("s_DemoBattle", "Scenarios/Vehicles/TutorBot.vmf", 1)) << log.text();
    const int32_t user = vehicleOfTeam(1);
    ASSERT_NE(user, 0);
    const float full = ObjectPool::getVisible(user).getHitPoints();
    const std::vector<std::string> sounds = {"sounds/engine.wav", "sounds/launch.wav", "sounds/explosion.wav",
                                             "sounds/bump.wav"};
    const auto allHeard = [&] {
        for (const std::string& name : sounds)
            if (QueuedSoundList::getInstance()->find(name) == nullptr)
                return false;
        return true;
    };
    run(0.5f); // the vehicles rest on the floor, far apart: no bump yet
    EXPECT_EQ(QueuedSoundList::getInstance()->find("sounds/bump.wav"), nullptr);
    for (int n = gameworld::ticksIn(120.0f); n > 0 && mOutcome.results.empty() && !allHeard(); --n) {
        run(gameworld::kTick);
        EventQueue::processDueEvents();
    }
    QueuedSoundList::setSoundEnabledSource(nullptr);
    EXPECT_LT(ObjectPool::getVisible(user).getHitPoints(), full) << "no rocket hit";
    for (const std::string& name : sounds)
        EXPECT_NE(QueuedSoundList::getInstance()->find(name), nullptr) << name << " never played";
}

TEST_F(ScenarioPlayTest, TheResultsScreenOpensWithItsButtonsOnAndTheyLeadOn)
{
    // The game's own overlay layouts, as the console loads them.
    {
        TempVm vm;
        auto* machine = dynamic_cast<VirtualMachine*>(VmMachine::lookup(vm.getID()));
        ASSERT_NE(machine, nullptr);
        ASSERT_TRUE(machine->loadVMF("layouts/a_Overlays.vmf", false, "LayoutSystemObject"));
    }
    ComponentTree& tree = ComponentTree::getInstance();
    const std::vector<std::string> names = {"EndGameLayoutReplayButton", "EndGameLayoutRestartButton",
                                            "EndGameLayoutBackToScenarioButton"};
    std::vector<Button*> buttons;
    for (const std::string& name : names) {
        Button* button = nullptr;
        ASSERT_TRUE(tree.componentPtrWithName(name, button)) << name;
        buttons.push_back(button);
    }
    EventQueue::registerHandler(ScenarioScreenManager::getInstance(), 2); // Replay and Restart

    LogCapture log;
    ASSERT_TRUE(start("s_DemoBattle", "Scenarios/Vehicles/TutorBot.vmf", 7)) << log.text();
    for (Button* button : buttons)
        button->setEnabled(false); // as a failed start's results screen leaves them
    runToEnd(1.0f);
    int32_t bot = vehicleOfTeam(2);
    ASSERT_NE(bot, 0);
    destroy(bot);
    EventQueue::processDueEvents();
    ASSERT_EQ(mOutcome.outcomes, std::vector<std::string>{"ScenarioWon 1"});
    bool active = false;
    EXPECT_TRUE(tree.isRootActive("EndGameLayout", active) && active);
    for (std::size_t n = 0; n < buttons.size(); ++n)
        EXPECT_TRUE(buttons[n]->isEnabled()) << names[n];
    vcButton* badge = nullptr;
    ASSERT_TRUE(tree.componentPtrWithName("EndGameWinLoseTieButton", badge));
    EXPECT_EQ(badge->getValue(), 1.0f); // the winner's picture
    EditComponent* message = nullptr;
    ASSERT_TRUE(tree.componentPtrWithName("EndGameScenarioMessageText", message));
    const std::string ending = message->getText();
    EXPECT_NE(ending, "");

    // A click on Replay closes the results and runs the battle again with the same seed.
    // Clicks come as window pixels; the translator finds the widget under them.
    struct Display : FixedSizeDisplay {
        Display() : FixedSizeDisplay(800, 600) { setConsoleDisplay(this); }
        ~Display() override { setConsoleDisplay(nullptr); }
    } display;
    auto click = [&](const std::string& name) {
        ConsoleComponent* c = tree.componentWithName(name);
        const CoordFrame& at = c->getPosition();
        float x = at.position.x + c->getWidth() / 2;
        float y = at.position.z + c->getHeight() / 2;
        consoleToPixel(x, y);
        EventQueue::post(event::Event(event::MouseClickLeft, {}, {}, static_cast<int32_t>(x), static_cast<int32_t>(y)));
        for (int pass = 0; pass < 5; ++pass)
            EventQueue::processDueEvents();
    };
    LogCapture replayLog;
    click("EndGameLayoutReplayButton");
    EXPECT_TRUE(tree.isRootActive("EndGameLayout", active) && !active);
    EXPECT_EQ(replayLog.text(), "Random seed is: 7.\n");
    EXPECT_TRUE(World::getInstance()->isScenarioRunning());
    bot = vehicleOfTeam(2);
    ASSERT_NE(bot, 0);
    EXPECT_GT(ObjectPool::getVisible(bot).getHitPoints(), 0.0f);

    // Back to scenario asks the game to end the run (the game handler returns to the console).
    mOutcome = Outcome();
    runToEnd(1.0f);
    destroy(bot);
    EventQueue::processDueEvents();
    ASSERT_EQ(mOutcome.outcomes, std::vector<std::string>{"ScenarioWon 1"});
    EXPECT_EQ(message->getText(), ending) << "the second ending's text replaces the first";
    click("EndGameLayoutBackToScenarioButton");
    EXPECT_TRUE(tree.isRootActive("EndGameLayout", active) && !active);
    EXPECT_EQ(mOutcome.returns, 1);
}

TEST_F(ScenarioPlayTest, RunsEndByTheirRulesAndTimeLimits)
{
    // A bare chassis stays where it is put, well inside the walls of its square room;
    // TutorBot drives straight on.
    std::string error;
    ASSERT_TRUE(generate(wstgen::DefaultVehicle{"Bare", "WheelM", "No parts.", {}, {}}, error)) << error;
    // What the first tutorial has a new player build: an engine and a timer, the timer's
    // expiry wired to full throttle, every other value as the parts come.
    ASSERT_TRUE(generate(wstgen::DefaultVehicle{"Tutorial", "HoverL", "The first tutorial's vehicle.",
                                                {{"MediumEngine", "engine", true, 0.0f, 0.0f, 'n', {}},
                                                 {"Timer", "timer", false, 0, 0, 'n', {}}},
                                                {{"go", "timer", "expired", "engine", "throttle", 's', "100", "", 0}}},
                         error))
        << error;
    struct Case {
        const char* scenario;
        const char* vehicle;
        float end; // when the run must have ended
        const char* outcome;
    };
    const std::vector<Case> cases = {
        {"t_GetStarted", "Bare", 180.0f, "ScenarioLost 1"},
        {"t_GetStarted", "Tutorial", 30.0f, "ScenarioWon 1"}, // the goal 8 ahead, reached on the timer's wire
        {"t_OXBasics", "Bare", 60.0f, "ScenarioLost 1"},
        {"t_OXBasics", "TutorBot", 10.0f, "ScenarioWon 1"}, // 5 from the start well in time
        {"s_TestingGround", "TutorBot", 120.0f, "ScenarioDraw 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + " " + c.vehicle);
        mOutcome = Outcome();
        LogCapture log;
        ASSERT_TRUE(start(c.scenario, std::string("Scenarios/Vehicles/") + c.vehicle + ".vmf", 1)) << log.text();
        runToEnd(c.end + 1.0f);
        EXPECT_NE(mOutcome.results, "");
        EXPECT_LE(mOutcome.time, c.end + gameworld::kTick);
        EXPECT_EQ(mOutcome.outcomes, std::vector<std::string>{c.outcome});
        World::getInstance()->endScenario();
    }
}

TEST_F(ScenarioPlayTest, RaceBotDrivesTheOvalAndBeatsAParkedCar)
{
    // The player's bare chassis stays on the track at start1, in RaceBot's way on both laps.
    std::string error;
    ASSERT_TRUE(generate(wstgen::DefaultVehicle{"Bare", "WheelM", "No parts.", {}, {}}, error)) << error;
    LogCapture log;
    ASSERT_TRUE(start("s_DemoContest", "Scenarios/Vehicles/Bare.vmf", 1234)) << log.text();
    const int32_t bot = vehicleOfTeam(2);
    ASSERT_NE(bot, 0);
    const Arena* arena = World::getInstance()->getArena();
    int ticks = 0;
    int offTrack = 0;
    for (int n = gameworld::ticksIn(241.0f); n > 0 && mOutcome.results.empty(); --n, ++ticks) {
        offTrack += arena->isOnTrack(ObjectPool::getMoving(bot).getPosition().position) ? 0 : 1;
        run(gameworld::kTick);
        EventQueue::processDueEvents();
    }
    EXPECT_EQ(mOutcome.results, "RaceBot finished two laps first.");
    EXPECT_EQ(mOutcome.outcomes, std::vector<std::string>{"ScenarioLost 1"});
    EXPECT_LT(mOutcome.time, 120.0f);
    EXPECT_LT(offTrack * 20, ticks) << "RaceBot kept to the track most of the way";
}

TEST_F(ScenarioPlayTest, TwoRacesWithOneSeedEndAlike)
{
    std::vector<std::pair<std::string, float>> ends;
    for (int run = 0; run < 2; ++run) {
        mOutcome = Outcome();
        LogCapture log;
        ASSERT_TRUE(start("s_DemoContest", "Scenarios/Vehicles/RaceBot.vmf", 1234))
            << log.text();
        runToEnd(241.0f);
        ASSERT_NE(mOutcome.results, "");
        ends.emplace_back(mOutcome.results, mOutcome.time);
        World::getInstance()->endScenario();
    }
    EXPECT_EQ(ends[0].first, ends[1].first);
    EXPECT_EQ(ends[0].second, ends[1].second);
}

TEST_F(ScenarioPlayTest, AScriptCannotDeleteTheArena)
{
    LogCapture log;
    ASSERT_TRUE(start("s_DemoBattle", "Scenarios/Vehicles/TutorBot.vmf", 1)) << log.text();
    World& world = *World::getInstance();
    const int32_t arenaID = world.getArenaID();
    // Every wall hit hands a script the arena's ID; the scenario's script deletes it.
    VirtualMachine& vm = *world.getArenaVM();
    vm.getStackOps().pushInt(arenaID);
    vm.getStackOps().pushData(vm.getThis());
    SystemScenario::sys_deleteObject(vm);
    EXPECT_FALSE(vm.getStackOps().popBool());
    run(0.5f);
    ASSERT_NE(world.getArena(), nullptr);
    EXPECT_EQ(world.getArena(), ObjectPool::find(arenaID));
    EXPECT_TRUE(log.contains("SystemScenario::sys_deleteObject(): object " + std::to_string(arenaID) +
                             " is the arena; it is not deleted.\n"))
        << log.text();
}

TEST_F(ScenarioPlayTest, ARunEndedOrRestartedUnderARunningScriptWaitsForTheSafePoint)
{
    EventQueue::registerHandler(ScenarioScreenManager::getInstance(), 2);
    World& world = *World::getInstance();
    for (const char* change : {"ScenarioRestartScenario", "ScenarioReplayScenario", "end"}) {
        SCOPED_TRACE(change);
        LogCapture log;
        ASSERT_TRUE(start("s_DemoBattle", "Scenarios/Vehicles/TutorBot.vmf", 1)) << log.text();
        run(0.5f);
        const int32_t arenaID = world.getArenaID();
        if (std::string(change) == "end") {
            World::InUse pass(world); // as a tick pass that ends the run
            world.endScenario();
        } else {
            // The scenario's own script sends the event, which is dispatched at once.
            Qelsub post(world.getArenaVM(), nullptr);
            post.pushFloat(0.0f);
            post.pushInt(0);
            post.pushString("");
            post.pushString("");
            post.pushString(change);
            EXPECT_TRUE(post.call("post"));
        }
        EXPECT_EQ(world.getArenaID(), arenaID) << "nothing deleted under the script";
        EXPECT_TRUE(world.isScenarioRunning());
        EXPECT_GE(world.clock().getRealTime(), 0.5f);
        GraphicsTick::instance()->callHandlers(); // the main loop's safe point
        if (std::string(change) == "end") {
            EXPECT_FALSE(world.isScenarioRunning());
        } else {
            EXPECT_TRUE(world.isScenarioRunning()) << log.text();
            EXPECT_LT(world.clock().getRealTime(), 0.5f) << "a new run";
            EXPECT_NE(vehicleOfTeam(2), 0);
        }
        world.endScenario();
    }
}

} // namespace

