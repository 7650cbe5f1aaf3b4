#pragma once
// The heading of a vector: its angle about +Z from +X towards +Y, in [0, 2 pi); 0 for a
// vector with (almost) no horizontal part.

#include "util/math/Vector.h"

inline constexpr float TWO_PI_F = 6.2831855f;

float headingOf(const math::Vector& v);
