/*
 * Keeps the scroll state and selected cell of a grid of rows with varying lengths, measured in
 * cells. The scroll is split into a committed part (mScrollX, mScrollY) and a pending animated
 * part in mMotion, whose x is columns and whose z is rows. getScrollPosition advances the motion
 * and sums the two; commitMotion folds the pending part into the committed one before any absolute
 * clamping or snapping. Row lengths must be set before selection or scroll clamping mean anything.
 * The "useGLScissor" game variable decides both which cells count as visible and how long the
 * animations take.
 */
#include "consoleox/HoloBoxNavigator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "util/GameVariables.h"

// Stays false unless the variable sets it.
bool holoUsesScissor()
{
    bool on = false;
    GameVariables::getBool("useGLScissor", on);
    return on;
}

// The scroll is reset only once rows exist.
void HoloBoxNavigator::setVisibleSize(float width, float height)
{
    mVisibleWidth = width;
    mVisibleHeight = height;
    if (!mRowLengths.empty())
        mScrollX = mScrollY = 0.0f;
}

void HoloBoxNavigator::getVisibleSize(float& width, float& height) const
{
    width = mVisibleWidth;
    height = mVisibleHeight;
}

void HoloBoxNavigator::getSelectedCell(int32_t& column, int32_t& row) const
{
    column = mSelectedColumn;
    row = mSelectedRow;
}

void HoloBoxNavigator::setSelectedCell(int32_t column, int32_t row)
{
    mSelectedColumn = column;
    mSelectedRow = row;
}

// Each call advances the animation, so reading the position also moves it.
void HoloBoxNavigator::getScrollPosition(float& x, float& y)
{
    mMotion.update();
    const math::Vector pending = mMotion.getPosition();
    x = mScrollX + pending.x;
    y = mScrollY + pending.z;
}

// The total position is unchanged; only the pending part is moved into the committed one.
void HoloBoxNavigator::commitMotion()
{
    mMotion.update();
    const math::Vector pending = mMotion.getPosition();
    mScrollX += pending.x;
    mScrollY += pending.z;
    mMotion.setPosition(0.0f, 0.0f, 0.0f);
}

// Y is clamped to the rows, and X against the row nearest Y. In a row of 20 with a window of 9,
// scroll 15 becomes 11; in a row of 5, min gives -4 and max then gives 0.
void HoloBoxNavigator::scrollBy(float dx, float dy)
{
    commitMotion();
    mScrollX += dx;
    mScrollY += dy;
    if (mRowLengths.empty()) {
        mScrollX = mScrollY = 0.0f;
        return;
    }
    mScrollY = std::clamp(mScrollY, 0.0f, static_cast<float>(rowCount() - 1));
    const auto row = static_cast<int32_t>(std::floor(mScrollY + 0.5f));
    // Upper bound first: a row shorter than the window pins the window to its left end.
    mScrollX = std::min(mScrollX, static_cast<float>(mRowLengths[static_cast<size_t>(row)]) - mVisibleWidth);
    mScrollX = std::max(mScrollX, 0.0f);
}

// Compares cell centres with the window. Each step points one cell back toward the window, and the
// column step is checked against the row after the row step. The result is true even when no step
// is possible.
bool HoloBoxNavigator::selectionOutsideView(int32_t& dx, int32_t& dy)
{
    float sx = 0.0f;
    float sy = 0.0f;
    getScrollPosition(sx, sy);
    const float cx = static_cast<float>(mSelectedColumn) + 0.5f;
    const float cy = static_cast<float>(mSelectedRow) + 0.5f;
    dx = dy = 0;
    bool outside = false;
    if (cy < sy) {
        outside = true;
        if (mSelectedRow < rowCount() - 1)
            dy = 1;
    }
    if (cy > sy + mVisibleHeight) {
        outside = true;
        if (mSelectedRow > 0)
            dy = -1;
    }
    if (cx < sx) {
        outside = true;
        const int32_t row = mSelectedRow + dy;
        if (row >= 0 && row < rowCount() && mSelectedColumn < mRowLengths[static_cast<size_t>(row)] - 1)
            dx = 1;
    }
    if (cx > sx + mVisibleWidth) {
        outside = true;
        if (mSelectedColumn > 0)
            dx = -1;
    }
    return outside;
}

// Rounds the scroll to the nearest whole cell; the animated form eases over 0.4 or 0.05.
void HoloBoxNavigator::snapToCells(bool animate)
{
    commitMotion();
    const float ex = std::floor(mScrollX + 0.5f) - mScrollX;
    const float ey = std::floor(mScrollY + 0.5f) - mScrollY;
    if (!animate) {
        mScrollX += ex;
        mScrollY += ey;
        return;
    }
    mMotion.moveBy(ex, 0.0f, ey, holoUsesScissor() ? 0.4f : 0.05f);
}

bool HoloBoxNavigator::isValidCell(int32_t column, int32_t row) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < mRowLengths[static_cast<size_t>(row)];
}

namespace {

// The move that brings [at, at + 1] inside a window starting at `from` of `size` cells: 0
// when inside, else the smaller of the two candidate moves, the far edge's on a tie.
float correction(float at, float from, float size)
{
    // For at 12, from 2 and size 9, last is 10, toStart is 10 and toEnd is 2, so the move is 2.
    const float last = from + size - 1.0f;
    if (from <= at && at <= last)
        return 0.0f;
    const float toStart = at - from;
    const float toEnd = at - last;
    return std::fabs(toStart) < std::fabs(toEnd) ? toStart : toEnd;
}

} // namespace

// Snapping first only works from a valid cell. A row move that would leave the rows is ignored. A
// negative column is ignored, and a column past the end goes to the row's last cell, or to 0 for
// an empty row.
void HoloBoxNavigator::moveSelection(int32_t dx, int32_t dy, bool scrollIntoView, bool snapFirst)
{
    if (snapFirst && isValidCell(mSelectedColumn, mSelectedRow))
        snapToCells(false);
    if (mSelectedRow + dy >= 0 && mSelectedRow + dy < rowCount())
        mSelectedRow += dy;
    if (mSelectedRow >= 0 && mSelectedRow < rowCount()) {
        const int32_t c = mSelectedColumn + dx;
        const int32_t length = mRowLengths[static_cast<size_t>(mSelectedRow)];
        if (c >= 0)
            mSelectedColumn = c < length ? c : std::max(length - 1, 0);
    }
    if (!scrollIntoView)
        return;
    float sx = 0.0f;
    float sy = 0.0f;
    getScrollPosition(sx, sy);
    // Measured against the animated position, so the correction adds to any motion in progress.
    const float h = correction(static_cast<float>(mSelectedColumn), sx, mVisibleWidth);
    const float v = correction(static_cast<float>(mSelectedRow), sy, mVisibleHeight);
    if (h == 0.0f && v == 0.0f)
        return;
    mMotion.moveBy(h, 0.0f, v, holoUsesScissor() ? 0.6f : 0.05f);
}

// With scissoring, every cell that is even partly shown is included. Without it, only whole cells
// of the one nearest row are included, and only at rest. For example, sx = 0.3 with width 9 gives
// columns 1 to 8, and any motion gives no cells.
std::vector<HoloBoxNavigator::Cell> HoloBoxNavigator::visibleCells()
{
    float sx = 0.0f;
    float sy = 0.0f;
    getScrollPosition(sx, sy);
    int32_t firstColumn = 0;
    int32_t lastColumn = -1;
    int32_t firstRow = 0;
    int32_t lastRow = -1;
    if (holoUsesScissor()) {
        firstColumn = static_cast<int32_t>(sx);
        lastColumn = static_cast<int32_t>(std::ceil(sx + mVisibleWidth));
        firstRow = static_cast<int32_t>(sy);
        lastRow = static_cast<int32_t>(std::ceil(sy + mVisibleHeight));
    } else if (mMotion.isAtRest()) {
        firstColumn = static_cast<int32_t>(std::ceil(sx));
        lastColumn = static_cast<int32_t>(std::floor(sx + mVisibleWidth - 1.0f));
        firstRow = lastRow = static_cast<int32_t>(std::ceil(sy - 0.5f));
    }
    std::vector<Cell> cells;
    // Clipped to existing rows and to each row's own length.
    for (int32_t row = std::max(firstRow, 0); row <= lastRow && row < rowCount(); ++row)
        for (int32_t column = std::max(firstColumn, 0);
             column <= lastColumn && column < mRowLengths[static_cast<size_t>(row)]; ++column)
            cells.emplace_back(column, row);
    return cells;
}
