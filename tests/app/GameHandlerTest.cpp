// The game handler, the countdown and the game flow's commands against recording ports.
#include <gtest/gtest.h>

#include "AppFakes.h"
#include "LogCapture.h"
#include "SuspendRecorder.h"
#include "app/Countdown.h"
#include "app/GameHandler.h"
#include "event/EventQueue.h"
#include "util/GameVariables.h"
#include "util/console/ConsoleCommand.h"

namespace {

// Records every event the chain offers it.
class Watcher : public event::EventHandler {
public:
    // Returning false leaves the event unhandled so the chain can offer it on; seen keeps each
    // type in arrival order.
    bool handleEvent(const event::Event& e) override
    {
        seen.push_back(e.type);
        return false;
    }
    std::vector<int32_t> seen;
};

class GameHandlerTest : public testing::Test {
protected:
    GameHandlerTest()
    {
        GameHandler::getInstance(); // its own first registration, cleared at once
        EventQueue::clear();
        Countdown::getInstance().reset();
        // The fake ports know the three layout roots, all inactive, and the end-of-scenario and
        // browser variables start off, so every test begins from the same state.
        ports.roots = {{"InGameLayout", false}, {"EndGameLayout", false}, {"CountdownLayout", false}};
        GameVariables::setBool("returnOnEndScenario", false);
        GameVariables::setString("startBrowser", "");
    }
    ~GameHandlerTest() override
    {
        EventQueue::clear();
        Countdown::getInstance().reset();
        GameVariables::setBool("returnOnEndScenario", false);
    }

    static bool handle(const event::Event& e) { return GameHandler::getInstance()->handleEvent(e); }
    // Key 1 is the Escape of the tests' names; the result is whatever the handler returns for it.
    static bool escape() { return handle(event::Event(event::KeyPress, {}, {}, 0, 0, 0, 1)); }
    void enterGame()
    {
        GameState::setGameMode(GameState::InGame); // starts the countdown
        // The countdown that entering the game starts is reset at once, and the calls from
        // entering are dropped, so tests see only their own calls.
        Countdown::getInstance().reset();
        ports.calls.clear();
    }
    // Runs the due events once past a local watcher and then clears the queue, so it returns the
    // types posted since the last clear and leaves the queue empty.
    std::vector<int32_t> postedTypes()
    {
        Watcher watcher;
        EventQueue::registerHandler(&watcher, 0);
        EventQueue::processDueEvents();
        EventQueue::clear();
        return watcher.seen;
    }

    FakePorts ports;
};

TEST_F(GameHandlerTest, EscapeInGameOpensTheMenuWithTheStatusAndClosesIt)
{
    enterGame();
    ports.scenarioStatus = "Lap 2 of 3";
    // The first Escape opens the in-game menu, shows the scenario status and pauses the clock, and
    // returns false; the second undoes all three.
    EXPECT_FALSE(escape());
    EXPECT_EQ(ports.calls, (CallLog{"activate(InGameLayout)", "scenarioMessage(Lap 2 of 3)", "pauseClock"}));
    ports.calls.clear();
    EXPECT_FALSE(escape());
    EXPECT_EQ(ports.calls, (CallLog{"deactivate(InGameLayout)", "resumeClock"}));
}

TEST_F(GameHandlerTest, EscapeInTheCountdownHoldsItsSecondsAndResumesThem)
{
    enterGame();
    Countdown& countdown = Countdown::getInstance();
    countdown.start();
    countdown.update(0.5f);
    ports.calls.clear();
    // During the countdown Escape shows the fallback status text and hides the countdown layout
    // instead of pausing the clock, and holds the countdown.
    escape();
    EXPECT_EQ(ports.calls, (CallLog{"activate(InGameLayout)", "scenarioMessage(No status available.)",
                                    "deactivate(CountdownLayout)"}));
    countdown.update(1.0f); // held: no time passes
    // The countdown starts at 3 seconds, less the 0.5 before Escape leaves 2.5; the held update of
    // 1.0 takes nothing.
    EXPECT_FLOAT_EQ(countdown.getSecondsLeft(), 2.5f);
    ports.calls.clear();
    escape();
    EXPECT_EQ(ports.calls, (CallLog{"deactivate(InGameLayout)", "activate(CountdownLayout)"}));
    EXPECT_FALSE(countdown.isSuspended());
}

TEST_F(GameHandlerTest, EscapeWithResultsClosesThemOnly)
{
    enterGame();
    // With the results layout active, Escape only closes it: no menu and no clock call.
    ports.roots["EndGameLayout"] = true;
    escape();
    EXPECT_EQ(ports.calls, (CallLog{"deactivate(EndGameLayout)"}));
}

TEST_F(GameHandlerTest, EscapeOutsideTheGamePostsStartLoginMode)
{
    GameState::setGameMode(GameState::InConsole);
    // Outside play, in the console or in the viewer, Escape posts StartLoginMode and touches no
    // layout.
    escape();
    EXPECT_EQ(postedTypes(), (std::vector<int32_t>{event::StartLoginMode}));
    enterGame();
    GameState::setViewerMode(true);
    escape();
    EXPECT_EQ(postedTypes(), (std::vector<int32_t>{event::StartLoginMode}));
    EXPECT_TRUE(ports.callsStartingWith({"activate", "deactivate"}).empty());
    // Other keys are not the handler's.
    GameState::setViewerMode(false);
    handle(event::Event(event::KeyPress, {}, {}, 0, 0, 0, 2));
    EXPECT_TRUE(postedTypes().empty());
    EXPECT_TRUE(ports.callsStartingWith({"activate", "deactivate", "pauseClock"}).empty());
}

TEST_F(GameHandlerTest, AMissingMenuRootIsLoggedAndTakenAsInactive)
{
    enterGame();
    // With no roots known, each lookup is logged and taken as inactive, so Escape still opens the
    // menu.
    ports.roots.clear();
    SuspendRecorder reports;
    LogCapture log;
    escape();
    EXPECT_TRUE(SuspendRecorder::reports().empty()) << "no assertion report: the game goes on";
    for (const char* root : {"InGameLayout", "EndGameLayout"})
        EXPECT_TRUE(log.contains(std::string("GameHandler: no root ") + root +
                                 " in the layouts (foundLayout); it is taken as inactive.\n"))
            << log.text();
    EXPECT_EQ(ports.callsStartingWith({"activate"}), (CallLog{"activate(InGameLayout)"}));
}

TEST_F(GameHandlerTest, ReturnOnEndScenarioSkipsTheResults)
{
    enterGame();
    // A results layout becoming active does nothing until returnOnEndScenario is set, and an
    // active in-game menu does not end the scenario; with the switch on, the results are closed
    // and the scenario ends at once.
    handle(event::Event(event::GotRootActiveState, {}, {}, 0, 0, 0, 0, 0.0f, "EndGameLayout"));
    EXPECT_TRUE(ports.calls.empty());
    GameVariables::setBool("returnOnEndScenario", true);
    handle(event::Event(event::GotRootActiveState, {}, {}, 0, 0, 0, 0, 0.0f, "InGameLayout"));
    EXPECT_TRUE(ports.calls.empty());
    handle(event::Event(event::GotRootActiveState, {}, {}, 0, 0, 0, 0, 0.0f, "EndGameLayout"));
    EXPECT_EQ(ports.calls, (CallLog{"deactivate(EndGameLayout)", "endScenario"}));
}

TEST_F(GameHandlerTest, PauseAndReturnToConsoleActOnlyInGame)
{
    // Before the game is entered both events are ignored.
    handle(event::Event(event::TogglePause));
    handle(event::Event(event::ScenarioReturnToConsoleEnd));
    EXPECT_TRUE(ports.calls.empty());
    enterGame();
    handle(event::Event(event::TogglePause));
    // The second TogglePause resumes because the fake clock now reports paused: the handler
    // decides from the clock state the ports report.
    ports.clockPaused = true;
    handle(event::Event(event::TogglePause));
    handle(event::Event(event::ScenarioReturnToConsoleEnd));
    EXPECT_EQ(ports.calls, (CallLog{"pauseClock", "resumeClock", "endScenario"}));
}

TEST_F(GameHandlerTest, QuittingWithAndWithoutABrowserPage)
{
    LogCapture log;
    // ExitGame sets quit whatever its text and returns false; only the text ABORT adds the log
    // line.
    EXPECT_FALSE(handle(event::Event(event::ExitGame, {}, {}, 0, 0, 0, 0, 0.0f, "bye")));
    EXPECT_TRUE(GameState::getQuit());
    EXPECT_FALSE(log.contains("aborted"));
    GameState::setQuit(false);
    EXPECT_FALSE(handle(event::Event(event::ExitGame, {}, {}, 0, 0, 0, 0, 0.0f, "ABORT")));
    EXPECT_TRUE(GameState::getQuit());
    EXPECT_TRUE(log.contains("GameHandler: Game aborted by user.\n"));

    // Each browser event stores its text in startBrowser, an empty one included, returns true, and
    // sets quit through the chain registered here.
    EventQueue::registerHandler(GameHandler::getInstance(), 2); // ExitGame goes through the chain
    std::string page;
    for (const char* text : {"https://example.org/ombrix", ""}) {
        GameState::setQuit(false);
        EXPECT_TRUE(handle(event::Event(event::ExitGameAndStartBrowser, {}, {}, 0, 0, 0, 0, 0.0f, text)));
        EXPECT_TRUE(GameState::getQuit()) << text;
        GameVariables::getString("startBrowser", page);
        EXPECT_EQ(page, text); // the built-in page is empty
    }
}

TEST_F(GameHandlerTest, TheCountdownShowsTwoOneZeroThenStartsTheClock)
{
    Countdown& countdown = Countdown::getInstance();
    countdown.start();
    EXPECT_EQ(ports.calls, (CallLog{"pauseClock"}));
    ports.calls.clear();
    for (int frame = 0; frame < 3; ++frame)
        countdown.update(1.0f);
    // Each one-second update shows the whole seconds left, 2, 1 and 0, activating the layout each
    // time; reaching zero resets and resumes the clock and hides the layout.
    EXPECT_EQ(ports.calls, (CallLog{"activate(CountdownLayout)", "countdownValue(2)", "activate(CountdownLayout)",
                                    "countdownValue(1)", "activate(CountdownLayout)", "countdownValue(0)",
                                    "resetClock", "resumeClock", "deactivate(CountdownLayout)"}));
    EXPECT_FALSE(countdown.isRunning());
    ports.calls.clear();
    // Once finished, an update only keeps the layout hidden.
    countdown.update(1.0f);
    EXPECT_EQ(ports.calls, (CallLog{"deactivate(CountdownLayout)"}));
    // A frame longer than what is left ends it at once, showing a negative whole number.
    countdown.start();
    ports.calls.clear();
    // 4.5 seconds taken from 3 leaves -1.5, shown as -1, and the clock is reset in the same
    // update.
    countdown.update(4.5f);
    EXPECT_EQ(ports.callsStartingWith({"countdownValue", "resetClock"}), (CallLog{"countdownValue(-1)", "resetClock"}));
}

TEST_F(GameHandlerTest, CommandsReplyAndChangeTheSwitches)
{
    registerGameCommands();
    CommandProcessor& processor = *CommandProcessor::getInstance();
    struct Case {
        const char* line;
        const char* reply;
    };
    // A command with the wrong number of arguments replies with its help line, togglepause outside
    // the game replies with nothing, and quit replies Bye. even with an extra argument.
    const Case cases[] = {
        {"drawboundingboxes 2", ""},
        {"drawboundingboxes", "DrawBoundingBoxes <0/1> - Sets drawing of bounding boxes in game mode on or off.\n"},
        {"toggledebugvectors", "Debug vectors will now be drawn."},
        {"toggledebugvectors", "Debug vectors will not be drawn."},
        {"toggledebugvectors x", "ToggleDebugVectors - Toggles drawing of debug vectors in game mode.\n"},
        {"playtrack 3", "Playing track..."},
        {"playtrack", "PlayTrack - Starts playing a CD track.\n"},
        {"togglepause", ""},
        {"togglepause now", "TogglePause - Pauses or unpauses the game when during competition.\n"},
        {"toggleboundingboxes x", "ToggleBoundingBoxes - Toggles drawing of bounding boxes in game mode.\n"},
        {"quit now", "Bye."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(processor.executeLine(c.line), c.reply) << c.line;
    EXPECT_TRUE(GameState::getDrawBoundingBoxes());
    processor.executeLine("toggleboundingboxes");
    EXPECT_FALSE(GameState::getDrawBoundingBoxes());
    processor.executeLine("drawboundingboxes 1");
    processor.executeLine("drawboundingboxes on");
    EXPECT_FALSE(GameState::getDrawBoundingBoxes());
    EXPECT_EQ(ports.callsStartingWith({"playTrack"}), (CallLog{"playTrack(3)"}));
    // Of all the lines above, only quit posts an event.
    EXPECT_EQ(postedTypes(), (std::vector<int32_t>{event::ExitGame}));
}

TEST_F(GameHandlerTest, TogglePauseCommandReachesTheHandlerAtOnce)
{
    registerGameCommands();
    // togglepause reaches the registered handler without a queue run, so the clock pauses inside
    // executeLine; in the console the same command touches no clock.
    EventQueue::registerHandler(GameHandler::getInstance(), 2);
    enterGame();
    CommandProcessor::getInstance()->executeLine("togglepause");
    EXPECT_EQ(ports.calls, (CallLog{"pauseClock"}));
    GameState::setGameMode(GameState::InConsole);
    ports.calls.clear();
    CommandProcessor::getInstance()->executeLine("togglepause");
    EXPECT_TRUE(ports.callsStartingWith({"pauseClock", "resumeClock"}).empty());
}

TEST_F(GameHandlerTest, QuitCommandPostsExitGameWhichEndsTheLoop)
{
    registerGameCommands();
    EventQueue::registerHandler(GameHandler::getInstance(), 2);
    EXPECT_EQ(CommandProcessor::getInstance()->executeLine("quit"), "Bye.");
    // quit only posts ExitGame: quit is set when the queue runs that event through the handler.
    EXPECT_FALSE(GameState::getQuit());
    EventQueue::processDueEvents();
    EXPECT_TRUE(GameState::getQuit());
}

} // namespace
