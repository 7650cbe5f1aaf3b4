// Display settings, mode matching and setResolution.
#include <gtest/gtest.h>

#include "DisplayFixture.h"
#include "LogCapture.h"

namespace {

using DisplaySettingsTest = DisplayFixture;

TEST_F(DisplaySettingsTest, ResolutionSettingTable)
{
    backend->modes = {{1024, 768, 16, 60}, {800, 600, 16, 0}, {640, 480, 16, 0}, {1280, 1024, 32, 75}};
    struct Case {
        const char* text;
        DisplayMode expected;
    };
    const Case cases[] = {
        {"1024x768", {1024, 768, 16, 0}},          // depth and frequency unchanged
        {" 1024 x 768 , 16 , 60", {1024, 768, 16, 60}},
        {"1280x1024,32,75", {1280, 1024, 32, 75}},
        // An upper-case X is no separator: the height text becomes the depth, no mode matches.
        {"1024 X 768", {640, 480, 16, 0}},
        {"0x600", {640, 480, 16, 0}},
        {"-5x600,16", {640, 480, 16, 0}},
        // One piece leaves the mode, which is still tested (800x600x16 is listed).
        {"1024", {800, 600, 16, 0}},
        // A listed size in an unlisted depth matches the listed depth of that size.
        {"1024x768,24", {1024, 768, 24, 0}},
        {"1600x1200", {640, 480, 16, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        settings.world("resolution", c.text);
        GLDisplayManager_WIN fresh(std::make_unique<FakeDisplayBackend>(*backend), renderer);
        fresh.readSettings();
        EXPECT_EQ(fresh.getMode(), c.expected);
    }
}

TEST_F(DisplaySettingsTest, WithoutAResolutionTheDefaultModeIsNotTested)
{
    backend->modes = {};
    manager->readSettings();
    EXPECT_EQ(manager->getMode(), (DisplayMode{800, 600, 16, 0}));
    EXPECT_TRUE(manager->isFullscreen());
    EXPECT_EQ(manager->getStencilBits(), 0);
}

TEST_F(DisplaySettingsTest, FullscreenAndStencilSettings)
{
    struct Case {
        const char* fullscreen; // null: absent
        bool expected;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"0", false}, Case{"word", false}, Case{"1", true},
                          Case{"0.5", true}}) {
        SCOPED_TRACE(c.fullscreen ? c.fullscreen : "(absent)");
        ScopedSettings fresh;
        if (c.fullscreen)
            fresh.world("fullscreen", c.fullscreen);
        fresh.world("stencilBits", "8.9");
        manager->readSettings();
        EXPECT_EQ(manager->isFullscreen(), c.expected);
        EXPECT_EQ(manager->getStencilBits(), 8);
    }
}

// The stencil depth is truncated toward zero and kept within the pixel format's byte;
// a value beyond the int range is clamped before it is converted.
TEST_F(DisplaySettingsTest, StencilSettingsAreClampedToAByte)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"8.9", 8}, {"255.9", 255}, {"300", 255}, {"1e10", 255}, {"-1e10", 0}, {"-3", 0}, {"nan", 0}, {"word", 0},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        settings.world("stencilBits", text);
        manager->readSettings();
        EXPECT_EQ(manager->getStencilBits(), expected);
    }
}

TEST(DisplayModeMatching, FrequencyZeroOnEitherSideMatchesAndDepthFallsBackToTheSize)
{
    const std::vector<DisplayMode> modes = {{800, 600, 32, 60}, {800, 600, 24, 0}, {1024, 768, 32, 75}};
    struct Case {
        DisplayMode request;
        int expectedIndex; // -1: none
    };
    const Case cases[] = {
        {{800, 600, 32, 60}, 0},
        {{800, 600, 32, 0}, 0},
        {{800, 600, 24, 85}, 1},   // list entry with frequency 0
        {{1024, 768, 32, 60}, -1}, // both frequencies set and different
        {{800, 600, 16, 0}, 0},    // no 16-bit mode: the first of that size
        {{1024, 768, 16, 75}, 2},
        {{640, 480, 32, 0}, -1},
    };
    for (const Case& c : cases) {
        const DisplayMode* found = findDisplayMode(modes, c.request);
        EXPECT_EQ(found == nullptr ? -1 : static_cast<int>(found - modes.data()), c.expectedIndex)
            << c.request.width << "x" << c.request.height << "x" << c.request.bits << "@" << c.request.frequency;
    }
}

TEST_F(DisplaySettingsTest, DepthFallbackIsLogged)
{
    LogCapture log;
    EXPECT_EQ(manager->checkDisplayMode(800, 600, 16, 0), 0);
    EXPECT_TRUE(log.contains("no 16-bit mode of 800x600; using 32 bits"));
    EXPECT_EQ(manager->checkDisplayMode(800, 601, 32, 0), 2);
}

TEST_F(DisplaySettingsTest, SetResolutionAnswersZeroOneOrTwo)
{
    EXPECT_EQ(manager->setResolution(800, 600, 16, 0), 0); // the stored mode, frequency 0
    EXPECT_EQ(manager->getMode().frequency, 0);
    EXPECT_EQ(manager->setResolution(800, 600, 16, 60), 1);
    EXPECT_EQ(manager->setResolution(800, 600, 16, 0), 0); // frequency 0 is no change, but stored
    EXPECT_EQ(manager->getMode().frequency, 0);
    EXPECT_EQ(manager->setResolution(1024, 768, 32, 0), 1);
    EXPECT_EQ(manager->setResolution(1600, 1200, 32, 0), 2);
    EXPECT_EQ(manager->getMode(), (DisplayMode{1024, 768, 32, 0}));
}

TEST_F(DisplaySettingsTest, WindowedListHoldsTheSizesTheDesktopCanShow)
{
    manager->setFullscreen(false);
    struct Case {
        DisplayMode desktop;
        std::vector<DisplayMode> expected;
    };
    const Case cases[] = {
        {{1280, 1024, 24, 60}, {{1024, 768, 16, 0}, {800, 600, 16, 0}, {640, 480, 16, 0}}},
        {{1024, 768, 32, 0}, {{1024, 768, 16, 0}, {800, 600, 16, 0}, {640, 480, 16, 0}}},
        {{1023, 768, 32, 0}, {{800, 600, 16, 0}, {640, 480, 16, 0}}},
        {{800, 600, 8, 0}, {}},
    };
    for (const Case& c : cases) {
        backend->desktop = c.desktop;
        EXPECT_EQ(manager->getDisplayModes(), c.expected) << c.desktop.width;
    }
    manager->setFullscreen(true);
    EXPECT_EQ(manager->getDisplayModes(), backend->modes);
}

TEST_F(DisplaySettingsTest, TheGlideDriverForcesFullScreen)
{
    // Without the 3dfx driver the flag is stored as given.
    EXPECT_TRUE(manager->setFullscreen(false));
    EXPECT_FALSE(manager->setFullscreen(false));
    EXPECT_FALSE(manager->isFullscreen());
}

} // namespace

namespace {

TEST(ResolutionText, OverlongNumbersStayWithin32Bits)
{
    DisplayMode mode{800, 600, 16, 0};
    parseResolution("99999999999999999999x600,99999999999999999999,-99999999999999999999", mode);
    EXPECT_EQ(mode.width, INT32_MAX);
    EXPECT_EQ(mode.height, 600);
    EXPECT_EQ(mode.bits, INT32_MAX);
    EXPECT_EQ(mode.frequency, INT32_MIN);
    parseResolution("-99999999999999999999x600", mode);
    EXPECT_EQ(mode.width, 640);
    EXPECT_EQ(mode.height, 480);
}

} // namespace
