// The physics and graphics clock on an injected millisecond source.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "CommandTestSupport.h"
#include "util/RegistryMap.h"
#include "util/console/SlowableClock.h"

namespace {

// A timer on a fast machine: every read costs a thousandth of a millisecond, so a busy
// wait that polls it takes about as many milliseconds as it waits for.
class FakeTimer {
public:
    static constexpr uint32_t READS_PER_MILLISECOND = 1000;

    uint32_t read() { return mBase + static_cast<uint32_t>(mReads++ / READS_PER_MILLISECOND); }
    // Jumps to `ms` (the next read answers it).
    void set(uint32_t ms)
    {
        mBase = ms;
        mReads = 0;
    }
    uint32_t peek() const { return mBase + static_cast<uint32_t>(mReads / READS_PER_MILLISECOND); }

    SlowableClock::MillisecondSource source()
    {
        return [this] { return read(); };
    }

private:
    uint32_t mBase = 0;
    uint64_t mReads = 0;
};

class SlowableClockTest : public ::testing::Test {
protected:
    std::unique_ptr<SlowableClock> makeClock(const ClockSettings& settings = {})
    {
        return std::make_unique<SlowableClock>(mTimer.source(), settings);
    }

    FakeTimer mTimer;
};

} // namespace

TEST_F(SlowableClockTest, DefaultsAndPause)
{
    mTimer.set(5000);
    auto clock = makeClock();
    EXPECT_TRUE(clock->isPaused()); // a reset pauses
    EXPECT_EQ(clock->getThrottleInterval(), 33);
    EXPECT_EQ(clock->getPhysicsDeltaT(), 0.0f);

    clock->physicsTick();
    EXPECT_GE(mTimer.peek() - 5000, 26u);
    EXPECT_EQ(clock->getPhysicsFrames(), 1); // counted and throttled, but no time passes
    EXPECT_EQ(clock->getRealTime(), 0.0f);

    clock->setPaused(false);
    EXPECT_EQ(clock->getPhysicsDeltaT(), 0.05f);
}

TEST_F(SlowableClockTest, TwentyTicksMakeOneSecond)
{
    auto clock = makeClock();
    clock->setPaused(false);
    for (int i = 0; i < 20; ++i) {
        clock->physicsTick();
        const float grid = clock->getRealTime() * 16384.0f;
        EXPECT_EQ(grid, static_cast<float>(static_cast<int>(grid))) << i; // on the 1/16384 grid
    }
    EXPECT_EQ(clock->getRealTime(), 1.0f);
    clock->resetClocks();
    EXPECT_EQ(clock->getRealTime(), 0.0f);
    EXPECT_EQ(clock->getPhysicsFrames(), 20); // counters survive a reset
}

TEST_F(SlowableClockTest, ThrottleWaitsOutTheIntervalLessTheSlack)
{
    mTimer.set(0);
    auto clock = makeClock();
    LogTail log;
    const uint32_t before = mTimer.peek();
    clock->physicsTick();
    const uint32_t waited = mTimer.peek() - before;
    EXPECT_GE(waited, 26u);
    EXPECT_LE(waited, 29u);
    EXPECT_EQ(log.text().find("too long to wait"), std::string::npos);

    mTimer.set(1000); // long after the last tick: no wait at all
    EXPECT_EQ(clock->getThrottleWait(), 0);
    clock->physicsTick();
    EXPECT_LE(mTimer.peek() - 1000, 1u);
}

TEST_F(SlowableClockTest, PhysicsTickIsNearWhenItsWaitWouldBeAtMostHalfAFrame)
{
    mTimer.set(1000);
    auto clock = makeClock();
    mTimer.set(1010);
    clock->graphicsTick(); // a frame of 10 ms
    ASSERT_FLOAT_EQ(clock->getGraphicsDeltaT(), 0.01f);
    mTimer.set(1016);
    clock->physicsTick(); // reached 6 ms after the frame; waits until 5 ms before 1033
    const uint32_t last = mTimer.peek();
    ASSERT_GE(last, 1028u);
    // The throttle opens 28 ms after the tick (its 33 ms interval less the 5 ms not waited);
    // a pass that reaches its tick 6 ms after its start may start up to 5 ms (half a frame)
    // before that.
    const struct {
        uint32_t after;
        bool near;
    } cases[] = {{0, false}, {16, false}, {17, true}, {28, true}, {500, true}};
    for (const auto& c : cases) {
        mTimer.set(last + c.after);
        EXPECT_EQ(clock->isPhysicsTickNear(), c.near) << c.after << " ms after the tick";
    }
    mTimer.set(last + 22); // the tick itself waits out what is left, as every tick does
    const uint32_t before = mTimer.peek();
    clock->physicsTick();
    EXPECT_GE(mTimer.peek() - before, 5u);
    EXPECT_LE(mTimer.peek() - before, 7u);
}

TEST_F(SlowableClockTest, ThrottleWaitIsCappedAtFiftyMilliseconds)
{
    mTimer.set(0);
    auto clock = makeClock({5.0f, 10.0f}); // a 100 ms throttle interval
    ASSERT_EQ(clock->getThrottleInterval(), 100);
    LogTail log;
    const uint32_t before = mTimer.peek();
    clock->physicsTick();
    const uint32_t waited = mTimer.peek() - before;
    EXPECT_GE(waited, 44u);
    EXPECT_LE(waited, 47u);
    const std::string text = log.text();
    EXPECT_NE(text.find("SlowableClock::sleepForExtraRealTime #1 had too long to wait: 10"),
              std::string::npos);
    EXPECT_NE(text.find("SlowableClock::sleepForExtraRealTime had a longer wait, keeping "
                        "original."),
              std::string::npos);
}

TEST_F(SlowableClockTest, GraphicsTickSlips)
{
    struct Case {
        uint32_t tickAt; // milliseconds after the reset
        float frameTime;
        float slip;
        bool slowed;
    };
    const Case cases[] = {
        {1200, 1.05f, 0.15f, true},  // more than a physics step behind
        {1030, 1.03f, 0.0f, false},  // on time
    };
    for (const Case& c : cases) {
        mTimer.set(0);
        auto clock = makeClock();
        // Frames every 40 ms bring the frame time to 1.0 s without slip.
        for (uint32_t ms = 40; ms <= 1000; ms += 40) {
            mTimer.set(ms);
            clock->graphicsTick();
        }
        ASSERT_NEAR(clock->getFrameTime(), 1.0f, 1e-5f);
        ASSERT_EQ(clock->getSlip(), 0.0f);

        mTimer.set(c.tickAt);
        clock->graphicsTick();
        EXPECT_NEAR(clock->getFrameTime(), c.frameTime, 1e-5f) << c.tickAt;
        EXPECT_NEAR(clock->getSlip(), c.slip, 1e-5f) << c.tickAt;
        EXPECT_EQ(clock->isSlowed(), c.slowed) << c.tickAt;
        EXPECT_NEAR(clock->getGameTime(), c.tickAt * 0.001f - c.slip, 1e-4f) << c.tickAt;
        EXPECT_EQ(clock->getGraphicsFrames(), 26);
    }
}

TEST_F(SlowableClockTest, TimesSinceStartWrapInUnsigned)
{
    mTimer.set(0xFFFFFFF0u);
    auto clock = makeClock();
    mTimer.set(0x10u);
    EXPECT_EQ(clock->getMillisecondsSinceStart(), 0x20u);
    EXPECT_EQ(clock->toMillisecondsSinceStart(0x0Fu), 0x1Fu);
    EXPECT_NEAR(clock->getSecondsSinceReset(), 0.032f, 1e-6f);
    EXPECT_TRUE(clock->isPhysicsTickDue() == false); // 0 + 0.05 < 0.032 is false
    mTimer.set(0x40u);
    EXPECT_TRUE(clock->isPhysicsTickDue());
    EXPECT_EQ(clock->getThrottleWait(), 0); // never negative
}

TEST_F(SlowableClockTest, Report)
{
    mTimer.set(0);
    auto clock = makeClock();
    clock->graphicsTick();
    mTimer.set(2500);
    EXPECT_EQ(clock->report(), "1 graphics frames, 0 physics frames, 2.5 seconds total run time.");
}

TEST_F(SlowableClockTest, SettingsRules)
{
    auto faster = makeClock({40.0f, std::nullopt}); // throttle stays 30, no complaint
    EXPECT_EQ(faster->getThrottleInterval(), 33);
    EXPECT_EQ(faster->isPaused(), true);
    faster->setPaused(false);
    EXPECT_EQ(faster->getPhysicsDeltaT(), 0.025f);

    EXPECT_EXIT(makeClock({0.0f, std::nullopt}), ::testing::ExitedWithCode(255),
                "PhysicsRate - if you use it, it must NOT be <= zero. Default if you delete it "
                "is 20.");
    EXPECT_EXIT(makeClock({-1.0f, std::nullopt}), ::testing::ExitedWithCode(255),
                "must NOT be <= zero");
    EXPECT_EXIT(makeClock({std::nullopt, 20.0f}), ::testing::ExitedWithCode(255),
                "PhysicsThrottle - if you use it, it must NOT be <= the PhysicsRate. Default if "
                "you delete it is 30.");
}

TEST(ClockSettings, ReadFromTheSettingsStore)
{
    TempDir dir;
    const char* previous = std::getenv("OMBRIX_SETTINGS_DIR");
    const std::string saved = previous != nullptr ? previous : "";
    ASSERT_EQ(setenv("OMBRIX_SETTINGS_DIR", dir.file("").c_str(), 1), 0);
    util::RegistryMap::instance()->get("user/daruzeviv/world/PhysicsRate").setFloat(40.0f);
    const ClockSettings settings = readClockSettings();
    ASSERT_TRUE(settings.physicsRate.has_value());
    EXPECT_EQ(*settings.physicsRate, 40.0f);
    EXPECT_FALSE(settings.physicsThrottle.has_value());
    if (previous != nullptr)
        setenv("OMBRIX_SETTINGS_DIR", saved.c_str(), 1);
    else
        unsetenv("OMBRIX_SETTINGS_DIR");
}
