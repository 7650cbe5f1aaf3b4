#pragma once
// An attach-point set: one rectangular patch of attach cells on a chassis, or the footprint
// of a physical component. Sizes in world units and in cells of 0.05 units.

#include <cstdint>

#include "macro/List.h"
#include "util/math/Vector.h"

// The attach grid's cell size in world units.
float getAttachGridCellSize();

class AttachPointSet {
public:
    // The most cells a side of a set read from a record (the model reader refuses patches
    // of more than a million cells); the game's chassis span a few dozen.
    static constexpr int32_t MAX_UNITS = 1000;

    AttachPointSet() = default;
    AttachPointSet(float xWidth, float yWidth, const math::Point& center);
    // Widths, units and centre as stored: the units are not recomputed. Counts above
    // MAX_UNITS and widths beyond MAX_UNITS cells are cut to them (logged).
    explicit AttachPointSet(const Zumbrelo::List& record);
    virtual ~AttachPointSet() = default;
    AttachPointSet(const AttachPointSet&) = default;
    AttachPointSet& operator=(const AttachPointSet&) = default;

    // Store the width and recompute the cell count (nearest whole cell). A width of 0 or
    // below is logged and stored.
    void setXWidth(float width);
    void setYWidth(float width);

    float getXWidth() const { return mXWidth; }
    float getYWidth() const { return mYWidth; }
    int32_t getXUnits() const { return mXUnits; }
    int32_t getYUnits() const { return mYUnits; }
    const math::Point& getCenter() const { return mCenter; }
    void setCenter(const math::Point& center) { mCenter = center; }

    Zumbrelo::List toList() const;

    // The cell count of a width: w / 0.05 + 0.5 in single-precision operands, truncated.
    static int32_t unitsForWidth(float width);

private:
    float mXWidth = 0.0f;
    float mYWidth = 0.0f;
    int32_t mXUnits = 0;
    int32_t mYUnits = 0;
    math::Point mCenter;
};
