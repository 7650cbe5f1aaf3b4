#pragma once
// The shape of a holo box's grid (rows of different lengths), its selected cell and the
// fractional scroll position of the visible window, in cell units. The window moves
// smoothly: the pending part of the scroll position is an eased motion (x along the
// columns, z along the rows).

#include <cstdint>
#include <utility>
#include <vector>

#include "consoleox/EasedVectorMotion.h"

class HoloBoxNavigator {
public:
    using Cell = std::pair<int32_t, int32_t>; // (column, row)

    void setRowLengths(const std::vector<int32_t>& lengths) { mRowLengths = lengths; }
    const std::vector<int32_t>& getRowLengths() const { return mRowLengths; }
    void setVisibleSize(float width, float height);
    void getVisibleSize(float& width, float& height) const;
    void getSelectedCell(int32_t& column, int32_t& row) const;
    void setSelectedCell(int32_t column, int32_t row);
    // Brings the motion up to now first.
    void getScrollPosition(float& x, float& y);
    // Adds the motion's progress to the committed position and stops it there.
    void commitMotion();
    // Drags the window, clamped to the grid.
    void scrollBy(float dx, float dy);
    // True when the selected cell's centre lies outside the window; (dx, dy) is the step
    // that brings the selection back towards it.
    bool selectionOutsideView(int32_t& dx, int32_t& dy);
    void snapToCells(bool animate);
    void moveSelection(int32_t dx, int32_t dy, bool scrollIntoView, bool snapFirst);
    // The cells to draw, row by row from the top, left to right.
    std::vector<Cell> visibleCells();
    bool isAtRest() const { return mMotion.isAtRest(); }

private:
    int32_t rowCount() const { return static_cast<int32_t>(mRowLengths.size()); }
    bool isValidCell(int32_t column, int32_t row) const;

    std::vector<int32_t> mRowLengths;
    EasedVectorMotion mMotion;
    int32_t mSelectedColumn = -1;
    int32_t mSelectedRow = -1;
    float mScrollX = 0.0f;
    float mScrollY = 0.0f;
    float mVisibleWidth = 0.0f;
    float mVisibleHeight = 0.0f;
};

// The bool game variable "useGLScissor": boxes clip partial cells when it is on.
bool holoUsesScissor();
