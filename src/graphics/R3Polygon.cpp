/*
 * Gives the faces their checked index lookup, deep copying and drawing, plus the XY-plane and
 * normal helpers they share. Every getIndex goes through checkedIndex, which reports a corner out
 * of range and answers 0; every draw sends the index array in one glDrawElements call, triangles
 * as GL_TRIANGLES, quads and polygons as fans. Point tests compare which side of each edge a point
 * lies on; computeVoteNormal picks the normal most corners agree on.
 */
#include "graphics/R3Polygon.h"

#include <cmath>

#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"

namespace graphics {

namespace {

// Reports the failed bound through ErrorLog::suspend and returns 0 instead of reading outside the
// array.
uint32_t checkedIndex(const uint32_t* indices, int count, int i, const char* bound)
{
    if (i < 0) {
        ErrorLog::suspend("graphics/R3Polygon.cpp", __LINE__, "i >= 0");
        return 0;
    }
    if (i >= count) {
        ErrorLog::suspend("graphics/R3Polygon.cpp", __LINE__, bound);
        return 0;
    }
    return indices[i];
}

} // namespace

template <>
uint32_t FixedPoly<3>::getIndex(int i) const { return checkedIndex(mIndices, 3, i, "i < 3"); }
template <>
uint32_t FixedPoly<4>::getIndex(int i) const { return checkedIndex(mIndices, 4, i, "i < 4"); }
template <>
void FixedPoly<3>::draw() const { drawIndices(GL_TRIANGLES, mIndices, 3); }
// A fan from corner 0 draws the quad as triangles 0,1,2 and 0,2,3.
template <>
void FixedPoly<4>::draw() const { drawIndices(GL_TRIANGLE_FAN, mIndices, 4); }

uint32_t PolyStruct::getIndex(int i) const
{
    return checkedIndex(mIndices.get(), mNumIndices, i, "i < static_cast<int>(mNumIndices)");
}

PolyStruct& PolyStruct::operator=(const PolyStruct& other)
{
    // Needed: setIndices frees the old array first, so copying from itself would read freed
    // memory.
    if (this == &other)
        return *this;
    BasePoly::operator=(other);
    setIndices(other.mIndices.get(), other.mNumIndices);
    mNormal = other.mNormal;
    return *this;
}

// A null array or a count of 0 or less leaves the face with no corners.
void PolyStruct::setIndices(const uint32_t* indices, int count)
{
    mIndices.reset();
    mNumIndices = 0;
    if (indices == nullptr || count <= 0)
        return;
    mIndices = std::make_unique<uint32_t[]>(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        mIndices[i] = indices[i];
    mNumIndices = count;
}

void PolyStruct::draw() const { drawIndices(GL_TRIANGLE_FAN, mIndices.get(), mNumIndices); }

void drawIndices(uint32_t mode, const uint32_t* indices, int count)
{
    glTable().glDrawElements(mode, count, GL_UNSIGNED_INT, indices);
}

// Signed 2D cross product of P − A and B − A: with A (0,0), B (1,0) and P (0,1) it is −1, so the
// result is −1.
int pointSideXY(float px, float py, float ax, float ay, float bx, float by, float* out)
{
    const float d = (px - ax) * (by - ay) - (py - ay) * (bx - ax);
    if (out != nullptr)
        *out = d;
    return d < 0.0f ? -1 : (d > 0.0f ? 1 : 0);
}

bool containsPointXYIndices(const uint32_t* indices, int count, float x, float y, const math::Point* vertices)
{
    if (count <= 0 || indices == nullptr)
        return false;
    // The closing edge from last to first sets the side every other edge must match; a point on
    // that edge's line gives 0, which the other edges must then give too.
    const math::Point& last = vertices[indices[count - 1]];
    const math::Point& first = vertices[indices[0]];
    const int side = pointSideXY(x, y, last.x, last.y, first.x, first.y);
    for (int k = 1; k < count; ++k) {
        const math::Point& a = vertices[indices[k - 1]];
        const math::Point& b = vertices[indices[k]];
        if (pointSideXY(x, y, a.x, a.y, b.x, b.y) != side)
            return false;
    }
    return true;
}

bool hasVertexAtIndex(const uint32_t* indices, int count, uint32_t k, const math::Point* vertices)
{
    // Positions are compared exactly, so a different vertex at the same coordinates also counts.
    const math::Point& target = vertices[k];
    for (int i = 0; i < count; ++i) {
        const math::Point& p = vertices[indices[i]];
        if (p.x == target.x && p.y == target.y && p.z == target.z)
            return true;
    }
    return false;
}

// For each corner k, takes the normal (c − b) × (a − b) of corners k, k+1 and k+2, with edges
// scaled by 100 so small faces clear the 1e-6 floor; a normal under that floor stays unnormalised.
// A normal matching at least ceil(count / 2) others wins, so a flat triangle needs 2 and gets
// them; failing that, the last voted normal, else normal 0, else (1, 0, 0).
math::Vector computeVoteNormal(int count, const uint32_t* indices, const math::Point* positions)
{
    constexpr int kMax = 24;
    if (count > kMax)
        count = kMax;
    if (count <= 0 || indices == nullptr)
        return math::Vector(1.0f, 0.0f, 0.0f);
    math::Vector normals[kMax];
    bool marked[kMax] = {};
    int votes[kMax] = {};
    for (int k = 0; k < count; ++k) {
        const math::Point& a = positions[indices[k]];
        const math::Point& b = positions[indices[(k + 1) % count]];
        const math::Point& c = positions[indices[(k + 2) % count]];
        const math::Vector u((a.x - b.x) * 100.0f, (a.y - b.y) * 100.0f, (a.z - b.z) * 100.0f);
        const math::Vector w((c.x - b.x) * 100.0f, (c.y - b.y) * 100.0f, (c.z - b.z) * 100.0f);
        math::Vector n(w.y * u.z - w.z * u.y, w.z * u.x - u.z * w.x, u.y * w.x - u.x * w.y);
        if (n.lengthSquared() >= 1e-6f)
            n.normalize();
        normals[k] = n;
    }
    const int needed = static_cast<int>(std::ceil(count * 0.5));
    for (int i = 0; i < count; ++i) {
        if (marked[i])
            continue;
        for (int j = 0; j < count; ++j) {
            if (j != i && !marked[j] && std::fabs(normals[i].x - normals[j].x) < 0.001f &&
                std::fabs(normals[i].y - normals[j].y) < 0.001f && std::fabs(normals[i].z - normals[j].z) < 0.001f) {
                marked[j] = true;
                ++votes[i];
            }
            if (votes[i] >= needed && normals[i].lengthSquared() >= 1e-6f)
                return normals[i];
        }
    }
    int best = 0;
    for (int i = count - 1; i >= 0; --i) {
        if (votes[i] > 0 && normals[i].lengthSquared() >= 1e-6f) {
            best = i;
            break;
        }
    }
    if (normals[best].lengthSquared() < 1e-6f)
        return math::Vector(1.0f, 0.0f, 0.0f);
    return normals[best];
}

} // namespace graphics
