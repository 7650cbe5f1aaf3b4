#pragma once

#include "util/math/Vector.h"

class CoordFrame;
class OrientedBox;

// A 4x4 transform, column-major: element (row r, column c) is entry 4c + r;
// the basis columns are entries 0-2, 4-6 and 8-10, the translation 12-14.
// Points and vectors are column vectors: p' = M p.
class Matrix4 {
public:
    // The identity, without scale.
    Matrix4();
    // Rotation with columns forward, side = up x forward and up (both
    // normalised), then the translation to the frame's position: maps
    // frame-local coordinates (x forward, y left, z up) into the world.
    explicit Matrix4(const CoordFrame& frame);

    Matrix4& setIdentity();

    Matrix4& translate(float dx, float dy, float dz);
    Matrix4& translate(const math::Vector& delta);
    Matrix4& setTranslation(float x, float y, float z);
    Matrix4& setTranslation(const math::Point& p);

    // Scales basis column i by the i-th component and marks the matrix scaled.
    Matrix4& scale(const math::Vector& factors);

    // this = other x this: the result applies this transform first, then other.
    Matrix4& preMultiply(const Matrix4& other);

    // Transposes the upper-left n x n block (3: the rotation part; 4: all).
    Matrix4& transposeUpperLeft(int n);

    // Inverts a rotation / per-axis scale / translation matrix in place.
    Matrix4& invert();

    // Copies sixteen column-major floats. Marks the matrix scaled when the
    // determinant of the 3x3 block leaves [0.999, 1.001]; a set mark stays.
    Matrix4& set(const float values[16]);

    void rotateVector(math::Vector& v) const;
    void translatePoint(math::Point& p) const;
    void transformPoint(math::Point& p) const;
    void transformFrame(CoordFrame& frame) const;
    void transformBox(OrientedBox& box) const;

    // Exact comparison of the sixteen floats; the scale mark is not compared.
    bool operator==(const Matrix4& other) const;
    bool operator!=(const Matrix4& other) const { return !(*this == other); }

    float operator()(int row, int column) const { return mValues[4 * column + row]; }
    float& operator()(int row, int column) { return mValues[4 * column + row]; }
    const float* data() const { return mValues; }

    math::Vector getColumn(int column) const;
    math::Point getTranslation() const;
    bool hasScale() const { return mHasScale; }

private:
    float mValues[16];
    bool mHasScale = false;
};

// A 3x3 rotation, row-major: element (r, c) is entry 3r + c. v' = M v.
class Matrix3 {
public:
    Matrix3(const math::Vector& c0, const math::Vector& c1, const math::Vector& c2);
    // Columns forward, side = up x forward and up (both normalised).
    explicit Matrix3(const CoordFrame& frame);

    void transform(math::Vector& v) const;
    Matrix3& transpose();

    float operator()(int row, int column) const { return mValues[3 * row + column]; }

private:
    float mValues[9] = {};
};
