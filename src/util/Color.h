#pragma once

#include <cstdint>

// A packed RGBA colour: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31
// (so the bytes lie red, green, blue, alpha in memory). Alpha 255 is opaque.
class Color {
public:
    static constexpr int STANDARD_COLOR_COUNT = 16;

    // Opaque black.
    Color() = default;
    Color(int r, int g, int b) { set(r, g, b, 255); }
    Color(int r, int g, int b, int a) { set(r, g, b, a); }
    // One of the sixteen standard colours; an index outside 0..15 gives black.
    explicit Color(int standardIndex);

    // Each argument's low 8 bits are stored.
    Color& set(int r, int g, int b, int a);
    Color& setRed(int value) { return setByte(0, value); }
    Color& setGreen(int value) { return setByte(8, value); }
    Color& setBlue(int value) { return setByte(16, value); }
    Color& setAlpha(int value) { return setByte(24, value); }

    uint8_t getRed() const { return getByte(0); }
    uint8_t getGreen() const { return getByte(8); }
    uint8_t getBlue() const { return getByte(16); }
    uint8_t getAlpha() const { return getByte(24); }
    uint32_t getPacked() const { return mValue; }

    // Byte / 255.
    float getRedF() const { return toFloat(getRed()); }
    float getGreenF() const { return toFloat(getGreen()); }
    float getBlueF() const { return toFloat(getBlue()); }
    float getAlphaF() const { return toFloat(getAlpha()); }

    // Clamped to [0, 1] (NaN counts as 0), then x * 255 truncated.
    Color& setRedF(float value) { return setRed(fromFloat(value)); }
    Color& setGreenF(float value) { return setGreen(fromFloat(value)); }
    Color& setBlueF(float value) { return setBlue(fromFloat(value)); }
    Color& setAlphaF(float value) { return setAlpha(fromFloat(value)); }

    // alpha = alpha * factor, truncated, low 8 bits kept; returns a copy.
    Color scaleAlpha(float factor);
    // Red, green and blue multiplied by the factor and truncated, in place; alpha kept.
    Color& scale(float factor);

    bool operator==(const Color& other) const { return mValue == other.mValue; }
    bool operator!=(const Color& other) const { return mValue != other.mValue; }

private:
    Color& setByte(int shift, int value);
    uint8_t getByte(int shift) const { return static_cast<uint8_t>(mValue >> shift); }
    static float toFloat(uint8_t byte) { return byte * 0.003921569f; }
    static int fromFloat(float value);
    static int scaledByte(uint8_t byte, float factor);

    uint32_t mValue = 0xff000000u;
};
