/*
 * Converts between rotation quaternions and matrices and blends two quaternions. The matrix
 * constructor and toMatrix share one orientation: the constructor's off-diagonal signs give the
 * quaternion of the transposed matrix, and toMatrix writes the standard matrix and then transposes
 * its 3x3 block, so a round trip gives the matrix back.
 */
#include "util/math/Quaternion.h"

#include <cmath>

#include "util/math/Matrix.h"

Quaternion::Quaternion(const Matrix3& m)
{
    // trace = 4w^2 for a rotation. Example: the identity gives trace 4, s = 0.25, w = 1 and x = y
    // = z = 0.
    const float trace = m(0, 0) + m(1, 1) + m(2, 2) + 1.0f;
    if (trace > 0.0f) {
        const float s = 0.5f / std::sqrt(trace);
        w = 0.25f / s;
        x = (m(1, 2) - m(2, 1)) * s;
        y = (m(2, 0) - m(0, 2)) * s;
        z = (m(0, 1) - m(1, 0)) * s;
    } else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
        const float s = 2.0f * std::sqrt(1.0f + m(0, 0) - m(1, 1) - m(2, 2));
        x = s / 4.0f;
        y = (m(0, 1) + m(1, 0)) / s;
        z = (m(0, 2) + m(2, 0)) / s;
        w = (m(1, 2) - m(2, 1)) / s;
    } else if (m(1, 1) > m(0, 0) && m(1, 1) > m(2, 2)) {
        const float s = 2.0f * std::sqrt(1.0f + m(1, 1) - m(0, 0) - m(2, 2));
        x = (m(0, 1) + m(1, 0)) / s;
        y = s / 4.0f;
        z = (m(1, 2) + m(2, 1)) / s;
        w = (m(2, 0) - m(0, 2)) / s;
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m(2, 2) - m(0, 0) - m(1, 1));
        x = (m(0, 2) + m(2, 0)) / s;
        y = (m(1, 2) + m(2, 1)) / s;
        z = s / 4.0f;
        w = (m(0, 1) - m(1, 0)) / s;
    }
    normalize();
}

void Quaternion::toMatrix(Matrix4& out) const
{
    const float values[16] = {
        1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y), 0.0f,
        2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x), 0.0f,
        2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y), 0.0f,
        0.0f, 0.0f, 0.0f, 1.0f,
    };
    out.set(values);
    out.transposeUpperLeft(3);
}

Quaternion Quaternion::slerp(const Quaternion& q0, float t) const
{
    // d is the 4D dot product; q and -q are the same rotation, so a negative d flips q0's weight
    // to take the shorter arc.
    float d = q0.x * x + q0.y * y + q0.z * z + q0.w * w;
    float sign = 1.0f;
    if (d < 0.0f) {
        d = -d;
        sign = -1.0f;
    }

    float w0;
    float w1;
    // Example: d = 0 and t = 0.5 give theta = pi/2 and both weights sin(pi/4), about 0.707. Near d
    // = 1, sinTheta nears zero, hence the linear weights.
    if (1.0f - d > 0.00001f) {
        const float theta = std::acos(d);
        const float sinTheta = std::sin(theta);
        w0 = sign * std::sin((1.0f - t) * theta) / sinTheta;
        w1 = std::sin(t * theta) / sinTheta;
    } else {
        w0 = sign * (1.0f - t);
        w1 = t;
    }
    return Quaternion(w0 * q0.x + w1 * x, w0 * q0.y + w1 * y, w0 * q0.z + w1 * z,
                      w0 * q0.w + w1 * w);
}

float Quaternion::length() const
{
    return std::sqrt(x * x + y * y + z * z + w * w);
}

Quaternion& Quaternion::normalize()
{
    const float inverse = 1.0f / length();
    x *= inverse;
    y *= inverse;
    z *= inverse;
    w *= inverse;
    return *this;
}
