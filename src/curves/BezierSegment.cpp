#include "curves/BezierSegment.h"

void BezierSegment::addControlPoint(const SizableVector& point)
{
    mControlPoints.push_back(point);
    const int degree = static_cast<int>(mControlPoints.size()) - 1;
    mBasis.clear();
    for (int i = 0; i <= degree; ++i)
        mBasis.emplace_back(degree, i);
}

SizableVector BezierSegment::evaluate(double u) const
{
    if (mControlPoints.empty())
        return SizableVector();
    SizableVector sum(mControlPoints[0].getSize());
    for (std::size_t i = 0; i < mControlPoints.size(); ++i)
        sum += mControlPoints[i] * static_cast<float>(mBasis[i].evaluate(u));
    return sum;
}
