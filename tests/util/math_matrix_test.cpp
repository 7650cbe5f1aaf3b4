/*
 * Tests Matrix4 and Matrix3 against CoordFrame. The areas covered are storage layout, mapping a
 * frame from local into world coordinates, inversion with and without scale, the scale mark set by
 * the determinant, the order preMultiply applies, equality, transposition, and transforming
 * points, frames and boxes. The helpers build a rotation about z by yawing a default frame, and
 * check that all sixteen entries match the identity within a tolerance.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "util/math/Box.h"
#include "util/math/CoordFrame.h"
#include "util/math/Matrix.h"
#include "util/math_test_support.h"

using math::Point;
using math::Vector;

namespace {

// Yawing a default frame turns it about z; for example, PI / 2 sends x to y, which the preMultiply
// test relies on.
Matrix4 rotationAboutZ(float angle)
{
    CoordFrame frame;
    frame.yaw(angle);
    return Matrix4(frame);
}

void expectIdentity(const Matrix4& m, float tol)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(m(r, c), r == c ? 1.0f : 0.0f, tol) << "row " << r << " column " << c;
        }
    }
}

TEST(Matrix4, IsColumnMajorWithTranslationLast)
{
    Matrix4 m;
    // The translation sits in elements 12 to 14 of the 16-float array, as in column-major storage.
    m.setTranslation(7, 8, 9);
    EXPECT_EQ(m.data()[12], 7.0f);
    EXPECT_EQ(m.data()[13], 8.0f);
    EXPECT_EQ(m.data()[14], 9.0f);
    // translate adds to the existing translation: (7,8,9) plus (1,1,1) gives (8,9,10).
    m.translate(Vector(1, 1, 1));
    EXPECT_TRIPLE_NEAR(m.getTranslation(), 8.0f, 9.0f, 10.0f, 0.0f);

    Point p(1, 2, 3);
    Matrix4().transformPoint(p);
    EXPECT_EQ(p, Point(1, 2, 3));
}

TEST(Matrix4, OfFramesMapsLocalIntoWorld)
{
    expectIdentity(Matrix4(CoordFrame()), 0.0f);

    // The frame sits at (5,0,0), faces +y and has +z up, so local x (forward) maps to (5,1,0) and
    // local y maps to (4,0,0).
    const CoordFrame frame(Point(5, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1));
    const Matrix4 m(frame);
    Point p(1, 0, 0);
    m.transformPoint(p);
    EXPECT_TRIPLE_NEAR(p, 5.0f, 1.0f, 0.0f, TOL);
    Point left(0, 1, 0);  // local +y is to the left of forward
    m.transformPoint(left);
    EXPECT_TRIPLE_NEAR(left, 4.0f, 0.0f, 0.0f, TOL);

    // Unnormalised directions are normalised first; the frame comes back.
    const CoordFrame longFrame(Point(1, 2, 3), Vector(0, 3, 0), Vector(0, 0, 2));
    // Building a frame back from the matrix recovers the position exactly and returns unit
    // directions.
    const CoordFrame back{Matrix4(longFrame)};
    EXPECT_TRIPLE_NEAR(back.position, 1.0f, 2.0f, 3.0f, 0.0f);
    EXPECT_TRIPLE_NEAR(back.forward, 0.0f, 1.0f, 0.0f, TOL);
    EXPECT_TRIPLE_NEAR(back.up, 0.0f, 0.0f, 1.0f, TOL);
}

TEST(Matrix4, InverseTimesMatrixIsIdentity)
{
    CoordFrame frame(Point(3, -4, 5), Vector(1, 2, 0.5f), Vector(0, 0, 1));
    frame.roll(0.3f);
    const Matrix4 rigid(frame);
    Matrix4 scaled(rigid);
    // The second matrix adds a non-uniform scale, so inversion is checked for both a rigid and a
    // scaled matrix.
    scaled.scale(Vector(2, 0.5f, 3));

    for (const Matrix4& m : {rigid, scaled}) {
        Matrix4 inverse(m);
        inverse.invert();
        Matrix4 product(m);
        // preMultiply(inverse) applies m first and then its inverse, so the product should be the
        // identity within 1e-5.
        product.preMultiply(inverse);
        expectIdentity(product, 1e-5f);

        Point p(1, 2, 3);
        m.transformPoint(p);
        inverse.transformPoint(p);
        EXPECT_TRIPLE_NEAR(p, 1.0f, 2.0f, 3.0f, 1e-4f);
    }
}

TEST(Matrix4, ScaleThenInvert)
{
    Matrix4 m;
    m.scale(Vector(2, 2, 2));
    // The scale mark survives inversion, and the inverse halves the point (2,4,6) to (1,2,3).
    EXPECT_TRUE(m.hasScale());
    m.invert();
    EXPECT_TRUE(m.hasScale());
    Point p(2, 4, 6);
    m.transformPoint(p);
    EXPECT_TRIPLE_NEAR(p, 1.0f, 2.0f, 3.0f, TOL);
}

TEST(Matrix4, SetMarksScaleByDeterminant)
{
    struct Case {
        float diagonal;  // the determinant is its cube
        bool scaled;
    };
    // The threshold lies between determinants 1.0005 and 1.002 above one, and between 0.9995 and
    // 0.998 below one; a diagonal of -1 gives a determinant of -1.
    const Case cases[] = {
        {std::cbrt(1.0005f), false},
        {std::cbrt(1.002f), true},
        {std::cbrt(0.9995f), false},
        {std::cbrt(0.998f), true},
        {-1.0f, true},  // a reflection
    };
    for (const Case& c : cases) {
        const float d = c.diagonal;
        const float values[16] = {d, 0, 0, 0, 0, d, 0, 0, 0, 0, d, 0, 1, 2, 3, 1};
        Matrix4 m;
        m.set(values);
        EXPECT_EQ(m.hasScale(), c.scaled) << d;
        // m(0, 3) reads row 0, column 3, which in column-major storage is element 12, the x
        // translation set to 1.
        EXPECT_EQ(m(0, 3), 1.0f);
    }

    // A mark once set stays through a later set of a plain rotation.
    Matrix4 m;
    m.scale(Vector(2, 2, 2));
    m.set(Matrix4().data());
    EXPECT_TRUE(m.hasScale());
    m.setIdentity();
    EXPECT_FALSE(m.hasScale());
}

TEST(Matrix4, PreMultiplyAppliesThisFirst)
{
    Matrix4 m = rotationAboutZ(PI / 2);
    Matrix4 move;
    move.translate(1, 0, 0);
    m.preMultiply(move);
    Point p(1, 0, 0);
    m.transformPoint(p);
    EXPECT_TRIPLE_NEAR(p, 1.0f, 1.0f, 0.0f, TOL);

    Matrix4 scaled;
    scaled.scale(Vector(1, 1, 2));
    Matrix4 plain;
    // Multiplying a plain matrix by a scaled one marks the result as scaled.
    plain.preMultiply(scaled);
    EXPECT_TRUE(plain.hasScale());

    // Multiplying by itself works on a copy of the factor.
    Matrix4 quarter = rotationAboutZ(PI / 2);
    quarter.preMultiply(quarter);
    Vector v(1, 0, 0);
    quarter.rotateVector(v);
    // Two quarter turns make a half turn, so (1,0,0) becomes (-1,0,0).
    EXPECT_TRIPLE_NEAR(v, -1.0f, 0.0f, 0.0f, TOL);
}

TEST(Matrix4, EqualityIgnoresScaleMark)
{
    Matrix4 marked;
    marked.scale(Vector(1, 1, 1));
    EXPECT_TRUE(marked.hasScale());
    // Equality compares the entries only, with no tolerance: a shift of 1e-6 along z already makes
    // the matrices unequal.
    EXPECT_TRUE(marked == Matrix4());
    marked.translate(0, 0, 1e-6f);
    EXPECT_TRUE(marked != Matrix4());
}

TEST(Matrix4, TransposeAndTransforms)
{
    const Matrix4 r = rotationAboutZ(0.7f);
    Matrix4 t(r);
    // Transposing all four rows twice restores the matrix; transposing only the upper 3x3 of a
    // rotation gives its inverse, so multiplying by r yields the identity.
    t.transposeUpperLeft(4).transposeUpperLeft(4);
    EXPECT_TRUE(t == r);
    t.transposeUpperLeft(3);
    t.preMultiply(r);
    expectIdentity(t, TOL);

    Matrix4 m = rotationAboutZ(PI / 2);
    m.setTranslation(Point(10, 0, 0));
    Point p(1, 0, 0);
    // translatePoint adds only the translation and ignores the quarter turn, so (1,0,0) becomes
    // (11,0,0).
    m.translatePoint(p);
    EXPECT_TRIPLE_NEAR(p, 11.0f, 0.0f, 0.0f, 0.0f);

    CoordFrame frame(Point(1, 0, 0), Vector(1, 0, 0), Vector(0, 0, 1));
    // transformFrame rotates and then moves the position: (1,0,0) turns to (0,1,0) and shifts by
    // 10 in x, while forward +x turns to +y.
    m.transformFrame(frame);
    EXPECT_TRIPLE_NEAR(frame.position, 10.0f, 1.0f, 0.0f, TOL);
    EXPECT_TRIPLE_NEAR(frame.forward, 0.0f, 1.0f, 0.0f, TOL);
    EXPECT_TRIPLE_NEAR(frame.up, 0.0f, 0.0f, 1.0f, TOL);

    OrientedBox box;
    box.halfExtent0 = 4.0f;
    // The default box is centred at the origin with world axes; the rotation turns axis0 to +y and
    // axis1 to -x, and the half extent is unchanged.
    m.transformBox(box);
    EXPECT_TRIPLE_NEAR(box.centre, 10.0f, 0.0f, 0.0f, TOL);
    EXPECT_TRIPLE_NEAR(box.axis0, 0.0f, 1.0f, 0.0f, TOL);
    EXPECT_TRIPLE_NEAR(box.axis1, -1.0f, 0.0f, 0.0f, TOL);
    EXPECT_TRIPLE_NEAR(box.axis2, 0.0f, 0.0f, 1.0f, TOL);
    EXPECT_EQ(box.halfExtent0, 4.0f);
}

TEST(Matrix3, MatchesFrameRotationAndTransposes)
{
    CoordFrame frame(Point(9, 9, 9), Vector(1, 1, 0), Vector(0, 0, 3));
    frame.pitch(0.4f);
    const Matrix3 m3(frame);
    const Matrix4 m4(frame);
    const Vector in(0.3f, -2.0f, 1.5f);

    Vector a(in);
    m3.transform(a);
    Vector b(in);
    m4.rotateVector(b);
    // A Matrix3 and a Matrix4 built from the same frame rotate a vector alike, and the transpose
    // of the rotation undoes it.
    EXPECT_TRIPLE_NEAR(a, b.x, b.y, b.z, TOL);

    Matrix3 inverse(m3);
    inverse.transpose();
    inverse.transform(a);
    EXPECT_TRIPLE_NEAR(a, in.x, in.y, in.z, TOL);

    // The vectors are taken as columns, so (0, 1) is the second vector's x, 4, and (2, 0) is the
    // first vector's z, 3.
    const Matrix3 columns(Vector(1, 2, 3), Vector(4, 5, 6), Vector(7, 8, 9));
    EXPECT_EQ(columns(0, 1), 4.0f);
    EXPECT_EQ(columns(2, 0), 3.0f);
}

} // namespace
