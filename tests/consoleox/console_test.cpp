// The console object's events, layout loading and commands, and the hierarchy view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "SuspendRecorder.h"
#include "consoleox/ComponentScreenManager.h"
#include "consoleox/Console.h"
#include "consoleox/ConsoleHierarchy.h"
#include "consoleui/ComponentTree.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/ManagerSlot.h"
#include "util/console/CommandProcessor.h"
#include "util/console/ConsoleCommand.h"
#include "vm/TempVm.h"
#include "vm/loading/LoadingTestSupport.h"

namespace {

// Records each event as its name, plus " " and its string payload when there is one, and never
// claims it.
class Watcher : public event::EventHandler {
public:
    bool handleEvent(const event::Event& e) override
    {
        seen.push_back(event::eventName(e.type) + (e.s.empty() ? std::string() : " " + e.s));
        return false;
    }
    std::vector<std::string> seen;
};

// Counts how often the word "testmark" runs; its reply and help are empty.
class MarkCommand : public ConsoleCommand {
public:
    MarkCommand() : ConsoleCommand("testmark") {}
    std::string run(const Tokens&) override
    {
        ++runs;
        return {};
    }
    std::string help() override { return {}; }
    int runs = 0;
};

class ConsoleTest : public testing::Test {
protected:
    // Destroying the console here makes every test build a fresh one over a cleared queue and
    // tree.
    ConsoleTest()
    {
        vmtest::programDirectory();
        EventQueue::clear();
        ComponentTree::reset();
        Console::destroyInstance();
    }
    ~ConsoleTest() override
    {
        Console::destroyInstance();
        EventQueue::clear();
        ComponentTree::reset();
        // One test flips the global debug switch, so it is set back for the tests after it.
        setConsoleDebug(false);
        // The temporary machines the layouts were loaded in stay pooled.
        while (!TempVmManager::getInstance()->idle().empty())
            destroyVM(TempVmManager::getInstance()->acquire());
    }
    std::vector<std::string> drain()
    {
        // Clearing first makes the result hold only what this single round of due events
        // dispatched.
        watcher.seen.clear();
        EventQueue::processDueEvents();
        return watcher.seen;
    }

    Watcher watcher;
};

// Mode names match exactly and case-sensitively. "scenariomode" posts nothing, while
// "ScenarioMode" posts both bound events in the order they were bound.
TEST_F(ConsoleTest, ModeEventsArePostedInBindingOrderForTheExactName)
{
    Console& console = Console::getInstanceWithoutLayouts();
    EventQueue::registerHandler(&watcher, 2);
    console.bindModeEvent("ScenarioMode", event::Event(event::ActivateUI, {}, {}, 0, 0, 0, 0, 0.0f, "first"));
    console.bindModeEvent("ScenarioMode", event::Event(event::DeactivateUI, {}, {}, 0, 0, 0, 0, 0.0f, "second"));
    // processEvent dispatches at once; the bound events it posts only come out in the following
    // drain.
    EventQueue::processEvent(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "scenariomode"));
    EXPECT_TRUE(drain().empty());
    EventQueue::processEvent(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, "ScenarioMode"));
    EXPECT_EQ(drain(), (std::vector<std::string>{"ActivateUI first", "DeactivateUI second"}));
}

TEST_F(ConsoleTest, AKeyPressRunsItsBindingAndGoesOn)
{
    Console& console = Console::getInstanceWithoutLayouts();
    EventQueue::registerHandler(&watcher, 2);
    static MarkCommand mark;
    mark.runs = 0;
    ConsoleCommand::bindKey(59, "testmark");
    const event::Event press(event::KeyPress, {}, {}, 0, 0, 0, 59);
    // The console runs the binding and still returns false, so dispatch goes on. The direct call
    // and the queued dispatch each run it, which gives two runs, but the watcher only sees the one
    // from processEvent.
    EXPECT_FALSE(console.handleEvent(press));
    EventQueue::processEvent(press);
    EXPECT_EQ(mark.runs, 2);
    EXPECT_EQ(watcher.seen, std::vector<std::string>{"KeyPress"});
    // Key bindings are global, so key 59 is freed for later tests.
    ConsoleCommand::unbindKey(59);
}

TEST_F(ConsoleTest, TheTogglerTakesItsEventsFirst)
{
    Console& console = Console::getInstanceWithoutLayouts();
    // Closing a console that is already closed is declined. Opening is accepted and starts a move,
    // during which a second open is declined.
    EXPECT_FALSE(console.handleEvent(event::Event(event::CloseConsole)));
    EXPECT_TRUE(console.handleEvent(event::Event(event::OpenConsole)));
    EXPECT_FALSE(console.handleEvent(event::Event(event::OpenConsole))); // it moves now
    // The opening paused the command processor under "consoleMoving"; that singleton outlives the
    // fixture, so the pause is lifted here.
    CommandProcessor::getInstance()->resumeProcessing("consoleMoving");
}

TEST_F(ConsoleTest, OnlyAConsoleLayoutFileLoadsNothing)
{
    const std::string folder = vmtest::programDirectory() + "/layouts";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/ConsoleLayout.vmf") << "not a class file";
    LogCapture log;
    // A folder holding only ConsoleLayout.vmf makes loading return false without a per-layout
    // failure line, and the display is still ready; only the console's constructor logs the
    // failure.
    EXPECT_FALSE(loadFromBSLQel());
    EXPECT_TRUE(ComponentTree::getInstance().isDisplayReady());
    EXPECT_FALSE(log.contains("Couldn't load layout"));
    Console::getInstance();
    EXPECT_TRUE(log.contains("Console::Console(): loadFromBSLQel failed...correct filename?\n"));
    std::filesystem::remove_all(folder);
}

TEST_F(ConsoleTest, ABrokenLayoutIsReportedAndTheNextStillLoads)
{
    const std::string folder = vmtest::programDirectory() + "/layouts";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/ABroken.vmf") << "not a class file";
    std::ofstream(folder + "/BBroken.vmf") << "nor this";
    LogCapture log;
    SuspendRecorder reports; // an assertion report would end the game
    // Both files fail, and the failure of the first does not stop the second from being tried.
    EXPECT_FALSE(loadFromBSLQel());
    EXPECT_TRUE(SuspendRecorder::reports().empty());
    EXPECT_TRUE(log.contains("Console::loadFromBSLQel(): Couldn't load layout from layouts/ABroken.vmf.\n"));
    EXPECT_TRUE(log.contains("Console::loadFromBSLQel(): Couldn't load layout from layouts/BBroken.vmf.\n"));
    std::filesystem::remove_all(folder);
}

TEST_F(ConsoleTest, BothDebugCommandsInvertOneSwitch)
{
    // The two commands flip one switch: debug turns it on, and hierarchy turns it off again. With
    // an argument each prints its help and leaves the switch as it was. Neither word is listed.
    registerConsoleCommands();
    CommandProcessor& processor = *CommandProcessor::getInstance();
    EXPECT_EQ(processor.executeLine("toggleconsoledebug"), "Toggled console debug info.\n");
    EXPECT_TRUE(getConsoleDebug());
    EXPECT_EQ(processor.executeLine("toggleconsolehierarchy"), "Console debug hierarchy toggled.");
    EXPECT_FALSE(getConsoleDebug());
    EXPECT_EQ(processor.executeLine("toggleconsoledebug x"),
              "ToggleConsoleDebug - toggles drawing of various console mode info.\n");
    EXPECT_EQ(processor.executeLine("toggleconsolehierarchy x"),
              "ToggleConsoleHierarchy: Draws a tree of the console modes and components (for debugging).\n");
    EXPECT_FALSE(getConsoleDebug());
    for (const auto& [word, command] : ConsoleCommand::commands()) {
        if (word == "toggleconsoledebug" || word == "toggleconsolehierarchy") {
            EXPECT_FALSE(command->isListed()) << word;
        }
    }
}

TEST_F(ConsoleTest, TheHierarchyViewDrawsModesComponentsAndNestedRegions)
{
    struct Text {
        std::string text;
        float x, y;
        Color colour;
        float alpha;
    };
    std::vector<Text> drawn;
    setHierarchyTextSink([&](const std::string& t, float x, float y, Color c, float a) { drawn.push_back({t, x, y, c, a}); });
    RCPtr<ScreenRegion> region(new ScreenRegion);
    region->setModeNamed("First");
    RCPtr<RegionMode> second = region->setModeNamed("Second");
    region->setModeNamed("Third");
    // Index 1 is "Second", the second mode made. It becomes current and is drawn white, while the
    // other modes are drawn blue.
    region->setCurrentMode(1);
    for (const char* name : {"Go", "Back"}) {
        // Plain RegionMode objects stand as components here; only their names are drawn, in
        // yellow, indented by 0.2 of a column.
        RCPtr<RegionMode> component(new RegionMode);
        component->setName(name);
        second->addComponent(RCPtr<ConsoleComponent>(component.get()));
    }
    second->getOrCreateSubRegion()->setModeNamed("Nested"); // its current mode
    setConsoleHierarchyAlpha(0.5f);

    // The return value is the row after the last one used: Second, Go and Back take rows 4 to 6,
    // which gives 7.
    EXPECT_EQ(drawHierarchyMode(second, 4, 1, true), 7);
    EXPECT_EQ(drawn.size(), 4u);
    drawn.clear();
    // Five rows (0 to 4) give 5. The nested region's current mode is drawn one column right, on
    // the row of the mode that owns it (column 1, row 1), and takes no row of its own. One column
    // is 1333.3334 units of x and one row is 100 units of y.
    EXPECT_EQ(drawHierarchyRegion(region, 0, 0), 5);
    ASSERT_EQ(drawn.size(), 6u);
    const Color white(8), blue(11), yellow(15);
    const struct {
        const char* text;
        float column;
        int row;
        Color colour;
    } expected[] = {{"First", 0, 0, blue},   {"Second", 0, 1, white},  {"Go", 0.2f, 2, yellow},
                    {"Back", 0.2f, 3, yellow}, {"Nested", 1, 1, white}, {"Third", 0, 4, blue}};
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].text, expected[i].text);
        EXPECT_FLOAT_EQ(drawn[i].x, expected[i].column * 1333.3334f) << i;
        EXPECT_FLOAT_EQ(drawn[i].y, static_cast<float>(expected[i].row) * 100.0f) << i;
        EXPECT_EQ(drawn[i].colour, expected[i].colour) << i;
        EXPECT_FLOAT_EQ(drawn[i].alpha, 0.5f);
    }
    // The sink captures drawn by reference, so it is cleared before the vector goes out of scope.
    setHierarchyTextSink({});
}

} // namespace

// A screen manager made before the console that drops it: at the end of the process the
// console must go first. Static destruction would free them in the reverse order of first
// use, the manager first, and the console's destructor would then reach a freed holder.
TEST(ConsoleShutdown, AProcessEndsCleanlyWhateverOrderItsManagersWereMadeIn)
{
    // The threadsafe style re-runs the test binary for each death test, so each child starts with
    // no managers made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Ended by exit(), as a process whose main returns.
    EXPECT_EXIT(
        {
            vmtest::programDirectory();
            ComponentScreenManager::getInstance();
            Console::getInstanceWithoutLayouts();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    // The game's and the tests' end: the fixed order frees them, the console first.
    EXPECT_EXIT(
        {
            vmtest::programDirectory();
            ComponentScreenManager::getInstance();
            Console::getInstanceWithoutLayouts();
            util::shutdownManagers();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
