/*
 * Keeps sample points sorted as they are added and evaluates by finding the first point past x and
 * interpolating with the one before it.
 */
#include "util/math/FrictionCurve.h"

#include <algorithm>

namespace {

auto firstAbove(const std::vector<FrictionCurve::CurvePoint>& points, float x)
{
    return std::find_if(points.begin(), points.end(),
                        [x](const FrictionCurve::CurvePoint& p) { return p.x > x; });
}

} // namespace

void FrictionCurve::addPoint(float x, float y)
{
    mPoints.insert(firstAbove(mPoints, x), CurvePoint{x, y});
}

float FrictionCurve::evaluate(float x) const
{
    if (mPoints.empty()) {
        return 0.0f;
    }
    if (mPoints.size() == 1) {
        return mPoints.front().y;
    }
    // Example: with points (0,0) and (10,1), x = 5 finds (10,1), interpolates from (0,0) and gives
    // 0.5; x = -1 stops at the first point; x = 10 finds none.
    const auto p1 = firstAbove(mPoints, x);
    if (p1 == mPoints.begin()) {
        return mPoints.front().y;
    }
    if (p1 == mPoints.end()) {
        return mPoints.back().y;
    }
    return interpolate(x, *(p1 - 1), *p1);
}

float FrictionCurve::interpolate(float x, const CurvePoint& p0, const CurvePoint& p1)
{
    if (p0.x == p1.x) {
        return p0.y;
    }
    return p0.y + (x - p0.x) / (p1.x - p0.x) * (p1.y - p0.y);
}
