#pragma once
// A curve through its control points at their times: between two points a cubic Bezier
// segment whose inner control points follow Catmull-Rom tangents for unevenly spaced
// times. A looping curve closes on its first point (the last point is replaced by it)
// and repeats with the period from the first to the last time.

#include <vector>

#include "curves/BezierSegment.h"
#include "curves/SizableVector.h"

class CatmullRom {
public:
    CatmullRom() = default;
    CatmullRom(const CatmullRom& other);
    CatmullRom& operator=(const CatmullRom& other);

    // Callers add points in non-decreasing time order; the curve does not sort. Every
    // addition rebuilds all segments.
    void addPoint(const SizableVector& point, float time);
    // Removes every point; the looping setting stays.
    void clear();
    void setLooping(bool looping);
    bool isLooping() const { return mLooping; }

    // False with fewer than two points; always true when looping; otherwise
    // first time <= t < last time.
    bool isOnCurve(float t) const;
    // The curve's value at t. Off the curve: logged, reported, and a vector of size 0.
    // A looping curve whose first and last times are equal answers its first point.
    SizableVector evaluate(float t) const;

    int getCount() const { return static_cast<int>(mPoints.size()); }
    const SizableVector& getPoint(int i) const { return mPoints[static_cast<std::size_t>(i)]; }
    float getTime(int i) const { return mTimes[static_cast<std::size_t>(i)]; }

private:
    void rebuild();

    std::vector<BezierSegment> mSegments;
    std::vector<SizableVector> mPoints;
    std::vector<float> mTimes;
    bool mLooping = false;
};
