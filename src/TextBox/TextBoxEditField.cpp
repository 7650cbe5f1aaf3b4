/*
 * Implements the single-row edit field over two parallel strings, the text and one colour code per
 * character, which every insert and erase keeps the same length. Cursor and anchor are plain
 * column indices, and -1 in the anchor means no selection. moveCursor, cursorLeft, cursorRight,
 * setCursorOnScreen and insertPiece all go through setCursor, which clamps the cursor to 0..size()
 * and then calls showCursor, so each of these moves also scrolls the window. The selection is the
 * half-open range between anchor and cursor. Only the first line of a text given to setText or
 * insertText is kept.
 */
#include "TextBox/TextBoxEditField.h"

#include <algorithm>

#include "TextBox/CutToWindow.h"
#include "TextBox/TextBoxPeer.h"
#include "TextBox/TextPos.h"
#include "util/StringUtil.h"

namespace {

using size_type = std::string::size_type;

// The first line of a text: from its first character that is not a break up to the
// next break. False when the text holds nothing but breaks.
bool firstLine(const std::string& text, std::string& line)
{
    // Leading breaks are skipped, so "\n\nab\ncd" yields "ab"; an empty text or one made only of
    // breaks returns false.
    const size_type first = text.find_first_not_of("\n\r");
    if (first == std::string::npos)
        return false;
    const size_type end = text.find_first_of("\n\r", first);
    line = text.substr(first, end == std::string::npos ? std::string::npos : end - first);
    return true;
}

} // namespace

TextBoxEditField::TextBoxEditField(int visibleColumns)
    : mVisibleColumns(visibleColumns)
{
}

void TextBoxEditField::setVisibleColumns(int columns)
{
    // A width of 0 is ignored. The zero move re-clamps the cursor and scrolls it back into the
    // resized window.
    if (columns == 0)
        return;
    mVisibleColumns = columns;
    moveCursor(0, 0);
}

int TextBoxEditField::getRowLength(int row) const
{
    return row == 0 ? size() : 0;
}

bool TextBoxEditField::getVerticalScroll(float* start, float* end) const
{
    if (start != nullptr)
        *start = 0.0f;
    if (end != nullptr)
        *end = 1.0f;
    return true;
}

bool TextBoxEditField::getHorizontalScroll(float* start, float* end) const
{
    return getVerticalScroll(start, end);
}

void TextBoxEditField::scrollColumns(int delta)
{
    // The left column stays within 0..size(), so the window may start at the position just past
    // the last character but never beyond it.
    mLeftColumn = addClamped(mLeftColumn, delta);
    mLeftColumn = std::max(mLeftColumn, 0);
    mLeftColumn = std::min(mLeftColumn, size());
}

bool TextBoxEditField::isCursorVisible() const
{
    // With left column 5 and 10 visible columns, the cursor is visible at columns 5 through 14.
    // The position after the last character counts as a cursor column.
    return mLeftColumn <= mCursor && mCursor <= mLeftColumn + mVisibleColumns - 1;
}

bool TextBoxEditField::showCursor()
{
    if (isCursorVisible())
        return true;
    // This is the smallest scroll: a cursor right of the window lands in its last column. For
    // example, left 0, 10 columns and cursor 12 scroll by 3 to left 3. False is still returned
    // after scrolling.
    if (mCursor < mLeftColumn)
        scrollColumns(mCursor - mLeftColumn);
    else
        scrollColumns(mCursor - (mLeftColumn + mVisibleColumns - 1));
    return false;
}

void TextBoxEditField::setCursor(int, int column)
{
    mCursor = std::clamp(column, 0, size());
    showCursor();
}

void TextBoxEditField::setCursorOnScreen(int, int column)
{
    setCursor(0, addClamped(column, mLeftColumn));
}

void TextBoxEditField::moveCursor(int, int columnDelta)
{
    setCursor(0, addClamped(mCursor, columnDelta));
}

void TextBoxEditField::cursorLeft()
{
    // At either end of the text the delta is 0, which still runs setCursor and so still scrolls
    // the cursor into view.
    moveCursor(0, mCursor > 0 ? -1 : 0);
}

void TextBoxEditField::cursorRight()
{
    moveCursor(0, mCursor < size() ? 1 : 0);
}

void TextBoxEditField::getCursor(int* row, int* column) const
{
    *row = 0;
    *column = mCursor;
}

void TextBoxEditField::getCursorOnScreen(int* row, int* column) const
{
    *row = 0;
    *column = mCursor - mLeftColumn;
}

void TextBoxEditField::startSelection()
{
    // An existing anchor is kept, so repeated calls while the cursor moves grow one selection.
    if (mAnchor == -1)
        mAnchor = mCursor;
}

void TextBoxEditField::clearSelection()
{
    mAnchor = -1;
}

void TextBoxEditField::setSelectionAnchor(int, int column)
{
    mAnchor = std::clamp(column, 0, size());
}

void TextBoxEditField::setColor(char color)
{
    // Colour 0 is resolved now from the cell under the cursor. At the end of the text getColorAt
    // answers 0, and insertPiece then resolves the colour again at each insertion.
    mCurrentColor = color != 0 ? color : getColorAtCursor();
}

char TextBoxEditField::getColorAt(int, int column) const
{
    // Column size(), the position after the last character, has no colour cell and answers 0.
    if (column < 0 || column >= size())
        return 0;
    return mColors[static_cast<size_type>(column)];
}

char TextBoxEditField::getColorAtCursor() const
{
    return getColorAt(0, mCursor);
}

int TextBoxEditField::selectionStart() const
{
    return std::clamp(std::min(mAnchor, mCursor), 0, size());
}

int TextBoxEditField::selectionEnd() const
{
    return std::clamp(std::max(mAnchor, mCursor), 0, size());
}

bool TextBoxEditField::isSelected(int column) const
{
    return mAnchor != -1 && std::min(mAnchor, mCursor) <= column && column < std::max(mAnchor, mCursor);
}

bool TextBoxEditField::colorSelection(char color)
{
    // Colour 0 is refused. An empty selection still returns true without painting anything.
    if (color == 0 || mAnchor == -1)
        return false;
    std::fill(mColors.begin() + selectionStart(), mColors.begin() + selectionEnd(), color);
    return true;
}

void TextBoxEditField::setText(const std::string& text)
{
    mText.clear();
    mColors.clear();
    std::string line;
    // Text and colours are emptied before the check, so a text of only breaks still clears the
    // field.
    if (!firstLine(text, line))
        return; // the cursor, the anchor and the window stay as they were
    mText = line;
    mColors.assign(mText.size(), mCurrentColor);
    mAnchor = -1;
    mCursor = size();
}

std::string TextBoxEditField::getText() const
{
    std::string text = mText;
    // insertChar lets a '\r' into the text, so breaks are stripped on the way out.
    removeChars(text, "\r\n");
    return text;
}

std::string TextBoxEditField::getSelectedText() const
{
    if (mAnchor == -1)
        return {};
    std::string text = mText.substr(columnIndex(selectionStart()), columnIndex(selectionEnd() - selectionStart()));
    removeChars(text, "\r\n");
    return text;
}

void TextBoxEditField::deleteSelection()
{
    if (mAnchor == -1)
        return; // nothing is selected
    const int start = selectionStart();
    const int count = selectionEnd() - start;
    // The same range is erased from both strings, so each colour code stays under its character.
    mText.erase(columnIndex(start), columnIndex(count));
    mColors.erase(columnIndex(start), columnIndex(count));
    mCursor = start;
    mAnchor = -1;
}

void TextBoxEditField::deleteChar(bool backward)
{
    // Without a selection, a one-character selection is built by anchoring and then moving. At the
    // text's edge the move is 0, the selection stays empty and nothing is deleted. An existing
    // selection is deleted whichever direction is given.
    if (mAnchor == -1) {
        startSelection();
        if (backward)
            cursorLeft();
        else
            cursorRight();
    }
    deleteSelection();
}

void TextBoxEditField::insertPiece(const std::string& piece)
{
    // The colour is read before inserting, so with current colour 0 the new text copies the colour
    // of the character under the cursor.
    const char ch = mCurrentColor != 0 ? mCurrentColor : getColorAtCursor();
    // The index is clamped because an all-break setText can leave the cursor past the emptied
    // text.
    const size_type pos = std::min(columnIndex(mCursor), mText.size());
    mText.insert(pos, piece);
    mColors.insert(pos, piece.size(), ch);
    // For text "abc", cursor 1 and piece "xy", the result is "axybc" with cursor 3. The cursor
    // reaches 3 through setCursor, so the window follows.
    mCursor = static_cast<int>(pos);
    moveCursor(0, static_cast<int>(piece.size()));
}

bool TextBoxEditField::insertChar(char c)
{
    if (mAnchor != -1)
        deleteSelection();
    // A '\n' is dropped, but any selection has already been deleted.
    if (c != '\n')
        insertPiece(std::string(1, c));
    return showCursor();
}

void TextBoxEditField::insertText(const std::string& text)
{
    if (mAnchor != -1)
        deleteSelection();
    std::string line;
    // Empty text only deletes the selection and scrolls. Text made only of breaks returns without
    // scrolling, and for longer text only its first line is inserted.
    if (text.empty()) {
        showCursor();
        return;
    }
    if (!firstLine(text, line))
        return;
    insertPiece(line);
    showCursor();
}

std::string TextBoxEditField::getScreenRow(int) const
{
    std::string text = mText;
    // cutToWindow gets ' ' as filler here and colour code 1 as filler for the colours below.
    cutToWindow(text, mLeftColumn, mVisibleColumns, ' ');
    return text;
}

std::string TextBoxEditField::getScreenRowColors(int) const
{
    std::string codes = mColors;
    cutToWindow(codes, mLeftColumn, mVisibleColumns, 1);
    if (mAnchor != -1) {
        const char bit = TextBoxPeer::getSelectionColorBit();
        // Screen index i is column i + mLeftColumn. Selected cells gain the shared selection bit
        // on top of their own code.
        for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
            if (isSelected(i + mLeftColumn))
                codes[static_cast<size_type>(i)] |= bit;
        }
    }
    return codes;
}
