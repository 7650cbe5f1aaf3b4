#include "TextBox/WrapLineBuilder.h"

#include <algorithm>

WrapLineBuilder::WrapLineBuilder(int width)
    : mWidth(std::max(width, 1)) // a narrower row could never take a word: the wrap must end
{
    reset();
}

void WrapLineBuilder::reset()
{
    mLine.clear();
    mLineColors.clear();
    mRoom = mWidth;
}

void WrapLineBuilder::endLine()
{
    if (mLine.empty() || mLine.back() != '\n') {
        mLine += '\r';
        mLineColors += static_cast<char>(1);
    }
    mOutRows.push_back(std::move(mLine));
    mOutColors.push_back(std::move(mLineColors));
    reset();
}

bool WrapLineBuilder::addToken(WrapToken& token)
{
    switch (token.kind) {
    case WrapToken::SoftBreak:
        if (mRoom > 0)
            return false; // the next input row continues this line
        endLine();
        return true;
    case WrapToken::HardBreak:
        mLine += token.text;
        mLineColors += token.colors;
        endLine();
        return true;
    case WrapToken::End:
        if (!mLine.empty())
            endLine();
        return true;
    default:
        break;
    }
    int visible = token.visibleLength;
    if (visible > mRoom && !mLine.empty())
        endLine();
    while (visible > mRoom) {
        // A word longer than a whole row is cut into pieces of the width.
        mLine.append(token.text, 0, static_cast<std::string::size_type>(mWidth));
        mLineColors.append(token.colors, 0, static_cast<std::string::size_type>(mWidth));
        endLine();
        token.dropFront(mWidth);
        visible -= mWidth;
    }
    mLine += token.text;
    mLineColors += token.colors;
    mRoom -= static_cast<int>(token.text.size());
    return false;
}
