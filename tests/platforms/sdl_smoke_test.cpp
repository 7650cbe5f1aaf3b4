// The real layer on a machine without a display: SDL's offscreen driver with Mesa's
// llvmpipe (and the X11 driver under Xvfb when it is installed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "LogCapture.h"
#include "PlatformTestSupport.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/MessagePump.h"
#include "platforms/PlatformData.h"
#include "platforms/RendererLibrary.h"
#include "util/GameVariables.h"

namespace {

TEST(SdlSmoke, OpensBindsClearsReadsBackSwapsAndCloses)
{
    // Headless unless the caller chose a driver.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ScopedSettings settings;
    settings.world("fullscreen", "0");

    GLDisplayManager_WIN manager(makeSdlDisplayBackend(), RendererLibrary::instance());
    manager.readSettings();
    ASSERT_EQ(manager.getWidth(), 800);
    ASSERT_EQ(manager.getHeight(), 600);
    ASSERT_TRUE(manager.setupRenderer());

    LogCapture log;
    ASSERT_TRUE(manager.initWindow());
    ASSERT_NE(PlatformData::hWnd, nullptr);
    int32_t exitCode = 0;
    EXPECT_TRUE(pumpMessages(&exitCode));
    bool context = false;
    GameVariables::getBool("haveOpenGLContext", context);
    EXPECT_TRUE(context);

    GLFunctionTable& gl = glTable();
    GLint viewport[4] = {};
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    gl.glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    GLubyte pixel[4] = {};
    gl.glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], 51, 2);
    EXPECT_NEAR(pixel[1], 102, 2);
    EXPECT_NEAR(pixel[2], 153, 2);
    EXPECT_EQ(gl.glGetError(), 0u);
    manager.swapBuffers();
    EXPECT_TRUE(log.contains("GL renderer: "));
    std::printf("%s", log.text().c_str());

    EXPECT_TRUE(manager.destroyWindow(true));
    EXPECT_EQ(PlatformData::hWnd, nullptr);
    GameVariables::getBool("haveOpenGLContext", context);
    EXPECT_FALSE(context);
}

// Full screen in the display's own mode: the 16-bit request is served at the display's depth.
TEST(SdlSmoke, FullScreenAtTheDisplaysSize)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ScopedSettings settings;
    auto backend = makeSdlDisplayBackend();
    const DisplayMode desktop = backend->desktopMode();
    ASSERT_GT(desktop.width, 0);
    GLDisplayManager_WIN manager(std::move(backend), RendererLibrary::instance());
    manager.readSettings();
    ASSERT_TRUE(manager.isFullscreen());
    ASSERT_NE(manager.setResolution(desktop.width, desktop.height, 16, 0), 2);
    ASSERT_TRUE(manager.setupRenderer());
    ASSERT_TRUE(manager.initWindow());
    EXPECT_TRUE(manager.isFullscreen());
    GLint viewport[4] = {};
    glTable().glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], desktop.width);
    EXPECT_TRUE(manager.deactivate());
    EXPECT_TRUE(manager.activate()); // the window goes; the main loop makes a new one
    EXPECT_EQ(PlatformData::hWnd, nullptr);
    ASSERT_TRUE(manager.initWindow());
    EXPECT_TRUE(manager.destroyWindow(true));
}

// The same run under the X11 driver on a virtual X server, the path every player takes.
// The test command installs Xvfb; without it the test is skipped on a developer's
// machine and fails under CI (CI=true).
TEST(SdlSmoke, UnderXvfbWhenPresent)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci != nullptr && std::string(ci) == "true") << "Xvfb is not installed";
        GTEST_SKIP() << "Xvfb is not installed";
    }
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    // The inner run is not a shard of this suite.
    const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX SDL_VIDEODRIVER=x11 "
                                "bash '" OMBRIX_SOURCE_DIR "/tests/support/with-xvfb.sh' '" + std::string(self) +
                                "' --gtest_filter='SdlSmoke.*-SdlSmoke.UnderXvfbWhenPresent' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace
