#pragma once
// The base of the model-hierarchy nodes (structures, groups, models): the node's collision
// box and world matrix with the frame stamps of their last refresh, the matrix of its
// local frame (the pivot keyframe animation turns about) and its inverse, placing a whole
// hierarchy from a coordinate frame, and loading a node's transform into GL for drawing.

#include <cstdint>

#include "util/math/Box.h"
#include "util/math/CoordFrame.h"
#include "util/math/Matrix.h"

class CollisionHelper {
public:
    CollisionHelper() = default;
    CollisionHelper(const CollisionHelper&) = default;
    CollisionHelper& operator=(const CollisionHelper&) = default;

    // Stamps -1 when stale, else the current frame number.
    virtual void markCollisionBox(bool stale) { mBoxStamp = stale ? -1 : sFrameNumber; }
    virtual void markWorldMatrix(bool stale) { mMatrixStamp = stale ? -1 : sFrameNumber; }
    virtual ~CollisionHelper() = default;
    virtual void updateWorldMatrix(const Matrix4& parent) = 0;
    virtual OrientedBox& getBoundingBox() = 0;
    virtual const OrientedBox& getBoundingBox() const = 0;
    virtual void updateCollisionBox(bool fit) = 0;

    // One per game frame, before the world's passes.
    static void advanceFrameCounter() { ++sFrameNumber; }
    static int32_t getFrameNumber() { return sFrameNumber; }

    // Places the hierarchy: updateWorldMatrix with the frame's matrix.
    void setCoordFrame(const CoordFrame& frame);
    void setLocalFrame(const CoordFrame& frame);
    // With `force`, or for a node with a keyframe helper: pushes the GL matrix and loads
    // view x base x world (and moves the lights into the node's space). The caller pops.
    void loadModelMatrix(bool force);

    Matrix4 getWorldMatrix() const { return mWorldMatrix; }
    const OrientedBox& getCollisionBox() const { return mCollisionBox; }
    const Matrix4& getLocalMatrix() const { return mLocalMatrix; }
    const Matrix4& getInverseLocalMatrix() const { return mInverseLocalMatrix; }
    int32_t getBoxStamp() const { return mBoxStamp; }
    int32_t getMatrixStamp() const { return mMatrixStamp; }

protected:
    // Whether the deriving group or model animates through a keyframe helper.
    virtual bool hasKeyframeHelper() const { return false; }

    OrientedBox mCollisionBox;
    int32_t mBoxStamp = -1;
    Matrix4 mWorldMatrix;
    int32_t mMatrixStamp = -1;
    Matrix4 mInverseLocalMatrix;
    Matrix4 mLocalMatrix;

private:
    static inline int32_t sFrameNumber = 0;
};
