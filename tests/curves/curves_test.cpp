// Curves: Bernstein bases, Bezier segments and Catmull-Rom curves, open and looping.
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "curves/CatmullRom.h"
#include "util/ErrorLog.h"

namespace {

// ASSERT returns from the helper on a size mismatch, so components are read only when the counts
// agree; i − 1 names the component because i was incremented in the read.
void expectVector(const SizableVector& v, std::initializer_list<float> expected, float tolerance = 1e-5f)
{
    ASSERT_EQ(v.getSize(), static_cast<int>(expected.size()));
    int i = 0;
    for (float e : expected)
        EXPECT_NEAR(v[i++], e, tolerance) << "component " << i - 1;
}

// Collects assertion reports instead of showing them.
class CurveTest : public ::testing::Test {
protected:
    // Each test starts with the error filter set to "ew", an empty report list and a hook that
    // records each assertion's text instead of suspending; TearDown restores the default hook.
    void SetUp() override
    {
        ErrorLog::setFilter("ew");
        reports().clear();
        ErrorLog::setSuspendHook([](const char*, int, const char* text) { reports().push_back(text); });
    }
    void TearDown() override { ErrorLog::setSuspendHook(defaultSuspendHook); }
    // A function-local static lets the capture-free lambda reach the list.
    static std::vector<std::string>& reports()
    {
        static std::vector<std::string> all;
        return all;
    }
};

TEST_F(CurveTest, BernsteinBasesExpandToIntegerCoefficients)
{
    // binomial(4, 1) = 3 and binomial(5, 2) = 6, the same values as C(3, 1) and C(4, 2).
    EXPECT_EQ(BezierBasis<int32_t>::binomial(4, 1), 3);
    EXPECT_EQ(BezierBasis<int32_t>::binomial(5, 2), 6);
    // 3u(1-u)^2 = 3u - 6u^2 + 3u^3
    EXPECT_EQ(BezierBasis<int32_t>(3, 1).getCoefficients(), (std::vector<int32_t>{0, 3, -6, 3}));
    EXPECT_EQ(BezierBasis<int32_t>(3, 3).getCoefficients(), (std::vector<int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(Polynomial<int32_t>().evaluate(0.5), 0.0L);
    // Horner in extended precision: 1 + 2u + 3u^2 at 2 is 17.
    EXPECT_EQ(Polynomial<int32_t>({1, 2, 3}).evaluate(2.0), 17.0L);
}

TEST_F(CurveTest, CubicSegmentIsTheBezierOfItsFourPoints)
{
    BezierSegment segment;
    // With no control points the segment evaluates to an empty vector.
    EXPECT_EQ(segment.evaluate(0.5).getSize(), 0);
    for (float x : {0.0f, 1.0f, 3.0f, 4.0f})
        segment.addControlPoint({x, 2.0f * x});
    // (1-u)^3 0 + 3u(1-u)^2 1 + 3u^2(1-u) 3 + u^3 4 at u = 0.5: 0.375 + 1.125 + 0.5 = 2
    expectVector(segment.evaluate(0.5), {2.0f, 4.0f});
    expectVector(segment.evaluate(1.0), {4.0f, 8.0f});
}

TEST_F(CurveTest, TwoPointsGiveTheMidpointAndExcludeTheLastTime)
{
    CatmullRom curve;
    curve.addPoint({1.0f, 2.0f, 3.0f}, 0.0f);
    EXPECT_FALSE(curve.isOnCurve(0.0f)) << "a single point is never on the curve";
    // Points at times 0 and 2: time 1 gives the midpoint, and the range is half-open, so 1.999 is
    // on the curve and 2 is not.
    curve.addPoint({5.0f, 6.0f, -1.0f}, 2.0f);
    expectVector(curve.evaluate(0.0f), {1.0f, 2.0f, 3.0f});
    expectVector(curve.evaluate(1.0f), {3.0f, 4.0f, 1.0f});
    EXPECT_TRUE(curve.isOnCurve(1.999f));
    EXPECT_FALSE(curve.isOnCurve(2.0f));
    EXPECT_FALSE(curve.isOnCurve(-0.001f));
}

TEST_F(CurveTest, EvenMotionIsReproducedExceptNearTheEnds)
{
    CatmullRom curve;
    for (int i = 0; i <= 4; ++i)
        curve.addPoint({2.0f * i, 0.0f}, static_cast<float>(i));
    // Interior times follow x = 2t exactly; the first segment has no point before it, so at 0.25 x
    // stays under 0.5.
    for (float t : {1.0f, 1.25f, 2.5f, 2.9f})
        expectVector(curve.evaluate(t), {2.0f * t, 0.0f}, 1e-4f);
    // The first segment stays on the line but is slower near its start (sixth, not third).
    const SizableVector early = curve.evaluate(0.25f);
    EXPECT_EQ(early[1], 0.0f);
    EXPECT_LT(early[0], 0.5f);
    EXPECT_GT(early[0], 0.0f);
}

TEST_F(CurveTest, LoopingRepeatsAndClosesOnTheFirstPoint)
{
    CatmullRom curve;
    for (float x : {0.0f, 1.0f, 3.0f, 7.0f})
        curve.addPoint({x}, x == 7.0f ? 3.0f : (x == 3.0f ? 2.0f : x));
    // setLooping replaces the last point by the first, so times 0..3 form a period of 3: 3.5 and
    // −2.5 both fold to 0.5, and any time, even −10, is on the curve.
    curve.setLooping(true);
    expectVector(curve.getPoint(3), {0.0f}); // the last point was replaced
    EXPECT_TRUE(curve.isOnCurve(-10.0f));
    const float atHalf = curve.evaluate(0.5f)[0];
    EXPECT_NEAR(curve.evaluate(3.5f)[0], atHalf, 1e-5f);
    EXPECT_NEAR(curve.evaluate(-2.5f)[0], atHalf, 1e-5f);
    expectVector(curve.evaluate(3.0f), {0.0f});
    // Adding to a looping curve overwrites the point added last.
    curve.addPoint({9.0f}, 4.0f);
    expectVector(curve.getPoint(4), {0.0f});
    EXPECT_TRUE(reports().empty());
}

TEST_F(CurveTest, LoopingQuaternionsCloseTheShorterWay)
{
    CatmullRom curve;
    curve.addPoint({0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    curve.addPoint({0.0f, 0.0f, 0.7071f, -0.7071f}, 1.0f);
    curve.addPoint({0.0f, 0.0f, 0.0f, 1.0f}, 2.0f);
    // (0, 0, 0, 1) has dot product −0.7071 with the point before it, so the closing copy is
    // negated to make it +0.7071.
    curve.setLooping(true);
    // The closing point is the first one negated: it lies in the hemisphere of its neighbour.
    expectVector(curve.getPoint(2), {-0.0f, -0.0f, -0.0f, -1.0f});
}

TEST_F(CurveTest, LoopingWithZeroPeriodAnswersTheFirstPoint)
{
    CatmullRom curve;
    curve.addPoint({4.0f, 5.0f}, 1.0f);
    curve.addPoint({6.0f, 7.0f}, 1.0f);
    // Both points share time 1, leaving a zero period; any time then gives the first point.
    curve.setLooping(true);
    expectVector(curve.evaluate(12.0f), {4.0f, 5.0f});
}

TEST_F(CurveTest, OffCurveIsLoggedReportedAndEmpty)
{
    CatmullRom curve;
    LogCapture log;
    // An empty curve logs its degenerate case and returns an empty vector; time 2, the excluded
    // end, logs the range instead. Each failure also reports the text "false".
    EXPECT_EQ(curve.evaluate(1.0f).getSize(), 0);
    EXPECT_TRUE(log.contains("CatmullRom(1.000000): value is not on curve because the curve is degenerate (no points).\n"));
    curve.addPoint({0.0f}, 0.0f);
    curve.addPoint({1.0f}, 2.0f);
    EXPECT_EQ(curve.evaluate(2.0f).getSize(), 0);
    EXPECT_TRUE(log.contains("CatmullRom(2.000000): value is not on curve with 2 points, parameter from 0.000000 to 2.000000\n"));
    EXPECT_EQ(reports(), (std::vector<std::string>{"false", "false"}));
}

TEST_F(CurveTest, CopiesRebuildAndClearKeepsLooping)
{
    CatmullRom curve;
    curve.addPoint({0.0f}, 0.0f);
    curve.addPoint({2.0f}, 2.0f);
    CatmullRom copy;
    // The copy keeps its points after the original is cleared, and clear leaves the looping flag
    // set.
    copy = curve;
    curve.clear();
    EXPECT_FALSE(curve.isOnCurve(1.0f));
    expectVector(copy.evaluate(1.0f), {1.0f});
    copy.setLooping(true);
    copy.clear();
    EXPECT_TRUE(copy.isLooping());
}

TEST_F(CurveTest, EqualTimesStartTheSegmentAtTheLaterPoint)
{
    CatmullRom curve;
    curve.addPoint({0.0f}, 0.0f);
    curve.addPoint({1.0f}, 1.0f);
    curve.addPoint({5.0f}, 1.0f);
    curve.addPoint({6.0f}, 2.0f);
    // Two points at time 1: evaluating at 1 gives the later one, 5, and reports nothing.
    expectVector(curve.evaluate(1.0f), {5.0f});
    EXPECT_TRUE(reports().empty());
}

} // namespace
