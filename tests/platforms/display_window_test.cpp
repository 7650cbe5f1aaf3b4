// Window creation and destruction, the graded display-mode attempts, activation, and the
// rendering context over the fake backend and the recording GL table.
#include <gtest/gtest.h>

#include "DisplayFixture.h"
#include "LogCapture.h"
#include "util/GameVariables.h"

namespace {

using Log = std::vector<std::string>;

// Adds a reader for the game variable that the manager sets while a GL context exists.
class DisplayWindowTest : public DisplayFixture {
protected:
    bool haveContext()
    {
        // This false stays in place when the variable is missing, so a missing variable reads as
        // no context.
        bool value = false;
        GameVariables::findBool("haveOpenGLContext", value);
        return value;
    }
};

TEST_F(DisplayWindowTest, ModeChangeAttemptsInOrderWithTheRevertAfterA3BFailure)
{
    struct Case {
        const char* name;
        DisplayMode mode;
        std::deque<int32_t> results;
        int32_t expected;
        Log calls;
    };
    // In "3B fails" the queue gives -2, -2, 0, -1. The attempts with and without frequency fail,
    // depth alone succeeds, then size alone fails with -1, so the display is reverted and -1
    // returned. At frequency 0 the frequency-free retry is skipped because the first call already
    // sent no hz. In "3A fails" the depth-only answer of 1 is returned at once, with no size step
    // and no revert.
    const Case cases[] = {
        {"first", {800, 600, 16, 60}, {0}, 0, {"change bits=16 width=800 height=600 hz=60"}},
        {"without frequency", {800, 600, 16, 60}, {-2, 0}, 0,
         {"change bits=16 width=800 height=600 hz=60", "change bits=16 width=800 height=600"}},
        {"no attempt 2 at frequency 0", {800, 600, 16, 0}, {-2, 0, 0}, 0,
         {"change bits=16 width=800 height=600", "change bits=16", "change width=800 height=600"}},
        {"3B fails", {800, 600, 16, 60}, {-2, -2, 0, -1}, -1,
         {"change bits=16 width=800 height=600 hz=60", "change bits=16 width=800 height=600",
          "change bits=16", "change width=800 height=600", "revert"}},
        {"3A fails", {800, 600, 16, 0}, {-1, 1}, 1, {"change bits=16 width=800 height=600", "change bits=16"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared and the queue replaced for each case, so calls and unused answers
        // from one case never carry into the next.
        backend->log.clear();
        backend->changeResults = c.results;
        EXPECT_EQ(manager->tryToChangeResolution(c.mode), c.expected);
        EXPECT_EQ(backend->log, c.calls);
    }
}

TEST_F(DisplayWindowTest, FailedChangeWritesItsTraceLines)
{
    LogCapture log;
    backend->changeResults = {-2};
    // The -2 answer appears in the trace as BADMODE, and each flag name in the flags line is
    // followed by a space.
    EXPECT_EQ(manager->changeToResolution({800, 600, 16, 60}, DM_BITSPERPEL | DM_DISPLAYFREQUENCY), -2);
    EXPECT_TRUE(log.contains("GLDisplayManager: changeToResolution(): ChangeDisplaySettings failed.\n"));
    EXPECT_TRUE(log.containsLine("Flags were: DM_BITSPERPEL DM_DISPLAYFREQUENCY "));
    EXPECT_TRUE(log.containsLine("Values were: 800x600, 16, 60 hz"));
    EXPECT_TRUE(log.contains("GLDisplayManager: changeToResolution(): Error Code was BADMODE.\n"));
}

TEST_F(DisplayWindowTest, FullScreenWindowWithContextAndGamma)
{
    settings.world("gamma", "0.5");
    LogCapture log;
    ASSERT_TRUE(manager->initWindow());
    // The mode changes before the window is created, input starts after the show, and the pixel
    // format is chosen, described and set before initGLState. The first swap comes before
    // contextCreated, and the gamma write comes last.
    EXPECT_EQ(backend->log, (Log{"change bits=16 width=800 height=600", "create Ombrix 800x600 fullscreen color=16 depth=32 stencil=0",
                                 "show", "initInput", "choose", "describe", "set", "initGLState", "swap",
                                 "contextCreated", "setGamma"}));
    EXPECT_EQ(gl.names(), (Log{"wglCreateContext", "wglMakeCurrent"}));
    EXPECT_TRUE(haveContext());
    // The flag is consumed: the first take returns true and the second returns false.
    EXPECT_TRUE(manager->takeWindowCreatedFlag());
    EXPECT_FALSE(manager->takeWindowCreatedFlag());
    EXPECT_FALSE(manager->isActive());
    EXPECT_NEAR(manager->getGamma(), 0.5f, 0.01f);
    // The saved gamma near 1.0 comes from the identity ramp read from the desktop before 0.5 was
    // applied.
    EXPECT_NEAR(manager->savedGamma(), 1.0f, 0.03f);
    EXPECT_TRUE(log.containsLine("GLD::initWindow -- created  window"));
    EXPECT_TRUE(log.containsLine("Detected full OpenGL ICD.  Continuing."));
    EXPECT_TRUE(log.containsLine("GLD::initWindow -- returning true"));

    backend->log.clear();
    gl.clear();
    EXPECT_TRUE(manager->destroyWindow(true));
    // Teardown runs in this order: the gamma is written back, the DC is released, input is closed
    // and the window destroyed, then a 1000 ms wait, and the display is reverted last.
    EXPECT_EQ(backend->log, (Log{"setGamma", "releaseDC", "closeInput", "destroy", "sleep 1000", "revert"}));
    EXPECT_EQ(backend->ramp, FakeDisplayBackend::identity()); // the desktop's ramp, verbatim
    EXPECT_EQ(gl.names(), (Log{"wglMakeCurrent", "wglDeleteContext"}));
    EXPECT_FALSE(haveContext());
    EXPECT_EQ(PlatformData::hWnd, nullptr);
    EXPECT_EQ(PlatformData::hRC, nullptr);
}

TEST_F(DisplayWindowTest, UnchangeableResolutionOpensWindowed)
{
    // Both change attempts answer -1 and fill the first two log entries; the window is then
    // created windowed, with no revert between.
    backend->changeResults = {-1, -1};
    ASSERT_TRUE(manager->initWindow());
    EXPECT_FALSE(manager->isFullscreen());
    EXPECT_EQ(backend->log[2], "create Ombrix 800x600 windowed color=16 depth=32 stencil=0");
}

TEST_F(DisplayWindowTest, WindowCreationRefusals)
{
    // No mode set (a driver listing an empty mode lets one through).
    backend->modes.push_back({0, 0, 0, 0});
    // The empty listed mode lets setResolution succeed, but initWindow still treats a zero mode as
    // unset.
    ASSERT_EQ(manager->setResolution(0, 0, 0, 0), 1);
    {
        LogCapture log;
        EXPECT_FALSE(manager->initWindow());
        EXPECT_TRUE(log.containsLine("GLDisplayManager::initWindow() called before setResolution()"));
    }
    // A mode the list lacks: no window at all.
    auto fake = std::make_unique<FakeDisplayBackend>();
    fake->modes = {{640, 480, 32, 0}};
    FakeDisplayBackend* raw = fake.get();
    // This manager shares the fixture's renderer but owns its own backend, which raw reads;
    // 800x600 is not in its list, so initWindow fails before any backend call.
    GLDisplayManager_WIN other(std::move(fake), renderer);
    LogCapture log;
    EXPECT_FALSE(other.initWindow());
    EXPECT_TRUE(raw->log.empty());
    EXPECT_TRUE(log.containsLine("GLDisplayManager_WIN::initWindow() can't find display mode that matches 800 by 600"));
}

TEST_F(DisplayWindowTest, ContextFailuresLeaveTheWindowAndAnswerFalse)
{
    // A no-op suspend hook keeps the error reports from halting the test; the default hook is
    // restored at the end.
    ErrorLog::setSuspendHook([](const char*, int, const char*) {});
    struct Case {
        const char* failing;
        Log glCalls;
    };
    for (const Case& c : {Case{"wglCreateContext", {"wglCreateContext"}},
                          Case{"wglMakeCurrent", {"wglCreateContext", "wglMakeCurrent"}}}) {
        SCOPED_TRACE(c.failing);
        gl.clear();
        gl.failing = {c.failing};
        LogCapture log;
        EXPECT_FALSE(manager->initWindow());
        // Either GL failure leaves the window in place, and contextCreated is still logged. After
        // destroyWindow(false) the window counts as pending.
        EXPECT_NE(PlatformData::hWnd, nullptr);
        EXPECT_EQ(gl.names(), c.glCalls);
        EXPECT_TRUE(log.contains("fake failure")); // the system's error text is shown
        EXPECT_NE(std::find(backend->log.begin(), backend->log.end(), "contextCreated"), backend->log.end());
        manager->destroyWindow(false);
        EXPECT_TRUE(manager->isWindowPending());
    }
    backend->log.clear();
    gl.failing.clear();
    // A pixel-format choice of 0 fails before any context is made, and this failure leaves no
    // window pending.
    backend->chooseResult = 0;
    EXPECT_FALSE(manager->initWindow());
    EXPECT_TRUE(gl.names().empty() || gl.names().back() != "wglCreateContext");
    EXPECT_FALSE(manager->isWindowPending());
    ErrorLog::setSuspendHook(defaultSuspendHook);
}

TEST_F(DisplayWindowTest, PixelFormatRequestIsFilledOnceAndWglFollowsTheSetting)
{
    settings.world("stencilBits", "8");
    manager->readSettings();
    ASSERT_TRUE(manager->initWindow());
    EXPECT_EQ(manager->pixelFormatRequest().stencilBits, 8);
    EXPECT_EQ(manager->pixelFormatRequest().colorBits, 16);
    EXPECT_FALSE(manager->usesWgl());
    manager->destroyWindow(false);

    ASSERT_EQ(manager->setResolution(1024, 768, 32, 0), 1);
    settings.world("usewgl", "1");
    gl.clear();
    ASSERT_TRUE(manager->initWindow());
    // The pixel-format request from the first initWindow is reused, so the 32-bit mode set above
    // still requests 16 color bits. The usewgl setting, read at creation, sends format, context
    // and swap calls through the recorded GL table.
    EXPECT_EQ(manager->pixelFormatRequest().colorBits, 16); // the first request is reused
    EXPECT_TRUE(manager->usesWgl());
    EXPECT_EQ(gl.names(), (Log{"wglChoosePixelFormat", "wglDescribePixelFormat", "wglSetPixelFormat",
                               "wglCreateContext", "wglMakeCurrent", "wglSwapBuffers"}));
}

TEST_F(DisplayWindowTest, SoftwareRendererReports)
{
    ErrorLog::setSuspendHook([](const char*, int, const char*) {});
    struct Case {
        uint32_t flags;
        const char* allow; // null: absent
        const char* expected;
    };
    const Case cases[] = {
        {PFD_GENERIC_FORMAT, nullptr, "Can't get hardware accelerated OpenGL."},
        {PFD_GENERIC_FORMAT, "1", "Running in software: user/daruzeviv/world/allowSoftwareOpenGL is \"1\""},
        {PFD_GENERIC_FORMAT, "1.0", "Can't get hardware accelerated OpenGL."},
        {PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED, nullptr, "OpenGL Mini-Client Driver"},
        {0, nullptr, "Detected full OpenGL ICD.  Continuing.\n"},
    };
    for (const Case& c : cases) {
        ScopedSettings fresh;
        if (c.allow)
            fresh.world("allowSoftwareOpenGL", c.allow);
        LogCapture log;
        manager->checkPixelFormat(c.flags);
        EXPECT_TRUE(log.contains(c.expected)) << c.expected;
    }
    ErrorLog::setSuspendHook(defaultSuspendHook);
}

TEST_F(DisplayWindowTest, DestroyWithoutWindowLeavesTheDisplayAlone)
{
    // Without a window, destroy returns true, makes no backend call and leaves nothing pending.
    EXPECT_TRUE(manager->destroyWindow(true));
    EXPECT_TRUE(backend->log.empty());
    EXPECT_FALSE(manager->isWindowPending());
    // A revert answer of -1 makes the later full-screen destroy return false and log why.
    backend->revertResult = -1;
    ASSERT_TRUE(manager->initWindow());
    LogCapture log;
    EXPECT_FALSE(manager->destroyWindow(true));
    EXPECT_TRUE(log.containsLine("GLDisplayManager::destroyWindow(): Couldn't revert to original display settings."));
}

TEST_F(DisplayWindowTest, ActivationWindowedKeepsTheWindowFullScreenRecreatesIt)
{
    // Without a window: false, but the devices are still let go.
    EXPECT_FALSE(manager->deactivate());
    EXPECT_EQ(backend->log, (Log{"unacquireInput"}));
    EXPECT_FALSE(manager->activate());

    manager->setFullscreen(false);
    ASSERT_TRUE(manager->initWindow());
    backend->log.clear();
    EXPECT_TRUE(manager->deactivate());
    // In windowed mode, deactivate restores the gamma and releases input but keeps the window and
    // context.
    EXPECT_EQ(backend->log, (Log{"setGamma", "unacquireInput"}));
    backend->log.clear();
    EXPECT_FALSE(manager->activate());
    EXPECT_EQ(backend->log, (Log{"reacquireInput"})); // no gamma setting: nothing written
    EXPECT_NE(PlatformData::hWnd, nullptr);
    manager->destroyWindow(true);

    manager->setFullscreen(true);
    ASSERT_TRUE(manager->initWindow());
    backend->log.clear();
    gl.clear();
    EXPECT_TRUE(manager->deactivate());
    // In full screen, deactivate releases the GL context, reverts the display and minimizes.
    // Activate then restores and moves the window before destroying it, leaving it pending so the
    // next initWindow rebuilds it.
    EXPECT_EQ(backend->log, (Log{"setGamma", "contextReleasing", "revert", "minimize", "unacquireInput"}));
    EXPECT_EQ(gl.lines(), (Log{"wglMakeCurrent(null, null)"}));
    backend->log.clear();
    EXPECT_TRUE(manager->activate());
    EXPECT_EQ(backend->log, (Log{"reacquireInput", "restore", "move 0,0 800x600", "releaseDC", "closeInput",
                                 "destroy", "sleep 1000"}));
    EXPECT_EQ(PlatformData::hWnd, nullptr);
    EXPECT_TRUE(manager->isWindowPending());
    ASSERT_TRUE(manager->initWindow());
    EXPECT_FALSE(manager->isWindowPending());
}

TEST_F(DisplayWindowTest, RecreateWindowWaitsBetweenDestroyAndCreate)
{
    ASSERT_TRUE(manager->initWindow());
    backend->log.clear();
    EXPECT_TRUE(manager->recreateWindow());
    const Log& log = backend->log;
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[3], "destroy");
    // Destroy itself waits 1000 ms, and recreateWindow adds a second wait before it creates the
    // new window.
    EXPECT_EQ(log[4], "sleep 1000");
    EXPECT_EQ(log[5], "sleep 1000");
    EXPECT_FALSE(manager->isWindowPending());
}

} // namespace
