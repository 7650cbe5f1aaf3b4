/*
 * Places a hierarchy from a coordinate frame, keeps the local-frame matrix with its inverse, and
 * loads a node's transform into GL for drawing.
 */
#include "graphics/CollisionHelper.h"

#include "graphics/AlphaQueue.h"
#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"

void CollisionHelper::setCoordFrame(const CoordFrame& frame) { updateWorldMatrix(Matrix4(frame)); }

void CollisionHelper::setLocalFrame(const CoordFrame& frame)
{
    mLocalMatrix = Matrix4(frame);
    mInverseLocalMatrix = mLocalMatrix;
    mInverseLocalMatrix.invert();
}

void CollisionHelper::loadModelMatrix(bool force)
{
    // Unforced, a node without a keyframe helper pushes nothing, so the caller pops only after a
    // push.
    if (!force && !hasKeyframeHelper())
        return;
    GLFunctionTable& gl = glTable();
    gl.glPushMatrix();
    gl.glLoadMatrixf(GLStateCache::getViewMatrix().data());
    gl.glMultMatrixf(GLStateCache::getBaseMatrix().data());
    gl.glMultMatrixf(mWorldMatrix.data());
    if (graphics::ModelLights* lights = graphics::modelLights())
        lights->transformLightsToModel(mWorldMatrix);
}
