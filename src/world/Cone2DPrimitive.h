#pragma once
// A circular sector drawn flat at its object's height (a sensor or radar cone), outlined or
// filled in the fade colour, with blending on and texturing off, only while switched on.
// The cone's axis is measured from the object's forward direction, counter-clockwise seen
// from above.

#include <vector>

#include "vm/ScriptRecords.h"
#include "world/GroundPrimitive.h"

class Cone2DPrimitive : public GroundPrimitive {
public:
    explicit Cone2DPrimitive(const Cone2D& cone) : mCone(cone) { setActive(false); }
    Cone2DPrimitive(const Cone2DPrimitive&) = default;

    std::unique_ptr<VisiblePrimitive> clone() const override { return std::make_unique<Cone2DPrimitive>(*this); }
    void draw() override;
    // The box around the apex and the two edge points, in object coordinates (the bulge
    // of the arc between the edges is left out).
    bool getBox(OrientedBox& box) const override;

    void setConeData(const Cone2D& cone) { mCone = cone; }
    const Cone2D& getConeData() const { return mCone; }
    // The outline in world coordinates: apex, the left edge point, the arc back towards
    // the right edge point, the right edge point; n points in all (at least 3).
    void calculateNPoints(int n, std::vector<math::Point>& out) const;

private:
    Cone2D mCone;
    mutable OrientedBox mBounds;
    std::vector<math::Point> mPoints; // the outline of the last draw, kept for its capacity
};
