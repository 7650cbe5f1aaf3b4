#pragma once

#include <vector>

// A piecewise-linear function of one variable given by sample points, kept
// sorted by x; points of equal x stay in the order they were added.
class FrictionCurve {
public:
    struct CurvePoint {
        float x;
        float y;
    };

    FrictionCurve() = default;

    // Inserted before the first point with a greater x.
    void addPoint(float x, float y);
    // 0 without points; clamped to the end values outside the points' range.
    float evaluate(float x) const;
    static float interpolate(float x, const CurvePoint& p0, const CurvePoint& p1);

    const std::vector<CurvePoint>& getPoints() const { return mPoints; }

private:
    std::vector<CurvePoint> mPoints;
};
