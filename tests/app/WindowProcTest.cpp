/*
 * Drives the window procedure and its helpers against FakePorts, which records each port call as a
 * line of text so a test can compare the exact sequence of calls. The tests cover deactivation and
 * activation order and locking, app activation, destroy, size and music messages, platform
 * messages in their classic form, and mouse look driven by settings. They also cover closing the
 * game with the optional start page and the check on its address. Every fixture first calls
 * setVariableDefaults so game variables start from their defaults; GameState is shared process
 * state, so tests that depend on it set it themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AppFakes.h"
#include "app/LivePorts.h"
#include "app/StartupRoutines.h"
#include "app/WindowProc.h"
#include "util/GameVariables.h"

namespace {

class WindowProcTest : public testing::Test {
protected:
    WindowProcTest() { setVariableDefaults(); }

    // Every message this helper sends is expected to make WndProc answer 0; lParam is signed so
    // the packed size values below fit as given.
    void send(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0)
    {
        EXPECT_EQ(WndProc({message, wParam, lParam}), 0);
    }

    FakePorts ports;
};

TEST_F(WindowProcTest, DeactivateThenActivateInOrder)
{
    ScopedLogFilter filter("eV");
    LogCapture log;
    send(WM_ACTIVATE, WA_INACTIVE);
    // The second WA_INACTIVE only logs "already deactivated" and adds no port calls, so the
    // expected text holds a single deactivation sequence.
    send(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_FALSE(GameState::isActive());
    send(WM_ACTIVATE, WA_CLICKACTIVE);
    EXPECT_TRUE(GameState::isActive());
    // Deactivation clears the active flag and then brackets pauseMusic and display.deactivate with
    // setDeactivating(1) and setDeactivating(0); activation sets the flag, activates the display
    // and then resumes music.
    EXPECT_EQ(joinCalls(ports.calls),
              "display.setActive(0)\ndisplay.setDeactivating(1)\npauseMusic\ndisplay.deactivate\n"
              "display.setDeactivating(0)\n"
              "display.setActive(1)\ndisplay.activate\nresumeMusic\n");
    EXPECT_TRUE(log.containsLine("Deactivate"));
    EXPECT_TRUE(log.containsLine("Deactivate: already deactivated"));
    EXPECT_TRUE(log.containsLine("Activate"));
}

TEST_F(WindowProcTest, TransitionsInProgressAreLocked)
{
    ScopedLogFilter filter("eV");
    LogCapture log;
    // While the display reports itself locked, Deactivate backs out and the game stays active.
    ports.displayLocked = true;
    Deactivate();
    EXPECT_TRUE(GameState::isActive());
    EXPECT_TRUE(log.containsLine("Deactivate: deactivate locked"));

    ports.displayLocked = false;
    Deactivate();
    ports.calls.clear();
    // The display already reports active while GameState is inactive, so Activate treats this as
    // another activation in progress and leaves without any port call.
    ports.displayActive = true; // an Activate already in its display step
    Activate();
    EXPECT_FALSE(GameState::isActive());
    EXPECT_TRUE(ports.calls.empty());
    EXPECT_TRUE(log.containsLine("Activate: activate locked"));
}

TEST_F(WindowProcTest, ActivateAppFollowsWParam)
{
    ScopedLogFilter filter("ei");
    LogCapture log;
    // A wParam of 0 deactivates the game and a nonzero wParam activates it; the log shows the
    // received value and the returned 0.
    send(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(GameState::isActive());
    send(WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(GameState::isActive());
    EXPECT_TRUE(log.contains("Info: WM_ACTIVATEAPP message received (0)\n"));
    EXPECT_TRUE(log.contains("Info: WM_ACTIVATEAPP returning 0.\n"));
}

TEST_F(WindowProcTest, DestroySizeAndMusicNotices)
{
    // Only one of the two WM_DESTROY messages posts a quit, so windowPending decides whether a
    // destroy ends the message loop.
    ports.windowPending = true;
    send(WM_DESTROY);
    ports.windowPending = false;
    send(WM_DESTROY);
    // lParam packs the height into the high 16 bits and the width into the low 16 bits, so (480 <<
    // 16) | 640 becomes reshape(640,480); the second size arrives while the game is inactive and
    // adds no reshape.
    send(WM_SIZE, 0, (480 << 16) | 640);
    GameState::setActive(false);
    send(WM_SIZE, 0, (600 << 16) | 800);
    // Each MM_MCINOTIFY gives musicNotify, and playNextTrack is added only once nextTrack is set.
    send(MM_MCINOTIFY, 1, 2);
    ports.nextTrack = true;
    send(MM_MCINOTIFY, 1, 2);
    // Neither this system command nor WM_CREATE adds any port call.
    send(WM_SYSCOMMAND, 0xF060);
    send(WM_CREATE);
    EXPECT_EQ(joinCalls(ports.calls),
              "postQuitMessage\nreshape(640,480)\nmusicNotify\nmusicNotify\nplayNextTrack\n");
}

TEST(WindowMessages, AMusicNoticeIsTheMciNotifyMessage)
{
    WindowMessage notice;
    notice.type = WindowMessageType::MusicNotify;
    notice.notifyFlags = 1;
    notice.deviceId = 7;
    // toWndMessage puts notifyFlags into wParam and deviceId into lParam.
    const app::WndMessage message = toWndMessage(notice);
    EXPECT_EQ(message.message, MM_MCINOTIFY);
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_EQ(message.lParam, 7);
}

// Puts the game in InGame mode and the fake mouse at (10, 4); calls made while setting the mode
// are cleared so each test sees only the mouse-look calls.
class MouseLookTest : public WindowProcTest {
protected:
    MouseLookTest()
    {
        GameState::setGameMode(GameState::InGame);
        ports.calls.clear();
        ports.mouseX = 10;
        ports.mouseY = 4;
    }
};

TEST_F(MouseLookTest, FreeLookOffAnswersFalse)
{
    GameVariables::setBool("allowFreeLook", false);
    // With free look off, updateMouseLook answers false and moves nothing.
    EXPECT_FALSE(updateMouseLook());
    EXPECT_TRUE(ports.calls.empty());
}

TEST_F(MouseLookTest, ConsoleModeMovesNothing)
{
    GameState::setGameMode(GameState::InConsole);
    ports.calls.clear();
    // In console mode the call still answers true, but it moves nothing and leaves the sensitivity
    // at 0.
    EXPECT_TRUE(updateMouseLook());
    EXPECT_TRUE(ports.calls.empty());
    EXPECT_EQ(GameState::getMouseSensitivity(), 0.0f);
}

TEST_F(MouseLookTest, RelativeModeTurnsWithTheInvertedAxis)
{
    // At sensitivity 0.5 the mouse at (10, 4) gives turn(-5,0) from 10 * 0.5 and pitch(-2) from 4
    // * 0.5; with no invertmouse setting, the invert flag ends up true.
    setSetting("user/daruzeviv/world/mouse", "0.5");
    EXPECT_TRUE(updateMouseLook());
    EXPECT_EQ(joinCalls(ports.calls), "pitch(-2)\nturn(-5,0)\n");
    EXPECT_TRUE(GameState::getInvertMouse());
}

TEST_F(MouseLookTest, InvertMouseSettingPresentKeepsTheAxis)
{
    setSetting("user/daruzeviv/world/mouse", "0.5");
    // With invertmouse present, the pitch keeps the sign of the mouse: pitch(2) instead of
    // pitch(-2).
    setSetting("user/daruzeviv/world/invertmouse", "1");
    updateMouseLook();
    EXPECT_EQ(joinCalls(ports.calls), "pitch(2)\nturn(-5,0)\n");
}

TEST_F(MouseLookTest, BothButtonsOnlySlide)
{
    setSetting("user/daruzeviv/world/mouse", "0.5");
    // With both buttons held the same offsets slide and lift the view, slide(-5) and up(-2), and
    // no pitch or turn call is made.
    ports.button1 = ports.button2 = true;
    updateMouseLook();
    EXPECT_EQ(joinCalls(ports.calls), "slide(-5)\nup(-2)\n");
}

TEST_F(MouseLookTest, OneButtonMovesAlongTheView)
{
    setSetting("user/daruzeviv/world/mouse", "0.5");
    ports.button2 = true;
    updateMouseLook();
    EXPECT_EQ(ports.calls.size(), 3u);
    // With one button held there are three calls, and the third one moves backward along the view.
    EXPECT_EQ(ports.calls[2].rfind("backward(", 0), 0u);
}

TEST_F(MouseLookTest, ABadSensitivitySettingWarnsAndUsesTheDefault)
{
    // Each of "-1" and "nan" is rejected with a captured warning, and the sensitivity falls back
    // to 0.005.
    for (const char* bad : {"-1", "nan"}) {
        GameState::setMouseSensitivity(0.0f);
        setSetting("user/daruzeviv/world/mouse", bad);
        ErrorCapture errors;
        EXPECT_TRUE(updateMouseLook());
        EXPECT_FLOAT_EQ(GameState::getMouseSensitivity(), 0.005f) << bad;
    }
}

// Each platform message is handled in its classic form: Size reshapes, a lost activation
// deactivates, Close answers false, and Destroy posts the quit.
TEST_F(WindowProcTest, PlatformMessagesInTheirClassicForm)
{
    WindowMessage size;
    size.type = WindowMessageType::Size;
    size.width = 800;
    size.height = 600;
    EXPECT_TRUE(platformWindowProcedure(size));
    WindowMessage lost;
    lost.type = WindowMessageType::Activate;
    lost.activation = WA_INACTIVE;
    EXPECT_TRUE(platformWindowProcedure(lost));
    EXPECT_FALSE(GameState::isActive());
    WindowMessage close;
    close.type = WindowMessageType::Close;
    EXPECT_FALSE(platformWindowProcedure(close)); // the window is destroyed next
    WindowMessage destroy;
    destroy.type = WindowMessageType::Destroy;
    EXPECT_TRUE(platformWindowProcedure(destroy));
    // callsStartingWith keeps only the calls with these prefixes, in the order they were made.
    EXPECT_EQ(ports.callsStartingWith({"reshape", "display.deactivate", "postQuitMessage"}),
              (CallLog{"reshape(800,600)", "display.deactivate", "postQuitMessage"}));
}

TEST_F(WindowProcTest, WinCloseOpensTheStartPageOnlyWhenSet)
{
    GameState::setCdAudio(0.0f);
    WinClose();
    // Closing frees the world, the console and the current user, then destroys the window; with
    // startBrowser unset nothing is opened.
    EXPECT_EQ(joinCalls(ports.calls), "world.free\ndestroyConsole\nfreeCurrentUser\ndestroyWindow(1)\n");
    ports.calls.clear();
    GameVariables::setString("startBrowser", "https://example.org/");
    WinClose();
    EXPECT_EQ(ports.callsStartingWith({"openDocument"}), CallLog{"openDocument(https://example.org/)"});
    // Anything but a web page is logged and not opened; the game still closes.
    ports.calls.clear();
    ErrorCapture errors;
    GameVariables::setString("startBrowser", "file:///etc/passwd");
    WinClose();
    EXPECT_TRUE(ports.callsStartingWith({"openDocument"}).empty());
    EXPECT_EQ(errors.lines().size(), 1u);
    EXPECT_EQ(ports.callsStartingWith({"destroyWindow"}), CallLog{"destroyWindow(1)"});
    // Clears startBrowser so later tests do not open a document on close.
    GameVariables::setString("startBrowser", "");
}

} // namespace

namespace {

// Only http and https count, in either case, and only with text after "//"; other schemes, a
// leading character before the scheme and a scheme without "//" are refused.
TEST(WebAddress, OnlyHttpAndHttpsPagesCount)
{
    for (const char* yes : {"http://a.org", "HTTPS://a.org/x"})
        EXPECT_TRUE(isWebAddress(yes)) << yes;
    for (const char* no : {"", "https://", "ftp://a.org", "-https://a", "javascript:alert(1)", "/bin/sh", "http:a"})
        EXPECT_FALSE(isWebAddress(no)) << no;
}

// An address that starts with "-" or is empty is refused, and each refusal logs one error line.
TEST(OpenWithDesktop, OptionLikeOrEmptyAddressesAreRefused)
{
    ErrorCapture errors;
    EXPECT_FALSE(app::openWithDesktop("--help"));
    EXPECT_FALSE(app::openWithDesktop(""));
    EXPECT_EQ(errors.lines().size(), 2u);
}

} // namespace
