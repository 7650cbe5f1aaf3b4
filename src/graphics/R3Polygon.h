#pragma once
// The faces of a model: triangles, quads and polygons of any corner count. A face holds
// indices into its model's vertex arrays, its normal, the colour that face lighting fills
// and the hidden flag that portal visibility sets.

#include <cstdint>
#include <memory>

#include "util/math/Vector.h"

namespace graphics {

class BasePoly {
public:
    virtual ~BasePoly() = default;
    // The model-vertex index at corner i; an index out of range is reported and gives 0.
    virtual uint32_t getIndex(int i) const = 0;
    virtual int getNumVertices() const = 0;

    uint8_t mHidden = 0;
    float mColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};

protected:
    BasePoly() = default;
    BasePoly(const BasePoly&) = default;
    // Copies the hidden flag; the colour slot of the target stays.
    BasePoly& operator=(const BasePoly& other)
    {
        mHidden = other.mHidden;
        return *this;
    }
};

// Whether one of the `count` corners of `indices` sits exactly at vertex k.
bool hasVertexAtIndex(const uint32_t* indices, int count, uint32_t k, const math::Point* vertices);
// Whether (x, y) lies inside the corners projected onto the XY plane; a point on an edge
// is outside.
bool containsPointXYIndices(const uint32_t* indices, int count, float x, float y, const math::Point* vertices);
// Draws the corners with one glDrawElements call.
void drawIndices(uint32_t mode, const uint32_t* indices, int count);

// A face of N fixed corners.
template <int N>
class FixedPoly : public BasePoly {
public:
    FixedPoly() = default;
    FixedPoly(const FixedPoly&) = default;
    FixedPoly& operator=(const FixedPoly& other)
    {
        BasePoly::operator=(other);
        for (int i = 0; i < N; ++i)
            mIndices[i] = other.mIndices[i];
        mNormal = other.mNormal;
        return *this;
    }

    uint32_t getIndex(int i) const override;
    int getNumVertices() const override { return N; }
    void draw() const;
    bool containsPointXY(float x, float y, const math::Point* vertices) const
    {
        return containsPointXYIndices(mIndices, N, x, y, vertices);
    }
    bool hasVertexAt(uint32_t k, const math::Point* vertices) const
    {
        return hasVertexAtIndex(mIndices, N, k, vertices);
    }

    uint32_t mIndices[N] = {};
    math::Vector mNormal;
};

template <>
uint32_t FixedPoly<3>::getIndex(int i) const;
template <>
uint32_t FixedPoly<4>::getIndex(int i) const;
template <>
void FixedPoly<3>::draw() const;
template <>
void FixedPoly<4>::draw() const;

using TriStruct = FixedPoly<3>;
using QuadStruct = FixedPoly<4>;

class PolyStruct : public BasePoly {
public:
    PolyStruct() = default;
    PolyStruct(const PolyStruct& other) : BasePoly(other) { *this = other; }
    PolyStruct& operator=(const PolyStruct& other);

    uint32_t getIndex(int i) const override;
    int getNumVertices() const override { return mNumIndices; }
    // Replaces the corners.
    void setIndices(const uint32_t* indices, int count);
    void draw() const;
    bool containsPointXY(float x, float y, const math::Point* vertices) const
    {
        return containsPointXYIndices(mIndices.get(), mNumIndices, x, y, vertices);
    }
    bool hasVertexAt(uint32_t k, const math::Point* vertices) const
    {
        return hasVertexAtIndex(mIndices.get(), mNumIndices, k, vertices);
    }

    std::unique_ptr<uint32_t[]> mIndices;
    int mNumIndices = 0;
    math::Vector mNormal;
};

// -1, 0 or +1: the side of (px, py) against the directed edge A -> B; `out` (may be null)
// receives the signed value.
int pointSideXY(float px, float py, float ax, float ay, float bx, float by, float* out = nullptr);

// The face normal by vote over the first 24 corners (Model::computeFaceNormal reads the
// model's positions through this).
math::Vector computeVoteNormal(int count, const uint32_t* indices, const math::Point* positions);

} // namespace graphics
