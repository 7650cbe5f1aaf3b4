// TextBox: rows, cursor, window and scrolling, selection, colours and what the window
// shows. The operations that change the text are in TextBoxEditing.cpp, rewrap in
// TextBoxRewrap.cpp.
#include "TextBox/TextBox.h"

#include <algorithm>
#include <iterator>

#include "TextBox/CutToWindow.h"
#include "TextBox/TextBoxPeer.h"
#include "util/ErrorLog.h"

namespace {

// The row at index, walking from whichever end of the list is nearer; end() outside.
template <typename List>
auto nthRow(List& rows, int index) -> decltype(rows.begin())
{
    // For index 7 of 10 this steps back three from end() rather than seven from begin(). Negative
    // indices, and those at or past the count, give end().
    const int count = static_cast<int>(rows.size());
    if (index < 0 || index >= count)
        return rows.end();
    if (index <= count / 2)
        return std::next(rows.begin(), index);
    return std::prev(rows.end(), count - index);
}

// Whole part of a scroll position, kept in a range that an int holds.
int wholePart(double value, int limit)
{
    // Clamps to -1 .. limit + 1 before the cast, so a huge product does not overflow the int. The
    // caller's scrollRows or scrollColumns then narrows it to the real range.
    return static_cast<int>(std::clamp(value, -1.0, static_cast<double>(limit) + 1.0));
}

} // namespace

TextBox::TextBox(int visibleRows, int visibleColumns)
    : mVisibleRows(visibleRows), mVisibleColumns(visibleColumns)
{
}

// moveCursor(0, 0) re-clamps the cursor and scrolls, so the cursor stays in view after the window
// changes size.
void TextBox::setVisibleColumns(int columns)
{
    mVisibleColumns = columns;
    moveCursor(0, 0);
}

void TextBox::setVisibleRows(int rows)
{
    mVisibleRows = rows;
    moveCursor(0, 0);
}

int TextBox::getRowLength(int row) const
{
    return getRowLength(rowAt(row));
}

// Length without the row's break: "ab\n" gives 2. A missing row gives 0. An empty row, which the
// assertion rules out, gives -1, which is why callers wrap the result in max(..., 0).
int TextBox::getRowLength(Rows::const_iterator it) const
{
    if (it == mRows.end())
        return 0;
    OMBRIX_ASSERT(it->length() > 0);
    if (it->empty())
        return -1;
    const char c = it->back();
    OMBRIX_ASSERT(c == '\n' || c == '\r');
    return static_cast<int>(it->size()) - 1;
}

// Rescans every row; the horizontal scroll range and the horizontal fractions depend on this
// value.
void TextBox::updateLongestRow()
{
    int longest = 0;
    for (auto it = mRows.cbegin(); it != mRows.cend(); ++it)
        longest = std::max(longest, getRowLength(it));
    mLongestRow = longest;
}

TextBox::Rows::const_iterator TextBox::rowAt(int index) const { return nthRow(mRows, index); }
TextBox::Rows::iterator TextBox::rowAt(int index) { return nthRow(mRows, index); }
TextBox::Rows::const_iterator TextBox::colorsAt(int index) const { return nthRow(mColors, index); }
TextBox::Rows::iterator TextBox::colorsAt(int index) { return nthRow(mColors, index); }

// Fractions of the row count: 10 rows, top row 2 and 4 visible rows give a start of 0.2 and an end
// of 0.6. The end is 1 once the window reaches past the last row.
bool TextBox::getVerticalScroll(float* start, float* end) const
{
    const int rows = getRowCount();
    if (start != nullptr)
        *start = rows == 0 ? 0.0f : static_cast<float>(mTopRow) / static_cast<float>(rows);
    if (end != nullptr) {
        // An empty text with an empty window is shown whole, not as 0 / 0.
        if (rows == 0 || rows < mTopRow + mVisibleRows)
            *end = 1.0f;
        else
            *end = static_cast<float>(mTopRow + mVisibleRows) / static_cast<float>(rows);
    }
    return true;
}

bool TextBox::getHorizontalScroll(float* start, float* end) const
{
    // Same fractions over the longest row's length; an empty text gives 0 and 1.
    if (start != nullptr)
        *start = mLongestRow == 0 ? 0.0f : static_cast<float>(mLeftColumn) / static_cast<float>(mLongestRow);
    if (end != nullptr) {
        if (mLongestRow == 0 || mLongestRow < mLeftColumn + mVisibleColumns)
            *end = 1.0f;
        else
            *end = static_cast<float>(mLeftColumn + mVisibleColumns) / static_cast<float>(mLongestRow);
    }
    return true;
}

void TextBox::setVerticalScroll(float fraction)
{
    const int rows = getRowCount();
    // Rounds to the nearest row: 10 rows at 0.34 give 3.9, so row 3. scrollRows(0) then pulls it
    // inside the text.
    mTopRow = wholePart(static_cast<double>(rows) * fraction + 0.5, rows);
    scrollRows(0);
}

void TextBox::setHorizontalScroll(float fraction)
{
    // Truncates instead of rounding, unlike the vertical case.
    mLeftColumn = wholePart(static_cast<double>(mLongestRow) * fraction, mLongestRow);
    scrollColumns(0);
}

// min comes before max: with 3 rows and a 5-row window the min gives -2 and the max lifts it to 0,
// so a text shorter than the window always starts at the top.
void TextBox::scrollRows(int delta)
{
    mTopRow = addClamped(mTopRow, delta);
    mTopRow = std::min(mTopRow, getRowCount() - mVisibleRows);
    mTopRow = std::max(mTopRow, 0);
}

// Same order, measured against the longest row.
void TextBox::scrollColumns(int delta)
{
    mLeftColumn = addClamped(mLeftColumn, delta);
    mLeftColumn = std::min(mLeftColumn, mLongestRow - mVisibleColumns);
    mLeftColumn = std::max(mLeftColumn, 0);
}

bool TextBox::isCursorVisible() const
{
    // The column just past the window counts as visible: the cursor may stand at the
    // end of the longest row while the window shows its last characters.
    return mTopRow <= mCursor.row && mCursor.row < mTopRow + mVisibleRows && mLeftColumn <= mCursor.col
        && mCursor.col <= mLeftColumn + mVisibleColumns;
}

bool TextBox::showCursor()
{
    bool result;
    // If the window is scrolled down while the cursor lies within the first window's rows, the
    // window snaps to the top and the call reports false.
    if (mTopRow > 0 && mCursor.row < mVisibleRows) {
        mTopRow = 0;
        result = false;
    } else {
        result = isCursorVisible();
    }
    // The result says whether the cursor was already visible, with no snap to the top.
    if (isCursorVisible())
        return result;
    // Scrolls only as far as needed: with top 0, 4 visible rows and the cursor on row 6,
    // scrollRows(3) makes it the last visible row.
    if (mCursor.row < mTopRow)
        scrollRows(mCursor.row - mTopRow);
    else if (mCursor.row > mTopRow + mVisibleRows - 1)
        scrollRows(mCursor.row - (mTopRow + mVisibleRows - 1));
    // The column aims for the window's last column. scrollColumns may stop short at the longest
    // row, which leaves the cursor just past the window, where isCursorVisible still counts it as
    // visible.
    if (mCursor.col < mLeftColumn)
        scrollColumns(mCursor.col - mLeftColumn);
    else if (mCursor.col > mLeftColumn + mVisibleColumns - 1)
        scrollColumns(mCursor.col - (mLeftColumn + mVisibleColumns - 1));
    return result;
}

// Rows clamp to 0 .. count - 1, so an empty text keeps row 0. Columns clamp to 0 .. that row's
// length; the max with 0 covers the -1 or 0 that getRowLength gives.
void TextBox::setCursor(int row, int column)
{
    row = std::min(row, getRowCount() - 1);
    row = std::max(row, 0);
    mCursor.row = row;
    mCursor.col = std::clamp(column, 0, std::max(getRowLength(row), 0));
    showCursor();
}

// Screen coordinates are offsets from the window's top row and left column.
void TextBox::setCursorOnScreen(int row, int column)
{
    setCursor(addClamped(row, mTopRow), addClamped(column, mLeftColumn));
}

void TextBox::moveCursor(int rowDelta, int columnDelta)
{
    setCursor(addClamped(mCursor.row, rowDelta), addClamped(mCursor.col, columnDelta));
}

// At column 0 the cursor wraps to the end of the previous row. At the very start, moveCursor(0, 0)
// still re-clamps and scrolls.
void TextBox::cursorLeft()
{
    if (mCursor.col > 0)
        moveCursor(0, -1);
    else if (mCursor.row > 0)
        setCursor(mCursor.row - 1, getRowLength(mCursor.row - 1));
    else
        moveCursor(0, 0);
}

// At the end of a row the cursor wraps to column 0 of the next row; on the last row it stays where
// it is.
void TextBox::cursorRight()
{
    if (mCursor.col < getRowLength(mCursor.row))
        moveCursor(0, 1);
    else if (mCursor.row < getRowCount() - 1)
        setCursor(mCursor.row + 1, 0);
    else
        moveCursor(0, 0);
}

// Both pointers are written without a check, so neither may be null.
void TextBox::getCursor(int* row, int* column) const
{
    *row = mCursor.row;
    *column = mCursor.col;
}

void TextBox::getCursorOnScreen(int* row, int* column) const
{
    *row = mCursor.row - mTopRow;
    *column = mCursor.col - mLeftColumn;
}

void TextBox::startSelection()
{
    // An existing anchor is kept, so extending a selection keeps its start.
    if (mAnchor.row < 0)
        mAnchor = mCursor;
}

void TextBox::clearSelection()
{
    // Row -1 marks that there is no anchor; startSelection tests for it.
    mAnchor = TextPos{-1, -1};
}

void TextBox::setSelectionAnchor(int row, int column)
{
    // One row past the text is allowed: a selection up to there takes the last row's break.
    mAnchor.row = std::clamp(row, 0, getRowCount());
    // For the row past the text, getRowLength gives 0, so the column becomes 0.
    mAnchor.col = std::clamp(column, 0, std::max(getRowLength(mAnchor.row), 0));
}

void TextBox::setColor(char color)
{
    // Zero means take the colour under the cursor; any other value becomes the current colour.
    if (color != 0) {
        mCurrentColor = color;
        return;
    }
    auto it = colorsAt(mCursor.row);
    int col = mCursor.col;
    // A cursor past its row's codes takes the first code of the next non-empty colour row. Past
    // the last row, the colour is 1.
    while (it != mColors.end() && (col < 0 || col >= static_cast<int>(it->size()))) {
        ++it;
        col = 0;
    }
    mCurrentColor = it == mColors.end() ? 1 : (*it)[static_cast<std::string::size_type>(col)];
}

// Returns 0 for any position outside the colour rows.
char TextBox::getColorAt(int row, int column) const
{
    const auto it = colorsAt(row);
    if (it == mColors.end() || column < 0 || column >= static_cast<int>(it->size()))
        return 0;
    return (*it)[static_cast<std::string::size_type>(column)];
}

char TextBox::getColorAtCursor() const
{
    return getColorAt(mCursor.row, mCursor.col);
}

bool TextBox::isSelected(int row, int column) const
{
    if (!hasAnchor())
        return false;
    const TextPos pos{row, column};
    // The range is half-open: the start position is selected and the end position is not.
    return selectionStart() <= pos && pos < selectionEnd();
}

std::string TextBox::getScreenRow(int screenRow) const
{
    std::string text;
    // Rows below the text stay empty here and become blanks in cutToWindow.
    if (screenRow < getRowCount()) {
        const auto it = rowAt(screenRow + mTopRow);
        if (it != mRows.end()) {
            text = *it;
            const int logicalEnd = static_cast<int>(text.size()) - 1;
            OMBRIX_ASSERT(logicalEnd >= 0);
            if (logicalEnd >= 0) {
                const char c = text[static_cast<std::string::size_type>(logicalEnd)];
                OMBRIX_ASSERT(c == '\n' || c == '\r');
                // Drops the row's break so that it never shows on screen.
                text.pop_back();
            }
        }
    }
    // The row "hello\n", with left column 1 and 3 visible columns, shows "ell".
    cutToWindow(text, mLeftColumn, mVisibleColumns, ' ');
    return text;
}

std::string TextBox::getScreenRowColors(int screenRow) const
{
    // A window row below the text (the window left there by a smaller text or window)
    // shows padding codes, as getScreenRow shows blanks.
    std::string codes;
    if (screenRow < getRowCount()) {
        const auto it = colorsAt(screenRow + mTopRow);
        if (it != mColors.end() && !it->empty()) {
            codes = *it;
            codes.pop_back();
        }
    }
    // Padding cells get code 1.
    cutToWindow(codes, mLeftColumn, mVisibleColumns, 1);
    if (hasAnchor()) {
        const char bit = TextBoxPeer::getSelectionColorBit();
        // Each visible cell whose text position lies inside the selection gets the selection bit
        // ORed in. This includes padding past the row's end when the selection runs on into later
        // rows.
        for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
            if (isSelected(screenRow + mTopRow, i + mLeftColumn))
                codes[static_cast<std::string::size_type>(i)] |= bit;
        }
    }
    return codes;
}
