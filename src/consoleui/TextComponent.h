#pragma once
// The composite behind every console widget that shows a grid of text (list box, radio
// menu, edit field, scrolling text box). It owns the text-box peer, picks at construction
// the largest font in which the requested grid fits its box, and afterwards only keeps the
// peer's visible rows and columns in step with its size.

#include <memory>

#include "TextBox/TextBoxPeer.h"
#include "consoleui/Alphabet.h"
#include "consoleui/CompositeComponent.h"

class TextComponent : public CompositeComponent {
public:
    // Sizes in console units; one row makes a single-line peer.
    TextComponent(float width, float height, int columns, int rows, bool wrapped);
    ~TextComponent() override;

    bool acceptsFocus() override { return true; }
    // The entries' layout, then the text area fitted to the new size in the same font.
    void layoutComponents() override;
    // Called by subclasses after every cursor move or edit.
    virtual void viewChanged() {}

    void chooseFont(float width, float height, int columns, int rows);
    void fitTextArea(float width, float height);
    // The visible-window cell under window pixel (x, y) given relative to the parent; not
    // offset by the scroll, and possibly outside the window.
    void pointToCell(int& row, int& column, int x, int y);
    // The last row's index; 0 when the peer has no rows.
    int getLastRow();
    void moveCursorToEnd();

    TextBoxPeer& getPeer() { return *mPeer; }
    Alphabet::FONTSIZE getFontSize() const { return mFontSize; }

private:
    std::unique_ptr<TextBoxPeer> mPeer;
    Alphabet::FONTSIZE mFontSize = Alphabet::Small;
};
