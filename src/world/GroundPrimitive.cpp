/*
 * Draws a flat shape's box as a debug highlight under the view matrix, with the box moved from
 * object coordinates to the placement.
 */
#include "world/GroundPrimitive.h"

#include "graphics/GLStateCache.h"
#include "graphics/GraphicsDebug.h"
#include "platforms/GLConstants.h"
#include "platforms/GLEntryPoints.h"
#include "util/math/Matrix.h"

void GroundPrimitive::drawBoxes()
{
    OrientedBox box;
    getBox(box);
    GLFunctionTable& gl = glTable();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadMatrixf(GLStateCache::getViewMatrix().data());
    const CoordFrame& placement = getPlacement();
    // Fixed x and z axes keep only the position.
    Matrix4(CoordFrame(placement.position, math::Vector(1.0f, 0.0f, 0.0f), math::Vector(0.0f, 0.0f, 1.0f)))
        .transformBox(box);
    graphics::drawDebugBox(box, Color(13));
    gl.glPopMatrix();
}
