#pragma once
// One mesh of a model hierarchy: merged vertex arrays, triangle, quad and polygon faces,
// one material of the MaterialTable, a bounding box and an optional keyframe animation,
// and the drawing that turns them into GL calls (software-lit, textured, translucent
// models deferred to the alpha queue).
//
// Sections: Model.cpp (construction, copying, sizing, preparation, bounds, relief,
// transforms, animation hooks, print); ModelDraw.cpp (drawing, face counters).

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/AlphaQueue.h"
#include "graphics/CollisionHelper.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/Material.h"
#include "graphics/R3Polygon.h"
#include "util/math/Box.h"
#include "util/math/Vector.h"

namespace graphics {

// Faces drawn and faces met since the last reset, per kind.
struct FaceCounters {
    int drawnTriangles = 0, drawnQuads = 0, drawnPolygons = 0;
    int totalTriangles = 0, totalQuads = 0, totalPolygons = 0;
};

class Model : public CollisionHelper, public QueuedAlphaModel {
public:
    Model() = default;
    explicit Model(const std::string& name) : mName(name) {}
    Model(const Model& other);
    Model& operator=(const Model& other);
    ~Model() override = default;

    // Sizing: each frees and reallocates its arrays (vertex arrays zero the cached
    // texture transform).
    void setVertexCount(int n);
    void setTriangleCount(int n);
    void setQuadCount(int n);
    void setPolygonCount(int n);

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    math::Point* getVertices() { return mPositions.data(); }
    const math::Point* getVertices() const { return mPositions.data(); }
    float* getTexCoords() { return mTexCoords.data(); }
    const float* getWorkingTexCoords() const { return mWorkTexCoords.data(); }
    const float* getColors() const { return mColors.data(); }
    const math::Vector* getNormals() const { return mNormals.data(); }
    int getVertexCount() const { return static_cast<int>(mPositions.size()); }
    int getNumTriangles() const { return static_cast<int>(mTriangles.size()); }
    TriStruct* getTriangles() { return mTriangles.data(); }
    int getNumQuads() const { return static_cast<int>(mQuads.size()); }
    QuadStruct* getQuads() { return mQuads.data(); }
    int getNumPolygons() const { return static_cast<int>(mPolygons.size()); }
    PolyStruct* getPolygons() { return mPolygons.data(); }
    uint32_t* getTriangleIndexList() { return mTriangleIndices.data(); }
    int getTriangleIndexCount() const { return mTriangleIndexCount; }
    void setTriangleIndexCount(int n) { mTriangleIndexCount = n; }
    uint32_t* getQuadIndexList() { return mQuadIndices.data(); }
    int getQuadIndexCount() const { return mQuadIndexCount; }
    void setQuadIndexCount(int n) { mQuadIndexCount = n; }
    bool hasRelief() const { return mHasRelief; }
    bool isFlat() const { return mFlat; }
    bool isVisible() const { return mVisible; }
    void setVisible(bool visible) { mVisible = visible; }
    bool isTranslucent() const { return mTranslucent; }
    float getAlpha() const { return mAlpha; }
    void setAlpha(float alpha) { mAlpha = alpha; }
    OrientedBox& getBoundingBox() override { return mBoundingBox; }
    const OrientedBox& getBoundingBox() const override { return mBoundingBox; }
    Material* getMaterial() const { return mMaterial; }
    KeyframeHelper* getKeyframeHelper() const { return mKeyframeHelper.get(); }
    void setKeyframeHelper(KeyframeHelper* helper) { mKeyframeHelper = helper; }

    // Takes the table entry and applies its texture transform.
    void setMaterial(int tableIndex);

    // The axis-aligned box around the positions; widens the caller's bounds.
    void computeBounds(math::Point& min, math::Point& max);
    // The smallest box with a vertical axis over yaw angles 0, step, ... below pi / 2.
    void fitOrientedBox(float step);
    bool updateRelief();
    // White colours, face and vertex normals, the index lists.
    void prepareGeometry();
    math::Vector computeFaceNormal(int count, const uint32_t* indices) const;

    void draw() override;
    Matrix4 getWorldMatrix() const override { return CollisionHelper::getWorldMatrix(); }
    void updateWorldMatrix(const Matrix4& parent) override;
    void updateCollisionBox(bool fit) override;

    bool playAnimation(const std::string& name);
    bool playAnimationByIndex(int index);
    void setAnimationLoopMode(int mode);
    bool isAnimationFinished(const std::string& name) const;
    void activateAnimations();
    bool setPartRotation(const std::string&, float, const math::Vector&) { return false; }
    void clearPartRotations() {}
    void bindAnimationTargets(const std::string& parentPath);

    bool containsPointXY(float x, float y) const;
    void print(int indent) const;
    // The collision box: green with relief, yellow and wide without.
    void drawDebugBox() const;

    static FaceCounters& counters();
    static void resetDrawCounters() { counters() = FaceCounters(); }

protected:
    bool hasKeyframeHelper() const override { return static_cast<bool>(mKeyframeHelper); }

private:
    void applyTextureTransform();
    void drawNow();

    RCPtr<KeyframeHelper> mKeyframeHelper; // shared by copies and the world's list
    std::string mName;
    OrientedBox mBoundingBox;
    std::vector<math::Point> mPositions;
    std::vector<float> mColors;          // 4 per vertex
    std::vector<math::Vector> mNormals;
    std::vector<float> mTexCoords;       // 2 per vertex, as loaded
    std::vector<float> mWorkTexCoords;   // after the material's repeat and offset
    std::vector<TriStruct> mTriangles;
    std::vector<QuadStruct> mQuads;
    std::vector<PolyStruct> mPolygons;
    std::vector<uint32_t> mTriangleIndices;
    int mTriangleIndexCount = 0;
    std::vector<uint32_t> mQuadIndices;
    int mQuadIndexCount = 0;
    float mRepeatU = 0.0f, mRepeatV = 0.0f, mOffsetU = 0.0f, mOffsetV = 0.0f;
    bool mHasRelief = true;
    bool mFlat = false;
    bool mVisible = true;
    bool mTranslucent = false;
    Material* mMaterial = nullptr; // an entry of the MaterialTable
    float mAlpha = 1.0f;
};

static_assert(sizeof(math::Point) == 3 * sizeof(float), "positions go to GL as packed floats");
static_assert(sizeof(math::Vector) == 3 * sizeof(float), "normals are packed floats");

} // namespace graphics

namespace graphics {
// The yaw-searched box around points shared by models and groups; `module` names the
// caller in the error line when no box fits.
OrientedBox fitYawBox(const std::vector<math::Point>& points, float step, const char* module);
// parent . T(t) . L . R . L^-1 for a node with a keyframe helper.
Matrix4 keyframedWorld(const Matrix4& parent, const KeyframeHelper& helper, const Matrix4& local,
                       const Matrix4& inverseLocal);
} // namespace graphics
