#include "TextBox/TextBoxWrapped.h"

TextBoxWrapped::TextBoxWrapped(int visibleRows, int visibleColumns)
    : TextBox(visibleRows, visibleColumns)
{
}

void TextBoxWrapped::setText(const std::string& text)
{
    TextBox::setText(text);
    if (text.empty())
        return;
    mCursor = TextPos{0, 0};
    rewrap(0, -1);
    // Soft breaks alone flow away to no rows at all: the cursor then stays at (0, 0).
    mCursor = getRowCount() == 0 ? TextPos{0, 0} : TextPos{getRowCount() - 1, getRowLength(getRowCount() - 1)};
}

std::string TextBoxWrapped::getText() const
{
    std::string text;
    for (const std::string& row : mRows)
        text += row;
    return text;
}

void TextBoxWrapped::deleteSelection()
{
    TextBox::deleteSelection();
    const int r = mCursor.row;
    // Starting a row above lets a word move back up when the edit made room for it.
    rewrap(r > 0 ? r - 1 : r, r);
}

bool TextBoxWrapped::insertChar(char c)
{
    const bool visible = TextBox::insertChar(c);
    const int r = mCursor.row;
    rewrap(r > 0 ? r - 1 : r, r + 1);
    return visible;
}

void TextBoxWrapped::insertText(const std::string& text)
{
    for (const char c : text)
        insertChar(c);
}
