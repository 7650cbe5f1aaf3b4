/*
 * Tests Vector and Point arithmetic, safe normalisation, setting a length, spherical-angle setters
 * and rotations, grid snapping and degree conversion. It also tests CoordFrame's handling of up,
 * its yaw, pitch, roll and axis rotations, and its moving and looking. The angle checks rely on
 * the polar angle being measured from +z and the azimuth from +x towards +y, in a right-handed
 * frame.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "util/math/CoordFrame.h"
#include "util/math/Vector.h"
#include "util/math_test_support.h"

using math::Point;
using math::Vector;

namespace {

TEST(MathVector, DefaultsAndOperators)
{
    // A default Vector is the unit x axis, while a default Point is the origin.
    EXPECT_TRIPLE_NEAR(Vector(), 1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRIPLE_NEAR(Point(), 0.0f, 0.0f, 0.0f, 0.0f);

    const Point a(1, 2, 3);
    const Point b(4, 6, 8);
    EXPECT_EQ(b - a, Vector(3, 4, 5));
    // The two-point constructor gives b - a, the same as subtraction.
    EXPECT_EQ(Vector(a, b), Vector(3, 4, 5));
    EXPECT_EQ(a + Vector(1, 1, 1), Point(2, 3, 4));
    EXPECT_EQ(Vector(1, 1, 1) + a, Point(2, 3, 4));
    EXPECT_EQ(Vector(5, 5, 5) - Vector(1, 2, 3), Vector(4, 3, 2));
    EXPECT_EQ(-a, Point(-1, -2, -3));
    EXPECT_EQ(Vector(2, 4, 6) / 2.0f, Vector(1, 2, 3));

    EXPECT_EQ(math::cross(math::X_AXIS, math::Y_AXIS), math::Z_AXIS);
    // The cross product is right-handed and changes sign when its arguments are swapped.
    EXPECT_EQ(math::cross(math::Y_AXIS, math::X_AXIS), math::NEG_Z_AXIS);
    EXPECT_FLOAT_EQ(math::dot(Vector(1, 2, 3), Vector(4, -5, 6)), 12.0f);
    EXPECT_FLOAT_EQ(Vector(3, 4, 12).length(), 13.0f);
}

TEST(MathVector, NormalizeSafeTurnsTinyVectorsToZero)
{
    struct Case {
        Vector in;
        Vector out;
    };
    // The cutoff lies between lengths 1e-5 and 2e-5: the first input turns to zero, the second to
    // a unit vector, and a zero vector stays zero.
    const Case cases[] = {
        {Vector(0, 0, 0.00001f), Vector(0, 0, 0)},
        {Vector(0, 0, 0.00002f), Vector(0, 0, 1)},
        {Vector(0, 0, 0), Vector(0, 0, 0)},
        {Vector(0, 3, 4), Vector(0, 0.6f, 0.8f)},
    };
    for (const Case& c : cases) {
        // The z component labels each case, and it differs between all four.
        SCOPED_TRACE(c.in.z);
        Vector v = c.in;
        v.normalizeSafe();
        EXPECT_TRIPLE_NEAR(v, c.out.x, c.out.y, c.out.z, TOL);
    }

    Vector tiny(0, 0, 0.000001f);
    // A vector too short to normalise stays at zero rather than being stretched to length 5.
    tiny.setLength(5.0f);
    EXPECT_EQ(tiny, Vector(0, 0, 0));
    Vector v(0, 2, 0);
    // A negative length reverses the direction: (0,2,0) becomes (0,-3,0).
    v.setLength(-3.0f);
    EXPECT_TRIPLE_NEAR(v, 0.0f, -3.0f, 0.0f, TOL);
}

TEST(MathVector, IsUnitTestsSquaredLength)
{
    // 0.99 squared is 0.9801, which passes; the failing cases' squares 1.0404 and 0.9604 are in
    // their comments.
    EXPECT_TRUE(Vector(0.99f, 0, 0).isUnit());
    EXPECT_TRUE(Vector(0, 0, -1).isUnit());
    EXPECT_FALSE(Vector(1.02f, 0, 0).isUnit());  // 1.0404
    EXPECT_FALSE(Vector(0.98f, 0, 0).isUnit());  // 0.9604
}

TEST(MathVector, SetAzimuthKeepsLengthAndPolarAngle)
{
    Vector v(2, 0, 0);
    // Only the turn about z changes, so (2,0,0) at azimuth PI/2 becomes (0,2,0) with its length
    // kept.
    v.setAzimuth(PI / 2);
    EXPECT_TRIPLE_NEAR(v, 0.0f, 2.0f, 0.0f, TOL);

    Vector vertical(0, 0, 3);
    vertical.setAzimuth(PI / 2);
    // A vector along z has no horizontal part, so changing its azimuth leaves it as it is.
    EXPECT_TRIPLE_NEAR(vertical, 0.0f, 0.0f, 3.0f, TOL);

    Vector big(1, 0, 0);
    big.setAzimuth(7.0f);
    Vector reduced(1, 0, 0);
    reduced.setAzimuth(7.0f - 6.2831855f);
    // 6.2831855 is 2π in float, so azimuth 7 must give the same vector as 7 - 2π.
    EXPECT_TRIPLE_NEAR(big, reduced.x, reduced.y, reduced.z, TOL);

    Vector negative(1, 0, 0);
    negative.setAzimuth(-1.0f);
    // A negative azimuth is accepted as it is: (cos -1, sin -1, 0).
    EXPECT_TRIPLE_NEAR(negative, std::cos(-1.0f), std::sin(-1.0f), 0.0f, TOL);
}

TEST(MathVector, HugeOrInfiniteAnglesDoNotHang)
{
    // Whole-turn steps cannot move these values; they must still return.
    Vector v(1, 0, 0);
    v.setAzimuth(1e30f);
    EXPECT_NEAR(v.length(), 1.0f, TOL);
    v.setPolarAngle(1e20f);
    EXPECT_NEAR(v.length(), 1.0f, TOL);

    Vector inf(1, 0, 0);
    // An infinite angle produces NaN components, but the call must still return.
    inf.setAzimuth(std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(inf.x));

    Vector r(1, 0, 0);
    r.rotateAngles(0.0f, -1e30f);
    EXPECT_NEAR(r.length(), 1.0f, TOL);
}

TEST(MathVector, RotateAngles)
{
    Vector up(0, 0, 1);
    // The first argument adds to the azimuth and the second to the polar angle, so +z turned PI/2
    // in polar angle lands on +x.
    up.rotateAngles(0.0f, PI / 2);
    EXPECT_TRIPLE_NEAR(up, 1.0f, 0.0f, 0.0f, TOL);

    // Polar 5pi/4 passes over the pole: polar 3pi/4, azimuth pi.
    Vector x(1, 0, 0);
    x.rotateAngles(0.0f, 3 * PI / 4);
    // (sin 3π/4 · cos π, 0, cos 3π/4) = (-√0.5, 0, -√0.5).
    EXPECT_TRIPLE_NEAR(x, -std::sqrt(0.5f), 0.0f, -std::sqrt(0.5f), TOL);

    // An azimuth sum above 100 radians becomes 0.
    Vector y(0, 1, 0);
    // The vector starts at azimuth PI/2, so the sum is about 102.6, which is above 100.
    y.rotateAngles(101.0f, 0.0f);
    EXPECT_TRIPLE_NEAR(y, 1.0f, 0.0f, 0.0f, TOL);

    Vector h(1, 0, 0);
    h.rotateAngles(PI / 2, 0.0f);
    EXPECT_TRIPLE_NEAR(h, 0.0f, 1.0f, 0.0f, TOL);
}

TEST(MathVector, RotateVectorIsRightHandedAndKeepsAxis)
{
    const Vector axis(0, 0, 5);
    Vector v(1, 0, 0);
    // The receiver is the axis and the argument is rotated; an axis of length 5 does not scale v,
    // and the axis itself is left unchanged.
    axis.rotateVector(v, PI / 2);
    EXPECT_TRIPLE_NEAR(v, 0.0f, 1.0f, 0.0f, TOL);
    EXPECT_EQ(axis, Vector(0, 0, 5));

    const Vector diagonal(1, 1, 1);
    Vector w(1, 0, 0);
    diagonal.rotateVector(w, 2 * PI / 3);  // a third of a turn cycles the axes
    EXPECT_TRIPLE_NEAR(w, 0.0f, 1.0f, 0.0f, TOL);
}

TEST(MathVector, SnapToGridRoundsHalvesUp)
{
    Point p(0.00003f, 0.00004f, -0.00004f);
    // The grid step is 2^-14 = 0.00006103515625, and half a step is about 0.0000305. So 0.00003
    // rounds to 0, while ±0.00004 rounds to ±one step.
    p.snapToGrid();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.00006103515625f);
    EXPECT_EQ(p.z, -0.00006103515625f);
}

TEST(MathVector, DegreeConversions)
{
    EXPECT_NEAR(degToRad(180.0f), PI, 1e-6f);
    EXPECT_NEAR(radToDeg(PI / 2), 90.0f, 1e-4f);
}

TEST(CoordFrame, SetUpKeepsOnlyThePerpendicularPart)
{
    CoordFrame frame;
    // The default forward is (1,0,0), so the x part of (1,0,1) is removed, leaving (0,0,1).
    frame.setUp(Vector(1, 0, 1));
    EXPECT_TRIPLE_NEAR(frame.up, 0.0f, 0.0f, 1.0f, TOL);

    frame.setUp(Vector(-3, 0, 0));  // parallel: unchanged
    EXPECT_TRIPLE_NEAR(frame.up, 0.0f, 0.0f, 1.0f, TOL);

    // Not normalised: scaled by |forward|^2.
    CoordFrame longForward(Point(), Vector(2, 0, 0), Vector(0, 1, 0));
    EXPECT_TRIPLE_NEAR(longForward.up, 0.0f, 4.0f, 0.0f, TOL);

    // An up parallel to forward leaves the constructor's starting up (1, 0, 0).
    const CoordFrame parallel(Point(1, 2, 3), Vector(1, 0, 0), Vector(1, 0, 0));
    EXPECT_TRIPLE_NEAR(parallel.up, 1.0f, 0.0f, 0.0f, 0.0f);
    // This constructor takes the position as three numbers. The up (0,0,2) is already
    // perpendicular to a unit forward, so it is kept as it is.
    const CoordFrame byCoordinates(1, 2, 3, Vector(0, 1, 0), Vector(0, 0, 2));
    EXPECT_TRIPLE_NEAR(byCoordinates.position, 1.0f, 2.0f, 3.0f, 0.0f);
    EXPECT_TRIPLE_NEAR(byCoordinates.up, 0.0f, 0.0f, 2.0f, TOL);
}

TEST(CoordFrame, YawPitchRollOfDefaultFrame)
{
    CoordFrame yawed;
    // Yaw turns about up (z), so forward goes from x to y.
    yawed.yaw(PI / 2);
    EXPECT_TRIPLE_NEAR(yawed.forward, 0.0f, 1.0f, 0.0f, TOL);
    EXPECT_TRIPLE_NEAR(yawed.up, 0.0f, 0.0f, 1.0f, TOL);

    CoordFrame pitched;
    // Pitch tips forward towards up, so forward becomes +z and up becomes -x.
    pitched.pitch(PI / 2);
    EXPECT_TRIPLE_NEAR(pitched.forward, 0.0f, 0.0f, 1.0f, TOL);
    EXPECT_TRIPLE_NEAR(pitched.up, -1.0f, 0.0f, 0.0f, TOL);

    CoordFrame rolled;
    // Roll turns about forward: up goes from +z to -y.
    rolled.roll(PI / 2);
    EXPECT_TRIPLE_NEAR(rolled.forward, 1.0f, 0.0f, 0.0f, TOL);
    EXPECT_TRIPLE_NEAR(rolled.up, 0.0f, -1.0f, 0.0f, TOL);

    CoordFrame turned;
    // A right-handed quarter turn about y takes x to -z and z to x.
    turned.rotate(Vector(0, 1, 0), PI / 2);
    EXPECT_TRIPLE_NEAR(turned.forward, 0.0f, 0.0f, -1.0f, TOL);
    EXPECT_TRIPLE_NEAR(turned.up, 1.0f, 0.0f, 0.0f, TOL);

    CoordFrame spun;
    spun.rotateAngles(PI / 2, 0.0f);
    EXPECT_TRIPLE_NEAR(spun.forward, 0.0f, 1.0f, 0.0f, TOL);
    EXPECT_TRIPLE_NEAR(spun.up, 0.0f, 0.0f, 1.0f, TOL);
}

TEST(CoordFrame, MovingAndLooking)
{
    CoordFrame frame;
    frame.move(Vector(1, 2, 3));
    // The direction is normalised before it is scaled, so (0,0,10) at distance 2 moves by +2 in z:
    // (1,2,3) becomes (1,2,5).
    frame.moveAlong(Vector(0, 0, 10), 2.0f);
    EXPECT_TRIPLE_NEAR(frame.position, 1.0f, 2.0f, 5.0f, TOL);
    frame.moveAlong(Vector(0, 0, 0), 7.0f);  // no direction: no move
    EXPECT_TRIPLE_NEAR(frame.position, 1.0f, 2.0f, 5.0f, TOL);

    // forward becomes target - position = (0,2,0), not normalised; up is already perpendicular and
    // stays as it is.
    frame.lookAt(Point(1, 4, 5));
    EXPECT_TRIPLE_NEAR(frame.forward, 0.0f, 2.0f, 0.0f, TOL);
    EXPECT_TRIPLE_NEAR(frame.up, 0.0f, 0.0f, 1.0f, 0.0f);

    // The heading changes but forward keeps its length of 2.
    frame.setHeading(PI);
    EXPECT_TRIPLE_NEAR(frame.forward, -2.0f, 0.0f, 0.0f, TOL);
    frame.setForward(Vector(0, 0, 1));
    EXPECT_TRIPLE_NEAR(frame.up, 0.0f, 0.0f, 1.0f, 0.0f);  // not re-orthogonalised
}

} // namespace
