#pragma once
// Makes a text component editable: mouse and key cursor moves and selection, typing,
// deleting, cut, copy and paste through the process's EditClipboard, and the text
// commands layout scripts send as events. Every change of the text is announced to the
// parent with MinorChange (queued) and, on Enter or losing the focus, MajorChange (at
// once; integer 1 for Enter, 0 otherwise). Refused keys are answered with KeyIgnoredUI.

#include <string>

#include "consoleui/TextComponent.h"

class EditComponent : public TextComponent {
public:
    // The text colour is 15 when editable, 13 when read-only, fixed here.
    EditComponent(float width, float height, int columns, int rows, const std::string& text, bool editable,
                  bool wrapped);

    bool handleComponentEvent(const event::Event& event) override;
    // The LostFocus event, then the selection cleared and MajorChange 0.
    void notifyLostFocus() override;

    virtual void notifyMinorChange();
    virtual void notifyMajorChange(bool enter);

    // "|" stands for a line break; the cursor goes to (0, 0). Sends nothing.
    void setText(const std::string& text);
    std::string getText() { return getPeer().getText(); }
    void setEditable(bool editable) { mEditable = editable; }
    bool isEditable() const { return mEditable; }
    // Read-only components only: the colour of text inserted from now on.
    void setTextColor(char index);
    char getTextColor() const { return mTextColor; }

protected:
    void sendKeyIgnored();

private:
    bool handleKey(const event::Event& event);
    // Shift held: the selection grows from the cursor; otherwise it is cleared.
    void shiftSelection(bool shift);
    void changed();

    bool mEditable;
    char mTextColor;
    bool mDragging = false;
};
