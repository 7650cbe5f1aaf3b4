#pragma once
// One collision: the two objects, when it was found, where and along which normal, and
// where along the tested edge or probe line the first crossing lies.

#include <cstdint>

#include "util/math/Vector.h"

class CollisionData {
public:
    void setIDs(int32_t a, int32_t b)
    {
        objectA = a;
        objectB = b;
    }
    // A negative or non-number time is reported as a programming error and stored.
    void setTime(double newTime);
    void setT(double newT);
    const math::Point& getPoint() const { return point; }
    void setPoint(const math::Point& p) { point = p; }
    const math::Vector& getNormal() const { return normal; }
    void setNormal(const math::Vector& n) { normal = n; }
    float getT() const { return fraction; }
    void setFraction(float f) { fraction = f; }
    void flipNormal() { normal = -normal; }

    int32_t objectA = 0;
    int32_t objectB = 0;
    double time = 0.0;
    double t = 0.0;
    math::Point point;
    math::Vector normal{1.0f, 0.0f, 0.0f};
    float fraction = 0.0f;
};
