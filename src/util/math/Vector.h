#pragma once

namespace math {

class Vector;

// Common core of points and vectors: three floats and the in-place arithmetic
// both share.
class Triple {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Triple() = default;
    constexpr Triple(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    Triple& set(const Triple& other) { return assign(other); }
    Triple& set(float ax, float ay, float az);
    Triple& assign(const Triple& other);

    Triple& operator*=(float factor);
    Triple& operator/=(float divisor);   // no zero check
    Triple& operator+=(const Triple& other);
    Triple& operator-=(const Triple& other);

    Triple& translate(float dx, float dy, float dz);
    Triple& translate(const Vector& delta);

    // Rounds each coordinate to the nearest multiple of 1/16384 (halves up).
    Triple& snapToGrid();
};

// A position. The default is the origin.
class Point : public Triple {
public:
    constexpr Point() = default;
    constexpr Point(float ax, float ay, float az) : Triple(ax, ay, az) {}

    Point& operator*=(float f) { Triple::operator*=(f); return *this; }
    Point& operator/=(float f) { Triple::operator/=(f); return *this; }
    Point& operator+=(const Triple& o) { Triple::operator+=(o); return *this; }
    Point& operator-=(const Triple& o) { Triple::operator-=(o); return *this; }

    // The vector from `other` to this point.
    Vector operator-(const Point& other) const;
    Point operator-() const { return Point(-x, -y, -z); }
    bool operator==(const Point& other) const
    {
        return x == other.x && y == other.y && z == other.z;
    }
};

// A direction or displacement. The default is the unit vector +X, not zero.
class Vector : public Triple {
public:
    constexpr Vector() : Triple(1.0f, 0.0f, 0.0f) {}
    constexpr Vector(float ax, float ay, float az) : Triple(ax, ay, az) {}
    // The vector from `from` to `to`.
    constexpr Vector(const Point& from, const Point& to)
        : Triple(to.x - from.x, to.y - from.y, to.z - from.z) {}

    Vector& operator*=(float f) { Triple::operator*=(f); return *this; }
    Vector& operator/=(float f) { Triple::operator/=(f); return *this; }
    Vector& operator+=(const Triple& o) { Triple::operator+=(o); return *this; }
    Vector& operator-=(const Triple& o) { Triple::operator-=(o); return *this; }

    Vector operator*(float factor) const { return Vector(x * factor, y * factor, z * factor); }
    Vector operator/(float divisor) const { return Vector(x / divisor, y / divisor, z / divisor); }
    Vector operator-() const { return Vector(-x, -y, -z); }
    bool operator==(const Vector& other) const
    {
        return x == other.x && y == other.y && z == other.z;
    }

    using Triple::set;
    Vector& set(float ax, float ay, float az) { Triple::set(ax, ay, az); return *this; }
    Point toPoint() const { return Point(x, y, z); }

    float length() const;
    float lengthSquared() const { return x * x + y * y + z * z; }

    // Divides by the length without a zero check.
    Vector& normalize();
    // Unit length, or (0, 0, 0) when the length is 0.00001 or less.
    Vector& normalizeSafe();
    // normalizeSafe, then scaled; a near-zero vector stays zero.
    Vector& setLength(float newLength);
    // Tests the squared length against [0.98, 1.02].
    bool isUnit() const;

    // Spherical angles: azimuth about +Z from +X towards +Y, polar from +Z.
    Vector& setAzimuth(float angle);
    Vector& setPolarAngle(float angle);
    Vector& rotateAngles(float azimuthChange, float polarChange);

    // Rotates `v` in place about this vector (normalised for the purpose),
    // right-handed; returns `v`.
    Vector& rotateVector(Vector& v, float angle) const;
};

inline float dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vector cross(const Vector& a, const Vector& b)
{
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline Vector Point::operator-(const Point& other) const
{
    return Vector(x - other.x, y - other.y, z - other.z);
}

inline Vector operator+(const Vector& a, const Vector& b)
{
    return Vector(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Point operator+(const Point& p, const Vector& v)
{
    return Point(p.x + v.x, p.y + v.y, p.z + v.z);
}
inline Point operator+(const Vector& v, const Point& p)
{
    return Point(v.x + p.x, v.y + p.y, v.z + p.z);
}
inline Vector operator-(const Vector& a, const Vector& b) { return a + (-b); }
inline Point operator-(const Point& p, const Vector& v) { return p + (-v); }

// The seven constant vectors.
inline constexpr Vector X_AXIS(1.0f, 0.0f, 0.0f);
inline constexpr Vector NEG_X_AXIS(-1.0f, 0.0f, 0.0f);
inline constexpr Vector Y_AXIS(0.0f, 1.0f, 0.0f);
inline constexpr Vector NEG_Y_AXIS(0.0f, -1.0f, 0.0f);
inline constexpr Vector Z_AXIS(0.0f, 0.0f, 1.0f);
inline constexpr Vector NEG_Z_AXIS(0.0f, 0.0f, -1.0f);
inline constexpr Vector ZERO_VECTOR(0.0f, 0.0f, 0.0f);

} // namespace math

// Float factors as used throughout the game (1/180 and pi, 1/pi and 180).
float degToRad(float degrees);
float radToDeg(float radians);
