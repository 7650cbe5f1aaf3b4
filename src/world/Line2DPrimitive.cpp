/*
 * Draws the line with immediate-mode OpenGL and builds its oriented box in the object's own
 * coordinates. draw moves both ends through the object's placement on the CPU, so the modelview
 * matrix holds only the view. It sets the fade colour and leaves texturing on and blending off
 * before popping the matrix, whatever those states were before. getBox fills the mutable cached
 * box and copies it out, so it can run on a const primitive.
 */
#include "world/Line2DPrimitive.h"

#include "graphics/GLStateCache.h"
#include "platforms/GLConstants.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"
#include "util/math/Matrix.h"
#include "world/WorldLinks.h"

void Line2DPrimitive::draw()
{
    if (!isActive())
        return;
    WorldLinks& links = worldLinks();
    GLFunctionTable& gl = glTable();
    // The push here pairs with the pop at the end. Loading the bare view matrix works because the
    // ends are already in world coordinates when they reach glVertex3f.
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadMatrixf(GLStateCache::getViewMatrix().data());
    links.printGLErrors("Line2DPrimitive.cpp line 38");
    const Color colour = getColorFade().getColour();
    gl.glColor4f(colour.getRedF(), colour.getGreenF(), colour.getBlueF(), colour.getAlphaF());
    GLStateCache::disable(GL_TEXTURE_2D);
    GLStateCache::enable(GL_BLEND);
    links.printGLErrors("Line2DPrimitive.cpp line 48");
    if (mWidth > 0) {
        // The placement is read again on every draw, so the line follows its object without any
        // cached world position.
        const Matrix4 placement(getPlacement());
        math::Point start = mStart;
        math::Point end = mEnd;
        placement.transformPoint(start);
        placement.transformPoint(end);
        gl.glLineWidth(static_cast<float>(mWidth));
        gl.glBegin(GL_LINES);
        gl.glVertex3f(start.x, start.y, start.z);
        gl.glVertex3f(end.x, end.y, end.z);
        gl.glEnd();
    } else {
        ErrorLog::error("Line2DPrimitive: line width is 0, not drawing... shouldn't you fix this, or remove this "
                        "Line2DPrimitive?  Isn't this wasteful?\n");
    }
    links.printGLErrors("Line2DPrimitive.cpp line 76");
    GLStateCache::enable(GL_TEXTURE_2D);
    GLStateCache::disable(GL_BLEND);
    links.printGLErrors("Line2DPrimitive.cpp line 81");
    gl.glPopMatrix();
    links.printGLErrors("Line2DPrimitive.cpp line 85");
}

bool Line2DPrimitive::getBox(OrientedBox& box) const
{
    const math::Vector along = mEnd - mStart;
    // Example: ends (0,0,0) and (4,0,2) give centre (2,0,1), first axis (4,0,2) normalised,
    // halfExtent0 = sqrt(20)/2 ≈ 2.24 and halfExtent2 = 1.
    mBounds.centre = math::Point((mStart.x + mEnd.x) / 2.0f, (mStart.y + mEnd.y) / 2.0f, (mStart.z + mEnd.z) / 2.0f);
    if (along.lengthSquared() > 0.0f) {
        mBounds.axis0 = along;
        mBounds.axis0.normalize();
        mBounds.axis2 = math::Vector(0.0f, 0.0f, 1.0f);
        // The third axis is always straight up and the second is crossed from it, so the second
        // axis lies in the ground plane. A line along z makes this cross product zero.
        mBounds.axis1 = cross(mBounds.axis2, mBounds.axis0);
        mBounds.axis1.normalizeSafe();
    } else {
        // Ends that meet give no direction: a point with the object's axes.
        mBounds.axis0 = math::Vector(1.0f, 0.0f, 0.0f);
        mBounds.axis1 = math::Vector(0.0f, 1.0f, 0.0f);
        mBounds.axis2 = math::Vector(0.0f, 0.0f, 1.0f);
    }
    // Computed outside the branch. When the ends meet, along has length 0, so the box has no
    // extent.
    mBounds.halfExtent0 = along.length() / 2.0f;
    mBounds.halfExtent1 = 0.0f;
    mBounds.halfExtent2 = (mEnd.z - mStart.z) / 2.0f;
    // The radius is taken only after all three half extents are set.
    mBounds.radius = mBounds.computeRadius();
    box = mBounds;
    return true;
}
