/*
 * Tests the startup helpers one at a time against the fake ports and log captures. The cases cover
 * error-level parsing into log filters, variable defaults and their reset, audio settings and a
 * failed sound start, the event-map name, and the viewer setup file, whose absence ends the
 * process.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "AppFakes.h"
#include "app/StartupRoutines.h"
#include "util/GameVariables.h"

namespace {

TEST(ErrorLevel, LevelsAndFiltersWriteTheirLineAndSetTheFilter)
{
    struct Case {
        std::string level;
        std::string line;
        std::string enabled;
        std::string disabled;
    };
    // The digits 0 to 3 map to fixed filters from none up to "ewi", and any other text is used as
    // the filter itself. Each case lists letters that must be enabled and letters that must be
    // disabled afterwards.
    const Case cases[] = {
        {"0", "Setting error level to no log output, careful!\n", "", "ewi"},
        {"1", "Setting error level to log errors only (no warnings or informationals).\n", "e", "wi"},
        {"2", "Setting error level to log errors and warnings.\n", "ew", "i"},
        {"3", "Setting error level to log errors, warnings and informationals.\n", "ewi", "k"},
        {"ew", "Setting log-message filter to 'ew'\n", "ew", "i"},
    };
    for (const Case& c : cases) {
        // Each case starts from the "e" filter and gets it back afterwards.
        ScopedLogFilter restore("e");
        LogCapture log;
        applyErrorLevel(c.level);
        EXPECT_EQ(log.text(), c.line) << c.level;
        for (char on : c.enabled)
            EXPECT_TRUE(ErrorLog::isEnabled(on)) << c.level << " " << on;
        for (char off : c.disabled)
            EXPECT_FALSE(ErrorLog::isEnabled(off)) << c.level << " " << off;
    }
}

TEST(VariableDefaults, EveryListedVariableIsPresetAndRunningAgainResets)
{
    setVariableDefaults();
    GameVariables::setBool("drawDebugHUD", true);
    GameVariables::setFloat("overdraw", 3.0f);
    GameVariables::setString("startBrowser", "http://x");
    // The second run puts back the three values changed above, so the defaults can be run again to
    // reset state.
    setVariableDefaults();

    const std::vector<std::pair<const char*, bool>> flags{
        {"fillClipVolumes", false}, {"drawClipVolumes", false}, {"drawLightPositions", false},
        {"drawAlphaGeometry", true}, {"drawDebugHUD", false}, {"drawExtendedHUD", false},
        {"drawButtonBorders", false}, {"drawFontBG", false}, {"arenaSorting", false},
        {"haveOpenGLContext", false}, {"zelkPhysicsTest", false}, {"outputObjects", false},
        {"computeOverdraw", false}, {"logEvents", false}, {"showComponentInfo", false},
        {"returnOnEndScenario", false}, {"authorizeAll", false}, {"allowFreeLook", true},
        {"areLoading", false}, {"fullscreen", false}, {"useGLScissor", true},
        {"showMouseCoords", false},
    };
    for (const auto& [name, value] : flags) {
        // Starting from the opposite value means a read that leaves the variable untouched cannot
        // pass.
        bool read = !value;
        EXPECT_NO_THROW(GameVariables::getBool(name, read)) << name;
        EXPECT_EQ(read, value) << name;
    }
    for (const char* name : {"drawOverlayText", "startBrowser", "homeDirectory"}) {
        // The "x" start value means an empty result must come from the variable itself.
        std::string text = "x";
        GameVariables::getString(name, text);
        EXPECT_EQ(text, "") << name;
    }
    float overdraw = 0.0f;
    GameVariables::getFloat("overdraw", overdraw);
    EXPECT_EQ(overdraw, -1.0f);
    int32_t frames = 1;
    GameVariables::getInt("MemSnapshotFrames", frames);
    EXPECT_EQ(frames, 0);
}

TEST(InitAudio, MusicAndSoundSettings)
{
    struct Case {
        std::map<std::string, std::string> settings;
        float music;
        std::string soundCall;
    };
    // Only nocdrom 1 or cdAudio 0 turns music off, and nocdrom 2 leaves it on. A negative rate or
    // zero channels falls back to 16 and 22050. 11025.7 is cut to 11025, and the channel count
    // comes first in the call.
    const Case cases[] = {
        {{}, 1.0f, "initSound(16,22050)"},
        {{{"user/daruzeviv/world/nocdrom", "1"}}, 0.0f, "initSound(16,22050)"},
        {{{"user/daruzeviv/world/nocdrom", "2"}}, 1.0f, "initSound(16,22050)"},
        {{{"user/daruzeviv/world/cdAudio", "0"}}, 0.0f, "initSound(16,22050)"},
        {{{"user/daruzeviv/world/sampleRate", "-5"}, {"user/daruzeviv/world/numChannels", "0"}}, 1.0f,
         "initSound(16,22050)"},
        {{{"user/daruzeviv/world/sampleRate", "11025.7"}, {"user/daruzeviv/world/numChannels", "8"}}, 1.0f,
         "initSound(8,11025)"},
    };
    for (const Case& c : cases) {
        FakePorts ports;
        for (const auto& [path, value] : c.settings)
            setSetting(path, value);
        initAudio();
        EXPECT_EQ(GameState::getCdAudio(), c.music);
        CallLog expected;
        // With music on, opening the music and playing the opening track come before the sound
        // start.
        if (c.music != 0.0f)
            expected = {"openMusic", "playOpeningTrack"};
        expected.push_back(c.soundCall);
        expected.push_back("createSoundEffects(sounds/sounds.map)");
        EXPECT_EQ(ports.calls, expected);
        EXPECT_TRUE(GameState::getSoundEnabled());
    }
}

TEST(InitAudio, FailedSoundLeavesSoundDisabled)
{
    FakePorts ports;
    // When the sound start fails, sound stays disabled, no effects are created, and one error line
    // is logged.
    ports.soundStarts = false;
    ErrorCapture errors;
    initAudio();
    EXPECT_FALSE(GameState::getSoundEnabled());
    EXPECT_EQ(ports.callsStartingWith({"createSoundEffects"}), CallLog{});
    EXPECT_EQ(errors.lines(), std::vector<std::string>{"initAudio(): Error initializing sound.\n"});
}

TEST(EventMap, DefaultOrTheSettingsName)
{
    FakePorts ports;
    // Without the setting, the default map is loaded. Once the setting is present, its path is
    // used instead.
    loadEventMap();
    setSetting("user/event/eventmap", "text/mine.map");
    loadEventMap();
    EXPECT_EQ(joinCalls(ports.calls), "loadEventMap(text/eventmap1.map)\nloadEventMap(text/mine.map)\n");
}

TEST(ViewerSetup, LinesAndTheViewedModel)
{
    FakePorts ports;
    ScopedLogFilter filter("ew");
    LogCapture log;
    // Leading spaces before rem and blank lines are ignored. A bare skybox loads an empty name, an
    // unknown command only warns, and the viewed model is added last.
    ports.files["text/viewer.setup"] = "   rem a comment\n\nskybox models/sky.cob\nskybox\nspin 3\n";
    GameState::setViewerFileName("models/car.cob");
    BuildViewer();
    EXPECT_EQ(joinCalls(ports.calls),
              "loadRoomModel(models/sky.cob)\nloadRoomModel()\naddViewerModel(models/car.cob)\n");
    EXPECT_EQ(GameState::getViewerObjectId(), 7);
    EXPECT_TRUE(log.contains("Warn: Bogus command 'spin' in setup file.\n"));
}

TEST(ViewerSetup, NoModelNameAddsNoObject)
{
    FakePorts ports;
    // With only a rem line and no viewer file name set, no port call is made.
    ports.files["text/viewer.setup"] = "rem\n";
    BuildViewer();
    EXPECT_TRUE(ports.calls.empty());
}

TEST(ViewerSetupDeathTest, AMissingSetupFileIsFatal)
{
    // The threadsafe style runs the child by re-executing the test binary, and that child must
    // exit with 255 and the open error.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FakePorts ports;
            BuildViewer();
        },
        testing::ExitedWithCode(255), "Couldn't open text/viewer.setup");
}

} // namespace
