// The collision helper of model-hierarchy nodes: placing, local frames, copies and the
// model-matrix load on the recording GL table.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/CollisionHelper.h"
#include "graphics/GLStateCache.h"
#include "platforms/RecordingGL.h"

namespace {

// A minimal node. Its world matrix is the parent's matrix, its box centre follows that matrix's
// translation, and `animated` decides whether a keyframe helper is reported.
class Node : public CollisionHelper {
public:
    void updateWorldMatrix(const Matrix4& parent) override
    {
        mWorldMatrix = parent;
        // The matrix is marked current and the box is marked for recomputation, so the box is only
        // rebuilt when updateCollisionBox runs.
        markWorldMatrix(false);
        markCollisionBox(true);
    }
    OrientedBox& getBoundingBox() override { return mCollisionBox; }
    const OrientedBox& getBoundingBox() const override { return mCollisionBox; }
    void updateCollisionBox(bool) override
    {
        mCollisionBox.centre = mWorldMatrix.getTranslation();
        markCollisionBox(false);
    }
    bool animated = false;

protected:
    bool hasKeyframeHelper() const override { return animated; }
};

// Both stamps start at -1. Placing stamps only the matrix, and the box stamp takes the frame
// number that is current when updateCollisionBox runs.
TEST(CollisionHelper, DefaultFramePlacesWithTheIdentity)
{
    Node node;
    EXPECT_EQ(node.getMatrixStamp(), -1);
    EXPECT_EQ(node.getBoxStamp(), -1);
    node.setCoordFrame(CoordFrame());
    EXPECT_TRUE(node.getWorldMatrix() == Matrix4());
    EXPECT_EQ(node.getMatrixStamp(), CollisionHelper::getFrameNumber());
    EXPECT_EQ(node.getBoxStamp(), -1);
    CollisionHelper::advanceFrameCounter();
    node.updateCollisionBox(false);
    EXPECT_EQ(node.getBoxStamp(), CollisionHelper::getFrameNumber());
}

TEST(CollisionHelper, LocalFrameAndItsInverse)
{
    Node node;
    CoordFrame frame(1.0f, 2.0f, 3.0f, math::Vector(0.0f, 1.0f, 0.0f), math::Vector(0.0f, 0.0f, 1.0f));
    node.setLocalFrame(frame);
    Matrix4 product = node.getLocalMatrix();
    // Local times inverse must give the identity within 1e-5 for a frame that is rotated and
    // translated.
    product.preMultiply(node.getInverseLocalMatrix());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(product(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
}

// A copy keeps the world matrix, the box centre (x 5, from the frame's translation) and the box
// stamp.
TEST(CollisionHelper, CopiesKeepMatrixAndBox)
{
    Node node;
    node.setCoordFrame(CoordFrame(5.0f, 0.0f, 0.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    node.updateCollisionBox(false);
    Node copy(node);
    EXPECT_TRUE(copy.getWorldMatrix() == node.getWorldMatrix());
    EXPECT_FLOAT_EQ(copy.getCollisionBox().centre.x, 5.0f);
    EXPECT_EQ(copy.getBoxStamp(), node.getBoxStamp());
}

TEST(CollisionHelper, ModelMatrixLoadsOnlyWhenForcedOrAnimated)
{
    // The cache is reset first so that remembered state from earlier tests cannot hide GL calls
    // from the recorder.
    GLStateCache::reset();
    RecordingGL gl;
    Node node;
    // A node without a keyframe helper loads nothing unless forced.
    node.loadModelMatrix(false);
    EXPECT_TRUE(gl.calls().empty());
    node.loadModelMatrix(true);
    node.animated = true;
    node.loadModelMatrix(false);
    // Each load is a push, a load and two multiplies. The forced call and the animated call give
    // this sequence twice.
    const std::vector<std::string> load{"glPushMatrix", "glLoadMatrixf", "glMultMatrixf", "glMultMatrixf"};
    std::vector<std::string> twice = load;
    twice.insert(twice.end(), load.begin(), load.end());
    EXPECT_EQ(gl.names(), twice);
}

} // namespace
