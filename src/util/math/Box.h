#pragma once

#include "util/math/Vector.h"

// A box with its own axes; `radius` bounds it as a sphere about the centre.
// The default is the unit-axis box at the origin with half extents 1.
class OrientedBox {
public:
    math::Point centre;
    math::Vector axis0{1.0f, 0.0f, 0.0f};
    math::Vector axis1{0.0f, 1.0f, 0.0f};
    math::Vector axis2{0.0f, 0.0f, 1.0f};
    float halfExtent0 = 1.0f;
    float halfExtent1 = 1.0f;
    float halfExtent2 = 1.0f;
    float radius = 1.7320508f;

    // Corner index bit value 4 negates the axis-0 term, 2 the axis-1 term and
    // 1 the axis-2 term: corner 0 is the all-plus corner, 7 the all-minus one.
    void getCorner(int index, math::Point& out) const;

    // Grows this box to the world-aligned box around both, from the corners 0
    // and 7 of each (exact for world-aligned boxes); the axes are kept.
    OrientedBox& merge(const OrientedBox& other);

    float computeRadius() const;
};

// The quadrilateral outline of a box for the geometry debug log: corners
// 0, 2, 6, 4 and 0 again.
class BoxOutline {
public:
    static constexpr int POINT_COUNT = 5;

    // Sets *vector to zero.
    BoxOutline(const OrientedBox& box, void* data, math::Vector* vector);

    const math::Point& getPoint(int index) const { return mPoints[index]; }
    void* getData() const { return mData; }
    math::Vector* getVector() const { return mVector; }
    int getValue() const { return mValue; }

private:
    math::Point mPoints[POINT_COUNT];
    void* mData;
    math::Vector* mVector;
    int mValue = 0;
};
