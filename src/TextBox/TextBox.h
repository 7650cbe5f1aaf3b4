#pragma once
// The multi-row text box: rows in linked lists (each row ends with exactly one break,
// "\n" hard or "\r" soft, and has a colour row of the same length), a cursor, an
// optional selection anchor and a window of visible rows and columns. No automatic
// wrapping; rewrap re-flows a range of rows on request (TextBoxWrapped calls it after
// every edit).

#include <list>
#include <string>

#include "TextBox/TextBoxPeerImpl.h"
#include "TextBox/TextPos.h"

class TextBox : public TextBoxPeerImpl {
public:
    using Rows = std::list<std::string>;

    TextBox(int visibleRows, int visibleColumns);

    int getVisibleColumns() const override { return mVisibleColumns; }
    int getVisibleRows() const override { return mVisibleRows; }
    void setVisibleColumns(int columns) override;
    void setVisibleRows(int rows) override;
    int getRowCount() const override { return static_cast<int>(mRows.size()); }
    int getRowLength(int row) const override;
    int getTopRow() const override { return mTopRow; }
    int getLeftColumn() const override { return mLeftColumn; }
    bool getVerticalScroll(float* start, float* end) const override;
    bool getHorizontalScroll(float* start, float* end) const override;
    void setVerticalScroll(float fraction) override;
    void setHorizontalScroll(float fraction) override;
    void scrollRows(int delta) override;
    void scrollColumns(int delta) override;
    bool isCursorVisible() const override;
    bool showCursor() override;
    void setCursor(int row, int column) override;
    void setCursorOnScreen(int row, int column) override;
    void moveCursor(int rowDelta, int columnDelta) override;
    void cursorLeft() override;
    void cursorRight() override;
    void getCursor(int* row, int* column) const override;
    void getCursorOnScreen(int* row, int* column) const override;
    void startSelection() override;
    void clearSelection() override;
    void setSelectionAnchor(int row, int column) override;
    void setColor(char color) override;
    char getColorAt(int row, int column) const override;
    char getColorAtCursor() const override;
    bool colorSelection(char color) override;
    void setText(const std::string& text) override;
    std::string getText() const override;
    std::string getSelectedText() const override;
    void deleteSelection() override;
    void deleteChar(bool backward) override;
    bool insertChar(char c) override;
    void insertText(const std::string& text) override;
    std::string getScreenRow(int screenRow) const override;
    std::string getScreenRowColors(int screenRow) const override;
    void rewrap(int firstRow, int lastRow) override;

    virtual int getRowLength(Rows::const_iterator row) const;
    virtual void updateLongestRow();
    virtual Rows::const_iterator rowAt(int index) const;
    virtual Rows::iterator rowAt(int index);
    virtual Rows::const_iterator colorsAt(int index) const;
    virtual Rows::iterator colorsAt(int index);
    virtual bool isSelected(int row, int column) const;
    // Appends the next row to `row`; answers the row's size before the join.
    virtual int joinRows(int row);
    // The cursor as an offset in the text: a hard break counts one, a soft break none.
    virtual int getLogicalCursor() const;
    // Places the cursor at a text offset without clamping or scrolling.
    virtual void setLogicalCursor(int offset);
    virtual int getLogicalRowLength(Rows::const_iterator row) const;

protected:
    bool hasAnchor() const { return mAnchor.row >= 0; }
    // The lesser and the greater of anchor and cursor.
    TextPos selectionStart() const { return mAnchor < mCursor ? mAnchor : mCursor; }
    TextPos selectionEnd() const { return mAnchor < mCursor ? mCursor : mAnchor; }
    // Colour for new characters: the current colour, or the one at the cursor when 0.
    char newTextColor() const { return mCurrentColor != 0 ? mCurrentColor : getColorAtCursor(); }
    int logicalOffsetOf(TextPos pos) const;
    TextPos positionAtOffset(int offset) const;
    void keepRowPastLastBreak(int cursorOffset);

    int mVisibleRows;
    int mVisibleColumns;
    int mLongestRow = 0;
    int mTopRow = 0;
    int mLeftColumn = 0;
    Rows mRows;
    TextPos mCursor;
    TextPos mAnchor{-1, -1};
    Rows mColors;
    char mCurrentColor = 1;
};
