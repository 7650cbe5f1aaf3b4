#pragma once
// A Bezier segment of any degree: control points in order and one Bernstein basis
// polynomial per point (integer coefficients, as the original 32-bit long).

#include <cstdint>
#include <vector>

#include "curves/Polynomial.h"
#include "curves/SizableVector.h"

class BezierSegment {
public:
    // Appends a copy and rebuilds the basis for the new degree.
    void addControlPoint(const SizableVector& point);
    // Sum over i of basis i at u times point i; no points gives a vector of size 0.
    SizableVector evaluate(double u) const;

    const std::vector<SizableVector>& getControlPoints() const { return mControlPoints; }

private:
    std::vector<SizableVector> mControlPoints;
    std::vector<BezierBasis<int32_t>> mBasis;
};
