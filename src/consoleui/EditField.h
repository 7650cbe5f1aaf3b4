#pragma once
// A one-row edit component. Enter reports the text (MajorChange 1) and gives up the focus;
// losing the focus reports it again (MajorChange 0) and shows the field from its first
// column. The command console locks the focus on its command line while it is open.

#include "consoleui/EditComponent.h"

class EditField : public EditComponent {
public:
    EditField(float width, float height, int columns, const std::string& text, bool editable);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;
    // With the focus locked the field always has the focus and the four below do nothing.
    bool hasFocus() override;
    void takeFocus() override;
    void loseFocus() override;
    void notifyGotFocus() override;
    void notifyLostFocus() override;

    virtual void setFocusLocked(bool locked) { mFocusLocked = locked; }
    bool isFocusLocked() const { return mFocusLocked; }

private:
    bool mFocusLocked = false;
};
