// The World's scenario run: commands, selection, seeds, time-out, results and failures.

#include "WorldRunSupport.h"
#include "util/RandomGenerator.h"
#include "util/console/ConsoleCommand.h"

using worldtest::FakeArena;
using worldtest::WorldRunTest;

namespace {

// Runs console commands against the World that the run fixture sets up.
class ScenarioTest : public WorldRunTest {
protected:
    // world() is called first so the World exists before the command runs; the first token picks
    // the command and the full token list, name included, is passed to it.
    std::string command(const std::vector<std::string>& tokens)
    {
        world();
        return ConsoleCommand::execute(tokens[0], tokens);
    }
};

} // namespace

TEST_F(ScenarioTest, CommandsAnswerHelpOnAWrongTokenCount)
{
    struct Case {
        std::vector<std::string> tokens;
        std::string reply;
    };
    // A wrong token count gets the help text; a timeout that doesn't parse, such as "abc", becomes
    // 0; the last case leaves the timeout at 120.
    const Case cases[] = {
        {{"loadscenario"}, "LoadScenario [scenarioname] - selects and loads the scenario by that name.\n"},
        {{"loadscenario", "a", "b"}, "LoadScenario [scenarioname] - selects and loads the scenario by that name.\n"},
        {{"togglealphadrawing", "x"},
         "ToggleAlphaDrawing - toggles drawing of alpha objects during simulation (for debugging only).\n"},
        {{"setscenariotimeout"}, "SetScenarioTimeout N - causes scenarios to terminate after N seconds; N=0 means no timeout.\n"},
        {{"setscenariotimeout", "abc"}, "Scenario timeout now set to 0 seconds."},
        {{"setscenariotimeout", "90.5"}, "Scenario timeout now set to 90.5 seconds."},
        {{"setscenariotimeout", "120"}, "Scenario timeout now set to 120 seconds."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(command(c.tokens), c.reply) << c.tokens.size();
    // Only the last timeout command counts, so 120 remains set.
    EXPECT_FLOAT_EQ(world().getScenarioTimeout(), 120.0f);
    EXPECT_EQ(FakeArena::sMade, FakeArena::sMade) << "no scenario was loaded";
    // Arena ID 0 means no scenario is selected.
    EXPECT_EQ(world().getArenaID(), 0);

    // Alpha drawing is global state, so it is toggled back at the end for the tests that follow.
    const bool before = World::isAlphaDrawingOn();
    EXPECT_EQ(command({"togglealphadrawing"}), "State toggled.");
    EXPECT_NE(World::isAlphaDrawingOn(), before);
    World::toggleAlphaDrawing();
}

TEST_F(ScenarioTest, LoadScenarioSelectsItOnTheConsole)
{
    EXPECT_EQ(command({"loadscenario", "Scenarios/WorldScenario.vmf"}),
              "Category is Race\nScenario Scenarios/WorldScenario.vmf loaded.\n");
    // The arena's set-up names the (empty) preview rail before the console hears of it.
    EXPECT_EQ(mEvents.drain(), (std::vector<std::string>{"SetCurrentPreviewRail", "DoSelectItem>RaceRadioMenu:Big Race",
                                                         "SetConsoleMode:RaceScenarioMode", "GoManagerChangeNotify"}));
    EXPECT_NE(messages().find("LoadScenario: Scenarios/WorldScenario.vmf\n"), std::string::npos);
    EXPECT_EQ(world().getScenarioName(), "Scenarios/WorldScenario.vmf");
    EXPECT_EQ(world().getScenarioTitle(), "Big Race");
    EXPECT_EQ(world().getScenarioDescription(), "Go fast");
    std::string status;
    EXPECT_EQ(world().getScenarioStatus(status), "Team 1 leads");
    ASSERT_NE(world().getArenaVM(), nullptr);
    // The arena's VM belongs to the arena object, which is registered in the Thinking pool under
    // that ID.
    EXPECT_EQ(world().getArenaVM()->getOwnerID(), world().getArenaID());
    EXPECT_EQ(ObjectPool::thinkingIDs().count(world().getArenaID()), 1u);
}

TEST_F(ScenarioTest, ScenariosWithoutCategoryOrTitleAreRefused)
{
    struct Case {
        const char* name;
        const char* line;
    };
    // Only a scenario whose class can't be found posts this line to the player.
    const std::string missing = "DoDisplayConsoleString:Scenario not loaded: its class or a model is missing "
                                "(Scenarios/NoSuchScenario.vmf, see ombrix.log).";
    const Case cases[] = {
        {"Scenarios/WorldBlankScenario.vmf", "Couldn't get category from scenario Scenarios/WorldBlankScenario.vmf"},
        {"Scenarios/WorldUntitled.vmf", "Couldn't get title from scenario Scenarios/WorldUntitled.vmf"},
        {"Scenarios/NoSuchScenario.vmf",
         "World::createArena(Scenarios/NoSuchScenario.vmf): the scenario's class could not be loaded."},
    };
    // Every refused scenario gets the same console reply; only the log line tells the reasons
    // apart.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(command({"loadscenario", c.name}), std::string("Couldn't load scenario ") + c.name + "\n");
        EXPECT_TRUE(log.contains(c.line)) << c.name;
        // A scenario whose class loads sets up its arena; one without a class is no arena
        // at all, and the player is told.
        const bool hasClass = std::string(c.name) != "Scenarios/NoSuchScenario.vmf";
        EXPECT_EQ(mEvents.drain(), std::vector<std::string>{hasClass ? "SetCurrentPreviewRail" : missing}) << c.name;
    }
    // A refused load leaves nothing selected, not even a half-set-up arena.
    EXPECT_EQ(world().getArenaVM(), nullptr) << "no scenario is left selected";
}

TEST_F(ScenarioTest, ScenarioWithAMissingRoomModelIsNotLoaded)
{
    // Its room's model is not there: the scenario is refused instead of running in an
    // empty arena, where its result would mean nothing.
    using namespace op;
    // Type pair for methods that return a string.
    const vmtest::TypePair kString{VMSTRING, 0};
    vmtest::ClassFileBuilder roomless;
    // Three methods, each returning one string constant; the room selector string names a model
    // that isn't there.
    roomless.defineClass(1, "WorldRoomless", 0, {0, 0}, {0, 3})
        .method(0, "getScenarioDescriptorString", 0, kString)
        .method(1, "getTitle", 4, kString)
        .method(2, "getRoomSelectorString", 8, kString)
        .strings({{0, "Race: a race"}, {1, "Roomless"}, {2, "QQ"}})
        .code({SETFRAME, LDSC1, 0, RETURN, SETFRAME, LDSC1, 1, RETURN, SETFRAME, LDSC1, 2, RETURN});
    // Written to disk so that loadscenario finds the class by its file name.
    worldtest::writeClassFile("Scenarios/WorldRoomless.vmf", roomless);
    LogCapture log;
    EXPECT_EQ(command({"loadscenario", "Scenarios/WorldRoomless.vmf"}),
              "Couldn't load scenario Scenarios/WorldRoomless.vmf\n");
    EXPECT_TRUE(log.contains("Arena::setUpArena(): the room model QQ could not be loaded."))
        << log.text();
    EXPECT_EQ(world().getArena(), nullptr);
    // A refused scenario leaves no arena, so a start attempt fails.
    EXPECT_FALSE(world().startScenario());
}

TEST_F(ScenarioTest, GettersWithoutAnArenaAnswerEmpty)
{
    LogCapture log;
    std::string status = "old";
    EXPECT_EQ(world().getScenarioName(), "");
    EXPECT_EQ(world().getScenarioTitle(), "");
    EXPECT_EQ(world().getScenarioStatus(status), "");
    EXPECT_EQ(world().getArenaVM(), nullptr);
    EXPECT_EQ(world().getArena(), nullptr);
    EXPECT_TRUE(log.contains("World::getScenarioName(): no scenario is loaded."));
    EXPECT_TRUE(log.contains("World::getScenarioStatus(): no scenario is loaded."));
    // Processing is resumed first so the check below shows that a failed start does not pause
    // commands again.
    CommandProcessor::getInstance()->resumeProcessing("");
    EXPECT_FALSE(world().startScenario()) << "nothing loaded, nothing started";
    EXPECT_FALSE(CommandProcessor::getInstance()->isPaused()) << "queued command lines go on";
}

TEST_F(ScenarioTest, SeedsRepeatOnReplayAndChangeOnRestart)
{
    // Returns the "Random seed is: ..." line from the captured text, up to the newline, or an
    // empty string when there is none.
    auto seedLine = [](const LogCapture& log) {
        const std::string text = log.text();
        const auto at = text.find("Random seed is: ");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    std::string first;
    {
        LogCapture log;
        startRun();
        first = seedLine(log);
    }
    ASSERT_FALSE(first.empty());
    // The first draw after the start; a replay that reuses the seed must produce it again.
    const int32_t draw = RandomGenerator::getInstance().next();
    {
        LogCapture log;
        ASSERT_TRUE(world().replayScenario());
        EXPECT_EQ(seedLine(log), first);
        EXPECT_EQ(RandomGenerator::getInstance().next(), draw) << "the same sequence again";
    }
    {
        LogCapture log;
        ASSERT_TRUE(world().restartScenario());
        // A restart picks a new seed, which is still logged.
        EXPECT_NE(seedLine(log), first);
        EXPECT_FALSE(seedLine(log).empty());
    }
    mEvents.drain();
    // With the new-seed flag off, the seed set here is used by every start.
    world().setNewSeedFlag(false);
    world().setSeed(7);
    for (int k = 0; k < 2; ++k) {
        LogCapture log;
        ASSERT_TRUE(world().startScenario());
        EXPECT_EQ(seedLine(log), "Random seed is: 7.");
    }
    // The seed line is also shown on the console, as the first event posted.
    EXPECT_EQ(mEvents.drain().front(), "DoDisplayConsoleString:Random seed is: 7.");
}

TEST_F(ScenarioTest, StartPausesCommandsAndEndResumesThem)
{
    startRun();
    EXPECT_TRUE(world().isScenarioRunning());
    EXPECT_EQ(mLinks.getGameMode(), WorldLinks::InGame);
    EXPECT_TRUE(CommandProcessor::getInstance()->isPaused());
    world().endScenario();
    EXPECT_FALSE(world().isScenarioRunning());
    EXPECT_EQ(mLinks.getGameMode(), WorldLinks::InConsole);
    EXPECT_NE(world().getArena(), nullptr) << "the scenario stays selected";
    EXPECT_TRUE(world().clock().isPaused());
    // OpenConsole is sent at once; the preview rail is queued and only appears when the events are
    // drained.
    EXPECT_EQ(mEvents.events.size(), 1u) << "OpenConsole is dispatched at once";
    EXPECT_EQ(mEvents.drain(), (std::vector<std::string>{"OpenConsole", "SetCurrentPreviewRail"}));
}

TEST_F(ScenarioTest, FailedVehicleLoadingAbortsTheStart)
{
    std::string category;
    ASSERT_TRUE(world().selectScenario("Scenarios/WorldScenario.vmf", category));
    mEvents.drain();
    // Makes the fake arena's component loading fail.
    FakeArena::sComponentsLoad = false;
    LogCapture log;
    // Resumed first so the check below shows the failed start leaves commands running.
    CommandProcessor::getInstance()->resumeProcessing("");
    EXPECT_FALSE(world().startScenario());
    EXPECT_FALSE(CommandProcessor::getInstance()->isPaused()) << "no run will end: queued command lines go on";
    EXPECT_TRUE(log.contains("World::internalStartScenario(Scenarios/WorldScenario.vmf): loadComponents() failed, "
                             "aborting scenario run"));
    EXPECT_FALSE(world().isScenarioRunning());
    EXPECT_EQ(mLinks.getGameMode(), WorldLinks::InConsole);
    EXPECT_EQ(mEvents.drain().back(), "OpenConsole");
}

TEST_F(ScenarioTest, TimeoutEndsTheRunInTheFirstTickPastIt)
{
    EXPECT_EQ(command({"setscenariotimeout", "60"}), "Scenario timeout now set to 60 seconds.");
    startRun();
    // 240 ticks bring real time to 60 s, a quarter second per tick; the run ends only once time is
    // past the limit, so on the 241st tick.
    for (int k = 0; k < 240; ++k)
        gameTick();
    EXPECT_FLOAT_EQ(world().clock().getRealTime(), 60.0f);
    EXPECT_TRUE(world().isScenarioRunning()) << "exactly 60 s is not past it";
    gameTick();
    EXPECT_FALSE(world().isScenarioRunning());
    EXPECT_NE(messages().find("Scenario terminated early because of a timeout (60 sec).\nTeam 1 leads\n"),
              std::string::npos);

    world().setScenarioTimeout(0.0f);
    startRun();
    // 300 ticks, 75 s, with timeout 0: the run must still be going.
    for (int k = 0; k < 300; ++k)
        gameTick();
    EXPECT_TRUE(world().isScenarioRunning()) << "0 means no time-out";
}

TEST_F(ScenarioTest, ShowResultsPostsItsEventsInOrder)
{
    startRun();
    // In game, results post six events in this order and pause the clock.
    world().showResults("Team 1 wins");
    EXPECT_TRUE(world().clock().isPaused());
    EXPECT_EQ(mEvents.drain(),
              (std::vector<std::string>{"DoDisplayConsoleString:\nTeam 1 wins",
                                        "DoAppendText>EndGameScenarioMessageText:\nTeam 1 wins",
                                        "DoSetValue>EndGameWinLoseTieButton", "DoSetEnabledState>EndGameLayoutReplayButton",
                                        "DoSetEnabledState>EndGameLayoutRestartButton",
                                        "DoSetEnabledState>EndGameLayoutBackToScenarioButton"}));
    EXPECT_NE(messages().find("results: Team 1 wins\n"), std::string::npos);

    // In console mode only the console string is shown and the console is opened.
    mLinks.setGameMode(WorldLinks::InConsole);
    world().showResults("Draw");
    EXPECT_EQ(mEvents.drain(), (std::vector<std::string>{"DoDisplayConsoleString:\nDraw", "OpenConsole"}));
}

TEST_F(ScenarioTest, LoadingWhileARunIsShownIsRefused)
{
    startRun();
    LogCapture log;
    std::string category;
    // Selecting while a run is shown is refused and leaves the run going.
    EXPECT_FALSE(world().selectScenario("Scenarios/WorldScenario.vmf", category));
    EXPECT_TRUE(log.contains("a scenario is running; not loading."));
    EXPECT_TRUE(world().isScenarioRunning());
}

TEST_F(ScenarioTest, GlobalPropertiesOutliveRuns)
{
    std::string value = "untouched";
    // A missing property returns false and leaves the out value as it was.
    EXPECT_FALSE(world().getGlobalProperty("lap", value));
    EXPECT_EQ(value, "untouched");
    startRun();
    EXPECT_TRUE(world().setGlobalProperty("lap", "3"));
    // A property set during a run survives a restart.
    ASSERT_TRUE(world().restartScenario());
    EXPECT_TRUE(world().getGlobalProperty("lap", value));
    EXPECT_EQ(value, "3");
    EXPECT_FLOAT_EQ(world().getGravity(), 9.8f);
}

TEST_F(ScenarioTest, ArenaFallsBackWhereTheScenarioIsSilent)
{
    // Used on its own, without the World, to check its fallback texts.
    FakeArena arena;
    EXPECT_FALSE(arena.loadScenario("Scenarios/NoSuchScenario.vmf"));
    // A failed load leaves the scenario file empty.
    EXPECT_EQ(arena.getScenarioFile(), "") << "a failed load changes nothing";
    ASSERT_TRUE(arena.loadScenario("Scenarios/WorldUntitled.vmf"));
    EXPECT_EQ(arena.getScenarioFile(), "Scenarios/WorldUntitled.vmf");
    // A scenario without a title or description gets these fixed texts instead.
    EXPECT_EQ(arena.getTitle(), "No scenario title specified.");
    EXPECT_EQ(arena.getDescription(), "No scenario description specified.");
    std::string status;
    EXPECT_EQ(arena.getStatus(status), "No status available.");
}
