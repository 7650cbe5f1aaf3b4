/*
 * Shared constants and a macro for the math tests: PI as a float, the default absolute tolerance
 * TOL, and EXPECT_TRIPLE_NEAR, which checks the x, y and z members of any type that has them.
 */
#pragma once

#include <gtest/gtest.h>

#include "util/math/Vector.h"

// The math tests' angle and tolerance.
constexpr float PI = 3.1415927f;
// Tests pass a looser tolerance, or 0 for exact values, where TOL does not fit.
constexpr float TOL = 1e-5f;

// Component-wise comparison of triples within a tolerance.
#define EXPECT_TRIPLE_NEAR(actual, ex, ey, ez, tol)                                  \
    do {                                                                            \
        const auto& t_ = (actual);                                                  \
        EXPECT_NEAR(t_.x, (ex), (tol));                                             \
        EXPECT_NEAR(t_.y, (ey), (tol));                                             \
        EXPECT_NEAR(t_.z, (ez), (tol));                                             \
    } while (false)
