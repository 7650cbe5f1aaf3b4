/*
 * Checks the static GameState through the fake ports. Each case builds a FakePorts first and then
 * reads what GameState returns and which port calls it made. Mode and viewer changes decide which
 * frame drawer is installed, and failed checks show up as reports in a SuspendRecorder. The
 * room-code cases parse the code file and look codes up in both directions, falling back to the
 * queried name when a lookup fails.
 */
#include <gtest/gtest.h>

#include "AppFakes.h"
#include "SuspendRecorder.h"
#include "app/FrameDrawer.h"
#include "app/GameState.h"

namespace {

// Turns a null drawer into "none", so every check can compare a plain string, including the case
// where no drawer is installed.
std::string drawerName()
{
    FrameDrawer* drawer = GameState::getFrameDrawer();
    return drawer ? drawer->name() : "none";
}

// The starting mode is the bare number 2, not one of the named modes used below, and no drawer is
// installed yet.
TEST(GameState, StartsInModeTwoWithoutDrawer)
{
    FakePorts ports;
    EXPECT_EQ(GameState::getGameMode(), 2);
    EXPECT_EQ(drawerName(), "none");
    EXPECT_TRUE(GameState::isActive());
    EXPECT_FALSE(GameState::getQuit());
    EXPECT_TRUE(GameState::getInvertMouse());
    EXPECT_EQ(GameState::getMouseSensitivity(), 0.0f);
    EXPECT_EQ(GameState::getCameraSpeedScale(), 1.0f);
}

TEST(GameState, ModesInstallTheirDrawerMouseModeAndCountdown)
{
    FakePorts ports;
    // Entering game mode switches relative mouse mode on and then starts a countdown. Entering
    // console mode only switches it off, with no countdown.
    GameState::setGameMode(GameState::InGame);
    EXPECT_EQ(drawerName(), "GameFrameDrawer");
    EXPECT_EQ(joinCalls(ports.calls), "relativeMode(1)\nstartCountdown\n");

    ports.calls.clear();
    GameState::setGameMode(GameState::InConsole);
    EXPECT_EQ(drawerName(), "ConsoleFrameDrawer");
    EXPECT_EQ(joinCalls(ports.calls), "relativeMode(0)\n");
}

TEST(GameState, AnUnknownModeIsAnAssertionAndLeavesNoDrawer)
{
    FakePorts ports;
    SuspendRecorder recorder;
    GameState::setGameMode(GameState::InConsole);
    // The unknown mode is still stored, but it removes the console drawer and produces exactly one
    // assertion report. The report string is compared in full.
    GameState::setGameMode(5);
    EXPECT_EQ(GameState::getGameMode(), 5);
    EXPECT_EQ(drawerName(), "none");
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0], "GameState:253:false");
}

TEST(GameState, ViewerModeInstallsItsDrawerButLeavingItChangesNothing)
{
    FakePorts ports;
    GameState::setGameMode(GameState::InConsole);
    // Turning viewer mode off while it is already off keeps the console drawer. Turning it off
    // after it was on keeps the viewer drawer, and only the flag reads false.
    GameState::setViewerMode(false);
    EXPECT_EQ(drawerName(), "ConsoleFrameDrawer");
    GameState::setViewerMode(true);
    EXPECT_EQ(drawerName(), "ViewerFrameDrawer");
    GameState::setViewerMode(false);
    EXPECT_EQ(drawerName(), "ViewerFrameDrawer");
    EXPECT_FALSE(GameState::getViewerMode());
}

TEST(GameState, NegativeMouseSensitivityIsReportedAndStored)
{
    FakePorts ports;
    SuspendRecorder recorder;
    // Zero is the boundary and passes without a report. The negative value produces one report but
    // is kept all the same.
    GameState::setMouseSensitivity(0.0f);
    EXPECT_TRUE(recorder.reports().empty());
    GameState::setMouseSensitivity(-1.0f);
    EXPECT_EQ(GameState::getMouseSensitivity(), -1.0f);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0], "GameState:320:newSens >= 0");
}

TEST(GameState, RoomModelLoadedEvenWhenTheFileDoesNotLoad)
{
    FakePorts ports;
    // The loaded flag follows the call, not the file, so a path that does not exist still counts
    // as loaded. Both calls reach the port with the path unchanged.
    GameState::loadRoomModel("models/none.cob");
    EXPECT_TRUE(GameState::isRoomModelLoaded());
    GameState::clearRoomModel();
    EXPECT_FALSE(GameState::isRoomModelLoaded());
    EXPECT_EQ(joinCalls(ports.calls), "loadRoomModel(models/none.cob)\nclearRoomModel\n");
}

TEST(GameState, SoundEffectsAreMadeOnce)
{
    FakePorts ports;
    // Only the first map reaches the port. The second call, even with a different file, makes no
    // call at all.
    GameState::createSoundFX("sounds/sounds.map");
    GameState::createSoundFX("sounds/other.map");
    EXPECT_EQ(joinCalls(ports.calls), "createSoundEffects(sounds/sounds.map)\n");
}

TEST(RoomCodes, LinesOfTwoTokensAreEntriesOthersWarn)
{
    // The "ew" filter lets warnings into the capture.
    ScopedLogFilter filter("ew");
    LogCapture log;
    std::map<std::string, std::string> codes;
    parseRoomCodes("AA  room_a\n"
                   "BB room_b extra\n"
                   "\n"
                   "AA\troom_a2\n"
                   "CC room_c\r\n",
                   "text/RoomCodes.txt", codes);
    // Only lines with exactly two tokens are kept, separated by spaces or a tab, so "AA  room_a"
    // counts. The later AA line replaces the earlier one. Lines split on '\n' alone, so the CR
    // stays at the end of room_c.
    const std::map<std::string, std::string> expected{{"AA", "room_a2"}, {"CC", "room_c\r"}};
    EXPECT_EQ(codes, expected);
    EXPECT_TRUE(log.contains("Warn: GameState::getRoomModelName: Ignoring invalid line in text/RoomCodes.txt: BB room_b extra\n"));
    EXPECT_TRUE(log.contains("Ignoring invalid line in text/RoomCodes.txt: \n"));
}

TEST(RoomCodes, LookUpsBothWaysWithFallbacks)
{
    FakePorts ports;
    // The CR after room_tg becomes part of the stored model name, as in the parser case above.
    ports.files["text/RoomCodes.txt"] = "TG room_tg\r\nAR arena\n";
    ErrorCapture errors;
    EXPECT_EQ(GameState::getRoomModelName("TG"), "room_tg");
    EXPECT_EQ(GameState::getRoomLetterCode("arena"), "AR");
    EXPECT_EQ(GameState::getRoomModelName("ZZ"), "ZZ");
    EXPECT_EQ(GameState::getRoomLetterCode("room_tg"), "room_tg"); // stored with its CR
    // Each of the two failed lookups logs one line and returns its own argument.
    ASSERT_EQ(errors.lines().size(), 2u);
    EXPECT_EQ(errors.lines()[0],
              "GameState::getRoomModelName(ZZ): Invalid room code, returning twoLetterCode as model name.\n");
    EXPECT_EQ(errors.lines()[1],
              "GameState::getRoomLetterCode(room_tg): Invalid model name, returning model name as letter code.\n");
}

TEST(RoomCodes, AMissingFileIsReportedOnceAndNotRetried)
{
    FakePorts ports;
    ErrorCapture errors;
    // The failed load is remembered. The file added afterwards is never read, so TG still comes
    // back unchanged. The three lines are the load error followed by the lookup fallbacks.
    EXPECT_EQ(GameState::getRoomModelName("TG"), "TG");
    ports.files["text/RoomCodes.txt"] = "TG room_tg\n";
    EXPECT_EQ(GameState::getRoomModelName("TG"), "TG");
    ASSERT_EQ(errors.lines().size(), 3u);
    EXPECT_EQ(errors.lines()[0], "GameState::getRoomModelName(): Error loading text/RoomCodes.txt.  No rooms available!\n");
}

} // namespace
