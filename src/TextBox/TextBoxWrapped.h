#pragma once
// A TextBox whose rows are re-flowed to the window width after every edit, so that it
// never scrolls sideways. Its getText keeps the soft breaks.

#include "TextBox/TextBox.h"

class TextBoxWrapped : public TextBox {
public:
    TextBoxWrapped(int visibleRows, int visibleColumns);
    ~TextBoxWrapped() override = default;

    void setText(const std::string& text) override;
    std::string getText() const override;
    void deleteSelection() override;
    bool insertChar(char c) override;
    void insertText(const std::string& text) override;
};
