/*
 * A borderless ListBox whose addItem turns every non-empty entry not starting with a blank into an
 * unselectable heading.
 */
#include "consoleui/RadioMenu.h"

RadioMenu::RadioMenu(float sizeX, float sizeZ, int width, int height) : ListBox(sizeX, sizeZ, width, height)
{
    setDrawBorder(false);
}

int RadioMenu::addItem(const std::string& key, const std::string& text)
{
    const int index = ListBox::addItem(key, text);
    if (!text.empty() && text[0] != ' ')
        setItemSelectable(index, false);
    return index;
}
