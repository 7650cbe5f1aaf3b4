/*
 * Checks Color: a packed 32-bit value with red in the lowest byte and alpha in the highest,
 * integer setters that keep only the low byte, and float setters that clamp to 0..1 and truncate
 * after scaling by 255. It also covers a table of standard colors by index and scale operations
 * that change the color in place.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "util/Color.h"

namespace {

TEST(Color, PackedLayout)
{
    // A default color is opaque black: alpha 0xff and the three channels 0.
    EXPECT_EQ(Color().getPacked(), 0xff000000u);
    EXPECT_EQ(Color(255, 0, 0).getPacked(), 0xff0000ffu);
    EXPECT_EQ(Color(0, 0, 255, 128).getPacked(), 0x80ff0000u);

    // In memory: red, green, blue, alpha.
    const uint32_t packed = Color(1, 2, 3, 4).getPacked();
    // On a little-endian host the low byte comes first in memory, so the bytes read back in red,
    // green, blue, alpha order.
    unsigned char bytes[4];
    std::memcpy(bytes, &packed, sizeof bytes);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[3], 4);
}

TEST(Color, IntSettersKeepLowByteOnly)
{
    Color c(10, 20, 30, 40);
    // Each setter keeps the low byte: 0x1ff keeps 0xff, -1 keeps 0xff and 256 keeps 0.
    c.setGreen(0x1ff);
    EXPECT_EQ(c, Color(10, 255, 30, 40));
    c.setBlue(-1);
    EXPECT_EQ(c, Color(10, 255, 255, 40));
    c.setRed(256);
    EXPECT_EQ(c, Color(0, 255, 255, 40));
    c.setAlpha(7);
    EXPECT_NE(c, Color(0, 255, 255, 40));
    EXPECT_EQ(c.getAlpha(), 7);
}

TEST(Color, FloatSettersClampAndTruncate)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 0.5 times 255 is 127.5 and truncates to 127; 0.999 gives 254.745 and so 254; NaN lands on 0
    // and the infinities clamp to the two ends.
    const struct {
        float in;
        int byte;
    } cases[] = {{1.5f, 255}, {-0.2f, 0}, {0.5f, 127}, {1.0f, 255}, {0.999f, 254},
                 {0.0f, 0},   {nan, 0},    {inf, 255}, {-inf, 0}};
    for (const auto& c : cases) {
        Color color(11, 22, 33, 44);
        color.setRedF(c.in);
        EXPECT_EQ(color, Color(c.byte, 22, 33, 44)) << c.in;
        color.setGreenF(c.in);
        color.setBlueF(c.in);
        color.setAlphaF(c.in);
        EXPECT_EQ(color, Color(c.byte, c.byte, c.byte, c.byte)) << c.in;
    }
}

TEST(Color, FloatGetters)
{
    // 51 over 255 is 0.2, so the float read is compared within rounding.
    const Color c(255, 0, 51, 255);
    EXPECT_NEAR(c.getAlphaF(), 1.0f, 1e-6f);
    EXPECT_NEAR(c.getRedF(), 1.0f, 1e-6f);
    EXPECT_EQ(c.getGreenF(), 0.0f);
    EXPECT_NEAR(c.getBlueF(), 0.2f, 1e-6f);
}

TEST(Color, StandardColors)
{
    EXPECT_EQ(Color(15), Color(255, 255, 0));
    EXPECT_EQ(Color(6), Color(192, 64, 0));
    EXPECT_EQ(Color(7), Color(0, 128, 128));
    EXPECT_EQ(Color(8), Color(255, 255, 255));
    EXPECT_EQ(Color(13), Color(0, 255, 0));
    EXPECT_EQ(Color(5), Color(64, 0, 128));
    EXPECT_EQ(Color(16), Color(0, 0, 0));
    // A negative index gives the same opaque black as Color(16).
    EXPECT_EQ(Color(-1), Color(0, 0, 0));
    for (int i = 0; i < Color::STANDARD_COLOR_COUNT; ++i) {
        EXPECT_EQ(Color(i).getAlpha(), 255) << i;
    }
}

TEST(Color, ScaleAlpha)
{
    Color c(1, 2, 3);
    // Alpha 255 times 0.5 is 127.5, truncated to 127; c equals the returned value, so scaleAlpha
    // changed c itself.
    const Color copy = c.scaleAlpha(0.5f);
    EXPECT_EQ(copy, Color(1, 2, 3, 127));
    EXPECT_EQ(c, copy);

    Color over(0, 0, 0, 200);
    // 400 & 0xff is 144.
    over.scaleAlpha(2.0f);  // 400 keeps its low 8 bits
    EXPECT_EQ(over.getAlpha(), 400 & 0xff);

    Color broken(9, 9, 9, 200);
    // NaN zeroes the alpha and leaves the three color channels alone.
    broken.scaleAlpha(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(broken, Color(9, 9, 9, 0));
    broken.setAlpha(200);
    // A factor of 1e30 also yields alpha 0.
    broken.scaleAlpha(1e30f);
    EXPECT_EQ(broken.getAlpha(), 0);
}

TEST(Color, ScaleKeepsAlphaAndTruncates)
{
    Color c(255, 101, 3, 77);
    // scale returns a reference to the same object, so calls can be chained.
    EXPECT_EQ(&c.scale(0.5f), &c);
    // 101 * 0.5 = 50.5 gives 50, and 3 * 0.5 = 1.5 gives 1; alpha stays 77.
    EXPECT_EQ(c, Color(127, 50, 1, 77));
    c.scale(0.25f);
    // 127 * 0.25 = 31.75 gives 31, 50 * 0.25 = 12.5 gives 12, and 1 * 0.25 gives 0.
    EXPECT_EQ(c, Color(31, 12, 0, 77));
}

} // namespace
