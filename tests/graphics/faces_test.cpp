// Faces: the vote normal, the flat point-in-face test, copying and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/R3Polygon.h"
#include "platforms/RecordingGL.h"

using graphics::computeVoteNormal;
using math::Point;
using math::Vector;

namespace {

// Compares each component within 1e-5, which absorbs the rounding of the normalisation.
void expectVector(const Vector& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

// Identity indices 0 to n-1, so corner i of the face is point i.
std::vector<uint32_t> sequence(int n)
{
    std::vector<uint32_t> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<uint32_t>(i);
    return out;
}

TEST(FaceNormal, PlanarFacesCounterClockwiseFromAbove)
{
    // Counter-clockwise seen from +z gives (0, 0, 1); the quad's corners run clockwise seen from
    // above, giving (0, 0, -1).
    const std::vector<Point> triangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    expectVector(computeVoteNormal(3, sequence(3).data(), triangle.data()), 0, 0, 1);
    const std::vector<Point> quad{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    expectVector(computeVoteNormal(4, sequence(4).data(), quad.data()), 0, 0, -1);
}

TEST(FaceNormal, OnlyTheFirst24CornersVote)
{
    // 30 corners: the first 24 form a counter-clockwise circle in the XY plane, the last
    // six leave it. Modulo 24 the circle closes on itself, so every candidate agrees.
    std::vector<Point> corners;
    for (int i = 0; i < 24; ++i) {
        // 24 evenly spaced angles, 15 degrees apart, on the unit circle.
        const float a = static_cast<float>(i) * 2.0f * 3.14159265f / 24.0f;
        corners.emplace_back(std::cos(a), std::sin(a), 0.0f);
    }
    for (int i = 0; i < 6; ++i)
        corners.emplace_back(0.0f, 0.0f, 5.0f + static_cast<float>(i));
    expectVector(computeVoteNormal(30, sequence(30).data(), corners.data()), 0, 0, 1);
}

TEST(FaceNormal, BentAndDegenerateFaces)
{
    // Four candidates that all differ: no votes, so candidate 0.
    const std::vector<Point> bent{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, -2}};
    const std::vector<uint32_t> idx = sequence(4);
    // Rebuilds candidate 0 from corners 0, 1 and 2: u = (-100, 0, 0), w = (0, 100, 100), and w × u
    // = (0, -10000, 10000), which normalises to about (0, -0.707, 0.707); the factor 100 leaves
    // the direction unchanged.
    const Vector u((bent[0].x - bent[1].x) * 100, (bent[0].y - bent[1].y) * 100, (bent[0].z - bent[1].z) * 100);
    const Vector w((bent[2].x - bent[1].x) * 100, (bent[2].y - bent[1].y) * 100, (bent[2].z - bent[1].z) * 100);
    Vector n0(w.y * u.z - w.z * u.y, w.z * u.x - u.z * w.x, u.y * w.x - u.x * w.y);
    n0.normalize();
    expectVector(computeVoteNormal(4, idx.data(), bent.data()), n0.x, n0.y, n0.z);

    const std::vector<Point> line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // Collinear corners give only zero cross products; the test expects the fallback (1, 0, 0).
    expectVector(computeVoteNormal(3, sequence(3).data(), line.data()), 1, 0, 0);
}

TEST(FaceNormal, AVotedCandidateWinsWhenTheMajorityIsMissing)
{
    // Six corners: a flat run of three in the XY plane, then a bend. Candidates 0 and 1 agree
    // (one vote for candidate 0), too few for ceil(6 * 0.5) = 3, so the last candidate with
    // a vote is chosen.
    const std::vector<Point> corners{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 3}, {0, 1, -4}};
    const Vector n = computeVoteNormal(6, sequence(6).data(), corners.data());
    // Only the length and z are pinned: a unit normal pointing up out of the flat run.
    EXPECT_NEAR(n.length(), 1.0f, 1e-5f);
    EXPECT_NEAR(n.z, 1.0f, 1e-5f);
}

TEST(FaceXY, SharedEdgeBelongsToNeitherTriangle)
{
    const std::vector<Point> v{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    graphics::TriStruct a, b;
    a.mIndices[0] = 0, a.mIndices[1] = 1, a.mIndices[2] = 2;
    b.mIndices[0] = 0, b.mIndices[1] = 2, b.mIndices[2] = 3;
    // The two triangles share the diagonal from (0, 0) to (2, 2); (1.5, 0.5) lies below it, inside
    // a only, while (1, 1) lies on the shared edge and counts for neither.
    EXPECT_TRUE(a.containsPointXY(1.5f, 0.5f, v.data()));
    EXPECT_FALSE(b.containsPointXY(1.5f, 0.5f, v.data()));
    EXPECT_FALSE(a.containsPointXY(1.0f, 1.0f, v.data()));
    EXPECT_FALSE(b.containsPointXY(1.0f, 1.0f, v.data()));

    graphics::PolyStruct empty;
    // A face with no corners reports no containment and no vertex match.
    EXPECT_FALSE(empty.containsPointXY(0.0f, 0.0f, v.data()));
    EXPECT_FALSE(empty.hasVertexAt(0, v.data()));
}

TEST(FaceXY, HasVertexAtComparesPositions)
{
    // Vertex 3 repeats vertex 1's position (split by texture coordinates only).
    const std::vector<Point> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 5}};
    graphics::TriStruct t;
    t.mIndices[0] = 0, t.mIndices[1] = 1, t.mIndices[2] = 2;
    // The match is by position: index 3 is not among the corners but sits where corner 1 does.
    EXPECT_TRUE(t.hasVertexAt(3, v.data()));
    EXPECT_FALSE(t.hasVertexAt(4, v.data()));
}

TEST(FaceCopy, KeepsNormalIndicesAndHiddenButNotColour)
{
    graphics::QuadStruct source, target;
    source.mHidden = 1;
    source.mColor[0] = 0.5f;
    source.mNormal = Vector(0, 0, 1);
    for (int i = 0; i < 4; ++i)
        source.mIndices[i] = static_cast<uint32_t>(i + 10);
    target.mColor[0] = 0.25f;
    // Assignment carries the hidden flag, indices and normal but leaves the target's own colour of
    // 0.25.
    target = source;
    EXPECT_EQ(target.mHidden, 1);
    EXPECT_EQ(target.mColor[0], 0.25f);
    EXPECT_EQ(target.getIndex(3), 13u);
    expectVector(target.mNormal, 0, 0, 1);

    graphics::PolyStruct poly;
    const uint32_t corners[5] = {4, 3, 2, 1, 0};
    poly.setIndices(corners, 5);
    // Copy construction and self-assignment must keep all five indices, in an index buffer
    // separate from the source's.
    graphics::PolyStruct copy(poly);
    copy = copy;
    EXPECT_EQ(copy.getNumVertices(), 5);
    EXPECT_EQ(copy.getIndex(0), 4u);
    EXPECT_NE(copy.mIndices.get(), poly.mIndices.get());
}

TEST(FaceDraw, OneCallOverTheFaceIndices)
{
    RecordingGL gl;
    graphics::TriStruct t;
    graphics::QuadStruct q;
    graphics::PolyStruct p;
    const uint32_t corners[6] = {0, 1, 2, 3, 4, 5};
    p.setIndices(corners, 6);
    t.draw();
    q.draw();
    p.draw();
    // One glDrawElements per face with unsigned-int indices (5125): the triangle in triangle mode
    // (4), the quad and the six-corner polygon as fans (6) over their corner counts.
    EXPECT_EQ(gl.lines(), (std::vector<std::string>{"glDrawElements(4, 3, 5125, ptr)",
                                                    "glDrawElements(6, 4, 5125, ptr)",
                                                    "glDrawElements(6, 6, 5125, ptr)"}));
}

} // namespace
