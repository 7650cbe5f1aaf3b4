/*
 * Does the corner arithmetic for oriented boxes. getCorner chooses a sign for each axis term from
 * the bits of the corner index. merge grows a box around two boxes from their corners 0 and 7, and
 * BoxOutline samples four corners for the debug log.
 */
#include "util/math/Box.h"

#include <algorithm>
#include <cmath>

void OrientedBox::getCorner(int index, math::Point& out) const
{
    // Example: index 6 (bits 4 and 2) gives centre - axis0 * h0 - axis1 * h1 + axis2 * h2.
    const float s0 = (index & 4) ? -halfExtent0 : halfExtent0;
    const float s1 = (index & 2) ? -halfExtent1 : halfExtent1;
    const float s2 = (index & 1) ? -halfExtent2 : halfExtent2;
    out = centre + axis0 * s0 + axis1 * s1 + axis2 * s2;
}

OrientedBox& OrientedBox::merge(const OrientedBox& other)
{
    math::Point maxA;
    math::Point maxB;
    math::Point minA;
    math::Point minB;
    getCorner(0, maxA);
    other.getCorner(0, maxB);
    getCorner(7, minA);
    other.getCorner(7, minB);

    const math::Point hi(std::max(maxA.x, maxB.x), std::max(maxA.y, maxB.y),
                         std::max(maxA.z, maxB.z));
    const math::Point lo(std::min(minA.x, minB.x), std::min(minA.y, minB.y),
                         std::min(minA.z, minB.z));

    // Example: boxes spanning x 0..2 and 1..4 give hi.x 4 and lo.x 0, so centre.x is 2 and
    // halfExtent0 is 2.
    centre.set((hi.x + lo.x) / 2.0f, (hi.y + lo.y) / 2.0f, (hi.z + lo.z) / 2.0f);
    halfExtent0 = (hi.x - lo.x) / 2.0f;
    halfExtent1 = (hi.y - lo.y) / 2.0f;
    halfExtent2 = (hi.z - lo.z) / 2.0f;
    // Recomputed so the sphere bound fits the new extents; half extents 2, 1 and 2 give a radius
    // of 3.
    radius = computeRadius();
    return *this;
}

float OrientedBox::computeRadius() const
{
    return std::sqrt(halfExtent0 * halfExtent0 + halfExtent1 * halfExtent1 +
                     halfExtent2 * halfExtent2);
}

BoxOutline::BoxOutline(const OrientedBox& box, void* data, math::Vector* vector)
    : mData(data), mVector(vector)
{
    // Corners 0, 2, 6 and 4 all leave bit 1 clear, so the outline is the face on the +axis2 side,
    // closed by repeating corner 0.
    constexpr int CORNERS[POINT_COUNT] = {0, 2, 6, 4, 0};
    for (int i = 0; i < POINT_COUNT; ++i) {
        box.getCorner(CORNERS[i], mPoints[i]);
    }
    // A null vector pointer is allowed and left untouched.
    if (mVector != nullptr) {
        mVector->set(0.0f, 0.0f, 0.0f);
    }
}
