#include "util/TextScanner.h"

bool TextScanner::skipBlanks()
{
    const std::size_t start = mPosition;
    // As signed bytes, the high half counts as below 32.
    while (mPosition < mText.size() && static_cast<signed char>(mText[mPosition]) <= 32)
        ++mPosition;
    return mPosition != start;
}

bool TextScanner::consume(const std::string& prefix)
{
    if (mText.compare(mPosition, prefix.size(), prefix) != 0)
        return false;
    mPosition += prefix.size();
    return true;
}
