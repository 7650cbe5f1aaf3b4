/*
 * Tests RandomGenerator, a linear congruential generator, against sequences worked out by hand. It
 * also tests the generator's mapping to [0,1), its shared instance, and its seed, which is read
 * from a settings entry or taken from the clock. Further tests cover the 15-bit stdRand, the cycle
 * counter's subtraction across a wrap, the unique ID counter, and FrictionCurve's ordering of
 * points and linear interpolation between them. The seed test runs in a fixture that points the
 * settings folder at a private temporary directory and restores the environment afterwards.
 */
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "util/RandomGenerator.h"
#include "util/RegistryMap.h"
#include "util/RandomStd.h"
#include "util/math/CycleCounter.h"
#include "util/math/FrictionCurve.h"
#include "util/math/UniqueID.h"

namespace {

// Builds a fresh generator on each call, so every sequence depends only on its seed.
std::vector<int32_t> draw(int32_t seed, int count)
{
    RandomGenerator generator(seed);
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(generator.next());
    }
    return values;
}

// For example, seed 0 gives 0·31415821 + 1 = 1, and then 1·31415821 + 1 = 31415822.
TEST(RandomGenerator, KnownSequences)
{
    struct Case {
        int32_t seed;
        std::vector<int32_t> values;
    };
    // x := (x * 31415821 + 1) mod 10^8, worked out by hand from the seed.
    const Case cases[] = {
        {0, {1, 31415822, 40519863, 62952524, 25482205}},
        {1234567, {35884508, 80001069, 63512650, 43635651, 1034472}},
        // Truncating division keeps negative states negative.
        {-42, {-19464481, -50953900, -1651899, -63294078}},
        // The extreme seeds must not overflow in the split product.
        {INT32_MAX, {54579188, 533349, 96714530}},
        {INT32_MIN, {-85995007, -46805746, -38107465}},
    };
    for (const Case& c : cases) {
        // size() is a size_t, so it is narrowed to match draw's count parameter.
        EXPECT_EQ(draw(c.seed, static_cast<int>(c.values.size())), c.values) << c.seed;
    }
}

TEST(RandomGenerator, SameSeedSameSequence)
{
    RandomGenerator a(987654);
    RandomGenerator b(987654);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.next(), b.next());
    }
    // setSeed restarts the sequence, so the seed-0 values come back.
    a.setSeed(0);
    EXPECT_EQ(a.next(), 1);
    EXPECT_EQ(a.next(), 31415822);
}

TEST(RandomGenerator, NextRealStaysBelowOne)
{
    RandomGenerator generator(0);
    // nextReal scales next() by 1e-8: 1 gives 1e-8 and 31415822 gives 0.31415822.
    EXPECT_FLOAT_EQ(generator.nextReal(), 1e-8f);
    EXPECT_FLOAT_EQ(generator.nextReal(), 0.31415822f);

    // 43902838 is followed by 99999999, which times 1e-8 rounds to 1.0 in float.
    RandomGenerator top(43902838);
    const float r = top.nextReal();
    // The value that rounds to 1.0 is held just below it, but still above 0.9999.
    EXPECT_LT(r, 1.0f);
    EXPECT_GT(r, 0.9999f);

    RandomGenerator many(20240601);
    for (int i = 0; i < 10000; ++i) {
        const float v = many.nextReal();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
}

TEST(RandomGenerator, InstanceIsShared)
{
    // Every call returns the same object.
    EXPECT_EQ(&RandomGenerator::getInstance(), &RandomGenerator::getInstance());
}

// Settings in a temporary directory of the test's own.
class RandomSeedSetting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps concurrent test processes out of each other's folders.
        mDir = std::filesystem::temp_directory_path() /
               ("ombrix_random_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(mDir);
        const char* old = std::getenv("OMBRIX_SETTINGS_DIR");
        // Whether the variable existed is recorded separately, so TearDown can tell an unset
        // variable from an empty one and restore the right state.
        mHadOld = old != nullptr;
        if (mHadOld) {
            mOld = old;
        }
        ::setenv("OMBRIX_SETTINGS_DIR", mDir.c_str(), 1);
    }

    void TearDown() override
    {
        if (mHadOld) {
            ::setenv("OMBRIX_SETTINGS_DIR", mOld.c_str(), 1);
        } else {
            ::unsetenv("OMBRIX_SETTINGS_DIR");
        }
        std::filesystem::remove_all(mDir);
    }

    void setSeedText(const std::string& text)
    {
        // Writes the same entry that readSeed consults, through the shared RegistryMap.
        util::RegistryMap::instance()->get("user/daruzeviv/world/randomseed").setString(text);
    }

    std::filesystem::path mDir;
    bool mHadOld = false;
    std::string mOld;
};

TEST_F(RandomSeedSetting, SeedComesFromSettingElseTime)
{
    // With no seed stored, readSeed falls back to the clock, so the seed must lie within 5 seconds
    // after before.
    const int32_t before = static_cast<int32_t>(std::time(nullptr));
    const int32_t fromTime = RandomGenerator::readSeed();
    EXPECT_GE(fromTime, before);
    EXPECT_LE(fromTime, before + 5);

    // Leading spaces are skipped and trailing text is ignored, text with no digits gives 0, and
    // values out of range clamp to INT32_MAX or INT32_MIN.
    const struct {
        const char* text;
        int32_t seed;
    } cases[] = {{"12345", 12345},      {"  -7", -7},          {"42abc", 42},
                 {"abc", 0},            {"99999999999", INT32_MAX},
                 {"-99999999999", INT32_MIN}};
    for (const auto& c : cases) {
        setSeedText(c.text);
        EXPECT_EQ(RandomGenerator::readSeed(), c.seed) << c.text;
    }
}

TEST(RandomStd, FifteenBitValuesRepeatForASeed)
{
    util::stdSrand(1);
    // Seeding with 1 fixes the sequence, so the same three values repeat on every run.
    EXPECT_EQ(util::stdRand(), 16838);
    EXPECT_EQ(util::stdRand(), 5758);
    EXPECT_EQ(util::stdRand(), 10113);

    util::stdSrand(12345);
    EXPECT_EQ(util::stdRand(), 21468);
    // Every value lies between 0 and STD_RAND_MAX inclusive.
    for (int i = 0; i < 10000; ++i) {
        const int32_t v = util::stdRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, util::STD_RAND_MAX);
    }
}

TEST(CycleCounter, ElapsedSurvivesWrapOfLowWord)
{
    // The difference is taken modulo 2^32, so 0x10 - 0xfffffff0 wraps to 0x20 instead of going
    // negative.
    EXPECT_EQ(CycleCounter::elapsedBetween(0xfffffff0u, 0x10u), 0x20u);
    EXPECT_EQ(CycleCounter::elapsedBetween(100u, 350u), 250u);

    CycleCounter counter;
    counter.start();
    const uint32_t measured = counter.stop();
    // stop returns the same count that elapsed reports afterwards.
    EXPECT_EQ(measured, counter.elapsed());
}

TEST(UniqueID, CountsUpWithoutReuse)
{
    // Earlier code in the process may already have taken IDs, so only a lower bound on first is
    // checked; each later call adds one.
    const int32_t first = getNextUniqueID();
    EXPECT_GE(first, 1);
    EXPECT_EQ(getNextUniqueID(), first + 1);
    EXPECT_EQ(getNextUniqueID(), first + 2);
}

TEST(FrictionCurve, Evaluate)
{
    FrictionCurve empty;
    // A curve with no points evaluates to 0, and one with a single point gives that point's y
    // everywhere.
    EXPECT_EQ(empty.evaluate(3.0f), 0.0f);
    FrictionCurve single;
    single.addPoint(2.0f, 0.7f);
    EXPECT_EQ(single.evaluate(-100.0f), 0.7f);

    FrictionCurve curve;
    curve.addPoint(10, 3);
    curve.addPoint(0, 1);  // sorted in before (10, 3)
    const struct {
        float x;
        float y;
    } cases[] = {{5, 2}, {-1, 1}, {0, 1}, {10, 3}, {20, 3}, {2.5f, 1.5f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(curve.evaluate(c.x), c.y) << c.x;
    }
}

TEST(FrictionCurve, EqualXKeepsInsertionOrder)
{
    FrictionCurve curve;
    curve.addPoint(5, 7);
    curve.addPoint(5, 9);
    curve.addPoint(10, 3);
    // Points with equal x stay in the order they were added.
    ASSERT_EQ(curve.getPoints().size(), 3u);
    EXPECT_EQ(curve.getPoints()[0].y, 7.0f);
    EXPECT_EQ(curve.getPoints()[1].y, 9.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(5), 9.0f);  // from (5, 9) towards (10, 3)
    // The segment from (5,9) to (10,3) gives 9 + (2.5/5)·(-6) = 6 at x = 7.5.
    EXPECT_FLOAT_EQ(curve.evaluate(7.5f), 6.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(4.9f), 7.0f);  // below every point

    // With equal x on both points, the first point's y, 7, is returned.
    EXPECT_EQ(FrictionCurve::interpolate(3, {5, 7}, {5, 9}), 7.0f);
}

} // namespace
