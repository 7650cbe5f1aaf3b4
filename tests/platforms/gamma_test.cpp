// The gamma ramp formula, its estimate, and the saving and restoring of the desktop's ramp.
#include <gtest/gtest.h>

#include "DisplayFixture.h"
#include "LogCapture.h"

namespace {

// Gamma 1 maps entry i of each channel to 256 * i, so entry 255 gives 65280. The ramp is three
// channels of 256 entries, since the 512 offset repeats the first channel's values and the dark
// case below averages three channels.
TEST(GammaRamp, FormulaAndEstimate)
{
    const GammaRamp one = gammaRampFor(1.0f);
    for (int i : {0, 1, 128, 255}) {
        EXPECT_EQ(one[i], 256 * i);
        EXPECT_EQ(one[512 + i], 256 * i);
    }
    const GammaRamp half = gammaRampFor(0.5f);
    EXPECT_EQ(half[0], 0);
    EXPECT_EQ(half[64], 32768);   // (1/4)^0.5 * 65536
    EXPECT_GT(half[64], one[64]); // below 1 brightens
    // A gamma above 1 darkens: at entry 64, the 1.5 ramp falls below the identity's 16384.
    EXPECT_LT(gammaRampFor(1.5f)[64], one[64]);
    // Estimating a generated ramp gives back its gamma to within 0.01, for gamma below, at and
    // above 1.
    for (float g : {0.5f, 1.0f, 1.8f})
        EXPECT_NEAR(estimateGamma(gammaRampFor(g)), g, 0.01f) << g;

    // A channel without usable entries counts as 1 instead of dividing zero by zero.
    GammaRamp dark = gammaRampFor(0.5f);
    // Zeroing the first 256 entries empties one channel. It counts as 1 and the other two as 0.5,
    // so the estimate is (1 + 0.5 + 0.5) / 3, about 0.667.
    std::fill(dark.begin(), dark.begin() + 256, 0);
    EXPECT_NEAR(estimateGamma(dark), (1.0f + 0.5f + 0.5f) / 3.0f, 0.01f);
    // With every channel empty, each counts as 1, so the mean is exactly 1.
    EXPECT_FLOAT_EQ(estimateGamma(GammaRamp{}), 1.0f);
}

class GammaTest : public DisplayFixture {
protected:
    // ASSERT_TRUE inside a void helper only returns from the helper, so a failed initWindow also
    // fails the test but does not stop the calling test body.
    void openWindowed()
    {
        manager->setFullscreen(false);
        ASSERT_TRUE(manager->initWindow());
    }
    // Each ramp written through the fake backend leaves one "setGamma" entry in its log, so this
    // counts ramp writes.
    int gammaWrites() const { return static_cast<int>(std::count(backend->log.begin(), backend->log.end(), "setGamma")); }
};

// Both ends of the range are excluded: 0 and 2 are refused like -1 and 2.5, and a refused value
// leaves the identity ramp untouched.
TEST_F(GammaTest, SetGammaAcceptsOnlyBetweenZeroAndTwo)
{
    openWindowed();
    for (float refused : {0.0f, -1.0f, 2.0f, 2.5f}) {
        EXPECT_FALSE(manager->setGamma(refused)) << refused;
        EXPECT_EQ(backend->ramp, FakeDisplayBackend::identity());
    }
    EXPECT_TRUE(manager->setGamma(1.0f));
    EXPECT_EQ(backend->ramp, gammaRampFor(1.0f));
}

// The world "gamma" setting is applied when the window opens. A saved gamma exists even when the
// value is refused. Destroying the window puts the identity ramp back and clears the saved gamma
// to 0.
TEST_F(GammaTest, SettingTable)
{
    struct Case {
        const char* setting;
        bool written;
    };
    for (const Case& c : {Case{"0.5", true}, Case{"1.9", true}, Case{"2", false}, Case{"0", false},
                          Case{"-1", false}, Case{"3", false}}) {
        SCOPED_TRACE(c.setting);
        // Each case gets fresh settings, so one case's value cannot leak into the next window.
        ScopedSettings fresh;
        fresh.world("gamma", c.setting);
        openWindowed();
        EXPECT_EQ(backend->ramp != FakeDisplayBackend::identity(), c.written);
        EXPECT_GT(manager->savedGamma(), 0.0f);
        // Destroying the window with false here returns the backend to identity. This lets the
        // next iteration's openWindowed start from the desktop ramp again.
        manager->destroyWindow(false);
        EXPECT_EQ(backend->ramp, FakeDisplayBackend::identity());
        EXPECT_EQ(manager->savedGamma(), 0.0f);
    }
}

TEST_F(GammaTest, TheDesktopRampIsSavedOnceAndPutBackVerbatim)
{
    GammaRamp desktop = FakeDisplayBackend::identity();
    desktop[300] = 12345; // an irregular ramp no formula would reproduce
    backend->ramp = desktop;
    settings.world("gamma", "0.7");
    openWindowed();
    EXPECT_EQ(backend->ramp, gammaRampFor(0.7f));
    // Only the write made at init is counted.
    manager->gammaStep(); // already saved: nothing happens
    EXPECT_EQ(gammaWrites(), 1);
    // Deactivation writes back the saved desktop ramp, including the irregular entry 300.
    // Activation applies the 0.7 ramp again.
    EXPECT_TRUE(manager->deactivate());
    EXPECT_EQ(backend->ramp, desktop);
    manager->activate();
    EXPECT_EQ(backend->ramp, gammaRampFor(0.7f));
}

// When the ramp cannot be read, nothing is written through init, deactivation or activation. The
// notice is logged once, and getGamma reports 1.
TEST_F(GammaTest, AnUnreadableOrUnsettableRampIsLeftAloneAndSaidSoOnce)
{
    settings.world("gamma", "0.7");
    backend->gammaReadable = false;
    LogCapture log;
    openWindowed();
    EXPECT_EQ(manager->savedGamma(), 0.0f);
    EXPECT_EQ(gammaWrites(), 0);
    manager->deactivate();
    manager->activate();
    EXPECT_EQ(gammaWrites(), 0);
    const std::string text = log.text();
    const std::string line = "the display's gamma ramp cannot be read; gamma left alone";
    EXPECT_NE(text.find(line), std::string::npos);
    // Equal first and last positions prove the notice appears exactly once.
    EXPECT_EQ(text.find(line), text.rfind(line));
    EXPECT_FLOAT_EQ(manager->getGamma(), 1.0f);

    manager->destroyWindow(true);
    ScopedSettings fresh;
    fresh.world("gamma", "0.7");
    auto fake = std::make_unique<FakeDisplayBackend>();
    fake->gammaSettable = false;
    // A second manager owns its own backend, which refuses writes. It shares the fixture's
    // renderer.
    GLDisplayManager_WIN other(std::move(fake), renderer);
    other.setFullscreen(false);
    LogCapture log2;
    ASSERT_TRUE(other.initWindow());
    EXPECT_TRUE(log2.contains("the display's gamma ramp cannot be set; gamma left alone"));
    other.destroyWindow(true);
}

} // namespace
