/*
 * Builds the edit field, wrapped box or plain box behind a TextBoxPeer. It also holds in a
 * namespace-scope variable the single selection bit that the static accessors set and read for all
 * peers.
 */
#include "TextBox/TextBoxPeer.h"

#include "TextBox/TextBox.h"
#include "TextBox/TextBoxEditField.h"
#include "TextBox/TextBoxWrapped.h"

namespace {

char gSelectionColorBit = static_cast<char>(128);

} // namespace

TextBoxPeer::TextBoxPeer(int rows, int columns, bool wrapped)
{
    if (rows == 1)
        mImpl = std::make_unique<TextBoxEditField>(columns);
    else if (wrapped)
        mImpl = std::make_unique<TextBoxWrapped>(rows, columns);
    else
        mImpl = std::make_unique<TextBox>(rows, columns);
}

TextBoxPeer::~TextBoxPeer() = default;

void TextBoxPeer::setSelectionColorBit(char bit)
{
    gSelectionColorBit = bit;
}

char TextBoxPeer::getSelectionColorBit()
{
    return gSelectionColorBit;
}
