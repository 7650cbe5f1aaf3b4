/*
 * Gets the angle from acos of x over the horizontal length, mirrored when y is negative.
 */
#include "physics/Heading.h"

#include <cmath>

float headingOf(const math::Vector& v)
{
    const float h = std::sqrt(v.x * v.x + v.y * v.y);
    if (h < 0.0001f)
        return 0.0f;
    const float angle = std::acos(v.x / h);
    return v.y < 0.0f ? TWO_PI_F - angle : angle;
}
