// Screenshots: file names, the TGA written from the frame buffer, the three console
// commands with the per-frame handler, and one real capture under SDL's offscreen driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LogCapture.h"
#include "graphics/Screenshot.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/PlatformTestSupport.h"
#include "platforms/RecordingGL.h"
#include "util/assets/asset_test_support.h"
#include "util/console/CommandProcessor.h"

namespace {

std::string readFile(const std::string& name)
{
    // Binary read of the whole file; a missing file gives an empty string.
    std::ifstream in(name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs one console line and returns its printed answer.
std::string command(const std::string& line) { return CommandProcessor::getInstance()->executeLine(line); }

// Runs in a fresh working directory, where screenshots land.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorLog::setFilter("ew");
        // The working directory moves into a fresh temporary one, where screenshots are written,
        // and is restored in TearDown.
        mOld = std::filesystem::current_path();
        std::filesystem::current_path(mDir.path());
        graphics::registerScreenshotCommands();
        // Every pixel the recording GL reads back is red 10, green 20, blue 30, alpha 255.
        gl.pixel = {10, 20, 30, 255};
    }
    void TearDown() override { std::filesystem::current_path(mOld); }

    assettest::TempDir mDir;
    std::filesystem::path mOld;
    RecordingGL gl;
};

TEST_F(ScreenshotTest, CaptureIsAnUncompressedBgrTarga)
{
    ASSERT_TRUE(graphics::writeScreenshot("shot", 640, 480));
    // One readback of the whole frame, with 6407 being GL_RGB and 5121 GL_UNSIGNED_BYTE.
    EXPECT_EQ(gl.lines(), (std::vector<std::string>{"glReadPixels(0, 0, 640, 480, 6407, 5121, ptr)"}));
    const std::string file = readFile("shot00.tga");
    // An 18-byte header followed by 640 × 480 × 3 = 921600 bytes of pixels.
    ASSERT_EQ(file.size(), 18u + 921600u);
    // Image type 2, width stored low byte first, 24 bits per pixel and a descriptor byte of 0.
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[12], static_cast<char>(640 & 0xFF));
    EXPECT_EQ(file[13], static_cast<char>(640 >> 8));
    EXPECT_EQ(file[16], 24);
    EXPECT_EQ(file[17], 0);
    // The pixels are stored blue first: 30, 20, 10 is the recorded 10, 20, 30 reversed, from the
    // first to the last pixel.
    EXPECT_EQ(file.substr(18, 6), std::string("\x1e\x14\x0a\x1e\x14\x0a"));
    EXPECT_EQ(file.substr(file.size() - 3), std::string("\x1e\x14\x0a"));
}

// Numbers start at 00 and, once 00 to 99 are taken, go on to 100 rather than wrapping.
TEST_F(ScreenshotTest, NamesCountOnPastTwoDigits)
{
    EXPECT_EQ(graphics::nextScreenshotName("screenshot"), "screenshot00.tga");
    for (int i = 0; i < 100; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot%02d.tga", i);
        assettest::writeFile(mDir / name, "x");
    }
    EXPECT_EQ(graphics::nextScreenshotName("screenshot"), "screenshot100.tga");
}

TEST_F(ScreenshotTest, ScreenshotCommandTakesTheNextFreeName)
{
    assettest::writeFile(mDir / "screenshot00.tga", "x");
    assettest::writeFile(mDir / "screenshot01.tga", "x");
    // "screenshot now" only prints the help and writes nothing; plain "screenshot" then takes 02
    // after the existing 00 and 01 and leaves 00 untouched.
    EXPECT_EQ(command("screenshot now"),
              "Screenshot: Take a screenshot of the current frame, saved to screenshotXX.tga in the ombrix "
              "directory.\n");
    EXPECT_FALSE(std::filesystem::exists("screenshot02.tga"));
    EXPECT_EQ(command("screenshot"), "Taking screenshot.");
    EXPECT_TRUE(std::filesystem::exists("screenshot02.tga"));
    EXPECT_EQ(readFile("screenshot00.tga"), "x");
}

TEST_F(ScreenshotTest, UnwritableFileIsReportedAndTheNameNotReserved)
{
    LogCapture log;
    // The missing directory makes the write fail, and the next name is still 00, so a failed write
    // does not use a number up.
    EXPECT_FALSE(graphics::writeScreenshot("missing/shot", 4, 4));
    EXPECT_TRUE(log.contains("Error writing screen shot 'missing/shot00.tga'\n"));
    EXPECT_EQ(graphics::nextScreenshotName("missing/shot"), "missing/shot00.tga");
}

TEST_F(ScreenshotTest, PeriodicScreenshotsFollowTheSetup)
{
    graphics::EveryFrame& handler = graphics::EveryFrame::instance();
    // The handler is switched off and reset in case an earlier test left it on or set up.
    if (handler.on)
        command("togglescreenshots");
    handler = graphics::EveryFrame();
    const std::string help =
        "setupscreenshots N filenamebase: when togglescreenshots is on, every N frames, take a screenshot and save "
        "it in the file filenamebaseXX.tga in the ombrix install directory.\n";

    // Toggling before a valid setup is refused, and a missing base name or a malformed or negative
    // frequency prints the help again.
    EXPECT_EQ(command("togglescreenshots"), "use setupscreenshots command before using togglescreenshots\n");
    EXPECT_EQ(command("setupscreenshots 5"), help);
    EXPECT_EQ(command("setupscreenshots 1x shot"), "Invalid frequency '1x'\n" + help);
    EXPECT_EQ(command("setupscreenshots -1 shot"), "Invalid frequency '-1'\n" + help);
    EXPECT_EQ(command("togglescreenshots"), "use setupscreenshots command before using togglescreenshots\n");
    EXPECT_EQ(command("setupscreenshots 10 shot"),
              "screenshots will be taken every 10 frames, into files named \"shot\"\n");
    EXPECT_EQ(command("togglescreenshots on"), "screenshots turned on every 10 frames, into files named \"shot\"\n");
    // Every 10 frames one file is written: pass 10 writes shot00 and pass 20 shot01.
    for (int pass = 1; pass <= 20; ++pass) {
        GraphicsTick::instance()->callHandlers();
        EXPECT_EQ(std::filesystem::exists("shot00.tga"), pass >= 10) << "pass " << pass;
        EXPECT_EQ(std::filesystem::exists("shot01.tga"), pass >= 20) << "pass " << pass;
    }
    EXPECT_EQ(command("togglescreenshots"), "screenshots turned off\n");
    // Once turned off, a further frame writes nothing.
    GraphicsTick::instance()->callHandlers();
    EXPECT_FALSE(std::filesystem::exists("shot02.tga"));
}

// The real display layer: a window cleared to one colour is captured under Mesa.
TEST(ScreenshotSmoke, CapturesAClearedOffscreenWindow)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ScopedSettings settings;
    settings.world("fullscreen", "0");
    assettest::TempDir dir;
    const std::filesystem::path old = std::filesystem::current_path();
    // The capture lands in the temporary directory; the working directory is restored before the
    // file is read through that directory's path.
    std::filesystem::current_path(dir.path());

    GLDisplayManager_WIN* manager = GLDisplayManager_WIN::getInstance();
    manager->readSettings();
    ASSERT_TRUE(manager->setupRenderer());
    ASSERT_TRUE(manager->initWindow());
    GLFunctionTable& gl = glTable();
    // A clear colour of 0.2, 0.4, 0.6 is 51, 102, 153 in bytes, stored blue first, hence 153, 102,
    // 51 with a tolerance of 2.
    gl.glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(graphics::screenshotNow());
    const int width = manager->getWidth();
    const int height = manager->getHeight();
    EXPECT_TRUE(manager->destroyWindow(true));
    std::filesystem::current_path(old);

    const std::string file = readFile(dir / "screenshot00.tga");
    ASSERT_EQ(file.size(), 18u + static_cast<std::size_t>(width) * height * 3);
    // The centre pixel's offset is the 18-byte header plus (row × width + column) × 3, with row
    // height / 2 and column width / 2.
    const std::size_t middle = 18 + (static_cast<std::size_t>(height / 2) * width + width / 2) * 3;
    EXPECT_NEAR(static_cast<uint8_t>(file[middle]), 153, 2);
    EXPECT_NEAR(static_cast<uint8_t>(file[middle + 1]), 102, 2);
    EXPECT_NEAR(static_cast<uint8_t>(file[middle + 2]), 51, 2);
}

} // namespace
