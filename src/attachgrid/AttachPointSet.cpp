#include "attachgrid/AttachPointSet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "attachgrid/RecordHelpers.h"
#include "util/ErrorLog.h"

namespace {

constexpr float CellSize = 0.05f;

// Truncation toward zero, saturated: widths come from models and state files.
int32_t truncateToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace

float getAttachGridCellSize()
{
    return CellSize;
}

int32_t AttachPointSet::unitsForWidth(float width)
{
    return truncateToInt(static_cast<double>(width) / static_cast<double>(CellSize) + 0.5);
}

AttachPointSet::AttachPointSet(float xWidth, float yWidth, const math::Point& center) : mCenter(center)
{
    setXWidth(xWidth);
    setYWidth(yWidth);
}

AttachPointSet::AttachPointSet(const Zumbrelo::List& record)
{
    record.getFloat("xWidth", mXWidth);
    record.getFloat("yWidth", mYWidth);
    record.getInt("xUnits", mXUnits);
    record.getInt("yUnits", mYUnits);
    getRecordPoint(record, "center", mCenter);
    // The grid and the placement view visit every cell of a set, and its widths size the
    // grid's cell array: a state file's counts and widths stop at MAX_UNITS cells a side.
    const float maxWidth = static_cast<float>(MAX_UNITS) * CellSize;
    if (mXUnits > MAX_UNITS || mYUnits > MAX_UNITS || !(std::fabs(mXWidth) <= maxWidth)
        || !(std::fabs(mYWidth) <= maxWidth)) {
        ErrorLog::error("AttachPointSet: a set of %d x %d cells (%g x %g) is cut to at most %d cells a side\n",
                        mXUnits, mYUnits, static_cast<double>(mXWidth), static_cast<double>(mYWidth), MAX_UNITS);
        mXUnits = std::min(mXUnits, MAX_UNITS);
        mYUnits = std::min(mYUnits, MAX_UNITS);
        mXWidth = std::isnan(mXWidth) ? 0.0f : std::clamp(mXWidth, -maxWidth, maxWidth);
        mYWidth = std::isnan(mYWidth) ? 0.0f : std::clamp(mYWidth, -maxWidth, maxWidth);
    }
}

void AttachPointSet::setXWidth(float width)
{
    // Models reach this: a bad width is logged, not asserted.
    if (!(width > 0.0f))
        ErrorLog::error("AttachPointSet::setXWidth(%g): width is not above 0\n", width);
    mXWidth = width;
    mXUnits = unitsForWidth(width);
}

void AttachPointSet::setYWidth(float width)
{
    if (!(width > 0.0f))
        ErrorLog::error("AttachPointSet::setYWidth(%g): width is not above 0\n", width);
    mYWidth = width;
    mYUnits = unitsForWidth(width);
}

Zumbrelo::List AttachPointSet::toList() const
{
    Zumbrelo::ZumbPointList record;
    record.addFloat("xWidth", mXWidth);
    record.addFloat("yWidth", mYWidth);
    record.addInt("xUnits", mXUnits);
    record.addInt("yUnits", mYUnits);
    record.addPoint("center", mCenter);
    return record;
}
