#pragma once
// Entries that embed a scroll bar in a text widget: the bar sits along the right (vertical)
// or bottom (horizontal) edge and its thumb mirrors the text box's view at every layout.
// The reserve is left free at the bar's far end (the other bar's thickness when a widget
// has both).

#include "consoleui/CompositeComponent.h"

class TextBoxPeer;
class vcScrollBar;

class EmbeddedScroll : public EmbeddedComponent {
public:
    EmbeddedScroll(vcScrollBar* bar, TextBoxPeer* textBox, float reserve);

    // The child as a scroll bar; null when it is not one.
    vcScrollBar* getScrollBar() const;

protected:
    TextBoxPeer* getTextBox() const { return mTextBox; }
    float getReserve() const { return mReserve; }

private:
    TextBoxPeer* mTextBox; // not owned
    float mReserve;
};

class EmbeddedVScroll : public EmbeddedScroll {
public:
    using EmbeddedScroll::EmbeddedScroll;
    RCOBJECT_DELETE_SELF()
    void layout(CompositeComponent& composite) override;
};

class EmbeddedHScroll : public EmbeddedScroll {
public:
    using EmbeddedScroll::EmbeddedScroll;
    RCOBJECT_DELETE_SELF()
    void layout(CompositeComponent& composite) override;
};
