#pragma once
// The console's multi-row text box: an edit component with a vertical scroll bar on its
// right edge and, unless it wraps its text, a horizontal one along its bottom edge. The
// bars follow the text's window and scroll it when moved; Up, Down, Page Up and Page Down
// move the cursor by rows, and Enter in an editable box starts a new row.

#include <string>

#include "consoleui/EditComponent.h"
#include "consoleui/ScrollBar.h"

class TextBoxUI : public EditComponent {
public:
    TextBoxUI(float width, float height, int columns, int rows, const std::string& text, bool editable,
              bool wrapped);
    ~TextBoxUI() override;
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;
    // The entries, then the text window fitted to what the bars leave.
    void layoutComponents() override;
    // Every cursor move and edit brings the thumbs up to date.
    void viewChanged() override { layoutComponents(); }

    // Rewraps rows firstRow..lastRow (-1: to the end) after a new text.
    virtual void rewrap(int firstRow, int lastRow);
    // MajorChange from the box to its parent, dispatched at once.
    virtual void notifyEnter();

    vcScrollBar* getVerticalBar() const { return mVertical.get(); }
    vcScrollBar* getHorizontalBar() const { return mHorizontal.get(); }

private:
    bool handleKey(const event::Event& event);
    float barWidth() const { return mVertical ? mVertical->getWidth() : 0.0f; }
    float barHeight() const { return mHorizontal ? mHorizontal->getHeight() : 0.0f; }

    RCPtr<vcScrollBar> mVertical;
    RCPtr<vcScrollBar> mHorizontal;
};
