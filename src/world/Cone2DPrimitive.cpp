/*
 * Builds a cone sector's outline in world coordinates from the object's placement and the cone's
 * direction, spread and range, and draws it as a line loop or a triangle fan; getBox works instead
 * in object coordinates, with the apex at the origin and the heading ignored.
 */
#include "world/Cone2DPrimitive.h"

#include <algorithm>
#include <cmath>

#include "graphics/GLStateCache.h"
#include "physics/Heading.h"
#include "platforms/GLConstants.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"

namespace {

// Degrees to radians; the cone's direction and spread are kept in degrees.
constexpr float kDegrees = 3.14159265f / 180.0f;

math::Point onCircle(const math::Point& apex, float radius, float angle)
{
    return math::Point(apex.x + radius * std::cos(angle), apex.y + radius * std::sin(angle), apex.z);
}

} // namespace

void Cone2DPrimitive::calculateNPoints(int n, std::vector<math::Point>& out) const
{
    if (n < 3) {
        ErrorLog::error("Cone2DPrimitive::calculateNPoints(): n must be 3 or higher, setting it to 3.\n");
        n = 3;
    }
    const CoordFrame& frame = getPlacement();
    const math::Point apex = frame.position;
    // The axis in world terms is the cone's own direction added to the object's heading; e1 lies
    // half the spread clockwise of it, e2 half the spread counter-clockwise.
    const float a = mCone.direction * kDegrees + headingOf(frame.forward);
    const float half = mCone.spreadAngle * kDegrees * 0.5f;
    const math::Point e1 = onCircle(apex, mCone.range, a - half);
    const math::Point e2 = onCircle(apex, mCone.range, a + half);

    out.clear();
    out.push_back(apex);
    out.push_back(e2);
    float g1 = headingOf(e1 - apex);
    const float g2 = headingOf(e2 - apex);
    const float radius = (e1 - apex).length();
    // If g1 comes out above g2, a full turn is taken off, so the step below is negative and the
    // arc runs clockwise from e2 to e1 through the sector.
    if (g1 > g2)
        g1 -= TWO_PI_F;
    // n-2 equal steps with n-3 inner points; for example n 5, spread 90 and axis 0 give e2 at 45
    // degrees, a step of -30, inner points at 15 and -15, then e1 at -45.
    const float step = (g1 - g2) / static_cast<float>(n - 2);
    for (int i = 1; i <= n - 3; ++i)
        out.push_back(onCircle(apex, radius, g2 + static_cast<float>(i) * step));
    out.push_back(e1);
}

void Cone2DPrimitive::draw()
{
    if (!isActive())
        return;
    std::vector<math::Point>& points = mPoints;
    calculateNPoints(mCone.numPoints, points);
    GLFunctionTable& gl = glTable();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    // The outline is already in world coordinates, so only the view matrix is loaded.
    gl.glLoadMatrixf(GLStateCache::getViewMatrix().data());
    const Color colour = getColorFade().getColour();
    gl.glColor4f(colour.getRedF(), colour.getGreenF(), colour.getBlueF(), colour.getAlphaF());
    GLStateCache::disable(GL_TEXTURE_2D);
    GLStateCache::enable(GL_BLEND);
    const int n = static_cast<int>(points.size());
    if (getColorFade().isOutlineMode()) {
        gl.glLineWidth(1.0f);
        gl.glBegin(GL_LINE_LOOP);
        for (int k = n - 1; k >= 0; --k)
            gl.glVertex3f(points[k].x, points[k].y, points[k].z);
    } else {
        // A fan around the last point (the right edge) over the whole outline.
        gl.glBegin(GL_TRIANGLES);
        const math::Point& last = points[n - 1];
        for (int k = n - 2; k >= 1; --k) {
            gl.glVertex3f(last.x, last.y, last.z);
            gl.glVertex3f(points[k].x, points[k].y, points[k].z);
            gl.glVertex3f(points[k - 1].x, points[k - 1].y, points[k - 1].z);
        }
    }
    gl.glEnd();
    GLStateCache::enable(GL_TEXTURE_2D);
    GLStateCache::disable(GL_BLEND);
    gl.glPopMatrix();
}

bool Cone2DPrimitive::getBox(OrientedBox& box) const
{
    const float l = mCone.range;
    const float b1 = mCone.direction * kDegrees - mCone.spreadAngle * kDegrees * 0.5f;
    const float b2 = mCone.direction * kDegrees + mCone.spreadAngle * kDegrees * 0.5f;
    const float x1 = l * std::cos(b1), y1 = l * std::sin(b1);
    const float x2 = l * std::cos(b2), y2 = l * std::sin(b2);
    const float minX = std::min({0.0f, x1, x2}), maxX = std::max({0.0f, x1, x2});
    const float minY = std::min({0.0f, y1, y2}), maxY = std::max({0.0f, y1, y2});
    // Example: direction 0, spread 90 and range 10 put the edges near (7.07, ±7.07), so the centre
    // is (3.54, 0, 0) with half extents 3.54 and 7.07.
    mBounds.centre = math::Point((minX + maxX) / 2.0f, (minY + maxY) / 2.0f, 0.0f);
    mBounds.halfExtent0 = (maxX - minX) / 2.0f;
    mBounds.halfExtent1 = (maxY - minY) / 2.0f;
    mBounds.halfExtent2 = 0.0f;
    mBounds.radius = mBounds.computeRadius();
    box = mBounds;
    return true;
}
