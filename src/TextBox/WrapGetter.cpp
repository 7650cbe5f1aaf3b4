/*
 * Reads rows from a start row up to a stop row as word and break tokens for rewrap. Each getToken
 * call does one of two things. Before the row's first '\r' or '\n', it cuts the next word together
 * with the blanks that follow it. At that break, it returns a hard or soft break and moves the row
 * and colour iterators on together. mDone becomes true when the flow reaches the stop row or the
 * end, and mAtEnd makes every later call return an End token.
 */
#include "TextBox/WrapGetter.h"

#include <algorithm>

#include "util/ErrorLog.h"

namespace {

using size_type = std::string::size_type;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

WrapGetter::WrapGetter(const Rows& rows, const Rows& colors, Rows::const_iterator first,
                       Rows::const_iterator firstColors, Rows::const_iterator stop)
    : mRows(rows), mColors(colors), mCurrent(first), mStop(stop), mCurrentColors(firstColors)
{
    // Starting past the last row makes the very first getToken call return End.
    if (mCurrent == mRows.end()) {
        mDone = true;
        mAtEnd = true;
        mEndOfLine = 0;
    } else {
        findEol();
    }
}

void WrapGetter::findEol()
{
    const size_type eol = mCurrent->find_first_of("\r\n");
    if (eol != std::string::npos) {
        mEndOfLine = static_cast<int>(eol);
        return;
    }
    // When a row has no break, its whole length counts as words; getToken then finds no '\n' past
    // the row's end and returns a soft break.
    if (ErrorLog::isEnabled('e'))
        ErrorLog::writeLine("WrapGetter: Can't find an EOL on this line: '" + *mCurrent + "'");
    mEndOfLine = static_cast<int>(mCurrent->size());
}

void WrapGetter::nextRow()
{
    if (mCurrent == mRows.end()) {
        mPosition = 0;
        mEndOfLine = 0;
        return;
    }
    ++mCurrent;
    // The colour iterator moves in step with the row iterator, so each token's codes come from the
    // matching colour row.
    ++mCurrentColors;
    mPosition = 0;
    if (mCurrent == mRows.end()) {
        mEndOfLine = 0;
        mDone = true;
        mAtEnd = true;
        return;
    }
    findEol();
    // The stop row is reached only through the previous row's break, so that break token is the
    // one that returns true.
    if (mCurrent == mStop)
        mDone = true;
}

bool WrapGetter::getToken(WrapToken& token)
{
    token.visibleLength = 0;
    if (mAtEnd) {
        token.kind = WrapToken::End;
        token.text.clear();
        token.colors.clear();
        return true;
    }
    const std::string& row = *mCurrent;
    // For example, the row "ab  cd\r" at position 0 stops a at 2 and b at 4, giving the text "ab
    // " with visibleLength 2; the next call starts at 4.
    if (mPosition < mEndOfLine) {
        int a = mPosition;
        while (a < mEndOfLine && !isBlank(row[static_cast<size_type>(a)]))
            ++a;
        int b = a;
        while (b < mEndOfLine && isBlank(row[static_cast<size_type>(b)]))
            ++b;
        const auto from = static_cast<size_type>(mPosition);
        const auto count = static_cast<size_type>(b - mPosition);
        token.kind = WrapToken::Word;
        token.text.assign(row, from, count);
        // Clamping the start keeps a colour row shorter than its text row from being read past its
        // end; the token then gets fewer codes, or none.
        token.colors.assign(*mCurrentColors, std::min(from, mCurrentColors->size()), count);
        token.visibleLength = a - mPosition;
        mPosition = b;
        return false;
    }
    const bool hard = mPosition < static_cast<int>(row.size()) && row[static_cast<size_type>(mPosition)] == '\n';
    token.kind = hard ? WrapToken::HardBreak : WrapToken::SoftBreak;
    token.text.assign(1, hard ? '\n' : '\r');
    // A break carries the single colour code 1, the same code that WrapLineBuilder::endLine gives
    // the soft breaks it adds.
    token.colors.assign(1, 1);
    nextRow();
    return mDone;
}
