#pragma once

#include "util/math/Vector.h"

class Matrix3;
class Matrix4;

// A rotation quaternion; the default is the identity (0, 0, 0, 1).
class Quaternion {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    Quaternion() = default;
    Quaternion(const math::Vector& v, float aw) : x(v.x), y(v.y), z(v.z), w(aw) {}
    Quaternion(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    // The rotation of the matrix, normalised; toMatrix gives the matrix back.
    explicit Quaternion(const Matrix3& m);

    // Writes the rotation into `out` through Matrix4::set, so a quaternion far
    // from unit length marks the matrix scaled.
    void toMatrix(Matrix4& out) const;

    // q0 at t = 0, this quaternion at t = 1, along the shorter arc; nearly
    // equal rotations are blended linearly. Not normalised.
    Quaternion slerp(const Quaternion& q0, float t) const;

    float length() const;
    Quaternion& normalize();
};
