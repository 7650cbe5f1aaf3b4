/*
 * Cuts a row to the window in place: with skip 2 and width 3, "abcdef" becomes "cde", and "ab"
 * becomes three fill characters.
 */
#include "TextBox/CutToWindow.h"

#include <algorithm>

void cutToWindow(std::string& text, int skip, int width, char fill)
{
    if (skip > 0)
        text.erase(0, std::min<std::string::size_type>(static_cast<std::string::size_type>(skip), text.size()));
    text.resize(static_cast<std::string::size_type>(std::max(width, 0)), fill);
}
