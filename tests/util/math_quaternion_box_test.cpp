/*
 * Tests quaternion conversion to and from rotation matrices, quaternion slerp, and the corner,
 * merge and outline behaviour of an oriented box. Frames built from forward and up vectors are
 * turned into a Matrix3, passed to the Quaternion constructor, and converted back with toMatrix.
 * The result is then compared with the frame's own Matrix4. Two small helpers compare quaternions
 * component by component and cut the rotation block out of a 4x4 matrix. Tolerances and the triple
 * comparison come from the shared math test header.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "util/math/Box.h"
#include "util/math/CoordFrame.h"
#include "util/math/Matrix.h"
#include "util/math/Quaternion.h"
#include "util/math_test_support.h"

using math::Point;
using math::Vector;

namespace {

// Compares component by component, so q and -q count as different even though they are the same
// rotation; a caller that accepts either sign must flip one side first, as the round-trip test
// does.
void expectQuaternionNear(const Quaternion& a, const Quaternion& b, float tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
    EXPECT_NEAR(a.w, b.w, tol);
}

// Keeps the first three columns and drops their fourth row, removing the translation so that the
// result can go to the Quaternion constructor that takes a Matrix3.
Matrix3 upperLeft(const Matrix4& m)
{
    return Matrix3(m.getColumn(0), m.getColumn(1), m.getColumn(2));
}

// The name is streamed into failure messages so that a failing frame can be told apart inside the
// loop.
struct FrameCase {
    const char* name;
    Vector forward;
    Vector up;
};

// The general case and the three half turns, one for each diagonal branch.
const FrameCase FRAMES[] = {
    {"general", Vector(1, 2, 0.5f), Vector(-0.3f, 0.2f, 1)},
    {"identity", Vector(1, 0, 0), Vector(0, 0, 1)},
    {"half turn about x", Vector(1, 0, 0), Vector(0, 0, -1)},
    {"half turn about y", Vector(-1, 0, 0), Vector(0, 0, -1)},
    {"half turn about z", Vector(-1, 0, 0), Vector(0, 0, 1)},
    {"near half turn", Vector(-1, 0.001f, 0), Vector(0, 0, 1)},
};

// Each frame sits at Point(), so the rebuilt matrix should have zero translation and a rotation
// block equal to the frame's own matrix.
TEST(Quaternion, MatrixToQuaternionToMatrixRoundTrip)
{
    for (const FrameCase& c : FRAMES) {
        const CoordFrame frame(Point(), c.forward, c.up);
        const Quaternion q{Matrix3(frame)};
        EXPECT_NEAR(q.length(), 1.0f, TOL) << c.name;

        Matrix4 back;
        q.toMatrix(back);
        // The quaternion came out at unit length, so toMatrix must not flag the matrix as scaled.
        EXPECT_FALSE(back.hasScale()) << c.name;
        const Matrix4 expected(frame);
        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 3; ++col) {
                EXPECT_NEAR(back(r, col), expected(r, col), 1e-4f)
                    << c.name << " row " << r << " column " << col;
            }
        }
        // The homogeneous corner is compared exactly, because the conversion sets it rather than
        // computing it.
        EXPECT_EQ(back(3, 3), 1.0f);
        EXPECT_TRIPLE_NEAR(back.getTranslation(), 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

TEST(Quaternion, QuaternionToMatrixToQuaternionRoundTrip)
{
    Quaternion q(0.1f, -0.7f, 0.3f, 0.5f);
    // Normalising turns the arbitrary components into a rotation, so the round trip can return the
    // same four numbers up to sign.
    q.normalize();
    Matrix4 m;
    q.toMatrix(m);
    const Quaternion back{upperLeft(m)};
    // q and -q are the same rotation.
    const float sign = (back.w * q.w < 0.0f) ? -1.0f : 1.0f;
    // For example, if back came out as -q, then w has the opposite sign, sign is -1, and back is
    // compared with the negated q.
    expectQuaternionNear(back, Quaternion(sign * q.x, sign * q.y, sign * q.z, sign * q.w),
                         TOL);
}

TEST(Quaternion, FarFromUnitMarksMatrixScaled)
{
    Matrix4 m;
    Quaternion(0, 0, 1, 1).toMatrix(m);  // length sqrt(2): determinant 5
    // The scale flag is taken from the rotation block, so a quaternion far from unit length shows
    // up here.
    EXPECT_TRUE(m.hasScale());
}

TEST(Quaternion, SlerpEnds)
{
    // q0 is a turn of 0.4 radians about z and q1 a turn of 1 radian about x, written with
    // half-angles as (sin axis, cos).
    Quaternion q0(0, 0, std::sin(0.2f), std::cos(0.2f));
    Quaternion q1(std::sin(0.5f), 0, 0, std::cos(0.5f));
    // q1.slerp(q0, t) gives the receiver q1 at t = 1 and the argument q0 at t = 0.
    expectQuaternionNear(q1.slerp(q0, 1.0f), q1, TOL);
    expectQuaternionNear(q1.slerp(q0, 0.0f), q0, TOL);

    // A negative dot product takes the short way: t = 0 gives -q0.
    const Quaternion negated(-q0.x, -q0.y, -q0.z, -q0.w);
    // Before normalising, the dot product of far with q0 is -sin²0.2 + cos0.2·(0.3 - cos0.2),
    // about -0.71, so slerp flips q0 to take the shorter arc.
    Quaternion far(0, 0, -std::sin(0.2f), -std::cos(0.2f) + 0.3f);
    far.normalize();
    expectQuaternionNear(far.slerp(q0, 0.0f), negated, TOL);

    // Opposite signs of one rotation: the linear branch with sign -1 gives q.
    expectQuaternionNear(q0.slerp(negated, 0.5f), q0, TOL);

    // Halfway between the identity and a quarter turn about z: an eighth turn.
    const Quaternion quarter(0, 0, std::sin(PI / 4), std::cos(PI / 4));
    // The quarter turn has half-angle PI/4, and halfway to the identity the half-angle becomes
    // PI/8.
    const Quaternion half = quarter.slerp(Quaternion(), 0.5f);
    expectQuaternionNear(half, Quaternion(0, 0, std::sin(PI / 8), std::cos(PI / 8)), TOL);
}

TEST(Quaternion, SlerpIsNotNormalised)
{
    const Quaternion big(0, 0, 0, 2);
    const Quaternion r = big.slerp(Quaternion(), 0.5f);  // nearly equal: linear
    // The linear blend is 0.5·2 + 0.5·1 = 1.5, so the result keeps the length it gets from its
    // inputs and is not rescaled to 1.
    EXPECT_NEAR(r.w, 1.5f, TOL);
}

TEST(OrientedBox, DefaultAndCorners)
{
    // The radius is the length of the half-extent diagonal; the default radius of sqrt(3)
    // therefore matches half extents of 1, and the merge test's sqrt(1.5² + 0.5² + 0.5²) =
    // sqrt(2.75) follows the same rule.
    const OrientedBox unit;
    EXPECT_TRIPLE_NEAR(unit.centre, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRIPLE_NEAR(unit.axis1, 0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(unit.radius, std::sqrt(3.0f), TOL);
    EXPECT_NEAR(unit.computeRadius(), unit.radius, TOL);

    OrientedBox box;
    box.halfExtent0 = 1;
    box.halfExtent1 = 2;
    box.halfExtent2 = 3;
    struct Case {
        int index;
        Point corner;
    };
    // Corner bits flip the half-extent signs: 1 flips the third, 2 the second and 4 the first. For
    // example, 5 = 4 + 1 gives (-1, 2, -3).
    const Case cases[] = {
        {0, Point(1, 2, 3)}, {7, Point(-1, -2, -3)}, {5, Point(-1, 2, -3)},
        {2, Point(1, -2, 3)}, {1, Point(1, 2, -3)},
    };
    for (const Case& c : cases) {
        Point p;
        box.getCorner(c.index, p);
        EXPECT_EQ(p, c.corner) << c.index;
    }

    // Turned axes and an offset centre.
    box.centre.set(10, 0, 0);
    box.axis0.set(0, 1, 0);
    box.axis1.set(-1, 0, 0);
    Point p;
    box.getCorner(0, p);
    // Corner 0 is centre + 1·axis0 + 2·axis1 + 3·axis2 = (10,0,0) + (0,1,0) + (-2,0,0) + (0,0,3) =
    // (8,1,3); axis2 keeps its default z direction.
    EXPECT_TRIPLE_NEAR(p, 8.0f, 1.0f, 3.0f, 0.0f);
}

TEST(OrientedBox, MergeEnclosesBothWorldAlignedBoxes)
{
    OrientedBox a;
    a.centre.set(0.5f, 0.5f, 0.5f);
    a.halfExtent0 = a.halfExtent1 = a.halfExtent2 = 0.5f;
    OrientedBox b(a);
    b.centre.set(2.5f, 0.5f, 0.5f);

    // The cubes span [0,1]³ and [2,3]×[0,1]², so the merged box spans [0,3]×[0,1]², with centre
    // (1.5, 0.5, 0.5) and half extents 1.5, 0.5 and 0.5.
    a.merge(b);
    EXPECT_TRIPLE_NEAR(a.centre, 1.5f, 0.5f, 0.5f, TOL);
    EXPECT_NEAR(a.halfExtent0, 1.5f, TOL);
    EXPECT_NEAR(a.halfExtent1, 0.5f, TOL);
    EXPECT_NEAR(a.halfExtent2, 0.5f, TOL);
    EXPECT_NEAR(a.radius, std::sqrt(2.75f), TOL);

    // A box inside another changes nothing.
    OrientedBox outer;
    outer.halfExtent0 = outer.halfExtent1 = outer.halfExtent2 = 5.0f;
    OrientedBox inner;
    // inner is the default box, with half extents 1 around the origin, so it lies well inside
    // outer's half extents of 5.
    outer.merge(inner);
    EXPECT_TRIPLE_NEAR(outer.centre, 0.0f, 0.0f, 0.0f, TOL);
    EXPECT_NEAR(outer.halfExtent2, 5.0f, TOL);
}

TEST(BoxOutline, TakesCornersAndClearsVector)
{
    OrientedBox box;
    box.halfExtent0 = 1;
    box.halfExtent1 = 2;
    box.halfExtent2 = 3;
    int data = 42;
    Vector vector(4, 5, 6);
    const BoxOutline outline(box, &data, &vector);

    // The expected points go round the four corners of the +halfExtent2 face (corners 0, 2, 6 and
    // 4) and back to corner 0, closing the loop.
    const Point expected[BoxOutline::POINT_COUNT] = {
        Point(1, 2, 3), Point(1, -2, 3), Point(-1, -2, 3), Point(-1, 2, 3), Point(1, 2, 3)};
    for (int i = 0; i < BoxOutline::POINT_COUNT; ++i) {
        EXPECT_EQ(outline.getPoint(i), expected[i]) << i;
    }
    // The constructor zeroes the vector it is given, but keeps the pointer to it and the pointer
    // to data.
    EXPECT_EQ(vector, Vector(0, 0, 0));
    EXPECT_EQ(outline.getData(), &data);
    EXPECT_EQ(outline.getVector(), &vector);
    EXPECT_EQ(outline.getValue(), 0);
}

} // namespace
