#pragma once
// The colour picker: n cells of the standard palette in a row (or a column when taller
// than wide), cell i in palette colour i + 1; the value is the selected cell's index. A
// release selects the cell under the press point, wherever the release happens.

#include "consoleui/ValueControl.h"

class vcColor : public ValueControl {
public:
    static constexpr int MAX_CELLS = 256;

    explicit vcColor(int n);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    // Lays the cells out again.
    void setSize(float width, float height) override;
    bool mousePressed(bool left, float x, float z) override;
    bool mouseReleased(bool left) override;
    bool mouseDragged(float x, float z) override;

    // The frame's colour.
    void setColor(Color color) { mFrameColor = color; }

    float getCellWidth() const { return mCellWidth; }
    float getCellHeight() const { return mCellHeight; }
    float getStepX() const { return mStepX; }
    float getStepZ() const { return mStepZ; }

    int getCellCount() const { return mCount; }

private:
    Color mFrameColor{8};
    float mPressX = 0.0f;
    float mPressZ = 0.0f;
    // A width in pixels, and also the raw offset in console units of every cell.
    float mBorder = 2.0f;
    float mCellWidth = 0.0f;
    float mCellHeight = 0.0f;
    float mStepX = 0.0f;
    float mStepZ = 0.0f;
    // n, at least 1 (a picker of no cells still shows one: the range 0..0 it has then) and
    // at most MAX_CELLS.
    int mCount;
};
