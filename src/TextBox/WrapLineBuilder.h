#pragma once
// Assembles wrap tokens into rows of at most `width` characters of words (the blanks
// after a word may run past it); rows that wrapping cuts end with a soft break.

#include <list>
#include <string>

#include "TextBox/WrapToken.h"

class WrapLineBuilder {
public:
    explicit WrapLineBuilder(int width);

    void reset();
    // True when the token finished the flow (a break or the end was placed).
    bool addToken(WrapToken& token);

    std::list<std::string>& outRows() { return mOutRows; }
    std::list<std::string>& outColors() { return mOutColors; }

private:
    void endLine();

    std::string mLine;
    std::string mLineColors;
    int mWidth;
    int mRoom = 0;
    std::list<std::string> mOutRows;
    std::list<std::string> mOutColors;
};
