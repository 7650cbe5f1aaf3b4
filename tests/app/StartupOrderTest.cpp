/*
 * Runs startGame and shutdown against the fake ports and compares their call logs with the
 * expected order. Other cases check the viewer and verify switches, which settings feed the
 * subsystem step, and the failure code and stderr line when the renderer, window or a layout
 * fails. Failing starts return 1, and a completed start returns no value.
 */
#include <gtest/gtest.h>

#include "AppFakes.h"
#include "app/GameMain.h"
#include "util/GameVariables.h"

namespace {

TEST(StartupOrder, ConsoleStartInOrderWithTheSplashProgress)
{
    FakePorts ports;
    EXPECT_EQ(startGame({"/EXEC", "text/run.cfg"}), std::nullopt);
    // The splash values rise from 0.2 to 1 as startup goes on. The clock is reset twice, and
    // relative mouse mode is switched off before the textures are cached and back on once the
    // mouse is set up.
    const CallLog expected{
        "readSettings", "createGameHandler", "setupRenderer", "loadMessages",
        // initSubsystems
        "seedRandom", "resetClocks", "loadUserFilterSettings", "registerKeyListener",
        "setCamera(55,0.1,100)", "setupNatives", "loadEventMap(text/eventmap1.map)",
        // window and splash
        "initWindow", "showWindow", "splash(0.2)",
        "openMusic", "playOpeningTrack", "initSound(16,22050)", "createSoundEffects(sounds/sounds.map)",
        "splash(0.4)", "createConsole", "splash(0.6)", "resetClock", "relativeMode(0)",
        "printGLErrors(GameMain.cpp line 613)", "cacheAllTextures", "splash(0.8)", "initMouse",
        "relativeMode(1)", "splash(0.9)", "initKeyboard", "printGLErrors(GameMain.cpp line 638)",
        "resetClock", "splash(1)",
    };
    EXPECT_EQ(joinCalls(ports.calls), joinCalls(expected));
    EXPECT_EQ(GameState::getGameMode(), GameState::InConsole);
    // The default config is queued before the file named after /EXEC.
    EXPECT_EQ(queuedLines(), (std::vector<std::string>{"exec text/default.cfg", "exec text/run.cfg"}));
    EXPECT_EQ(ports.camera.frame.forward.x, 1.0f);
    EXPECT_EQ(ports.camera.frame.up.z, 1.0f);
}

TEST(StartupOrder, ViewerModeStartsNoAudioNoEventMapAndKeepsModeTwo)
{
    FakePorts ports;
    ports.files["text/viewer.setup"] = "rem viewer\n";
    // With /view, no audio, event map or console is started. The model is added between splash 0.4
    // and 0.6, the clock is resumed, and the mode stays 2.
    EXPECT_EQ(startGame({"/view", "models/car.cob"}), std::nullopt);
    EXPECT_EQ(ports.callsStartingWith({"loadEventMap", "initSound", "openMusic", "createConsole"}), CallLog{});
    EXPECT_EQ(ports.callsStartingWith({"splash", "addViewerModel", "resumeClock"}),
              (CallLog{"splash(0.2)", "splash(0.4)", "addViewerModel(models/car.cob)", "splash(0.6)",
                       "resumeClock", "splash(0.8)", "splash(0.9)", "splash(1)"}));
    EXPECT_EQ(GameState::getGameMode(), 2);
    queuedLines();
}

TEST(StartupOrder, VerifyWritesHeadersAndGoesOn)
{
    FakePorts ports;
    EXPECT_EQ(startGame({"/VERIFY"}), std::nullopt);
    // /VERIFY writes the headers between registering the key listener and setting the camera, and
    // startup then carries on.
    EXPECT_EQ(ports.callsStartingWith({"registerKeyListener", "generateHeaders", "setCamera"}),
              (CallLog{"registerKeyListener", "generateHeaders", "setCamera(55,0.1,100)"}));
    queuedLines();
}

TEST(StartupOrder, SettingsOfTheSubsystemStep)
{
    FakePorts ports;
    // Each setting is checked on its way to the subsystem step: debugging 1 sets
    // isDebuggerPresent, useGLScissor 0 clears that variable, and the view angle of 70 goes
    // straight into setCamera.
    setSetting("user/daruzeviv/world/debugging", "1");
    setSetting("user/daruzeviv/world/useGLScissor", "0");
    setSetting("user/daruzeviv/camera/viewangle", "70");
    EXPECT_TRUE(initSubsystems());
    bool debugger = false;
    bool scissor = true;
    GameVariables::getBool("isDebuggerPresent", debugger);
    GameVariables::getBool("useGLScissor", scissor);
    EXPECT_TRUE(debugger);
    EXPECT_FALSE(scissor);
    EXPECT_EQ(ports.callsStartingWith({"setCamera"}), CallLog{"setCamera(70,0.1,100)"});
}

TEST(StartupOrder, NoRendererEndsBeforeAnyWindowWithAFailureCode)
{
    FakePorts ports;
    ports.rendererLoads = false;
    ErrorCapture errors;
    testing::internal::CaptureStderr();
    EXPECT_EQ(startGame({}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Ombrix: the OpenGL library could not be loaded (see ombrix.log).\n");
    // Startup stops right after setupRenderer, so no window call is ever made.
    EXPECT_EQ(joinCalls(ports.calls), "readSettings\ncreateGameHandler\nsetupRenderer\n");
    EXPECT_EQ(errors.lines(), std::vector<std::string>{"GLDisplayManager::setupRenderer(): Unable to load GL library\n"});
    queuedLines();
}

TEST(StartupOrder, NoWindowEndsWithoutSplashAndAFailureCode)
{
    FakePorts ports;
    ports.windowOpens = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(startGame({}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Ombrix: the game window could not be opened: no display? (see ombrix.log)\n");
    // Nothing runs after the failed window, so no splash is shown.
    EXPECT_EQ(ports.calls.back(), "initWindow");
    queuedLines();
}

TEST(StartupOrder, BrokenLayoutsEndWithAFailureCodeNamingEachFile)
{
    FakePorts ports;
    // Each broken layout gets its own stderr line, in the order given. Startup stops with
    // createConsole as the last call.
    ports.brokenLayouts = {"layouts/b_MainConsole.vmf", "layouts/a_Overlays.vmf"};
    ErrorCapture errors;
    testing::internal::CaptureStderr();
    EXPECT_EQ(startGame({}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Ombrix: the layout layouts/b_MainConsole.vmf could not be loaded (see ombrix.log).\n"
              "Ombrix: the layout layouts/a_Overlays.vmf could not be loaded (see ombrix.log).\n");
    EXPECT_EQ(ports.calls.back(), "createConsole");
    queuedLines();
}

TEST(StartupOrder, ProgramDirectoryOfTheModulePath)
{
    // The directory keeps its trailing slash. A path with no slash comes back whole.
    EXPECT_EQ(programDirectoryOf("/opt/ombrix/ombrix"), "/opt/ombrix/");
    EXPECT_EQ(programDirectoryOf("ombrix"), "ombrix");
}

TEST(Shutdown, ClosesInOrder)
{
    FakePorts ports;
    GameVariables::setString("startBrowser", "");
    // Music is on here, so closeMusic appears in the shutdown order. The empty startBrowser
    // variable leaves no extra call in the log.
    GameState::setCdAudio(1.0f);
    EXPECT_EQ(shutdown(), 0);
    EXPECT_EQ(joinCalls(ports.calls),
              "uncacheAllTextures\nreportClassStatistics\nworld.free\ndestroyConsole\nfreeCurrentUser\n"
              "closeMusic\ncloseSound\ndestroyWindow(1)\ndestroySingletons\nreportProfiler\n");
}

} // namespace
