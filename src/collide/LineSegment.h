#pragma once
// An edge in the ground plane (x and y; heights take no part in collisions): a start point
// and the vector to the end point.

#include "util/math/Vector.h"

class CollisionData;

class LineSegment {
public:
    LineSegment(float x0, float y0, float x1, float y1) : mX0(x0), mY0(y0), mDx(x1 - x0), mDy(y1 - y0) {}
    LineSegment(const LineSegment&) = default;
    LineSegment& operator=(const LineSegment&) = default;
    virtual ~LineSegment() = default;

    // (x0 + s dx, y0 + s dy, 0).
    math::Point pointAt(float s) const { return math::Point(mX0 + s * mDx, mY0 + s * mDy, 0.0f); }
    // The unit left-hand perpendicular of the direction; zero for a segment of (nearly) no length.
    math::Vector getNormal() const;
    // Crossing with `other`, both ends inclusive; nearly parallel segments never cross. On a
    // hit `out` gets the crossing point and its parameter along `other`.
    bool intersect(const LineSegment& other, CollisionData& out) const;
    // Whether the segment crosses the ray of length 1000 from p towards +x; horizontal
    // segments never do.
    bool crossesRayFrom(const math::Point& p) const;

private:
    float mX0;
    float mY0;
    float mDx;
    float mDy;
};
