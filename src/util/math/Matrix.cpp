/*
 * Builds and applies 4x4 transforms of rotation, per-axis scale and translation, and 3x3
 * rotations, both from a CoordFrame's normalised basis. mHasScale records that the basis columns
 * may not be unit length; scale, set and preMultiply raise it, only a fresh identity lowers it,
 * and invert uses it to choose between a plain transpose and dividing by squared column lengths.
 */
#include "util/math/Matrix.h"

#include <algorithm>
#include <utility>

#include "util/math/Box.h"
#include "util/math/CoordFrame.h"

namespace {

struct FrameBasis {
    math::Vector forward;
    math::Vector side;
    math::Vector up;
};

// Normalises copies of forward and up; side = up x forward completes a right-handed basis,
// orthonormal only when up is perpendicular to forward as setUp leaves it.
FrameBasis basisOf(const CoordFrame& frame)
{
    FrameBasis b;
    b.forward = frame.forward;
    b.forward.normalize();
    b.up = frame.up;
    b.up.normalize();
    b.side = math::cross(b.up, b.forward);
    return b;
}

} // namespace

Matrix4::Matrix4() : mValues{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

Matrix4::Matrix4(const CoordFrame& frame) : Matrix4()
{
    const FrameBasis b = basisOf(frame);
    const math::Vector* columns[3] = {&b.forward, &b.side, &b.up};
    for (int c = 0; c < 3; ++c) {
        (*this)(0, c) = columns[c]->x;
        (*this)(1, c) = columns[c]->y;
        (*this)(2, c) = columns[c]->z;
    }
    setTranslation(frame.position);
}

Matrix4& Matrix4::setIdentity()
{
    *this = Matrix4();
    return *this;
}

Matrix4& Matrix4::translate(float dx, float dy, float dz)
{
    mValues[12] += dx;
    mValues[13] += dy;
    mValues[14] += dz;
    return *this;
}

Matrix4& Matrix4::translate(const math::Vector& delta)
{
    return translate(delta.x, delta.y, delta.z);
}

Matrix4& Matrix4::setTranslation(float x, float y, float z)
{
    mValues[12] = x;
    mValues[13] = y;
    mValues[14] = z;
    return *this;
}

Matrix4& Matrix4::setTranslation(const math::Point& p)
{
    return setTranslation(p.x, p.y, p.z);
}

// Example: factors (2, 1, 1) double column 0 only, so the frame's forward axis stretches twice as
// far.
Matrix4& Matrix4::scale(const math::Vector& factors)
{
    const float f[3] = {factors.x, factors.y, factors.z};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            (*this)(r, c) *= f[c];
        }
    }
    mHasScale = true;
    return *this;
}

Matrix4& Matrix4::preMultiply(const Matrix4& other)
{
    // Into a temporary first: `other` may be this matrix.
    float result[16];
    // Element (r, c) of other x this, stored at 4c + r like every entry.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += other(r, k) * (*this)(k, c);
            }
            result[4 * c + r] = sum;
        }
    }
    std::copy(result, result + 16, mValues);
    mHasScale = mHasScale || other.mHasScale;
    return *this;
}

Matrix4& Matrix4::transposeUpperLeft(int n)
{
    n = std::min(n, 4);
    for (int r = 0; r < n; ++r) {
        for (int c = r + 1; c < n; ++c) {
            std::swap((*this)(r, c), (*this)(c, r));
        }
    }
    return *this;
}

// The 3x3 block is taken as orthogonal columns of any lengths: dividing each column by its squared
// length and transposing gives the block's inverse. Example: column (2,0,0) becomes (0.5,0,0),
// which after the transpose scales x back by 1/2. Without the scale mark the columns are taken as
// unit and only transposed.
Matrix4& Matrix4::invert()
{
    if (mHasScale) {
        for (int c = 0; c < 3; ++c) {
            const float sq = (*this)(0, c) * (*this)(0, c) + (*this)(1, c) * (*this)(1, c) +
                             (*this)(2, c) * (*this)(2, c);
            const float inverse = 1.0f / sq;
            for (int r = 0; r < 3; ++r) {
                (*this)(r, c) *= inverse;
            }
        }
    }
    transposeUpperLeft(3);
    // rotateVector reads only the 3x3 block, now inverted, so the new translation is that inverse
    // applied to -t.
    math::Vector t(-mValues[12], -mValues[13], -mValues[14]);
    setTranslation(0.0f, 0.0f, 0.0f);
    rotateVector(t);
    return setTranslation(t.x, t.y, t.z);
}

Matrix4& Matrix4::set(const float values[16])
{
    std::copy(values, values + 16, mValues);
    const Matrix4& m = *this;
    const float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                      m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                      m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    // Example: a uniform scale of 2 gives det 8 and a mirror gives -1, both marked; a pure
    // rotation stays near 1.
    if (det > 1.001f || det < 0.999f) {
        mHasScale = true;
    }
    return *this;
}

// Direction use: the translation is ignored.
void Matrix4::rotateVector(math::Vector& v) const
{
    const Matrix4& m = *this;
    const float x = v.x;
    const float y = v.y;
    const float z = v.z;
    v.x = m(0, 0) * x + m(0, 1) * y + m(0, 2) * z;
    v.y = m(1, 0) * x + m(1, 1) * y + m(1, 2) * z;
    v.z = m(2, 0) * x + m(2, 1) * y + m(2, 2) * z;
}

void Matrix4::translatePoint(math::Point& p) const
{
    p.x += mValues[12];
    p.y += mValues[13];
    p.z += mValues[14];
}

// Full transform: the 3x3 block times p, then the translation added.
void Matrix4::transformPoint(math::Point& p) const
{
    math::Vector v(p.x, p.y, p.z);
    rotateVector(v);
    p.set(v.x + mValues[12], v.y + mValues[13], v.z + mValues[14]);
}

// The position gets the translation, the directions only the block, so a scaled matrix changes
// forward's and up's lengths too.
void Matrix4::transformFrame(CoordFrame& frame) const
{
    transformPoint(frame.position);
    rotateVector(frame.forward);
    rotateVector(frame.up);
}

void Matrix4::transformBox(OrientedBox& box) const
{
    transformPoint(box.centre);
    rotateVector(box.axis0);
    rotateVector(box.axis1);
    rotateVector(box.axis2);
}

bool Matrix4::operator==(const Matrix4& other) const
{
    return std::equal(mValues, mValues + 16, other.mValues);
}

math::Vector Matrix4::getColumn(int column) const
{
    return math::Vector((*this)(0, column), (*this)(1, column), (*this)(2, column));
}

math::Point Matrix4::getTranslation() const
{
    return math::Point(mValues[12], mValues[13], mValues[14]);
}

// Row-major storage: c0 lands in entries 0, 3 and 6, the first column.
Matrix3::Matrix3(const math::Vector& c0, const math::Vector& c1, const math::Vector& c2)
    : mValues{c0.x, c1.x, c2.x, c0.y, c1.y, c2.y, c0.z, c1.z, c2.z}
{
}

Matrix3::Matrix3(const CoordFrame& frame)
{
    const FrameBasis b = basisOf(frame);
    *this = Matrix3(b.forward, b.side, b.up);
}

void Matrix3::transform(math::Vector& v) const
{
    const float x = v.x;
    const float y = v.y;
    const float z = v.z;
    v.x = mValues[0] * x + mValues[1] * y + mValues[2] * z;
    v.y = mValues[3] * x + mValues[4] * y + mValues[5] * z;
    v.z = mValues[6] * x + mValues[7] * y + mValues[8] * z;
}

// Swaps the three off-diagonal pairs; for a rotation this is its inverse.
Matrix3& Matrix3::transpose()
{
    std::swap(mValues[1], mValues[3]);
    std::swap(mValues[2], mValues[6]);
    std::swap(mValues[5], mValues[7]);
    return *this;
}
