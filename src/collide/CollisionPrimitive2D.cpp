/*
 * Implements the box and line primitives. Each updatePlacement recomputes the world shape from the
 * local one, the hit tests use the world shape from the last placement, and debugDraw draws it.
 */
#include "collide/CollisionPrimitive2D.h"

#include <cmath>

#include "collide/CollisionData.h"
#include "collide/LineHitSearch.h"
#include "collide/LineSegmentList.h"
#include "graphics/GLStateCache.h"
#include "graphics/GraphicsDebug.h"
#include "platforms/GLConstants.h"
#include "platforms/GLEntryPoints.h"
#include "util/math/Matrix.h"
#include "util/math/UniqueID.h"

namespace {

// For the corners (0,0,0) and (4,2,0), the centre is (2,1,0) with half extents 2, 1 and 0. The
// radius is recomputed from the result.
OrientedBox axisBoxBetween(const math::Point& a, const math::Point& b)
{
    OrientedBox box;
    box.centre = math::Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
    box.halfExtent0 = std::fabs(b.x - a.x) * 0.5f;
    box.halfExtent1 = std::fabs(b.y - a.y) * 0.5f;
    box.halfExtent2 = std::fabs(b.z - a.z) * 0.5f;
    box.radius = box.computeRadius();
    return box;
}

} // namespace

// Every constructed primitive takes a fresh ID. The defaulted copy constructor copies mID, which
// is how clones keep their source's ID.
CollisionPrimitive2D::CollisionPrimitive2D() : mID(getNextUniqueID()) {}

void CollisionPrimitive2D::setLocalFrame(const CoordFrame& frame)
{
    mLocalFrame = frame;
    mHasLocalFrame = true;
}

const CoordFrame& CollisionPrimitive2D::computeWorldFrame(const CoordFrame& parent)
{
    if (mHasLocalFrame) {
        // The local frame is placed by the owner's frame. The stored local frame is never changed.
        mWorldFrame = mLocalFrame;
        Matrix4(parent).transformFrame(mWorldFrame);
    } else {
        mWorldFrame = parent;
    }
    return mWorldFrame;
}

CollisionBox2D::CollisionBox2D(const math::Point& a, const math::Point& b)
    : mLocalBox(axisBoxBetween(a, b)), mWorldBox(mLocalBox)
{
}

void CollisionBox2D::updatePlacement(const CoordFrame& parent)
{
    // The world box is reset from the local box on every call, so repeated placements do not
    // compound.
    mWorldBox = mLocalBox;
    Matrix4(computeWorldFrame(parent)).transformBox(mWorldBox);
}

void CollisionBox2D::debugDraw()
{
    GLFunctionTable& gl = glTable();
    GLStateCache::setMatrixMode(GL_MODELVIEW);
    // Loading the view matrix draws the world-space box without any model transform. Push and pop
    // restore the caller's modelview.
    gl.glPushMatrix();
    gl.glLoadMatrixf(GLStateCache::getViewMatrix().data());
    graphics::drawDebugBox(mWorldBox, Color(6));
    gl.glPopMatrix();
}

bool CollisionBox2D::collideWithSegments(const LineSegmentList& obstacle, CollisionData& out)
{
    // Walls meet the box only where edges cross: a box inside a room whose boundary is a
    // single quad (four edges, like a box outline) is where it should be, not in a wall.
    return obstacle.collideEdges(LineSegmentList(mWorldBox), out);
}

bool CollisionBox2D::collideWithBox(const OrientedBox& box, CollisionData& out)
{
    // The given box is the obstacle, and this primitive's world box is the mover.
    return LineSegmentList(box).collide(LineSegmentList(mWorldBox), out);
}

OrientedBox CollisionLine2D::getBounds() const
{
    return axisBoxBetween(mWorldStart, mWorldEnd);
}

void CollisionLine2D::updatePlacement(const CoordFrame& parent)
{
    const Matrix4 placement(parent);
    // Both ends are rebuilt from the local points on every call.
    mWorldStart = mLocalStart;
    mWorldEnd = mLocalEnd;
    placement.transformPoint(mWorldStart);
    placement.transformPoint(mWorldEnd);
}

bool CollisionLine2D::collideWithSegments(const LineSegmentList& obstacle, CollisionData& out)
{
    // With delta = end − start, a fraction of 0 is the start point and 1 is the end point.
    LineHitSearch search(mWorldStart, mWorldEnd - mWorldStart);
    // The search has no exclusions, so ID 0 is always tested.
    search.testSegments(obstacle, 0);
    return search.reportHit(out);
}

bool CollisionLine2D::collideWithBox(const OrientedBox& box, CollisionData& out)
{
    LineHitSearch search(mWorldStart, mWorldEnd - mWorldStart);
    search.testBox(box, 0);
    return search.reportHit(out);
}
