#pragma once
// A Bezier segment of any degree: control points in order and one Bernstein basis
// polynomial per point (32-bit integer coefficients). The bases of a degree are built once
// and shared by every segment of that degree: curves rebuild all their segments often.

#include <cstdint>
#include <vector>

#include "curves/Polynomial.h"
#include "curves/SizableVector.h"

class BezierSegment {
public:
    // Appends a copy and rebuilds the basis for the new degree.
    void addControlPoint(const SizableVector& point);
    // All control points at once, the basis built once for their degree.
    void setControlPoints(std::vector<SizableVector> points);
    // Sum over i of basis i at u times point i; no points gives a vector of size 0.
    SizableVector evaluate(double u) const;

    const std::vector<SizableVector>& getControlPoints() const { return mControlPoints; }

private:
    void rebuildBasis();

    std::vector<SizableVector> mControlPoints;
    const std::vector<BezierBasis<int32_t>>* mBasis = nullptr;
};
