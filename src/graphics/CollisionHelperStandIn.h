/*
 * The base of model-hierarchy nodes, all inline: each node's collision box and world matrix with
 * the frame stamps of their last refresh, and its local-frame matrix with a cached inverse.
 * Deriving nodes supply the world-matrix update and the bounding and collision boxes.
 * setCoordFrame places the whole hierarchy by passing the frame's matrix to that update.
 * loadModelMatrix pushes the GL matrix, builds view x base x world, then hands the world matrix to
 * lightsToModel.
 */
#pragma once
// Stand-in for the collision helper base of hierarchy nodes until the GL foundation's
// version lands: placement, collision box, world and local-frame matrices.

#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"
#include "util/math/Box.h"
#include "util/math/CoordFrame.h"
#include "util/math/Matrix.h"

void lightsToModel(const Matrix4& world);

class CollisionHelper {
public:
    CollisionHelper() = default;
    CollisionHelper(const CollisionHelper&) = default;
    CollisionHelper& operator=(const CollisionHelper&) = default;

    // -1 marks the box or matrix stale; any other stamp is the frame counter's value at its last
    // refresh.
    virtual void markCollisionBox(bool stale) { mBoxStamp = stale ? -1 : sFrame; }
    virtual void markWorldMatrix(bool stale) { mMatrixStamp = stale ? -1 : sFrame; }
    virtual ~CollisionHelper() = default;
    virtual void updateWorldMatrix(const Matrix4& parent) = 0;
    virtual OrientedBox& getBoundingBox() = 0;
    virtual const OrientedBox& getBoundingBox() const = 0;
    virtual void updateCollisionBox(bool fit) = 0;

    static void advanceFrameCounter() { ++sFrame; }
    void setCoordFrame(const CoordFrame& frame) { updateWorldMatrix(Matrix4(frame)); }
    void setLocalFrame(const CoordFrame& frame)
    {
        mLocalMatrix = Matrix4(frame);
        mInverseLocalMatrix = mLocalMatrix;
        mInverseLocalMatrix.invert();
    }
    void loadModelMatrix(bool force)
    {
        // Unforced, only keyframe-animated nodes load their matrix; when nothing was pushed the
        // caller must not pop.
        if (!force && !hasKeyframeHelper())
            return;
        GLFunctionTable& gl = glTable();
        gl.glPushMatrix();
        gl.glLoadMatrixf(GLStateCache::getViewMatrix().data());
        gl.glMultMatrixf(GLStateCache::getBaseMatrix().data());
        gl.glMultMatrixf(mWorldMatrix.data());
        lightsToModel(mWorldMatrix);
    }
    Matrix4 getWorldMatrix() const { return mWorldMatrix; }
    const OrientedBox& getCollisionBox() const { return mCollisionBox; }
    const Matrix4& getLocalMatrix() const { return mLocalMatrix; }
    const Matrix4& getInverseLocalMatrix() const { return mInverseLocalMatrix; }

protected:
    virtual bool hasKeyframeHelper() const { return false; }

    OrientedBox mCollisionBox;
    int mBoxStamp = -1;
    Matrix4 mWorldMatrix;
    int mMatrixStamp = -1;
    Matrix4 mInverseLocalMatrix;
    Matrix4 mLocalMatrix;
    static inline int sFrame = 0;
};
