/*
 * Builds Bernstein bases once per degree in a function-local table, points each segment at the
 * bases for its degree and sums control points weighted by them.
 */
#include "curves/BezierSegment.h"

#include <memory>

namespace {

// Basis i of degree d is C(d, i) u^i (1 - u)^(d - i); never changed once built.
const std::vector<BezierBasis<int32_t>>& basisOfDegree(int degree)
{
    // Each degree's vector sits behind its own unique_ptr, so growing the outer table never moves
    // a vector a segment already points at.
    static std::vector<std::unique_ptr<std::vector<BezierBasis<int32_t>>>> cache;
    if (cache.size() <= static_cast<std::size_t>(degree))
        cache.resize(static_cast<std::size_t>(degree) + 1);
    std::unique_ptr<std::vector<BezierBasis<int32_t>>>& slot = cache[static_cast<std::size_t>(degree)];
    if (!slot) {
        slot = std::make_unique<std::vector<BezierBasis<int32_t>>>();
        for (int i = 0; i <= degree; ++i)
            slot->emplace_back(degree, i);
    }
    return *slot;
}

} // namespace

void BezierSegment::addControlPoint(const SizableVector& point)
{
    mControlPoints.push_back(point);
    rebuildBasis();
}

void BezierSegment::setControlPoints(std::vector<SizableVector> points)
{
    mControlPoints = std::move(points);
    rebuildBasis();
}

void BezierSegment::rebuildBasis()
{
    // Four points give degree 3; no points leaves the pointer null, which evaluate never reads
    // because it returns first.
    mBasis = mControlPoints.empty() ? nullptr : &basisOfDegree(static_cast<int>(mControlPoints.size()) - 1);
}

SizableVector BezierSegment::evaluate(double u) const
{
    if (mControlPoints.empty())
        return SizableVector();
    // Sized from the first point; the sum adds every point to a vector of that size.
    SizableVector sum(mControlPoints[0].getSize());
    for (std::size_t i = 0; i < mControlPoints.size(); ++i)
        sum += mControlPoints[i] * static_cast<float>((*mBasis)[i].evaluate(u));
    return sum;
}
