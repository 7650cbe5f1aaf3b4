// Cones and lines drawn on the ground, on the recording GL table: outline points, outline
// and filled drawing, lines in pixels, bounds and the unturned highlight box.

#include <cmath>

#include "GLMatrixTracker.h"
#include "LogCapture.h"
#include "WorldTestSupport.h"
#include "graphics/GLStateCache.h"
#include "platforms/GLConstants.h"
#include "world/Cone2DPrimitive.h"
#include "world/Line2DPrimitive.h"
#include "world/Visible.h"

using worldtest::WorldTest;

namespace {

// Resets GLStateCache before each test, so no cached GL state from an earlier test carries into
// the calls the recording GL sees.
class GroundPrimitiveTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        GLStateCache::reset();
    }
};

// Builds a frame at `at` that faces `forward`, with +Z as up.
CoordFrame facing(const math::Point& at, const math::Vector& forward)
{
    return CoordFrame(at, forward, math::Vector(0, 0, 1));
}

// Gives the point on a circle in the z = 0 plane, at `degrees` from +x. The default radius 2
// matches the cone's range, so polar(45) is (1.414, 1.414, 0).
math::Point polar(float degrees, float radius = 2.0f)
{
    const float a = degrees * 3.14159265f / 180.0f;
    return math::Point(radius * std::cos(a), radius * std::sin(a), 0.0f);
}

// Compares two point lists component by component within 1e-4. SCOPED_TRACE tags each failure with
// the index of the point that differs.
void expectPoints(const std::vector<math::Point>& actual, const std::vector<math::Point>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4);
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-4);
    }
}

// Builds a cone facing 0 degrees with a 90 degree spread and range 2, so its edges lie at +45 and
// -45 degrees on a circle of radius 2.
Cone2D cone(int32_t points)
{
    Cone2D c;
    c.spreadAngle = 90.0f;
    c.direction = 0.0f;
    c.range = 2.0f;
    c.numPoints = points;
    return c;
}

// Sets red with alpha 128, which glColor4f later receives as 128 / 255 = 0.501961. In the draw
// test, mode 1 draws an outline loop and mode 2 a filled fan.
PrimitiveColorFade fadeMode(int32_t mode)
{
    PrimitiveColorFade fade;
    fade.colourA = Color(255, 0, 0, 128);
    fade.mode = mode;
    return fade;
}

// With n = 5 the apex comes first. The other n - 1 = 4 points run over the arc from +45 to -45
// degrees, in steps of 90 / 3 = 30 degrees.
TEST_F(GroundPrimitiveTest, ConeOutlineRunsFromApexOverTheArc)
{
    Cone2DPrimitive c(cone(5));
    std::vector<math::Point> points;
    c.setPlacement(facing(math::Point(0, 0, 0), math::Vector(1, 0, 0)));
    c.calculateNPoints(5, points);
    expectPoints(points, {math::Point(0, 0, 0), polar(45), polar(15), polar(-15), polar(-45)});
    // polar(45).x is 2 cos 45 = 1.414.
    EXPECT_NEAR(points[1].x, 1.414f, 1e-3);

    // Facing +Y turns it by 90 degrees; the points keep the apex's height.
    c.setPlacement(facing(math::Point(1, 1, 0.5f), math::Vector(0, 1, 0)));
    c.calculateNPoints(5, points);
    const math::Vector apex(1, 1, 0.5f);
    expectPoints(points, {math::Point(1, 1, 0.5f), polar(135) + apex, polar(105) + apex, polar(75) + apex,
                          polar(45) + apex});

    // Fewer than 3 points: logged, and a triangle.
    LogCapture log;
    // A request for 2 points is logged and raised to 3: the apex plus the two edge points.
    c.calculateNPoints(2, points);
    EXPECT_TRUE(log.contains("Cone2DPrimitive::calculateNPoints(): n must be 3 or higher, setting it to 3."));
    EXPECT_EQ(points.size(), 3u);
}

// A new Cone2DPrimitive is inactive, so draw makes no GL calls until setActive(true). Its visual
// properties then choose between outline and fill.
TEST_F(GroundPrimitiveTest, ConeDrawsOnlyWhenOnAsLoopOrFan)
{
    RecordingGL gl;
    gltrack::Tracker track(gl);
    Cone2DPrimitive c(cone(5));
    c.setPlacement(facing(math::Point(0, 0, 0), math::Vector(1, 0, 0)));
    c.draw();
    EXPECT_TRUE(gl.calls().empty()) << "created switched off";

    c.setVisualProperties(fadeMode(1));
    c.setActive(true);
    c.draw();
    // An outline draws as a single GL_LINE_LOOP with one line width call and the fade's colour.
    EXPECT_EQ(gl.count("glBegin"), 1);
    EXPECT_TRUE(gl.count("glLineWidth") == 1);
    const std::vector<std::string> lines = gl.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "glBegin(" + std::to_string(GL_LINE_LOOP) + ")"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "glColor4f(1, 0, 0, 0.501961)"), lines.end());
    // The loop runs from the last point back to the apex.
    expectPoints(track.drawn(), {polar(-45), polar(-15), polar(15), polar(45), math::Point(0, 0, 0)});
    // A depth of 1 means every matrix push made for drawing was popped again.
    EXPECT_EQ(track.depth(), 1u);

    track.drawn().clear();
    c.setVisualProperties(fadeMode(2));
    c.draw();
    // n - 2 triangles fanned around the last point.
    ASSERT_EQ(track.drawn().size(), 9u);
    const math::Point e1 = polar(-45);
    expectPoints(track.drawn(), {e1, polar(-15), polar(15), e1, polar(15), polar(45), e1, polar(45),
                                 math::Point(0, 0, 0)});

    // A cone of 2 points draws a triangle, with the logged error.
    track.drawn().clear();
    // setConeData with numPoints 2 hits the same check at draw time, so the draw logs and falls
    // back to a triangle of 3 vertices.
    c.setConeData(cone(2));
    LogCapture log;
    c.draw();
    EXPECT_TRUE(log.contains("n must be 3 or higher"));
    EXPECT_EQ(track.drawn().size(), 3u);
}

// The box spans the apex and the arc points, x from 0 to 1.414 and y from -1.414 to 1.414. That
// gives centre x 0.7071 and half extents 0.7071 and 1.4142. The cone is flat, so the third half
// extent is 0.
TEST_F(GroundPrimitiveTest, ConeBoundsAndItsUnturnedHighlight)
{
    Cone2DPrimitive c(cone(5));
    OrientedBox box;
    ASSERT_TRUE(c.getBox(box));
    // Apex and edge points only: x 0..1.414, y -1.414..1.414.
    EXPECT_NEAR(box.centre.x, 0.7071f, 1e-3);
    EXPECT_NEAR(box.centre.y, 0.0f, 1e-4);
    EXPECT_NEAR(box.halfExtent0, 0.7071f, 1e-3);
    EXPECT_NEAR(box.halfExtent1, 1.4142f, 1e-3);
    EXPECT_EQ(box.halfExtent2, 0.0f);
    EXPECT_EQ(box.axis0, math::Vector(1, 0, 0));

    RecordingGL gl;
    gltrack::Tracker track(gl);
    c.setPlacement(facing(math::Point(5, 0, 0), math::Vector(0, 1, 0)));
    // drawBoxes moves the box by the placement but does not turn it. The centre goes to (5.7071,
    // 0), and its +x side sits at 5.7071 + 0.7071 = 6.4142, spanning y = ±1.4142.
    c.drawBoxes();
    // The box's first edge runs along its +x side: moved to (5, 0), not turned to +Y.
    ASSERT_GE(track.drawn().size(), 2u);
    expectPoints({track.drawn()[0], track.drawn()[1]}, {math::Point(6.4142f, 1.4142f, 0), math::Point(6.4142f, -1.4142f, 0)});
}

TEST_F(GroundPrimitiveTest, LineDrawsInPixelsBetweenPointsOfItsObject)
{
    Line2D record;
    record.p1 = math::Point(0, 0, 0);
    record.p2 = math::Point(1, 0, 0);
    record.value = 3;
    Line2DPrimitive line(record);
    // The placement at (5, 5) facing +x maps the line's own points (0, 0) and (1, 0) to (5, 5) and
    // (6, 5).
    line.setPlacement(facing(math::Point(5, 5, 0), math::Vector(1, 0, 0)));
    line.setActive(true);

    RecordingGL gl;
    gltrack::Tracker track(gl);
    line.draw();
    const std::vector<std::string> lines = gl.lines();
    // The record's value of 3 is passed as the line width in pixels.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "glLineWidth(3)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "glBegin(" + std::to_string(GL_LINES) + ")"), lines.end());
    expectPoints(track.drawn(), {math::Point(5, 5, 0), math::Point(6, 5, 0)});

    // Width 0 draws nothing and logs on every draw.
    record.value = 0;
    // With width 0, each draw call logs again and skips glBegin, as the loop below counts.
    line.setLineData(record);
    gl.clear();
    LogCapture log;
    line.draw();
    line.draw();
    EXPECT_EQ(gl.count("glBegin"), 0);
    std::size_t count = 0;
    // Counts every occurrence of the message by searching again from just past the previous match.
    for (std::size_t at = log.text().find("line width is 0"); at != std::string::npos;
         at = log.text().find("line width is 0", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
}

// The line from (0, 0, 0) to (0, 4, 2) has length sqrt(20) and centre (0, 2, 1). axis0 is the
// direction (0, 4, 2) / 4.472, whose y is 0.894, and axis1 comes out as -x.
TEST_F(GroundPrimitiveTest, LineBoundsFollowTheLineAndAPointLineIsAPoint)
{
    Line2D record;
    record.p1 = math::Point(0, 0, 0);
    record.p2 = math::Point(0, 4, 2);
    Line2DPrimitive line(record);
    OrientedBox box;
    ASSERT_TRUE(line.getBox(box));
    EXPECT_EQ(box.centre, math::Point(0, 2, 1));
    EXPECT_NEAR(box.axis0.y, 0.894f, 1e-3);
    EXPECT_NEAR(box.axis1.x, -1.0f, 1e-4);
    EXPECT_NEAR(box.halfExtent0, std::sqrt(20.0f) / 2.0f, 1e-4);
    EXPECT_EQ(box.halfExtent2, 1.0f);

    // A zero-length line gets a box of zero length at the point, with the unit x and y axes as
    // fallback and a radius that is not NaN.
    record.p2 = record.p1 = math::Point(2, 3, 0);
    line.setLineData(record);
    ASSERT_TRUE(line.getBox(box));
    EXPECT_EQ(box.centre, math::Point(2, 3, 0));
    EXPECT_EQ(box.halfExtent0, 0.0f);
    EXPECT_EQ(box.axis0, math::Vector(1, 0, 0));
    EXPECT_EQ(box.axis1, math::Vector(0, 1, 0));
    EXPECT_FALSE(std::isnan(box.radius));
}

TEST_F(GroundPrimitiveTest, VisiblesAddConesAndLinesSwitchedOff)
{
    Visible v;
    // Both primitives are added with no extra data (nullptr) and must start inactive; the returned
    // ids query their state.
    const int32_t coneID = v.addVisCone(cone(4), nullptr);
    const int32_t lineID = v.addVisLine(Line2D(), nullptr);
    bool on = true;
    ASSERT_TRUE(v.getPrimitiveActiveState(coneID, on));
    EXPECT_FALSE(on);
    ASSERT_TRUE(v.getPrimitiveActiveState(lineID, on));
    EXPECT_FALSE(on);
    // The primitive stored in the list is a Cone2DPrimitive that keeps the given numPoints of 4.
    auto* stored = dynamic_cast<Cone2DPrimitive*>(v.getPrimitiveList().find(coneID));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getConeData().numPoints, 4);
}

} // namespace
