// The sound event map read from a fixture "sounds/sounds.map" and driven through the event
// queue, with QSound over the recording device behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "RecordingSoundDevice.h"
#include "SoundTestSupport.h"
#include "event/EventQueue.h"
#include "sound/QSound.h"
#include "sound/SoundFX.h"
#include "util/ErrorLog.h"

namespace {

std::vector<std::string>& reports()
{
    static std::vector<std::string> texts;
    return texts;
}

void recordReport(const char*, int, const char* text) { reports().push_back(text); }

// With the 20 characters of "ScenarioDraw = play " in front, the line is 164 characters long. Its
// first 127 characters hold 107 of the x's, so the remaining 33 x's and ".wav" arrive as a line of
// their own.
const std::string LongName = std::string(140, 'x') + ".wav"; // the line is read in two pieces

// There is one map line for each case the reader handles: comment lines (one indented), a blank
// line, comma separators, a CRLF ending, a volume token, loop, stop, play1 and none. The rejected
// lines are an unknown or wrongly cased event or command, a lone word, stop or play without its
// argument, a file the device reports missing, and a stop naming an event without an action.
std::string fixtureMap()
{
    return "' the fixture map\n"
           "   ' an indented comment\n"
           "\n"
           "MouseClickLeft = play, sounds\\click.wav, 50\r\n"
           "MouseClickRight=play sounds\\loud.wav 150\n"
           "MouseUpLeft = play sounds\\five.wav 50 9\n"
           "ScenarioWon = loop sounds\\music.wav\n"
           "ScenarioLost = stop ScenarioWon\n"
           "KeyPress = play1 sounds\\once.wav\n"
           "KeyRelease = play1 sounds\\once.wav\n"
           "MouseMove = none\n"
           "MouseUpRight = stop KeyPress\n"
           "MouseDownLeft = stop MouseDragLeftStart\n"
           "NoSuchEvent = play sounds\\x.wav\n"
           "MouseMove = jump sounds\\x.wav\n"
           "mouseclickleft = play sounds\\x.wav\n"
           "MouseMove = Play sounds\\x.wav\n"
           "lonely\n"
           "MouseMove = stop\n"
           "MouseMove = play\n"
           "MouseMove = play sounds\\missing.wav\n"
           "ScenarioDraw = play " + LongName + "\n";
}

class SoundFXTest : public ::testing::Test {
protected:
    // The map is written after programDirectory() has kept the folder, so the restore after each
    // test removes it and every test writes it again.
    void SetUp() override
    {
        soundtest::writeFile(soundtest::programDirectory() + "/sounds/sounds.map", fixtureMap());
        device.missing.insert("sounds\\missing.wav");
        ASSERT_TRUE(sound.init(8, 22050));
    }
    void TearDown() override { EventQueue::clear(); }

    void dispatch(const char* name) { EventQueue::processEvent(event::Event(eventTypeFromName(name))); }
    int plays() const { return device.count("play("); }

    // Members are built in declaration order, so the log filter is on before QSound starts, and
    // device exists before sound is constructed on it.
    soundtest::ScopedLogFilter filter{"ew"};
    RecordingSoundDevice device;
    QSound sound{device};
};

TEST_F(SoundFXTest, ReadsEveryKindOfLineAndLogsTheBadOnes)
{
    LogCapture log;
    SoundFX fx("sounds/sounds.map", &sound);
    const std::string text = log.text();
    for (const char* line : {"SoundFX::reloadEventMap doesn't know about event 'NoSuchEvent'",
                             "SoundFX::reloadEventMap doesn't know about event 'mouseclickleft'",
                             "SoundFX::reloadEventMap bad command 'jump'",
                             "SoundFX::reloadEventMap bad command 'Play'",
                             "SoundFX::reloadEventMap has bogus line:\n   'lonely'",
                             "SoundFX::reloadEventMap stop command requires an event name.",
                             "SoundFX::reloadEventMap play and loop require a filename",
                             "SoundFX::reloadEventMap couldn't find sound 'sounds\\missing.wav'",
                             "SoundFX::reloadEventMap didn't find Event 'MouseDragLeftStart' to stop",
                             })
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // ... and the rest of it is a line of its own.
    EXPECT_NE(text.find("has bogus line:\n   '" + std::string(33, 'x') + ".wav'"), std::string::npos);
    EXPECT_EQ(text.find("the fixture map"), std::string::npos);
    EXPECT_EQ(text.find("indented comment"), std::string::npos);
    EXPECT_EQ(text.find("KeyPress' to stop"), std::string::npos); // only play1 there: nothing, silently

    // The long line's first piece of 127 characters still names its file.
    EXPECT_TRUE(device.has("openWave(" + LongName.substr(0, 127 - 20) + ")"));
    // The loop line leaves a sound of playback type 1, and ScenarioLost's stop line refers to that
    // same sound ID.
    const auto won = fx.actions().equal_range(eventTypeFromName("ScenarioWon"));
    ASSERT_NE(won.first, won.second);
    EXPECT_EQ(sound.getSoundProperties(won.first->second.soundId).getPlaybackType(), 1);
    const auto lost = fx.actions().equal_range(eventTypeFromName("ScenarioLost"));
    ASSERT_NE(lost.first, lost.second);
    EXPECT_EQ(lost.first->second.kind, SoundFX::Stop);
    EXPECT_EQ(lost.first->second.soundId, won.first->second.soundId);
    // MouseUpRight's stop finds KeyPress holding only a play1 action, so no action is made. Of the
    // many MouseMove lines, only "none" yields one.
    EXPECT_EQ(fx.actions().count(eventTypeFromName("MouseUpRight")), 0u);
    EXPECT_EQ(fx.actions().count(eventTypeFromName("MouseMove")), 1u); // the "none" line
}

TEST_F(SoundFXTest, VolumesComeFromAFourthTokenOnly)
{
    SoundFX fx("sounds/sounds.map", &sound);
    // Only MouseClickLeft's 50 reads back as 0.5. The line with 150, the one with a fifth token
    // and a play1 line without a volume all give 1.0.
    const std::pair<const char*, float> cases[] = {
        {"MouseClickLeft", 0.5f}, {"MouseClickRight", 1.0f}, {"MouseUpLeft", 1.0f}, {"KeyPress", 1.0f}};
    for (const auto& [name, volume] : cases) {
        const auto found = fx.actions().find(eventTypeFromName(name));
        ASSERT_NE(found, fx.actions().end()) << name;
        EXPECT_FLOAT_EQ(sound.getSoundProperties(found->second.soundId).getVolume(), volume) << name;
    }
}

TEST_F(SoundFXTest, EventsPlayAndStopTheirSoundsWithoutBeingConsumed)
{
    SoundFX fx("sounds/sounds.map", &sound);
    LogCapture log;
    dispatch("MouseClickLeft");
    EXPECT_EQ(plays(), 1);
    EXPECT_TRUE(device.has("setVolume(0, 16383)"));
    EXPECT_TRUE(log.contains("Event:MouseClickLeft"));
    dispatch("ScenarioWon");
    EXPECT_TRUE(device.calls.back().find(", -1)") != std::string::npos) << device.calls.back();
    dispatch("ScenarioLost");
    // The click took channel 0 (see the setVolume check) and the loop took channel 1, which the
    // stop line halts.
    EXPECT_EQ(device.calls.back(), "stopChannel(1, 0x0)");
    // Called directly, the handler returns false, so the event is not consumed, yet the click
    // plays again.
    EXPECT_FALSE(fx.handleEvent(event::Event(eventTypeFromName("MouseClickLeft"))));
    dispatch("MouseMove"); // bound to silence
    // There are three plays: the dispatched click, the loop and the direct call. MouseMove's
    // "none" adds nothing.
    EXPECT_EQ(plays(), 3);
    // An event without a line in the map is named too.
    EXPECT_EQ(fx.actions().count(eventTypeFromName("MouseUpRight")), 0u);
    dispatch("MouseUpRight");
    EXPECT_TRUE(log.contains("Event:MouseUpRight"));
    EXPECT_EQ(plays(), 3);
}

// KeyPress and KeyRelease both play1 the same file and share one latch. Once one plays, neither
// plays again until a MouseDownLeftNotify or MouseDownRightNotify clears it.
TEST_F(SoundFXTest, PlayOnceActionsShareOneLatchResetByMouseDownNotifies)
{
    SoundFX fx("sounds/sounds.map", &sound);
    dispatch("KeyPress");
    EXPECT_EQ(plays(), 1);
    dispatch("KeyRelease");
    dispatch("KeyPress");
    EXPECT_EQ(plays(), 1);
    dispatch("MouseDownLeftNotify");
    dispatch("KeyRelease");
    EXPECT_EQ(plays(), 2);
    dispatch("MouseDownRightNotify");
    dispatch("KeyPress");
    EXPECT_EQ(plays(), 3);
}

TEST_F(SoundFXTest, AMissingMapIsLoggedAndLeavesTheMapEmpty)
{
    // Logged and shown on standard error, never an assertion report (which ends the game).
    reports().clear();
    // Reports are caught instead of shown, and standard error is captured, only around the
    // constructor. The default hook goes back before the checks.
    ErrorLog::setSuspendHook(recordReport);
    LogCapture log;
    testing::internal::CaptureStderr();
    SoundFX fx("sounds/nothere.map", &sound);
    const std::string shown = testing::internal::GetCapturedStderr();
    ErrorLog::setSuspendHook(defaultSuspendHook);
    EXPECT_TRUE(fx.actions().empty());
    EXPECT_TRUE(reports().empty());
    // The same line, newline included, must appear both in the log file and on standard error.
    const std::string line = "SoundFX::reloadEventMap failure: sounds/nothere.map Not a valid file name.\n";
    EXPECT_TRUE(log.contains(line)) << log.text();
    EXPECT_NE(shown.find(line), std::string::npos) << shown;
}

} // namespace
