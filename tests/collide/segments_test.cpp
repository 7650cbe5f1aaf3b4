// Segment geometry: crossings, tolerances, probes against lists, box outlines, list
// collisions with and without containment, and the even-odd containment test.

#include <gtest/gtest.h>

#include <cmath>

#include "collide/CollisionData.h"
#include "collide/LineSegmentList.h"
#include "util/math/Box.h"

namespace {

OrientedBox box(float cx, float cy, float hx, float hy)
{
    OrientedBox b;
    b.centre = math::Point(cx, cy, 0.0f);
    b.halfExtent0 = hx;
    b.halfExtent1 = hy;
    b.radius = b.computeRadius();
    return b;
}

// A closed polygon through the given corners.
LineSegmentList polygon(std::initializer_list<math::Point> corners)
{
    LineSegmentList list;
    const std::vector<math::Point> p(corners);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const math::Point& b = p[(i + 1) % p.size()];
        list.add(LineSegment(p[i].x, p[i].y, b.x, b.y));
    }
    return list;
}

TEST(LineSegmentTest, IntersectionCases)
{
    struct Case {
        const char* name;
        LineSegment a;
        LineSegment b;
        bool hit;
        float x, y, fraction;
    };
    const Case cases[] = {
        {"X crossing", {0, 0, 2, 2}, {0, 2, 4, -2}, true, 1.0f, 1.0f, 0.25f},
        {"parallel", {0, 0, 1, 0}, {0, 1, 1, 1}, false, 0, 0, 0},
        {"collinear overlap", {0, 0, 2, 0}, {1, 0, 3, 0}, false, 0, 0, 0},
        {"touching ends", {0, 0, 1, 0}, {1, 0, 1, 1}, true, 1.0f, 0.0f, 0.0f},
        {"end touches start", {0, 0, 1, 0}, {1, -1, 1, 0}, true, 1.0f, 0.0f, 1.0f},
        {"misses beyond the end", {0, 0, 1, 0}, {2, -1, 2, 1}, false, 0, 0, 0},
        {"denominator exactly 0.00001", {0, 0, 1, 0}, {0.5f, -0.000005f, 0.5f, 0.000005f}, true, 0.5f, 0.0f, 0.5f},
        {"denominator just inside", {0, 0, 1, 0}, {0.5f, -0.00000495f, 0.5f, 0.00000495f}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CollisionData out;
        ASSERT_EQ(c.a.intersect(c.b, out), c.hit) << c.name;
        if (!c.hit) {
            EXPECT_EQ(out.getT(), 0.0f) << c.name; // untouched
            continue;
        }
        EXPECT_NEAR(out.getPoint().x, c.x, 1e-5) << c.name;
        EXPECT_NEAR(out.getPoint().y, c.y, 1e-5) << c.name;
        EXPECT_NEAR(out.getT(), c.fraction, 1e-5) << c.name;
        EXPECT_EQ(out.getNormal(), math::Vector(1.0f, 0.0f, 0.0f)) << c.name;
    }
}

TEST(LineSegmentListTest, ProbeOverTwoWallsAveragesPointAndNormal)
{
    LineSegmentList walls;
    walls.add(LineSegment(5, 3, -5, 3)); // normal (0, -1), crossed at (3, 3), t 0.75
    walls.add(LineSegment(1, -5, 1, 5)); // normal (-1, 0), crossed at (1, 1), t 0.25
    CollisionData out;
    ASSERT_TRUE(walls.intersectSegment(LineSegment(0, 0, 4, 4), out));
    EXPECT_NEAR(out.getPoint().x, 2.0f, 1e-5);
    EXPECT_NEAR(out.getPoint().y, 2.0f, 1e-5);
    EXPECT_NEAR(out.getT(), 0.25f, 1e-6);
    EXPECT_NEAR(out.getNormal().x, -0.70710677f, 1e-6);
    EXPECT_NEAR(out.getNormal().y, -0.70710677f, 1e-6);

    CollisionData miss;
    miss.setPoint(math::Point(7, 7, 7));
    EXPECT_FALSE(walls.intersectSegment(LineSegment(10, 10, 11, 11), miss));
    EXPECT_EQ(miss.getPoint(), math::Point());
    EXPECT_EQ(miss.getNormal(), math::Vector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(miss.getT(), 99.0f);
}

TEST(LineSegmentListTest, BoxOutlineRunsClockwiseWithOutwardNormals)
{
    const LineSegmentList outline(box(2, 3, 1, 0.5f));
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline.segments()[0].pointAt(0), math::Point(3, 3.5f, 0));
    EXPECT_EQ(outline.segments()[0].pointAt(1), math::Point(3, 2.5f, 0));
    EXPECT_EQ(outline.segments()[2].pointAt(0), math::Point(1, 2.5f, 0));
    const math::Vector normals[] = {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 1, 0}};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(outline.segments()[k].getNormal(), normals[k]) << k;
}

TEST(LineSegmentListTest, CollideCrossingAndContainment)
{
    // Edges crossing: the fraction is always -1.
    CollisionData crossing;
    ASSERT_TRUE(LineSegmentList(box(0, 0, 1, 1)).collide(LineSegmentList(box(1.5f, 0, 1, 0.5f)), crossing));
    EXPECT_EQ(crossing.getT(), -1.0f);
    // Two of the mover's edges cross the obstacle's right edge, at y -0.5 and 0.5.
    EXPECT_EQ(crossing.getPoint(), math::Point(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(crossing.getNormal(), math::Vector(1.0f, 0.0f, 0.0f));

    // A small box wholly inside a big one, either way round.
    const LineSegmentList big(box(0, 0, 5, 5));
    const LineSegmentList small(box(1, 1, 0.5f, 0.5f));
    CollisionData inside;
    ASSERT_TRUE(big.collide(small, inside));
    EXPECT_EQ(inside.getPoint(), math::Point(1.5f, 1.5f, 0)); // the small box's first point
    EXPECT_EQ(inside.getNormal(), math::Vector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(inside.getT(), -1.0f);
    CollisionData around;
    ASSERT_TRUE(small.collide(big, around));
    EXPECT_EQ(around.getPoint(), math::Point(1.5f, 1.5f, 0)); // the small obstacle's own point

    // Only two box outlines take the containment path.
    const LineSegmentList room = polygon({{-5, -5, 0}, {-5, 5, 0}, {0, 6, 0}, {5, 5, 0}, {5, -5, 0}});
    CollisionData none;
    EXPECT_FALSE(room.collide(small, none));
    EXPECT_FALSE(LineSegmentList(box(10, 10, 1, 1)).collide(small, none));
    // Crossing edges alone: no containment, even for two box outlines.
    EXPECT_FALSE(big.collideEdges(small, none));
    CollisionData edges;
    ASSERT_TRUE(LineSegmentList(box(0, 0, 1, 1)).collideEdges(LineSegmentList(box(1.5f, 0, 1, 0.5f)), edges));
    EXPECT_EQ(edges.getPoint(), crossing.getPoint());
    EXPECT_EQ(edges.getNormal(), crossing.getNormal());
}

TEST(LineSegmentListTest, ContainsCountsRayCrossings)
{
    const LineSegmentList square = polygon({{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}});
    struct Case {
        math::Point p;
        bool inside;
    };
    const Case cases[] = {
        {{2, 2, 0}, true},
        {{5, 2, 0}, false},
        {{-2, 2, 0}, false},      // two crossings
        {{-995, 2, 0}, false},    // the ray reaches both edges
        {{-997, 2, 0}, true},     // the ray of length 1000 reaches only the nearer edge
        {{-1000.5f, 2, 0}, false},
        {{2, 4, 0}, false},       // level with the top edge: it is ignored, and the top is outside
        {{2, 0, 0}, true},        // level with the bottom edge: the bottom is inside
        {{-2, 4, 0}, false},      // level with two corners: each side's edge counts once
        {{-2, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(square.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    // A point level with a corner where the outline turns back counts neither edge.
    const LineSegmentList diamond = polygon({{0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {2, -2, 0}});
    EXPECT_FALSE(diamond.contains(math::Point(-1, 2, 0)));
    EXPECT_TRUE(diamond.contains(math::Point(1, 0, 0)));

    // Two vehicles' boxes level with each other, 18 apart, the far one turned round: the
    // rounded turn leaves its corners a hair above and below the near box's corner height,
    // and neither box may contain the other's corner.
    OrientedBox near = box(-9, 0, 0.4f, 0.25f);
    OrientedBox turned = box(9, 0, 0.4f, 0.25f);
    const float c = std::cos(3.14159265f), sn = std::sin(3.14159265f);
    turned.axis0 = math::Vector(c, sn, 0);
    turned.axis1 = math::Vector(-sn, c, 0);
    CollisionData apart;
    EXPECT_FALSE(LineSegmentList(near).collide(LineSegmentList(turned), apart));
    EXPECT_FALSE(LineSegmentList(turned).collide(LineSegmentList(near), apart));
    // More than 1000 units to the left of the polygon: the ray stops short.
    const LineSegmentList far = polygon({{1000, 0, 0}, {1000, 4, 0}, {1004, 4, 0}, {1004, 0, 0}});
    EXPECT_TRUE(far.contains(math::Point(1, 2, 0)));
    EXPECT_FALSE(far.contains(math::Point(-1, 2, 0)));
}

} // namespace
