// Collision primitives, areas, object-against-object tests and line probes.

#include <gtest/gtest.h>

#include "collide/CollisionArea.h"
#include "collide/CollisionData.h"
#include "collide/LineSegmentList.h"
#include "graphics/GLStateCache.h"
#include "platforms/RecordingGL.h"
#include "util/math/Matrix.h"
#include "world/Arena.h"
#include "world/LineProbe.h"
#include "world/WorldTestSupport.h"

namespace {

using worldtest::WorldTest;

// Builds a frame at (x, y, 0) with Z up that faces `forward`, which defaults to +X.
CoordFrame at(float x, float y, const math::Vector& forward = math::Vector(1, 0, 0))
{
    return CoordFrame(x, y, 0.0f, forward, math::Vector(0, 0, 1));
}

// A registered visible with one box from (x0, y0) to (x1, y1), placed at the origin.
Visible& boxObject(float x0, float y0, float x1, float y1, int32_t* primitiveID = nullptr)
{
    // The object is created on the heap and registered with the pool, so it is reached through
    // ObjectPool and is not deleted here.
    auto* object = new Visible();
    ObjectPool::Register(*object);
    // The box spans z from -1 to 1, so it overlaps objects that lie at z = 0.
    const int32_t id = object->addColPrimitive(CollisionBox2D(math::Point(x0, y0, -1), math::Point(x1, y1, 1)), nullptr);
    if (primitiveID != nullptr)
        *primitiveID = id;
    // Placement is computed here, so the box is in world position before any collision test or
    // probe.
    object->genMatrices();
    return *object;
}

// Builds a fixed obstacle list that holds one segment from (x0, y0) to (x1, y1).
LineSegmentList wall(float x0, float y0, float x1, float y1)
{
    LineSegmentList list;
    list.add(LineSegment(x0, y0, x1, y1));
    return list;
}

class CollisionAreaTest : public WorldTest {};

TEST_F(CollisionAreaTest, IDsFindTheStoredCopies)
{
    Visible object;
    const CollisionBox2D source(math::Point(0, 0, 0), math::Point(2, 2, 2));
    const int32_t id = object.addColPrimitive(source, nullptr);
    EXPECT_EQ(id, source.getID()) << "a clone keeps its source's ID";
    // The area holds its own clone of the primitive, found by the same ID as the source.
    CollisionPrimitive2D* stored = object.getCollisionArea().findPrimitive(id);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &source);
    EXPECT_TRUE(object.setPrimitiveActiveState(id, false));
    EXPECT_FALSE(stored->isEnabled());
    // Disabling the only primitive leaves the area with nothing enabled.
    EXPECT_FALSE(object.getCollisionArea().anyEnabled());
    // An ID the area does not hold gives nullptr.
    EXPECT_EQ(object.getCollisionArea().findPrimitive(id + 1000), nullptr);

    // Copies of the area hold clones of their own.
    Visible copy(object);
    copy.setPrimitiveActiveState(id, true);
    // Enabling the primitive in the copy leaves the original's stored clone disabled.
    EXPECT_FALSE(stored->isEnabled());
}

TEST_F(CollisionAreaTest, PlacementOfBoxesAndLines)
{
    Visible object;
    const CoordFrame local = at(1, 0);
    // A default box is placed through the local frame at (1, 0); the line gets the same frame but
    // does not use it.
    const int32_t box = object.addColPrimitive(CollisionBox2D(OrientedBox()), &local);
    const int32_t line = object.addColPrimitive(CollisionLine2D(math::Point(0, 0, 0), math::Point(2, 0, 0)), &local);
    object.setCoordFrame(at(10, 0, math::Vector(0, 1, 0))); // turned a quarter to the left
    object.genMatrices();
    // The box at owner x local: (10, 0) + rotated (1, 0) = (10, 1).
    const OrientedBox placed = object.getCollisionArea().findPrimitive(box)->getBounds();
    EXPECT_NEAR(placed.centre.x, 10.0f, 1e-6);
    EXPECT_NEAR(placed.centre.y, 1.0f, 1e-6);
    // The line ignores its local frame: from (10, 0) to (10, 2).
    auto* placedLine = dynamic_cast<CollisionLine2D*>(object.getCollisionArea().findPrimitive(line));
    ASSERT_NE(placedLine, nullptr);
    EXPECT_NEAR(placedLine->getWorldStart().x, 10.0f, 1e-6);
    EXPECT_NEAR(placedLine->getWorldEnd().y, 2.0f, 1e-6);
    const OrientedBox lineBox = placedLine->getBounds();
    EXPECT_NEAR(lineBox.centre.y, 1.0f, 1e-6);
    // The line runs along y after the turn, so its bounds are half its length 2 along one axis and
    // zero thickness across.
    EXPECT_NEAR(lineBox.halfExtent1, 1.0f, 1e-6);
    EXPECT_NEAR(lineBox.halfExtent0, 0.0f, 1e-6);
}

TEST_F(CollisionAreaTest, UnionBoundsOfTheEnabledPrimitives)
{
    CollisionArea area;
    // An area with no primitives reports a box at the origin with a half extent of 1.
    const OrientedBox none = area.getUnionBounds();
    EXPECT_EQ(none.halfExtent0, 1.0f);
    EXPECT_EQ(none.centre, math::Point());
    area.addPrimitive(CollisionBox2D(math::Point(0, 0, 0), math::Point(2, 2, 2)));
    const int32_t far = area.addPrimitive(CollisionBox2D(math::Point(4, 0, 0), math::Point(6, 2, 2)));
    // The primitives need placing before their union bounds can be read.
    area.updatePlacement(CoordFrame());
    // The two boxes cover x from 0 to 6 together, so the centre is 3 and the half extent is 3.
    EXPECT_FLOAT_EQ(area.getUnionBounds().halfExtent0, 3.0f);
    EXPECT_FLOAT_EQ(area.getUnionBounds().centre.x, 3.0f);
    area.findPrimitive(far)->setEnabled(false);
    // Only the box from 0 to 2 is left, so the half extent is 1.
    EXPECT_FLOAT_EQ(area.getUnionBounds().halfExtent0, 1.0f);
}

TEST_F(CollisionAreaTest, ObjectsCollideByUnionBoxAgainstPrimitives)
{
    Visible& mover = boxObject(0, 0, 2, 2);
    // This box overlaps the mover's box from x 1.5 to 2.
    Visible& touching = boxObject(1.5f, 0.5f, 3, 1.5f);
    Visible& around = boxObject(-5, -5, 5, 5);
    Visible& apart = boxObject(10, 10, 11, 11);
    CollisionData hit;
    ASSERT_TRUE(mover.collide(touching, hit));
    // getT() and the field t report different values for an overlapping hit: -1 and 0.
    EXPECT_EQ(hit.getT(), -1.0f);
    EXPECT_EQ(hit.t, 0.0);
    CollisionData inside;
    ASSERT_TRUE(mover.collide(around, inside));
    // The mover lies wholly inside `around`, and the reported normal and point come from the
    // mover's own outline.
    EXPECT_EQ(inside.getNormal(), math::Vector(1, 0, 0));
    EXPECT_EQ(inside.getPoint(), math::Point(2, 2, 0)); // the mover's first outline point
    CollisionData none;
    EXPECT_FALSE(mover.collide(apart, none));
}

TEST_F(CollisionAreaTest, DisabledObjectsNeitherCollideNorStopProbes)
{
    Visible& a = boxObject(0, 0, 2, 2);
    int32_t primitive = 0;
    Visible& b = boxObject(1, 1, 3, 3, &primitive);
    CollisionData data;
    ASSERT_TRUE(a.collide(b, data));
    CollisionData out;
    // The probe runs from x 4 to x -1 at y 1.5, so it crosses b's edge at x 3 before a's edge at x
    // 2.
    const LineProbe probe(math::Point(4, 1.5f, 0), math::Point(-1, 1.5f, 0));
    ASSERT_TRUE(probe.collideWithVisibles({}, &out));
    // objectA names the object the probe stopped at.
    EXPECT_EQ(out.objectA, b.getObjectID());

    ASSERT_TRUE(b.setPrimitiveActiveState(primitive, false));
    EXPECT_FALSE(a.collide(b, data));
    EXPECT_FALSE(b.collide(a, data));
    ASSERT_TRUE(probe.collideWithVisibles({}, &out));
    // With b's only primitive disabled, the probe runs on to a's edge at x 2.
    EXPECT_EQ(out.objectA, a.getObjectID()) << "b no longer stops the probe";
}

TEST_F(CollisionAreaTest, ProbesFindTheNearestCrossing)
{
    auto* arena = new Arena();
    ObjectPool::Register(*arena);
    // Two walls cross the probe, at x 8 and x 4, each belonging to a separate room boundary.
    arena->addRoomBoundary(wall(8, -5, 8, 5));
    arena->addRoomBoundary(wall(4, -5, 4, 5));
    // Two objects with the same near edge at x = 2, and one the probe starts inside.
    Visible& first = boxObject(2, -1, 3, 1);
    Visible& second = boxObject(2, -2, 3, 2);
    Visible& start = boxObject(-1, -1, 1, 1);

    CollisionData out;
    // The probe is 10 long, so t is the crossing's x divided by 10.
    const LineProbe probe(math::Point(0, 0, 0), math::Point(10, 0, 0));
    ASSERT_TRUE(probe.collideWithVisibles({}, &out));
    EXPECT_EQ(out.objectA, start.getObjectID()); // leaving its own box at x = 1
    EXPECT_NEAR(out.getT(), 0.1f, 1e-6);
    // A probe has no object of its own, so objectB stays 0.
    EXPECT_EQ(out.objectB, 0);

    ASSERT_TRUE(probe.collideWithVisibles({start.getObjectID()}, &out));
    // Both boxes are first met at x 2 (t 0.2), and the earlier-registered box wins.
    EXPECT_EQ(out.objectA, first.getObjectID()) << "equal distances keep the lowest ID";
    EXPECT_NEAR(out.getPoint().x, 2.0f, 1e-6);

    ASSERT_TRUE(probe.collideWithVisibles({start.getObjectID(), first.getObjectID(), second.getObjectID(), arena->getObjectID()}, &out));
    EXPECT_EQ(out.objectA, arena->getObjectID()) << "the arena is never excluded";
    // With every object excluded, the wall at x 4 is hit at t 0.4.
    EXPECT_NEAR(out.getT(), 0.4f, 1e-6); // the nearer of the two rooms' walls

    CollisionData untouched;
    untouched.setPoint(math::Point(7, 7, 7));
    // At y 20 the probe misses every box and wall, since they reach only to y 5.
    EXPECT_FALSE(LineProbe(math::Point(0, 20, 0), math::Point(10, 20, 0)).collideWithVisibles({}, &untouched));
    // A miss leaves the output data unwritten.
    EXPECT_EQ(untouched.getPoint(), math::Point(7, 7, 7));
    // A null output still lets the probe report the hit.
    EXPECT_TRUE(LineProbe(math::Point(0, 0, 0), math::Point(10, 0, 0)).collideWithVisibles({}, nullptr));
}

TEST_F(CollisionAreaTest, CollisionLinesReportPointAndFractionOnly)
{
    CollisionLine2D line(math::Point(0, 0, 0), math::Point(4, 0, 0));
    line.updatePlacement(CoordFrame());
    OrientedBox target;
    target.centre = math::Point(3, 0, 0);
    CollisionData out;
    // The normal is set beforehand to show that a line hit leaves it untouched.
    out.setNormal(math::Vector(0, 0, 1));
    ASSERT_TRUE(line.collideWithBox(target, out));
    // The hit at x 2 is half of the 4-long line, so t is 0.5.
    EXPECT_NEAR(out.getT(), 0.5f, 1e-6);
    EXPECT_NEAR(out.getPoint().x, 2.0f, 1e-6);
    EXPECT_EQ(out.getNormal(), math::Vector(0, 0, 1));
    EXPECT_TRUE(line.collideWithSegments(wall(1, -1, 1, 1), out));
    // The wall at x 1 lies a quarter of the way along the line.
    EXPECT_NEAR(out.getT(), 0.25f, 1e-6);
    // The wall at x 5 lies past the line's end at x 4.
    EXPECT_FALSE(line.collideWithSegments(wall(5, -1, 5, 1), out));

    // A box against fixed edges: the edges are the obstacle.
    CollisionBox2D box(math::Point(-1, -1, 0), math::Point(1, 1, 0));
    // Placed at x 0.5, the box spans x from -0.5 to 1.5 and so crosses the wall at x 1.
    box.updatePlacement(at(0.5f, 0));
    CollisionData boxHit;
    ASSERT_TRUE(box.collideWithSegments(wall(1, -5, 1, 5), boxHit));
    // The normal points from the wall back toward the box's centre, which lies on the -x side.
    EXPECT_EQ(boxHit.getNormal(), math::Vector(-1, 0, 0));
}

TEST_F(CollisionAreaTest, ABoxMeetsTheWallsOfASquareRoomOnlyWhereItCrossesThem)
{
    // A room boundary of one quad has four edges, as a box outline has; a box inside the
    // room is not in a wall (two box outlines would count as colliding).
    LineSegmentList room = wall(-20, -20, 20, -20);
    for (const LineSegmentList& edge : {wall(20, -20, 20, 20), wall(20, 20, -20, 20), wall(-20, 20, -20, -20)})
        room.append(edge);
    ASSERT_EQ(room.size(), 4u);
    CollisionBox2D box(math::Point(-0.4f, -0.25f, 0), math::Point(0.4f, 0.25f, 0));
    CollisionData out;
    // At -14 the 0.8 × 0.5 box lies well inside the 40 × 40 room and touches no edge.
    box.updatePlacement(at(-14.0f, 0));
    EXPECT_FALSE(box.collideWithSegments(room, out));
    box.updatePlacement(at(-19.8f, 0));
    // At -19.8 the box spans x from -20.2 to -19.4, so it crosses the west wall at -20.
    ASSERT_TRUE(box.collideWithSegments(room, out));
    // The normal points into the room, along +x.
    EXPECT_EQ(out.getNormal(), math::Vector(1, 0, 0));
    EXPECT_NEAR(out.getPoint().x, -20.0f, 1e-5);
}

// The colours of the outlines drawn, in order.
std::vector<std::string> outlineColours(const RecordingGL& gl)
{
    std::vector<std::string> out;
    for (const auto& call : gl.calls())
        if (call.name == "glColor3ub")
            out.push_back(call.args);
    return out;
}

// Formats a standard colour as "r, g, b" so it can be compared with recorded arguments.
std::string colour(int standard)
{
    const Color c(standard);
    return std::to_string(c.getRed()) + ", " + std::to_string(c.getGreen()) + ", " + std::to_string(c.getBlue());
}

TEST_F(CollisionAreaTest, DebugDrawingOutlinesTheEnabledBoxesAndTheirUnion)
{
    GLStateCache::reset();
    RecordingGL gl;
    Visible& object = boxObject(-1, -1, 1, 1);
    // This second box is disabled below and must not be outlined.
    const int32_t off = object.addColPrimitive(CollisionBox2D(math::Point(4, 4, 0), math::Point(5, 5, 0)), nullptr);
    object.addColPrimitive(CollisionLine2D(math::Point(0, 0, 0), math::Point(3, 0, 0)), nullptr);
    object.setPrimitiveActiveState(off, false);
    object.genMatrices();

    // A box in colour 6 inside its own pushed view matrix; a line draws nothing; then the
    // union of the enabled primitives in colour 15.
    object.getCollisionArea().debugDraw();
    // Only two colours are set: one for the single enabled box and one for the union.
    EXPECT_EQ(outlineColours(gl), (std::vector<std::string>{colour(6), colour(15)}));
    // Every pushed matrix is popped again.
    EXPECT_EQ(gl.count("glPushMatrix"), gl.count("glPopMatrix"));
    EXPECT_EQ(gl.count("glLoadMatrixf"), 3) << "the box's view matrix, its outline's, the union's";

    // The highlight shows the area between the primitives' boxes and the bounds in white.
    gl.clear();
    object.highlight();
    EXPECT_EQ(outlineColours(gl), (std::vector<std::string>{colour(6), colour(15), colour(8)}));

    // Nothing enabled: nothing drawn.
    int32_t only = 0;
    // An object whose only primitive is disabled.
    Visible& dark = boxObject(0, 0, 1, 1, &only);
    dark.setPrimitiveActiveState(only, false);
    gl.clear();
    dark.getCollisionArea().debugDraw();
    // Nothing is enabled, so debugDraw makes no GL call at all, not even a state change.
    EXPECT_TRUE(gl.calls().empty());
}

} // namespace
