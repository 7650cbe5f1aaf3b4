/*
 * Checks the order and gating of one MainLoop pass through the fake ports' call log. The fixture
 * starts in console mode with an empty log, and pass() returns only the calls made by a single
 * pass. The cases cover the console and game passes, physics-tick and clock-pause gating, command
 * lines against the event queue, message pumping, window recreation, the memory-snapshot
 * countdown, overdraw measuring, and how run() ends.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AppFakes.h"
#include "app/GameMain.h"
#include "app/StartupRoutines.h"
#include "app/WindowProc.h"
#include "util/GameVariables.h"

namespace {

class MainLoopTest : public testing::Test {
protected:
    MainLoopTest()
    {
        setVariableDefaults();
        // The mode is set before clearing, so the port calls made by switching modes are not part
        // of any pass.
        GameState::setGameMode(GameState::InConsole);
        ports.calls.clear();
    }

    // The calls of one pass.
    CallLog pass()
    {
        ports.calls.clear();
        loop.pass();
        return ports.calls;
    }

    FakePorts ports;
    MainLoop loop;
};

TEST_F(MainLoopTest, OpenConsoleIsPostedOnceOnTheFourthPass)
{
    for (int i = 1; i <= 10; ++i) {
        const CallLog calls = pass();
        const bool posted = !calls.empty() && calls.front() == "post(120)";
        EXPECT_EQ(posted, i == 4) << "pass " << i;
        // The queue is emptied after every pass, so an event posted on one pass cannot stop
        // command lines or posts on the next.
        ports.queue.clear();
    }
}

TEST_F(MainLoopTest, ConsolePassInOrder)
{
    EXPECT_EQ(joinCalls(pass()),
              "updateLights\nbuildRoomLightTables\nupdateMouse\nupdateKeyboard\nprojectMotion\n"
              "tickClock\nupdateListener\ndrawFrame\nrunGraphicsHandlers\nupdateClassStatistics\n");
}

TEST_F(MainLoopTest, GamePassRunsTheWorldTick)
{
    GameState::setGameMode(GameState::InGame);
    const CallLog calls = pass();
    const auto start = std::find(calls.begin(), calls.end(), "advanceCollisionFrame");
    // Guards that 14 calls follow the first advanceCollisionFrame before the subrange is built
    // from them.
    ASSERT_LE(start + 14, calls.end());
    const CallLog world(start, start + 14);
    EXPECT_EQ(joinCalls(world),
              "advanceCollisionFrame\nupdateVMs\nprojectMotion\ngenVisibleMatrices\ngenVisibleBoxes\n"
              "collideObjects\nflushProjectileDeletes\nexpireObjects\nfinalizeKinematics\noutputVisible\n"
              "tickClock\ncheckTimeout\nupdateListener\ndrawFrame\n");

    // With the clock paused, the world step (updateVMs) is skipped, but the listener update still
    // runs.
    ports.clockPaused = true;
    const CallLog paused = pass();
    EXPECT_EQ(std::find(paused.begin(), paused.end(), "updateVMs"), paused.end());
    EXPECT_NE(std::find(paused.begin(), paused.end(), "updateListener"), paused.end());
}

TEST_F(MainLoopTest, APassWellBeforeThePhysicsTickDrawsWithoutAdvancingTheWorld)
{
    // When the physics tick is not near, a game pass draws without updating VMs or ticking the
    // clock.
    ports.physicsTickNear = false;
    GameState::setGameMode(GameState::InGame);
    const CallLog game = pass();
    EXPECT_EQ(std::find(game.begin(), game.end(), "updateVMs"), game.end());
    EXPECT_EQ(std::find(game.begin(), game.end(), "tickClock"), game.end());
    EXPECT_NE(std::find(game.begin(), game.end(), "drawFrame"), game.end());

    // The console's models animate by the frame's time, so their motion runs every frame.
    GameState::setGameMode(GameState::InConsole);
    ports.clockPaused = true;
    pass();
    EXPECT_EQ(ports.callsStartingWith({"projectMotion", "tickClock", "updateListener", "drawFrame"}),
              (CallLog{"projectMotion", "updateListener", "drawFrame"}));

    // A running clock outside game mode (the viewer) moves objects only with its ticks.
    ports.clockPaused = false;
    pass();
    EXPECT_EQ(ports.callsStartingWith({"projectMotion", "tickClock", "drawFrame"}), CallLog{"drawFrame"});
    ports.physicsTickNear = true;
    pass();
    EXPECT_EQ(ports.callsStartingWith({"projectMotion", "tickClock", "drawFrame"}),
              (CallLog{"projectMotion", "tickClock", "drawFrame"}));
}

TEST_F(MainLoopTest, CommandLinesRunOnlyInPassesThatStartWithAnEmptyQueue)
{
    CommandProcessor* processor = CommandProcessor::getInstance();
    processor->enqueue("help rem");
    processor->enqueue("rem nothing to say");

    // An event that is queued but not yet due keeps the processor paused. Nothing is dispatched or
    // posted, and both lines stay queued.
    ports.queue.push_back({33, "", false}); // queued, not yet due
    CallLog calls = pass();
    EXPECT_TRUE(ports.callsStartingWith({"dispatch", "post"}).empty());
    EXPECT_TRUE(processor->isPaused());
    EXPECT_TRUE(processor->hasWork());

    // This pass begins with a due event, so it only dispatches that event and runs no command
    // line.
    ports.queue.front().due = true;
    pass();
    EXPECT_EQ(ports.callsStartingWith({"dispatch", "post"}), CallLog{"dispatch(33)"});
    EXPECT_TRUE(processor->hasWork());

    // The queue is empty at the start of this pass, so "help rem" runs and its reply is posted
    // with type 44.
    pass();
    EXPECT_EQ(ports.callsStartingWith({"post"}), CallLog{"post(44,Rem: this command is ignored.\n)"});
    EXPECT_EQ(ports.posted.back().type, 44);

    // This is the fourth pass since the fixture cleared the log, so the only post is the one that
    // OpenConsoleIsPostedOnceOnTheFourthPass expects.
    pass(); // the empty reply posts nothing (the pass posts the start event)
    EXPECT_EQ(ports.callsStartingWith({"post"}), CallLog{"post(120)"});
    EXPECT_FALSE(processor->hasWork());
}

TEST_F(MainLoopTest, GameModeRunsNoCommandLines)
{
    CommandProcessor* processor = CommandProcessor::getInstance();
    GameState::setGameMode(GameState::InGame);
    processor->enqueue("help rem");
    pass();
    pass();
    EXPECT_TRUE(processor->hasWork());
    EXPECT_TRUE(processor->isPaused());
    // Removes the line still queued in the processor so it does not carry over into later cases.
    processor->popNext();
}

TEST_F(MainLoopTest, InactiveOrQuittingPassesOnlyPumpAndProcess)
{
    // An inactive pass makes no port call at all.
    GameState::setActive(false);
    EXPECT_TRUE(pass().empty());
    GameState::setActive(true);
    // A quit message is only pumped, logged by its numeric type, and it sets the quit flag without
    // running the rest of the pass.
    ports.messages.push_back({WM_QUIT, 0, 0});
    EXPECT_EQ(joinCalls(pass()), "message(18)\n");
    EXPECT_TRUE(GameState::getQuit());
}

TEST_F(MainLoopTest, PumpedMessagesReachTheWindowProcedure)
{
    // The size message packs the height in the high 16 bits and the width in the low 16, which is
    // why reshape receives (640,480).
    ports.messages = {{WM_SIZE, 0, (480 << 16) | 640}, {WM_DESTROY, 0, 0}};
    loop.pumpMessages();
    EXPECT_EQ(joinCalls(ports.calls), "message(5)\nreshape(640,480)\nmessage(2)\npostQuitMessage\n");
    // Pumping the destroy message asks for a quit message but does not itself set the quit flag.
    EXPECT_FALSE(GameState::getQuit());
}

TEST_F(MainLoopTest, WindowPendingPumpsAgainAndRecreatesTheWindow)
{
    ports.windowPending = true;
    const CallLog calls = pass();
    EXPECT_EQ(ports.callsStartingWith({"initWindow"}), CallLog{"initWindow"});
}

TEST_F(MainLoopTest, MemSnapshotFramesCountsDownToZero)
{
    // Starting at 5, seven passes bring the counter to 0 and it stays there.
    GameVariables::setInt("MemSnapshotFrames", 5);
    for (int i = 0; i < 7; ++i)
        pass();
    int32_t frames = -1;
    GameVariables::getInt("MemSnapshotFrames", frames);
    EXPECT_EQ(frames, 0);
}

TEST_F(MainLoopTest, OverdrawIsMeasuredOnlyWithStencilAndArea)
{
    GameVariables::setBool("computeOverdraw", true);
    // A 4x2 area is 8 pixels, and a stencil sum of 12 over it gives an overdraw of 12 / 8 = 1.5.
    ports.width = 4;
    ports.height = 2;
    ports.stencilSum = 12;
    pass();
    EXPECT_EQ(ports.callsStartingWith({"beginOverdraw", "drawFrame", "endOverdraw"}),
              (CallLog{"beginOverdraw", "drawFrame", "endOverdraw(4,2)"}));
    float overdraw = 0.0f;
    GameVariables::getFloat("overdraw", overdraw);
    EXPECT_FLOAT_EQ(overdraw, 1.5f);

    // No stencil bits, or a zero width, skips the measurement entirely, and the stored overdraw
    // keeps its earlier 1.5.
    for (auto [stencil, width] : {std::pair{0, 4}, std::pair{8, 0}}) {
        ports.stencilBits = stencil;
        ports.width = width;
        pass();
        EXPECT_EQ(ports.callsStartingWith({"beginOverdraw", "drawFrame", "endOverdraw"}), CallLog{"drawFrame"});
    }
    GameVariables::getFloat("overdraw", overdraw);
    EXPECT_FLOAT_EQ(overdraw, 1.5f);
}

TEST_F(MainLoopTest, RunEndsWhenTheQuitFlagIsSet)
{
    // run() pumps until the quit message sets the flag, using up every queued message.
    ports.messages = {{WM_CREATE, 0, 0}, {WM_QUIT, 0, 0}};
    loop.run();
    EXPECT_TRUE(ports.messages.empty());
    EXPECT_TRUE(GameState::getQuit());
}

} // namespace
