/*
 * Implements the arithmetic of Triple and Vector and their spherical-angle changes. The angle
 * setters read the length and the other angle back from the coordinates, change one angle and
 * rebuild x, y and z, so their results depend on call order; rotateAngles relies on this by
 * setting the polar angle before the azimuth. rotateVector instead builds an axis-angle rotation
 * matrix.
 */
#include "util/math/Vector.h"

#include <algorithm>
#include <cmath>

namespace math {

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr float ANGLE_EPSILON = 0.0001f;

// Subtracts whole turns while the angle is above one turn. An angle so large
// (or infinite) that a subtraction no longer changes it would never leave the
// loop; fmod ends that case.
float reduceAboveTurn(float angle)
{
    // Only angles above one turn are reduced; negative ones pass through unchanged.
    while (angle > TWO_PI) {
        const float next = angle - TWO_PI;
        if (next == angle) {
            return std::fmod(angle, TWO_PI);
        }
        angle = next;
    }
    return angle;
}

float polarAngleOf(const Vector& v)
{
    const float len = v.length();
    if (len < ANGLE_EPSILON) {
        return 0.0f;
    }
    // Rounding may push the ratio a hair past 1; acos would give NaN.
    return std::acos(std::clamp(v.z / len, -1.0f, 1.0f));
}

float azimuthOf(const Vector& v)
{
    const float h = std::sqrt(v.x * v.x + v.y * v.y);
    if (h < ANGLE_EPSILON) {
        return 0.0f;
    }
    // acos gives [0, pi]; a negative y mirrors it into (pi, 2pi). Example: (0, -1, 0) gives pi/2,
    // then 3pi/2. A vertical vector has azimuth 0.
    float phi = std::acos(std::clamp(v.x / h, -1.0f, 1.0f));
    if (v.y < 0.0f) {
        phi = TWO_PI - phi;
    }
    return phi;
}

} // namespace

Triple& Triple::set(float ax, float ay, float az)
{
    x = ax;
    y = ay;
    z = az;
    return *this;
}

Triple& Triple::assign(const Triple& other)
{
    x = other.x;
    y = other.y;
    z = other.z;
    return *this;
}

Triple& Triple::operator*=(float factor)
{
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

Triple& Triple::operator/=(float divisor)
{
    x /= divisor;
    y /= divisor;
    z /= divisor;
    return *this;
}

Triple& Triple::operator+=(const Triple& other)
{
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

Triple& Triple::operator-=(const Triple& other)
{
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

Triple& Triple::translate(float dx, float dy, float dz)
{
    x += dx;
    y += dy;
    z += dz;
    return *this;
}

Triple& Triple::translate(const Vector& delta)
{
    return translate(delta.x, delta.y, delta.z);
}

Triple& Triple::snapToGrid()
{
    constexpr float GRID = 16384.0f;
    // Example: 0.00004 x 16384 = 0.655, plus 0.5 floors to 1, so the coordinate becomes 1/16384.
    x = std::floor(x * GRID + 0.5f) / GRID;
    y = std::floor(y * GRID + 0.5f) / GRID;
    z = std::floor(z * GRID + 0.5f) / GRID;
    return *this;
}

float Vector::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

Vector& Vector::normalize()
{
    const float len = length();
    x /= len;
    y /= len;
    z /= len;
    return *this;
}

Vector& Vector::normalizeSafe()
{
    const float len = length();
    // 1/length of 100000 or more counts as zero; a zero length is tested
    // first so that no division by zero happens.
    const float inverse = len > 0.0f ? 1.0f / len : 0.0f;
    if (len <= 0.0f || inverse >= 100000.0f) {
        set(0.0f, 0.0f, 0.0f);
    } else {
        *this *= inverse;
    }
    return *this;
}

// A negative length points the result the other way.
Vector& Vector::setLength(float newLength)
{
    normalizeSafe();
    *this *= newLength;
    return *this;
}

bool Vector::isUnit() const
{
    const float sq = lengthSquared();
    // The squared bounds match lengths of about 0.99 to 1.01.
    return sq >= 0.98f && sq <= 1.02f;
}

// Keeps the length and polar angle. Example: (0, 0, 2) has polar angle 0 and sine 0, so any
// azimuth leaves it (0, 0, 2).
Vector& Vector::setAzimuth(float angle)
{
    const float len = length();
    const float theta = polarAngleOf(*this);
    angle = reduceAboveTurn(angle);
    const float sinTheta = std::sin(theta);
    return set(len * sinTheta * std::cos(angle), len * sinTheta * std::sin(angle),
               len * std::cos(theta));
}

Vector& Vector::setPolarAngle(float angle)
{
    const float len = length();
    // A vertical vector has azimuth 0, so tilting it moves it towards +X.
    const float phi = azimuthOf(*this);
    angle = reduceAboveTurn(angle);
    const float sinP = std::sin(angle);
    return set(len * std::cos(phi) * sinP, len * std::sin(phi) * sinP, len * std::cos(angle));
}

Vector& Vector::rotateAngles(float azimuthChange, float polarChange)
{
    float u = polarAngleOf(*this) + polarChange;
    float c = azimuthOf(*this) + azimuthChange;

    // Into [0, 2pi); fmod takes over where whole-turn steps cannot move the value.
    u = reduceAboveTurn(u);
    // reduceAboveTurn can leave exactly 2pi; this brings it to 0.
    if (u >= TWO_PI) {
        u -= TWO_PI;
    }
    while (u < 0.0f) {
        const float next = u + TWO_PI;
        if (next == u) {
            u = std::fmod(u, TWO_PI) + TWO_PI;
            break;
        }
        u = next;
    }

    // Example: polar 170 degrees plus 20 gives 190, beyond pi: the azimuth turns by 180 degrees
    // and the polar angle becomes 170.
    if (u > PI) {
        // Passed over the pole.
        c += PI;
        u = TWO_PI - u;
    }

    while (c >= TWO_PI) {
        // An azimuth beyond 100 radians (or below -100) is reset to 0 rather than stepped turn by
        // turn.
        if (c > 100.0f) {
            c = 0.0f;
            break;
        }
        c -= TWO_PI;
    }
    while (c < 0.0f) {
        if (c < -100.0f) {
            c = 0.0f;
            break;
        }
        c += TWO_PI;
    }

    // Polar first: setPolarAngle keeps the old azimuth, then setAzimuth replaces it while keeping
    // the new polar angle; a polar angle of 0 leaves no azimuth to set.
    setPolarAngle(u);
    return setAzimuth(c);
}

Vector& Vector::rotateVector(Vector& v, float angle) const
{
    // Example: axis +Z, angle pi/2, v = (1, 0, 0): c = 0, s = 1, and the rows give (0, 1, 0), a
    // right-handed quarter turn.
    Vector k(*this);
    k.normalize();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;

    // R = cos a * I + sin a * [k]x + (1 - cos a) * k k^T
    const float r00 = c + t * k.x * k.x;
    const float r01 = -s * k.z + t * k.x * k.y;
    const float r02 = s * k.y + t * k.x * k.z;
    const float r10 = s * k.z + t * k.y * k.x;
    const float r11 = c + t * k.y * k.y;
    const float r12 = -s * k.x + t * k.y * k.z;
    const float r20 = -s * k.y + t * k.z * k.x;
    const float r21 = s * k.x + t * k.z * k.y;
    const float r22 = c + t * k.z * k.z;

    const float vx = v.x;
    const float vy = v.y;
    const float vz = v.z;
    v.x = r00 * vx + r01 * vy + r02 * vz;
    v.y = r10 * vx + r11 * vy + r12 * vz;
    v.z = r20 * vx + r21 * vy + r22 * vz;
    return v;
}

} // namespace math

float degToRad(float degrees)
{
    // Example: 180 x (1/180) x pi = pi.
    return degrees * 0.0055555557f * 3.1415927f;
}

float radToDeg(float radians)
{
    // Example: pi x (1/pi) x 180 = 180.
    return radians * 0.31830987f * 180.0f;
}
