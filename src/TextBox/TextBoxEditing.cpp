// TextBox: the operations that read or change the text as a whole, and logical offsets.
// Every change keeps one break at the end of each row, colour rows as long as their
// rows, and the longest-row length up to date.
#include <algorithm>
#include <iterator>
#include <vector>

#include "TextBox/TextBox.h"
#include "TextBox/TextPos.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

namespace {

using size_type = std::string::size_type;

// The first `count` characters of s (all of them when shorter).
std::string head(const std::string& s, int count) { return s.substr(0, std::min(columnIndex(count), s.size())); }

} // namespace

// Empty text leaves no rows at all, with the cursor at (0,0) on a row that does not exist.
// Otherwise each line gets a colour row of its own length in the current colour, and the cursor
// ends after the last row's characters.
void TextBox::setText(const std::string& text)
{
    mRows.clear();
    mColors.clear();
    if (text.empty()) {
        mCursor = TextPos{0, 0};
    } else {
        std::vector<std::string> lines;
        splitLines(text, lines, true);
        for (std::string& line : lines) {
            mColors.emplace_back(line.size(), mCurrentColor);
            mRows.push_back(std::move(line));
        }
        mCursor = TextPos{getRowCount() - 1, getRowLength(getRowCount() - 1)};
    }
    updateLongestRow();
    clearSelection();
}

std::string TextBox::getText() const
{
    // Rows are joined as stored and only soft breaks are dropped, so "ab\r" and "cd\n" give
    // "abcd\n".
    std::string text;
    for (const std::string& row : mRows)
        text += row;
    removeChar(text, '\r');
    return text;
}

std::string TextBox::getSelectedText() const
{
    if (!hasAnchor())
        return {};
    const TextPos start = selectionStart();
    const TextPos end = selectionEnd();
    auto it = rowAt(start.row);
    if (it == mRows.end())
        return {};
    if (start.row == end.row)
        return it->substr(std::min(columnIndex(start.col), it->size()), columnIndex(end.col - start.col));
    // Across several rows the result is the rest of the start row with its break, the middle rows
    // whole, then the head of the end row. For rows "abc\n", "de\n", "fg\n", (0,2) to (2,1) gives
    // "c\nde\nf".
    std::string text = it->substr(std::min(columnIndex(start.col), it->size()));
    for (int row = start.row + 1; row < end.row && ++it != mRows.end(); ++row)
        text += *it;
    // An end one row past the text (the last row's break selected) has no characters.
    if (it != mRows.end() && ++it != mRows.end())
        text += head(*it, end.col);
    removeChar(text, '\r');
    return text;
}

void TextBox::deleteSelection()
{
    if (!hasAnchor())
        return;
    const TextPos start = selectionStart();
    const TextPos end = selectionEnd();
    // Cursor and anchor are settled before any row changes, so every early return below leaves no
    // selection.
    mCursor = start;
    clearSelection();
    auto row = rowAt(start.row);
    auto colors = colorsAt(start.row);
    if (row == mRows.end())
        return;
    if (start.row == end.row) {
        if (start.col == end.col)
            return;
        const size_type from = std::min(columnIndex(start.col), row->size());
        const size_type count = columnIndex(end.col - start.col);
        row->erase(from, count);
        colors->erase(from, count);
        updateLongestRow();
        return;
    }
    const auto endRow = rowAt(end.row);
    const auto endColors = colorsAt(end.row);
    // List erasure leaves row and endRow valid, so the rows strictly between them go and the two
    // ends become neighbours.
    mRows.erase(std::next(row), endRow);
    mColors.erase(std::next(colors), endColors);
    if (endRow == mRows.end()) {
        // The selection ends one row past the text (a list removing its last row): the
        // start row loses its characters from the start column on and keeps its break,
        // or goes whole when that column is 0. There is no end row to cut or join.
        if (start.col <= 0) {
            mRows.erase(row);
            mColors.erase(colors);
        } else {
            // Using size() - 1 keeps the break, so "abc\n" cut from column 1 becomes "a\n".
            const size_type from = std::min(columnIndex(start.col), row->size() - 1);
            row->erase(from, row->size() - 1 - from);
            colors->erase(from, colors->size() - 1 - from);
        }
        updateLongestRow();
        return;
    }
    // The start row loses everything from the start column, its break included, and the end row
    // loses its head. joinRows then appends what is left of the end row. For rows "abc\n", "de\n",
    // "fg\n" and a selection from (0,1) to (2,1), "a" + "g\n" gives "ag\n".
    const size_type from = std::min(columnIndex(start.col), row->size());
    row->erase(from);
    colors->erase(from);
    const size_type cut = std::min(columnIndex(end.col), endRow->size());
    endRow->erase(0, cut);
    endColors->erase(0, cut);
    joinRows(start.row);
    updateLongestRow();
}

void TextBox::deleteChar(bool backward)
{
    if (!hasAnchor()) {
        startSelection();
        if (backward)
            cursorLeft();
        else
            cursorRight();
    }
    deleteSelection();
}

bool TextBox::insertChar(char c)
{
    if (hasAnchor())
        deleteSelection();
    auto row = rowAt(mCursor.row);
    auto colors = colorsAt(mCursor.row);
    const char ch = newTextColor();
    // A break splits the row: a new row holding the head and the break goes in before it, and the
    // row keeps the rest. For "abcd\n" with '\n' at column 2, the result is "ab\n" and "cd\n" with
    // the cursor at (1,0).
    if (c == '\n' || c == '\r') {
        if (row == mRows.end()) {
            // Past the last row, a row holding only the break is appended and the cursor is not
            // moved.
            mRows.emplace_back(1, c);
            mColors.emplace_back(1, ch);
        } else {
            mRows.insert(row, head(*row, mCursor.col) + c);
            mColors.insert(colors, head(*colors, mCursor.col) + ch);
            const size_type cut = std::min(columnIndex(mCursor.col), row->size());
            row->erase(0, cut);
            colors->erase(0, cut);
            // The start of the new row, however long the split row was.
            setCursor(mCursor.row + 1, 0);
        }
    } else if (row == mRows.end()) {
        // Past the last row, a character starts a new row closed by a soft break, with two colour
        // cells.
        mRows.push_back(std::string(1, c) + '\r');
        mColors.emplace_back(2, ch);
        moveCursor(0, 1);
    } else {
        OMBRIX_ASSERT(mCursor.col <= getRowLength(row));
        // The insertion always stays before the row's break, even when the column points past it.
        const size_type pos = std::min(columnIndex(mCursor.col), row->size() - 1);
        row->insert(pos, 1, c);
        colors->insert(pos, 1, ch);
        moveCursor(0, 1);
    }
    updateLongestRow();
    return showCursor();
}

void TextBox::insertText(const std::string& text)
{
    if (hasAnchor())
        deleteSelection();
    if (text.empty())
        return;
    std::vector<std::string> pieces;
    size_type begin = 0;
    for (;;) {
        // Each piece keeps the break that ends it, and the remainder becomes the last piece. So
        // "ab\ncd" splits into "ab\n" and "cd", and "ab\n" splits into "ab\n" and an empty piece.
        const size_type brk = text.find_first_of("\n\r", begin);
        if (brk == std::string::npos)
            break;
        pieces.push_back(text.substr(begin, brk - begin + 1));
        begin = brk + 1;
    }
    pieces.push_back(text.substr(begin));

    const char ch = newTextColor();
    // Empty hard-broken rows are added until the cursor's row exists.
    while (mCursor.row >= getRowCount()) {
        mRows.emplace_back("\n");
        mColors.emplace_back(1, ch);
    }
    const int r = mCursor.row;
    const int k = mCursor.col;
    auto row = rowAt(r);
    auto colors = colorsAt(r);
    OMBRIX_ASSERT(mCursor.col <= getRowLength(row));
    const size_type pos = std::min(columnIndex(k), row->size() - 1);
    if (pieces.size() == 1) {
        row->insert(pos, pieces[0]);
        colors->insert(pos, pieces[0].size(), ch);
        moveCursor(0, static_cast<int>(pieces[0].size()));
    } else {
        // The first piece closes a new row that begins with the current row's head, keeping its
        // old colour codes. Middle pieces become rows of their own. The last piece replaces the
        // head of the current row, so the tail and break follow it. Row "xyz\n", column 1 and text
        // "ab\ncd" give "xab\n" and "cdyz\n", with the cursor at (1,2).
        mRows.insert(row, row->substr(0, pos) + pieces.front());
        mColors.insert(colors, colors->substr(0, pos) + std::string(pieces.front().size(), ch));
        for (size_type i = 1; i + 1 < pieces.size(); ++i) {
            mRows.insert(row, pieces[i]);
            mColors.insert(colors, std::string(pieces[i].size(), ch));
        }
        row->replace(0, pos, pieces.back());
        colors->replace(0, pos, pieces.back().size(), ch);
        setCursor(r + static_cast<int>(pieces.size()) - 1, static_cast<int>(pieces.back().size()));
    }
    updateLongestRow();
    showCursor();
}

bool TextBox::colorSelection(char color)
{
    if (color == 0 || !hasAnchor())
        return false;
    const TextPos start = selectionStart();
    const TextPos end = selectionEnd();
    // An empty selection in a box without rows has no cell to colour.
    if (start == end && start.row >= getRowCount())
        return true;
    auto it = colorsAt(start.row);
    OMBRIX_ASSERT(it != mColors.end());
    if (it == mColors.end())
        return true;
    const auto paint = [color](std::string& codes, int from, int to) {
        const size_type first = std::min(columnIndex(from), codes.size());
        const size_type last = std::min(columnIndex(to), codes.size());
        if (first < last)
            std::fill(codes.begin() + static_cast<std::ptrdiff_t>(first),
                      codes.begin() + static_cast<std::ptrdiff_t>(last), color);
    };
    if (start.row == end.row) {
        paint(*it, start.col, end.col);
        return true;
    }
    // Each row is painted within its own codes, so the start and middle rows have their break
    // cells coloured too.
    paint(*it, start.col, static_cast<int>(it->size()));
    for (int row = start.row + 1; row < end.row && ++it != mColors.end(); ++row)
        paint(*it, 0, static_cast<int>(it->size()));
    // An end one row past the text has no codes.
    if (it != mColors.end() && ++it != mColors.end())
        paint(*it, 0, end.col);
    return true;
}

int TextBox::joinRows(int row)
{
    auto it = rowAt(row);
    auto colors = colorsAt(row);
    if (it == mRows.end())
        return 0;
    const int size = static_cast<int>(it->size());
    // The row's own break is not removed, so callers cut it first. A last row is left unchanged
    // and its size returned.
    const auto next = std::next(it);
    if (next == mRows.end())
        return size;
    const auto nextColors = std::next(colors);
    *it += *next;
    *colors += *nextColors;
    mRows.erase(next);
    mColors.erase(nextColors);
    return size;
}

int TextBox::getLogicalRowLength(Rows::const_iterator row) const
{
    if (row == mRows.end())
        return 0;
    const int size = static_cast<int>(row->size());
    // A soft break adds nothing to a text offset and a hard break adds 1, so "ab\r" counts 2 and
    // "ab\n" counts 3.
    return !row->empty() && row->back() == '\r' ? size - 1 : size;
}

int TextBox::logicalOffsetOf(TextPos pos) const
{
    int offset = 0;
    int index = 0;
    // With rows "ab\r" and "cd\n", position (1,1) is offset 2 + 1 = 3. Rows past the text add
    // nothing.
    for (auto it = mRows.cbegin(); it != mRows.cend() && index < pos.row; ++it, ++index)
        offset += getLogicalRowLength(it);
    return offset + pos.col;
}

TextPos TextBox::positionAtOffset(int offset) const
{
    int row = 0;
    for (auto it = mRows.cbegin(); it != mRows.cend(); ++it, ++row) {
        const int length = getLogicalRowLength(it);
        // Using '<=' keeps an offset at a row's end on that row: with "ab\r" and "cd\n", offset 2
        // is (0,2) and offset 3 is (1,1). Just after a hard break it gives a column past the row's
        // characters, so "ab\n" with offset 3 gives (0,3). An offset beyond the text gives a row
        // equal to the row count.
        if (offset <= length)
            break;
        offset -= length;
    }
    return TextPos{row, offset};
}

int TextBox::getLogicalCursor() const
{
    return logicalOffsetOf(mCursor);
}

void TextBox::setLogicalCursor(int offset)
{
    mCursor = positionAtOffset(offset);
}
