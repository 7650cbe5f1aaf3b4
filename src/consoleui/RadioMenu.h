#pragma once
// A list of choices under headings, without border or keyboard focus: an entry whose
// text begins with a blank is a choice, any other non-empty text a heading that cannot be
// selected.

#include "consoleui/ListBox.h"

class RadioMenu : public ListBox {
public:
    RadioMenu(float sizeX, float sizeZ, int width, int height);
    RCOBJECT_DELETE_SELF()

    bool acceptsFocus() override { return false; }
    using ListBox::addItem;
    int addItem(const std::string& key, const std::string& text) override;
};
