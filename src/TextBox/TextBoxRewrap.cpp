// TextBox::rewrap: rebuilds a range of rows from the text they hold so that each fits
// the window width, joining soft-broken rows and cutting them anew.
#include <algorithm>
#include <iterator>

#include "TextBox/TextBox.h"
#include "TextBox/WrapGetter.h"
#include "TextBox/WrapLineBuilder.h"

// A cursor past the text's last hard break stood on an empty soft row that the flow
// drops; put such a row back so the cursor keeps its line (Enter at the end of the text).
void TextBox::keepRowPastLastBreak(int cursorOffset)
{
    if (cursorOffset <= 0 || mRows.empty() || mRows.back().back() != '\n')
        return;
    int length = 0;
    for (auto it = mRows.cbegin(); it != mRows.cend(); ++it)
        length += getLogicalRowLength(it);
    if (cursorOffset < length)
        return;
    mRows.emplace_back("\r");
    mColors.emplace_back(1, 1);
}

void TextBox::rewrap(int firstRow, int lastRow)
{
    const int width = std::max(1, getVisibleColumns() - 1);
    const int cursorOffset = getLogicalCursor();
    // The anchor keeps its place in the text too, so that a selection still covers the
    // same characters and never points past the rebuilt rows.
    const bool anchorPastText = hasAnchor() && mAnchor.row >= getRowCount();
    const int anchorOffset = hasAnchor() ? logicalOffsetOf(mAnchor) : 0;

    const auto first = rowAt(firstRow);
    auto stop = mRows.cend();
    if (lastRow >= 0) {
        const auto last = rowAt(lastRow);
        if (last != mRows.end())
            stop = std::next(last);
    }
    WrapGetter getter(mRows, mColors, first, colorsAt(firstRow), stop);
    WrapLineBuilder builder(width);
    WrapToken token;
    for (;;) {
        const bool atStop = getter.getToken(token);
        if (builder.addToken(token) && atStop)
            break;
    }

    // Replace the rows that were read (firstRow up to the getter's row) by the built ones.
    const auto rowsEnd = mRows.erase(first, getter.currentRow());
    mRows.splice(rowsEnd, builder.outRows());
    const auto colorsEnd = mColors.erase(colorsAt(firstRow), getter.currentColors());
    mColors.splice(colorsEnd, builder.outColors());
    updateLongestRow();
    keepRowPastLastBreak(cursorOffset);

    // Back to the cursor's offset; the left-then-right move lands a cursor that stands one
    // past a hard break on the next row's start. A cursor at the very start stays there.
    setLogicalCursor(cursorOffset);
    cursorLeft();
    if (cursorOffset > 0)
        cursorRight();

    if (anchorPastText) {
        mAnchor = TextPos{getRowCount(), 0};
    } else if (hasAnchor()) {
        TextPos anchor = positionAtOffset(anchorOffset);
        if (anchor.col > getRowLength(anchor.row) && anchor.row + 1 < getRowCount())
            anchor = TextPos{anchor.row + 1, 0};
        setSelectionAnchor(anchor.row, anchor.col);
    }
}
