#pragma once
// Reads a range of a text box's rows as a stream of word and break tokens for rewrap.

#include <list>
#include <string>

#include "TextBox/WrapToken.h"

class WrapGetter {
public:
    using Rows = std::list<std::string>;

    // Starts at `first` (and its colour row); `stop` is the row after the last one asked
    // for, or the end of the rows.
    WrapGetter(const Rows& rows, const Rows& colors, Rows::const_iterator first,
               Rows::const_iterator firstColors, Rows::const_iterator stop);

    void findEol();
    void nextRow();
    // Fills the token; true for the break that reaches the stop row or for the end.
    bool getToken(WrapToken& token);

    Rows::const_iterator currentRow() const { return mCurrent; }
    Rows::const_iterator currentColors() const { return mCurrentColors; }

private:
    const Rows& mRows;
    const Rows& mColors;
    Rows::const_iterator mCurrent;
    Rows::const_iterator mStop;
    Rows::const_iterator mCurrentColors;
    int mPosition = 0;
    int mEndOfLine = 0;
    bool mDone = false;
    bool mAtEnd = false;
};
