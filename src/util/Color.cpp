/*
 * Builds colours from a sixteen-entry palette and reads, sets and scales the four bytes packed in
 * mValue. Every write goes through setByte, which replaces one 8-bit field and keeps the other
 * three.
 */
#include "util/Color.h"

#include <cmath>

namespace {

struct Rgb {
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

constexpr Rgb STANDARD_COLORS[Color::STANDARD_COLOR_COUNT] = {
    {0, 0, 0},       {128, 128, 128}, {0, 0, 128},   {128, 0, 0},
    {0, 128, 0},     {64, 0, 128},    {192, 64, 0},  {0, 128, 128},
    {255, 255, 255}, {192, 192, 192}, {64, 64, 64},  {0, 0, 255},
    {0, 255, 255},   {0, 255, 0},     {255, 0, 0},   {255, 255, 0},
};

} // namespace

Color::Color(int standardIndex)
{
    // Out-of-range indices fall back to entry 0; palette colours are always opaque.
    if (standardIndex < 0 || standardIndex >= STANDARD_COLOR_COUNT) {
        standardIndex = 0;
    }
    const Rgb& c = STANDARD_COLORS[standardIndex];
    set(c.r, c.g, c.b, 255);
}

Color& Color::set(int r, int g, int b, int a)
{
    setRed(r);
    setGreen(g);
    setBlue(b);
    return setAlpha(a);
}

Color& Color::setByte(int shift, int value)
{
    // For example, shift 8 clears bits 8-15 before the value's low byte goes in.
    const uint32_t mask = 0xffu << shift;
    mValue = (mValue & ~mask) | ((static_cast<uint32_t>(value) & 0xffu) << shift);
    return *this;
}

int Color::fromFloat(float value)
{
    if (!(value > 0.0f)) {
        return 0; // also NaN
    }
    if (value > 1.0f) {
        value = 1.0f;
    }
    return static_cast<int>(value * 255.0f);
}

int Color::scaledByte(uint8_t byte, float factor)
{
    const float product = byte * factor;
    // Out-of-range float-to-integer conversion is undefined; such products
    // (and NaN) give 0 instead.
    int64_t scaled = 0;
    // Wraps rather than clamps. For example, 200 * 1.5 = 300 gives 300 & 0xff = 44, and 10 * -1 =
    // -10 gives 246.
    if (std::isfinite(product) && std::fabs(product) < 1.0e18f) {
        scaled = static_cast<int64_t>(product);
    }
    return static_cast<int>(scaled & 0xff);
}

Color Color::scaleAlpha(float factor)
{
    setAlpha(scaledByte(getAlpha(), factor));
    return *this;
}

Color& Color::scale(float factor)
{
    // Alpha is passed back unchanged.
    return set(scaledByte(getRed(), factor), scaledByte(getGreen(), factor), scaledByte(getBlue(), factor), getAlpha());
}
