/*
 * Holds one mesh: per-vertex positions, colours (4 floats), normals and texture coordinates (2
 * floats, plus a working copy moved by the material's repeat and offset), and triangle, quad and
 * polygon faces. The set...Count calls size the arrays, then prepareGeometry derives face normals,
 * smooth vertex normals and flat index lists. setMaterial points the model at a MaterialTable
 * entry and refreshes the working coordinates and translucency. Each frame updateWorldMatrix
 * applies any keyframe animation and marks the collision box stale so updateCollisionBox can
 * rebuild it. Animation calls go to both the model's helper and its material.
 */
#include "graphics/Model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "graphics/KeyframeCalls.h"
#include "graphics/MaterialTable.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/math/CoordFrame.h"

namespace graphics {

// The bases are copied by their own constructors, then the assignment copies the model's fields
// and rebuilds the working texture coordinates.
Model::Model(const Model& other) : CollisionHelper(other), QueuedAlphaModel(other)
{
    *this = other;
}

Model& Model::operator=(const Model& other)
{
    if (this == &other)
        return *this;
    CollisionHelper::operator=(other);
    mKeyframeHelper = other.mKeyframeHelper;
    mName = other.mName;
    mBoundingBox = other.mBoundingBox;
    mPositions = other.mPositions;
    mColors = other.mColors;
    mNormals = other.mNormals;
    mTexCoords = other.mTexCoords;
    mWorkTexCoords = other.mWorkTexCoords;
    mTriangles = other.mTriangles;
    mQuads = other.mQuads;
    mPolygons = other.mPolygons;
    mTriangleIndices = other.mTriangleIndices;
    mTriangleIndexCount = other.mTriangleIndexCount;
    mQuadIndices = other.mQuadIndices;
    mQuadIndexCount = other.mQuadIndexCount;
    mHasRelief = other.mHasRelief;
    mFlat = other.mFlat;
    mVisible = other.mVisible;
    mTranslucent = other.mTranslucent;
    mAlpha = other.mAlpha;
    mMaterial = other.mMaterial;
    // The working coordinates are recomputed from the material.
    mRepeatU = mRepeatV = mOffsetU = mOffsetV = 0.0f;
    // applyTextureTransform also re-runs the material's prepare, so the copy's translucency
    // follows its material.
    if (mMaterial)
        applyTextureTransform();
    return *this;
}

void Model::setVertexCount(int n)
{
    // Negative counts become 0, and every per-vertex array is resized and zeroed together.
    std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    mPositions.assign(count, math::Point());
    mColors.assign(count * 4, 0.0f);
    mNormals.assign(count, math::Vector(0.0f, 0.0f, 0.0f));
    mTexCoords.assign(count * 2, 0.0f);
    mWorkTexCoords.assign(count * 2, 0.0f);
    // Zeroing the applied repeat and offset makes the next applyTextureTransform rewrite the
    // working coordinates for any material with a nonzero repeat or offset.
    mRepeatU = mRepeatV = mOffsetU = mOffsetV = 0.0f;
}

void Model::setTriangleCount(int n)
{
    std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    mTriangles.assign(count, TriStruct());
    mTriangleIndices.assign(count * 3, 0);
    // The flat index list is sized but counted as empty until prepareGeometry fills it.
    mTriangleIndexCount = 0;
}

void Model::setQuadCount(int n)
{
    std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    mQuads.assign(count, QuadStruct());
    mQuadIndices.assign(count * 4, 0);
    mQuadIndexCount = 0;
}

void Model::setPolygonCount(int n)
{
    mPolygons.clear();
    mPolygons.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
}

void Model::setMaterial(int tableIndex)
{
    // An index outside the table leaves the model without a material and skips the transform.
    mMaterial = MaterialTable::get(tableIndex);
    if (mMaterial)
        applyTextureTransform();
}

void Model::applyTextureTransform()
{
    std::size_t n = mTexCoords.size() / 2;
    mWorkTexCoords.resize(mTexCoords.size());
    const Material& m = *mMaterial;
    // Each axis is recomputed only when its repeat or offset differs from the values last applied.
    // Example: u = 0.25 with repeat 2 and offset 0.1 gives 0.6.
    if (m.repeatU != mRepeatU || m.offsetU != mOffsetU) {
        mRepeatU = m.repeatU;
        mOffsetU = m.offsetU;
        for (std::size_t i = 0; i < n; ++i)
            mWorkTexCoords[2 * i] = mTexCoords[2 * i] * mRepeatU + mOffsetU;
    }
    if (m.repeatV != mRepeatV || m.offsetV != mOffsetV) {
        mRepeatV = m.repeatV;
        mOffsetV = m.offsetV;
        for (std::size_t i = 0; i < n; ++i)
            mWorkTexCoords[2 * i + 1] = mTexCoords[2 * i + 1] * mRepeatV + mOffsetV;
    }
    // Translucency is refreshed on every call, even when no coordinates changed.
    mTranslucent = mMaterial->prepare();
}

math::Vector Model::computeFaceNormal(int count, const uint32_t* indices) const
{
    return computeVoteNormal(count, indices, mPositions.data());
}

namespace {

// Positions compared exactly, as the face test does (0 and -0 equal; NaN matches nothing).
struct PositionKey {
    float x, y, z;
    bool operator==(const PositionKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct PositionHash {
    std::size_t operator()(const PositionKey& k) const
    {
        auto bits = [](float f) {
            uint32_t b;
            // Maps -0 to +0 so the two, which compare equal, also hash equal.
            f = f == 0.0f ? 0.0f : f;
            std::memcpy(&b, &f, sizeof b);
            return static_cast<std::size_t>(b);
        };
        // The three bit patterns are multiplied by fixed constants and combined with XOR.
        return bits(k.x) * 73856093u ^ bits(k.y) * 19349663u ^ bits(k.z) * 83492791u;
    }
};

bool hasNaN(const math::Point& p)
{
    return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z);
}

} // namespace

void Model::prepareGeometry()
{
    // Every vertex colour channel, alpha included, is set to 1.
    std::fill(mColors.begin(), mColors.end(), 1.0f);
    for (TriStruct& t : mTriangles)
        t.mNormal = computeFaceNormal(3, t.mIndices);
    for (QuadStruct& q : mQuads)
        q.mNormal = computeFaceNormal(4, q.mIndices);
    for (PolyStruct& p : mPolygons)
        p.mNormal = computeFaceNormal(p.mNumIndices, p.mIndices.get());

    // A vertex's normal sums the normals of every face with a corner at its position, so
    // vertices split only by texture coordinates share one smooth normal. Sums are kept
    // per distinct position, faces visited in the order triangles, quads, polygons.
    std::unordered_map<PositionKey, std::size_t, PositionHash> slots;
    std::vector<std::size_t> slotOf(mPositions.size(), SIZE_MAX);
    for (std::size_t i = 0; i < mPositions.size(); ++i) {
        const math::Point& p = mPositions[i];
        // A position with a NaN gets no slot, since it could never equal any key, and its vertex
        // keeps a zero normal.
        if (hasNaN(p))
            continue;
        // emplace keeps the first slot for a repeated position, so vertices with equal coordinates
        // share it, and each new position gets the next number.
        slotOf[i] = slots.emplace(PositionKey{p.x, p.y, p.z}, slots.size()).first->second;
    }
    std::vector<math::Vector> sums(slots.size(), math::Vector(0.0f, 0.0f, 0.0f));
    std::vector<std::size_t> seen; // the slots one face has already added to
    auto addFace = [&](int count, auto indexAt, const math::Vector& normal) {
        seen.clear();
        for (int k = 0; k < count; ++k) {
            uint32_t index = indexAt(k);
            // Indices past the vertex array are ignored, and a face with two corners at one
            // position adds its normal to that slot only once.
            std::size_t slot = index < slotOf.size() ? slotOf[index] : SIZE_MAX;
            if (slot == SIZE_MAX || std::find(seen.begin(), seen.end(), slot) != seen.end())
                continue;
            seen.push_back(slot);
            sums[slot] += normal;
        }
    };
    for (const TriStruct& t : mTriangles)
        addFace(3, [&t](int k) { return t.mIndices[k]; }, t.mNormal);
    for (const QuadStruct& q : mQuads)
        addFace(4, [&q](int k) { return q.mIndices[k]; }, q.mNormal);
    for (const PolyStruct& p : mPolygons)
        addFace(p.mNumIndices, [&p](int k) { return p.mIndices[static_cast<std::size_t>(k)]; }, p.mNormal);
    for (std::size_t i = 0; i < mPositions.size(); ++i) {
        math::Vector n = slotOf[i] == SIZE_MAX ? math::Vector(0.0f, 0.0f, 0.0f) : sums[slotOf[i]];
        // A vertex that no face touches keeps a zero normal (lit by the ambient light only).
        mNormals[i] = n.lengthSquared() > 0.0f ? n.normalize() : n;
    }

    // The flat index arrays copy the face corners in order, 3 per triangle and 4 per quad;
    // polygons get none.
    mTriangleIndices.resize(mTriangles.size() * 3);
    for (std::size_t i = 0; i < mTriangles.size(); ++i)
        for (int k = 0; k < 3; ++k)
            mTriangleIndices[3 * i + static_cast<std::size_t>(k)] = mTriangles[i].mIndices[k];
    mTriangleIndexCount = static_cast<int>(mTriangleIndices.size());
    mQuadIndices.resize(mQuads.size() * 4);
    for (std::size_t i = 0; i < mQuads.size(); ++i)
        for (int k = 0; k < 4; ++k)
            mQuadIndices[4 * i + static_cast<std::size_t>(k)] = mQuads[i].mIndices[k];
    mQuadIndexCount = static_cast<int>(mQuadIndices.size());
}

void Model::computeBounds(math::Point& min, math::Point& max)
{
    if (mPositions.empty())
        return; // nothing to bound: box and the caller's bounds stay
    math::Point lo = mPositions[0], hi = mPositions[0];
    for (const math::Point& p : mPositions) {
        lo.x = std::min(lo.x, p.x);
        lo.y = std::min(lo.y, p.y);
        lo.z = std::min(lo.z, p.z);
        hi.x = std::max(hi.x, p.x);
        hi.y = std::max(hi.y, p.y);
        hi.z = std::max(hi.z, p.z);
    }
    // Example: x running from -1 to 3 gives centre x 1 and half extent 2.
    mBoundingBox.centre.set((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    mBoundingBox.halfExtent0 = (hi.x - lo.x) / 2;
    mBoundingBox.halfExtent1 = (hi.y - lo.y) / 2;
    mBoundingBox.halfExtent2 = (hi.z - lo.z) / 2;
    mBoundingBox.radius = mBoundingBox.computeRadius();
    // The caller's min and max only grow, so one pair can collect the bounds of many models.
    min.x = std::min(min.x, lo.x);
    min.y = std::min(min.y, lo.y);
    min.z = std::min(min.z, lo.z);
    max.x = std::max(max.x, hi.x);
    max.y = std::max(max.y, hi.y);
    max.z = std::max(max.z, hi.z);
}

OrientedBox fitYawBox(const std::vector<math::Point>& points, float step, const char* module)
{
    OrientedBox best;
    // An empty point set, or a step that is not positive (NaN included), logs an error and returns
    // a default box.
    if (points.empty() || !(step > 0.0f)) {
        ErrorLog::error("%s: no box fits without positions (minimizedSize >= 0.0f)\n", module);
        return best;
    }
    double bestVolume = 1e18;
    const math::Vector up(0.0f, 0.0f, 1.0f);
    for (int i = 0;; ++i) {
        // Angles 0, step, 2·step and so on are tried while below 1.5707964 radians, e.g. step 0.5
        // tries 0, 0.5, 1.0 and 1.5; turning the axes a further quarter turn gives the same box
        // shape.
        float angle = static_cast<float>(i) * step;
        if (!(angle < 1.5707964f))
            break;
        CoordFrame frame;
        frame.yaw(angle);
        math::Vector f = frame.forward;
        f.normalize();
        // s lies in the horizontal plane at right angles to f and up stays vertical, so every
        // candidate box is upright.
        math::Vector s = math::cross(up, f);
        float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
        for (const math::Point& p : points) {
            math::Vector v(p.x, p.y, p.z);
            float d[3] = {math::dot(v, f), math::dot(v, s), math::dot(v, up)};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], d[k]);
                hi[k] = std::max(hi[k], d[k]);
            }
        }
        double volume = double(hi[2] - lo[2]) * double(hi[1] - lo[1]) * double(hi[0] - lo[0]);
        // Only a strictly smaller volume replaces the best, so among equal volumes the earliest
        // angle is kept.
        if (volume < bestVolume) {
            bestVolume = volume;
            best.axis0 = f;
            best.axis1 = s;
            best.axis2 = up;
            best.halfExtent0 = (hi[0] - lo[0]) / 2;
            best.halfExtent1 = (hi[1] - lo[1]) / 2;
            best.halfExtent2 = (hi[2] - lo[2]) / 2;
            // The centre is the middle of each extent, carried back from box axes into model
            // coordinates.
            math::Vector c = f * ((lo[0] + hi[0]) / 2) + s * ((lo[1] + hi[1]) / 2) + up * ((lo[2] + hi[2]) / 2);
            best.centre.set(c.x, c.y, c.z);
            best.radius = best.computeRadius();
        }
    }
    return best;
}

void Model::fitOrientedBox(float step)
{
    if (mPositions.empty()) {
        ErrorLog::error("Model::fitOrientedBox(): '%s' has no positions (minimizedSize >= 0.0f)\n", mName.c_str());
        return;
    }
    // The fitted box replaces the box left by computeBounds.
    mBoundingBox = fitYawBox(mPositions, step, "Model::fitOrientedBox()");
}

bool Model::updateRelief()
{
    mHasRelief = false;
    // Any vertex more than 0.005 from z = 0 counts as relief, and mFlat is always its opposite.
    for (const math::Point& p : mPositions)
        if (p.z > 0.005f || p.z < -0.005f) {
            mHasRelief = true;
            break;
        }
    mFlat = !mHasRelief;
    return mHasRelief;
}

Matrix4 keyframedWorld(const Matrix4& parent, const KeyframeHelper& helper, const Matrix4& local,
                       const Matrix4& inverseLocal)
{
    // parent . T(t) . L . R . L^-1: the animation turns about the local axes, then moves.
    Matrix4 k = keyframes::transform(helper);
    // The translation is split off so the rotation turns about the local axes, and the move is
    // applied afterwards in the parent's space.
    math::Point t = k.getTranslation();
    k.setTranslation(0.0f, 0.0f, 0.0f);
    Matrix4 world = inverseLocal;
    world.preMultiply(k);
    world.preMultiply(local);
    Matrix4 move;
    move.setTranslation(t);
    world.preMultiply(move);
    world.preMultiply(parent);
    return world;
}

void Model::updateWorldMatrix(const Matrix4& parent)
{
    // Without a helper the world matrix is the parent's, and the local matrix is not applied.
    mWorldMatrix = mKeyframeHelper ? keyframedWorld(parent, *mKeyframeHelper, mLocalMatrix, mInverseLocalMatrix)
                                   : parent;
    // The world matrix is now current and the collision box stale; updateCollisionBox rebuilds the
    // box from it.
    markWorldMatrix(false);
    markCollisionBox(true);
}

void Model::updateCollisionBox(bool)
{
    mCollisionBox = mBoundingBox;
    // The model-space bounding box is carried into world space by the current world matrix, so
    // updateWorldMatrix must run first.
    mWorldMatrix.transformBox(mCollisionBox);
    markCollisionBox(false);
}

bool Model::playAnimation(const std::string& name)
{
    bool found = mKeyframeHelper && keyframes::play(*mKeyframeHelper, name);
    // The material is asked even when the model's helper already played the name, so both start;
    // the result is true if either knows it.
    if (mMaterial && mMaterial->playAnimation(name))
        found = true;
    return found;
}

bool Model::playAnimationByIndex(int index)
{
    bool found = false;
    if (mKeyframeHelper) {
        // The name at that index is logged before it is played.
        ErrorLog::info("Model '%s' found animation %d named '%s'\n", mName.c_str(), index,
                       keyframes::animationName(*mKeyframeHelper, index).c_str());
        found = keyframes::play(*mKeyframeHelper, index);
    }
    if (mMaterial && mMaterial->playAnimation(index))
        found = true;
    return found;
}

void Model::setAnimationLoopMode(int mode)
{
    if (mKeyframeHelper)
        keyframes::setLoopMode(*mKeyframeHelper, mode);
    if (mMaterial)
        mMaterial->setAnimationLoopMode(mode);
}

bool Model::isAnimationFinished(const std::string& name) const
{
    // True when either the model's or the material's animation of that name has finished.
    return (mKeyframeHelper && keyframes::isFinished(*mKeyframeHelper, name))
           || (mMaterial && mMaterial->isAnimationFinished(name));
}

void Model::activateAnimations()
{
    if (mKeyframeHelper)
        keyframes::activate(*mKeyframeHelper);
}

void Model::bindAnimationTargets(const std::string& parentPath)
{
    // Example: parent 'World/Room' and name 'Door' give 'world/room/door', the one path used for
    // both the helper and the material.
    std::string path = parentPath + "/" + mName;
    toLowerCase(path);
    if (mKeyframeHelper)
        keyframes::bindTargets(*mKeyframeHelper, path, true);
    if (!mMaterial) {
        ErrorLog::error("Model::bindAnimationTargets(): model '%s' has no material (material != NULL)\n",
                        mName.c_str());
        return;
    }
    mMaterial->bindAnimations(path);
}

bool Model::containsPointXY(float x, float y) const
{
    const math::Point* v = mPositions.data();
    // Returns true on the first face containing the point in the xy-plane, trying triangles, then
    // quads, then polygons.
    for (const TriStruct& t : mTriangles)
        if (t.containsPointXY(x, y, v))
            return true;
    for (const QuadStruct& q : mQuads)
        if (q.containsPointXY(x, y, v))
            return true;
    for (const PolyStruct& p : mPolygons)
        if (p.containsPointXY(x, y, v))
            return true;
    return false;
}

void Model::print(int indent) const
{
    // Negative indents print without tabs.
    std::string tabs(static_cast<std::size_t>(std::max(0, indent)), '\t');
    ErrorLog::info("%sModel: Name: '%s'\n", tabs.c_str(), mName.c_str());
    ErrorLog::info("%sModel (cont'd): Vertices: %d, Triangles: %d, Quads: %d, Polygons: %d.\n", tabs.c_str(),
                   getVertexCount(), getNumTriangles(), getNumQuads(), getNumPolygons());
}

FaceCounters& Model::counters()
{
    // One counter set, shared by every model and built on first use.
    static FaceCounters faces;
    return faces;
}

} // namespace graphics
