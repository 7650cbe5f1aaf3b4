#pragma once
// Random draws and constants shared by the generators and movers.

#include "util/Color.h"
#include "util/RandomStd.h"

namespace effects {

inline constexpr float TWO_PI = 6.2831853f;

// u = r / 32767: a number from 0 to 1 inclusive.
inline float drawUnit() { return static_cast<float>(util::stdRand()) / static_cast<float>(util::STD_RAND_MAX); }

// Standard colour 8: opaque white.
inline Color white() { return Color(8); }

// Reads four colour fractions (clamped to 0..1, stored as bytes).
inline Color colorFromFractions(const float rgba[4])
{
    Color c;
    c.setRedF(rgba[0]).setGreenF(rgba[1]).setBlueF(rgba[2]).setAlphaF(rgba[3]);
    return c;
}

} // namespace effects
