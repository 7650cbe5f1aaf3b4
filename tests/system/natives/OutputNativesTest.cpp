// The general natives for output, global properties, HUD messages and named data, called
// as the machine calls them: `this` on top of the stack, the first argument below it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "LogCapture.h"
#include "consoleox/DebugHud.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "event/MessageLogger.h"
#include "system/NativeCallSupport.h"
#include "system/SystemGeneralOutput.h"
#include "system/SystemObject.h"
#include "vm/VmHeap.h"
#include "world/World.h"
#include "world/WorldTestSupport.h"

using namespace worldtest;

namespace {

// Keeps a copy of each event dispatched to it, so a test can read the type, `i` and `s` fields
// after the queue has run; it returns false for every event.
class Recorder : public event::EventHandler {
public:
    bool handleEvent(const event::Event& e) override
    {
        seen.push_back(e);
        return false;
    }
    std::vector<event::Event> seen;
};

// Each test gets a fresh HUD screen size, a fresh calling machine and an empty event queue that
// has `recorder` registered; TearDown undoes all of these.
class OutputNativesTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The HUD's window, 640 x 480.
        DebugHud::setScreenSize([](int32_t& width, int32_t& height) {
            width = 640;
            height = 480;
        });
        // Called only so that the system object exists before any native runs.
        SystemObject::getInstance();
        mCaller = std::make_unique<ProbeThinking>();
        // The queue is cleared before registering, so events left by an earlier test never reach
        // `recorder`.
        event::EventQueue::clear();
        event::EventQueue::registerHandler(&recorder, 2);
    }
    void TearDown() override
    {
        // HUD messages are cleaned up first, while the HUD they were shown on still exists, and
        // only then is the HUD destroyed.
        SystemGeneral::cleanupHudMessages();
        DebugHud::destroyInstance();
        DebugHud::setScreenSize(nullptr);
        event::EventQueue::clear();
        mCaller.reset();
        World::Free();
        WorldTest::TearDown();
    }
    VirtualMachine& vm() { return *mCaller->getVM(); }
    StackOps& stack() { return vm().getStackOps(); }
    template <class... Args>
    void call(SystemFunction::Handler native, Args... args)
    {
        nativetest::pushArgs(stack(), args...);
        stack().pushData(vm().getThis());
        native(vm());
    }
    // Id 0 asks for a new line. The natives answer with the new id, 0 when no line is made, or -1
    // for an id they don't know, as the tests below trace.
    int32_t displayString(int32_t id, const char* text, int32_t color)
    {
        call(SystemGeneral::sys_displayString, id, text, color);
        return stack().popInt();
    }

    std::unique_ptr<ProbeThinking> mCaller;
    Recorder recorder;
};

} // namespace

TEST_F(OutputNativesTest, HudMessagesAreMadeChangedAndRemovedByID)
{
    const int32_t id = displayString(0, "lap 1", 3);
    EXPECT_NE(id, 0);
    EXPECT_NE(id, -1);
    // The new message takes one shown line on the HUD.
    EXPECT_EQ(DebugHud::getInstance().shownCount(), 1);

    EXPECT_EQ(displayString(id, "lap 2", 20), 0); // outside 0..15: colour 0
    EXPECT_EQ(DebugHud::getInstance().shownCount(), 1);
    // An id that was never handed out gives -1 and changes nothing.
    EXPECT_EQ(displayString(12345, "x", 1), -1);

    // Empty text with colour -1 removes the line: the answer is 0 and the shown count drops from 1
    // to 0.
    EXPECT_EQ(displayString(id, "", -1), 0);
    EXPECT_EQ(DebugHud::getInstance().shownCount(), 0);
    // Forgotten with its line.
    EXPECT_EQ(displayString(id, "again", 2), -1);
    // Each call left exactly one result and each result was popped, so the stack is back to empty.
    EXPECT_EQ(stack().size(), 0u);
}

TEST_F(OutputNativesTest, AFullHudAnswersZeroAndTheRunEndForgetsEveryID)
{
    std::vector<int32_t> ids;
    // Every slot of the HUD is filled once. Each id must be non-zero and unique, and one more
    // request must give 0.
    const int slots = DebugHud::getInstance().slotCount();
    for (int n = 0; n < slots; ++n)
        ids.push_back(displayString(0, "line", 1));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0), 0);
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(displayString(0, "one too many", 1), 0);

    // The world calls its cleanup handlers when a run ends.
    World::getInstance()->getCleanupHandlers().callHandlers();
    // The cleanup empties the HUD, and every id it handed out now gives -1.
    EXPECT_EQ(DebugHud::getInstance().shownCount(), 0);
    for (int32_t id : ids)
        EXPECT_EQ(displayString(id, "x", 1), -1);
}

TEST_F(OutputNativesTest, AMessageWhoseDisplayWasDeletedIsForgotten)
{
    const int32_t kept = displayString(0, "before", 1);
    const int32_t changed = displayString(0, "before too", 1);
    ASSERT_GT(kept, 0);
    ASSERT_GT(changed, 0);
    DebugHud::destroyInstance(); // its lines go with it (the sanitizer sees any use of them)

    EXPECT_EQ(displayString(changed, "after", 2), -1);
    // The ids keep counting across the destroyed HUD: `kept` is n, `changed` is n + 1, so the next
    // one is n + 2.
    EXPECT_EQ(displayString(0, "new display", 1), kept + 2);
    EXPECT_EQ(DebugHud::getInstance().shownCount(), 1);
    SystemGeneral::cleanupHudMessages(); // leaves the dead line alone, removes the live one
    EXPECT_EQ(DebugHud::getInstance().shownCount(), 0);
    EXPECT_EQ(displayString(kept, "x", 1), -1);
}

TEST_F(OutputNativesTest, WithoutADisplayNoHudMessageIsMade)
{
    // With no size callback there is no display. The native answers 0, writes its log line and
    // shows nothing.
    DebugHud::setScreenSize(nullptr);
    LogCapture log;
    EXPECT_EQ(displayString(0, "lap 1", 3), 0);
    EXPECT_TRUE(log.contains("SystemGeneral::sys_displayString(): no display for the HUD"));
    EXPECT_EQ(DebugHud::getInstance().shownCount(), 0);
}

TEST_F(OutputNativesTest, DisplayPostsToTheConsoleAndWritesTheTranscript)
{
    const std::string path = programDirectory() + "/transcript.log";
    // The old file is removed so that the file read back holds only this call's line.
    std::remove(path.c_str());
    MessageLogger::getInstance()->openLogFile(path);
    call(SystemGeneral::sys_display, "x", 12);
    MessageLogger::getInstance()->closeLogFile();
    // Queued, not dispatched at once.
    EXPECT_TRUE(recorder.seen.empty());
    event::EventQueue::processDueEvents();
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].type, event::DoDisplayConsoleString);
    EXPECT_EQ(recorder.seen[0].i, 12);
    EXPECT_EQ(recorder.seen[0].s, "x");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "results: x\n");
    EXPECT_EQ(stack().size(), 0u);
}

TEST_F(OutputNativesTest, ScriptLogLinesNeedClassZ)
{
    {
        // Filter "ez" lets the script lines through. 0.1f must print as "0.1", not with its full
        // float digits.
        ErrorLog::setFilter("ez");
        LogCapture log;
        call(SystemGeneral::sys_printIntToLog, "n", 7);
        call(SystemGeneral::sys_printFloatToLog, "f", 2.5f);
        call(SystemGeneral::sys_printFloatToLog, "g", 0.1f);
        call(SystemGeneral::sys_printToLog, "plain");
        EXPECT_TRUE(log.contains("n: 7\n"));
        EXPECT_TRUE(log.contains("f: 2.5\n"));
        EXPECT_TRUE(log.contains("g: 0.1\n"));
        EXPECT_TRUE(log.contains("plain\n"));
    }
    // Under "ewi" the same natives write nothing, because that filter has no z.
    ErrorLog::setFilter("ewi");
    LogCapture log;
    call(SystemGeneral::sys_printIntToLog, "quiet", 7);
    call(SystemGeneral::sys_printToLog, "quiet");
    EXPECT_FALSE(log.contains("quiet"));
    EXPECT_EQ(stack().size(), 0u);
}

TEST_F(OutputNativesTest, GlobalPropertiesOutliveTheirRun)
{
    // An unset name reads back as the empty string.
    call(SystemGeneral::sys_getGlobalProperty, "never");
    EXPECT_EQ(std::string(stack().popString()), "");
    call(SystemGeneral::sys_setGlobalProperty, "best", "12.5");
    // The second set replaces the first, and the value survives the run's cleanup handlers.
    call(SystemGeneral::sys_setGlobalProperty, "best", "11.0");
    World::getInstance()->getCleanupHandlers().callHandlers();
    call(SystemGeneral::sys_getGlobalProperty, "best");
    EXPECT_EQ(std::string(stack().popString()), "11.0");
}

TEST_F(OutputNativesTest, HeapSizesAreTheCallingMachines)
{
    // Both sizes come from the heap of the machine whose `this` was passed: the allocated size is
    // the used bytes and the pool size is the heap's total size.
    call(SystemGeneral::sys_getAllocatedHeapSize);
    EXPECT_EQ(stack().popInt(), vm().getHeap().getUsed());
    call(SystemGeneral::sys_getAllocatedPoolSize);
    EXPECT_EQ(stack().popInt(), vm().getHeap().getSize());
}

TEST_F(OutputNativesTest, NamedDataNeedsTheArenaForSharedPools)
{
    LogCapture log;
    // Scopes 0 and -1 need the arena. With none loaded, both push null data and log the arena
    // line.
    for (int32_t scope : {0, -1}) {
        call(SystemGeneral::sys_getNamedData, "Shared", "score", scope);
        VmData out;
        stack().popData(out);
        EXPECT_TRUE(out.isNull()) << scope;
    }
    EXPECT_TRUE(log.contains("SystemGeneral::sys_getNamedData(): arena"));
    // Any positive scope is pool 0 of the caller's own machine.
    call(SystemGeneral::sys_getNamedData, "NotNamedData", "mine", 5);
    stack().pop();
    call(SystemGeneral::sys_getNamedData, "NotNamedData", "mine", 1);
    stack().pop();
    // Scopes 5 and 1 both reach pool 0 of the caller's machine.
    EXPECT_TRUE(log.contains("VirtualMachine::getNamedData(0, NotNamedData, mine)"));
    EXPECT_EQ(stack().size(), 0u);
}
