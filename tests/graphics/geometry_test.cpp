// Normals, boxes, relief, special points and matrices of models and groups.
#include <gtest/gtest.h>

#include <array>

#include "LogCapture.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/Structure.h"
#include "platforms/RecordingGL.h"

namespace {

using graphics::Group;
using graphics::Model;

// A model of the given positions and triangles (no material).
Model mesh(const std::vector<math::Point>& points, const std::vector<std::array<uint32_t, 3>>& triangles,
           const std::string& name = "m")
{
    Model m(name);
    m.setVertexCount(static_cast<int>(points.size()));
    std::copy(points.begin(), points.end(), m.getVertices());
    m.setTriangleCount(static_cast<int>(triangles.size()));
    for (std::size_t i = 0; i < triangles.size(); ++i)
        std::copy(triangles[i].begin(), triangles[i].end(), m.getTriangles()[i].mIndices);
    return m;
}

TEST(ModelGeometry, VerticesSplitByTextureShareOneNormal)
{
    // Vertices 0 and 3 sit at one position; two faces at right angles meet there.
    Model m = mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
                   {{{0, 1, 2}}, {{3, 4, 5}}});
    m.prepareGeometry();
    const math::Vector* n = m.getNormals();
    EXPECT_EQ(n[0], n[3]);
    EXPECT_NEAR(n[0].length(), 1.0f, 1e-6);
    EXPECT_NEAR(n[0].z, n[0].y < 0 ? -n[0].y : n[0].y, 1e-6); // the mean of (0,0,1) and (0,-1,0)
    EXPECT_EQ(m.getTriangleIndexCount(), 6);
    EXPECT_EQ(m.getColors()[3], 1.0f);

    Model lonely = mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{{0, 1, 2}}});
    lonely.prepareGeometry();
    EXPECT_EQ(lonely.getNormals()[3].lengthSquared(), 0.0f); // no face: zero, never NaN
}

TEST(ModelGeometry, BoundsAndTheYawFit)
{
    Model m = mesh({{2, 0, 0}, {4, 1, 0}, {3, 3, 2}}, {});
    Group g("g");
    g.addModel(m);
    math::Point min(0, 0, 0), max(0, 0, 0);
    g.calculateBoundingBox(false, min, max);
    EXPECT_EQ(min.x, 0.0f);
    EXPECT_EQ(max.x, 4.0f);
    EXPECT_EQ(max.y, 3.0f);
    EXPECT_EQ(g.getBoundingBox().centre.x, 3.0f);
    EXPECT_EQ(g.getBoundingBox().halfExtent0, 1.0f);

    math::Point far(-9, -9, -9), near(9, 9, 9);
    g.calculateBoundingBox(true, far, near);
    EXPECT_EQ(far.x, -9.0f); // the fit leaves the caller's bounds alone
    EXPECT_EQ(near.x, 9.0f);

    // Positions filling an axis-aligned box keep angle 0: no later angle is strictly smaller.
    Model box = mesh({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 1}, {2, 1, 1}}, {});
    box.fitOrientedBox(0.1f);
    EXPECT_EQ(box.getBoundingBox().axis0, math::Vector(1, 0, 0));
    EXPECT_FLOAT_EQ(box.getBoundingBox().halfExtent0, 1.0f);
    EXPECT_FLOAT_EQ(box.getBoundingBox().centre.x, 1.0f);

    LogCapture log;
    Model empty("empty");
    math::Point a(0, 0, 0), b(0, 0, 0);
    empty.computeBounds(a, b);
    empty.fitOrientedBox(0.1f);
    EXPECT_TRUE(log.contains("minimizedSize >= 0.0f"));
}

TEST(ModelGeometry, SpecialPointsOnlyBelowASpecialGroup)
{
    Model marker = mesh({{1, 1, 1}}, {}, "gun");
    Group special("special"), other("other");
    special.addModel(marker);
    other.addModel(marker);
    graphics::Structure s;
    s.addGroup(other);
    OrientedBox box;
    EXPECT_FALSE(s.findSpecialPoint("gun", box));
    s.addGroup(special);
    s.updateWorldMatrix(Matrix4());
    s.updateCollisionBox(false);
    EXPECT_TRUE(s.findSpecialPoint("gun", box));
    EXPECT_TRUE(s.findSpecialPoint("special", box));
    EXPECT_FALSE(s.findSpecialPoint("Gun", box));
}

TEST(ModelGeometry, KeyframedNodesLoadTheirOwnMatrixAndTurnAboutTheirAxes)
{
    RCPtr<KeyframeHelper> helper(new KeyframeHelper());
    Model m = mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}}, "wheel");
    m.setKeyframeHelper(helper.get());
    CoordFrame axes(math::Point(5, 0, 0), math::Vector(1, 0, 0), math::Vector(0, 0, 1));
    m.setLocalFrame(axes);
    Matrix4 parent;
    parent.setTranslation(0, 0, 10);
    m.updateWorldMatrix(parent);
    // An identity animation leaves parent . L . L^-1 = parent.
    EXPECT_NEAR(m.getWorldMatrix()(2, 3), 10.0f, 1e-5);
    EXPECT_NEAR(m.getWorldMatrix()(0, 3), 0.0f, 1e-5);

    Group g("g");
    g.addModel(m);
    Model copy = m;
    EXPECT_EQ(copy.getKeyframeHelper(), helper.get()); // shared, not copied
    EXPECT_TRUE(g.isHierarchyKeyframed());
    EXPECT_FALSE(Group("static").isHierarchyKeyframed());

    // Part rotations reach only groups with a helper, by name in any letter case.
    Group part("Turret");
    EXPECT_FALSE(part.setPartRotation("turret", 1.0f, math::Vector(0, 0, 1)));
    part.setKeyframeHelper(helper.get());
    EXPECT_TRUE(part.setPartRotation("TURRET", 1.0f, math::Vector(0, 0, 1)));
}

} // namespace
