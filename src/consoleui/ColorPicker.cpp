/*
 * Keeps the picker's cells in step with its size, records where a press lands, and on release
 * selects the cell holding that point. It then draws each cell with the selected one outlined.
 * Until setSize runs, the steps and cell sizes are zero and no press falls in any cell.
 */
#include "consoleui/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "consoleui/Console2D.h"
#include "consoleui/GuiDrawer.h"
#include "util/ErrorLog.h"

// The range's end is computed in float: a script's n of any size cannot overflow. Every
// draw and release visits each cell, so the cells stop at MAX_CELLS (the palette has 16).
vcColor::vcColor(int n)
    : ValueControl(nullptr, nullptr, false, 0.0f, static_cast<float>(n) - 1.0f, 0.0f, 1.0f, 1.0f),
      mCount(n < 1 ? 1 : std::min(n, MAX_CELLS))
{
    if (n > MAX_CELLS)
        ErrorLog::error("vcColor: %d cells asked for; the picker shows the first %d.\n", n, MAX_CELLS);
}

void vcColor::setSize(float width, float height)
{
    ValueControl::setSize(width, height);
    mBorder = 2.0f;
    // d is half of two pixels in console units, and the cells share the remaining length equally.
    // Example: width 800, d 1 and 4 cells give cells and steps of 199.75 across.
    const float d = pixelWidthToConsole(2.0f) / 2.0f;
    const float n = static_cast<float>(mCount);
    const float w = getWidth();
    const float h = getHeight();
    // A square control lays its cells across.
    if (w >= h) {
        mCellWidth = mStepX = (w - d) / n;
        mCellHeight = h - d;
        mStepZ = 0.0f;
    } else {
        mCellHeight = mStepZ = (h - d) / n;
        mCellWidth = w - d;
        mStepX = 0.0f;
    }
}

bool vcColor::mousePressed(bool, float x, float z)
{
    mPressX = x;
    mPressZ = z;
    setPressed(true);
    return true;
}

bool vcColor::mouseDragged(float x, float z)
{
    mPressX = x;
    mPressZ = z;
    return true;
}

bool vcColor::mouseReleased(bool)
{
    setPressed(false);
    // The selection before the release, handed to notifyMajorChange.
    const float old = std::trunc(getValue());
    for (int i = 0; i < mCount; ++i) {
        const float fi = static_cast<float>(i);
        // The comparisons are strict, so a press exactly on a cell edge selects nothing. Only the
        // press point decides, not where the mouse is released.
        if (fi * mStepX < mPressX && mPressX < fi * mStepX + mCellWidth && fi * mStepZ < mPressZ &&
            mPressZ < fi * mStepZ + mCellHeight) {
            setValue(fi);
            notifyMajorChange(old);
        }
    }
    return true;
}

void vcColor::drawSelf()
{
    const float a = getAlpha();
    const float bx = pixelWidthToConsole(2.0f);
    GuiDrawer drawer;
    drawer.drawRect(0.0f, 0.0f, getWidth(), getHeight(), Color(mFrameColor).scaleAlpha(a), false, 2);
    const int selected = static_cast<int>(std::trunc(getValue()));
    for (int i = 0; i < mCount; ++i) {
        const float x0 = std::trunc(static_cast<float>(i) * mStepX + mBorder);
        const float z0 = std::trunc(static_cast<float>(i) * mStepZ + mBorder);
        // Palette indexes past the sixteen standard colours give colour 0.
        drawer.drawRect(x0 + bx, z0 + bx, x0 + mCellWidth - bx, z0 + mCellHeight - bx, Color(i + 1).scaleAlpha(a), true,
                        0);
        // The selected index is the truncated value, so only the cell with that index gets the
        // colour-8 outline.
        if (i == selected)
            drawer.drawRect(x0, z0, x0 + mCellWidth, z0 + mCellHeight, Color(8).scaleAlpha(a), false, 2);
    }
}
