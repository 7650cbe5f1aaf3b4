// The description matcher that every component's buildFromString uses.
#include <gtest/gtest.h>

#include <limits>

#include "effects/DescriptionMatcher.h"

using effects::matchDescription;

TEST(DescriptionMatcher, CountsValuesUntilTheFirstMisfit)
{
    struct Case {
        const char* text;
        int read;
    };
    const char* pattern = "K %f %f (%f %f) %f";
    const Case cases[] = {
        {"K 1 2 (3 4) 5", 5},
        {"K1 2(3 4)5", 5},            // a blank matches no white space too
        {"K\t1\n 2 ( 3 4) 5 tail", 5}, // any white space; text after the last value ignored
        {"K 1 2 (3 4 ) 5", 4},         // no blank before ")": the group is read, nothing after it
        {"K 1 2 3 4 5", 2},            // "(" missing
        {"k 1 2 (3 4) 5", 0},          // letters as written
        {" K 1 2 (3 4) 5", 0},
        {"K 1 x", 1},
        {"K", 0},
        {"K .5 -2.e1 (+3e-2 4E+1) 5", 5},
        {"K 1 nan", 1},                // not a decimal number
        {"K 1 inf", 1},
        {"K 1 1e39", 1},               // beyond a float
        {"K 1 1e400", 1},
        {"K 1 2 (3 4)", 4},
    };
    for (const Case& c : cases) {
        float v[5] = {};
        EXPECT_EQ(matchDescription(c.text, pattern, {&v[0], &v[1], &v[2], &v[3], &v[4]}), c.read) << c.text;
    }
}

TEST(DescriptionMatcher, StoresValuesAsTheyAreRead)
{
    float a = -1, b = -1, c = -1;
    EXPECT_EQ(matchDescription("K .5 -2.e1 x", "K %f %f %f", {&a, &b, &c}), 2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, -20.0f);
    EXPECT_EQ(c, -1.0f) << "an unread value keeps its old content";
}

TEST(DescriptionMatcher, IntegersClampAndWordsTakeNonBlankRuns)
{
    int32_t n = 0, m = 0;
    std::string word, other;
    EXPECT_EQ(matchDescription("K 99999999999 -99999999999 tex.tga  GL_ONE", "K %d %d %s %s", {&n, &m, &word, &other}),
              4);
    EXPECT_EQ(n, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(m, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(word, "tex.tga");
    EXPECT_EQ(other, "GL_ONE");
    float f = 0;
    EXPECT_EQ(matchDescription("K 3.7", "K %d %f", {&n, &f}), 2) << "the integer stops at the point";
    EXPECT_EQ(n, 3);
    EXPECT_FLOAT_EQ(f, 0.7f);
    const std::string longWord(5000, 'w');
    EXPECT_EQ(matchDescription("K " + longWord, "K %s", {&word}), 1);
    EXPECT_EQ(word, longWord);
}
