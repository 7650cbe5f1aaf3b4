/*
 * Builds the console text palette once, on first use, and looks colours up by code. The size is
 * twice the selection bit, so every code with that bit set falls into the white upper half.
 */
#include "consoleui/ConsoleColors.h"

#include "TextBox/TextBoxPeer.h"
#include "util/ErrorLog.h"

ConsoleColors& ConsoleColors::getInstance()
{
    static ConsoleColors colors;
    return colors;
}

ConsoleColors::ConsoleColors()
{
    // The smallest power of two not below the number of standard colours.
    int bit = 1;
    // With 16 standard colours the bit stays 16; the palette then has 32 entries, codes 16 to 31
    // all white.
    while (bit < Color::STANDARD_COLOR_COUNT)
        bit <<= 1;
    OMBRIX_ASSERT(bit < 0x100);
    TextBoxPeer::setSelectionColorBit(static_cast<char>(bit));

    // Every slot starts as colour 8, the white of whiteIndex; the standard colours then overwrite
    // the first slots.
    mPalette.assign(static_cast<std::size_t>(2 * bit), Color(8));
    for (int i = 0; i < Color::STANDARD_COLOR_COUNT; ++i)
        mPalette[static_cast<std::size_t>(i)] = Color(i);
}

Color ConsoleColors::colorAt(int index) const
{
    if (index >= 0 && static_cast<std::size_t>(index) < mPalette.size())
        return mPalette[static_cast<std::size_t>(index)];
    // Negative codes and codes past the palette both give the green entry.
    return mPalette[greenIndex()];
}
