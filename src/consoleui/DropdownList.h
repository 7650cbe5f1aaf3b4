#pragma once
// The console's combo box: an edit field showing the chosen entry with an arrow button at
// its right end, and below them a list that opens when the button is toggled on or when
// one of the parts gets the focus, and closes when an entry is chosen, on Escape, when
// the button is toggled off and when the drop-down is told to lose the focus.

#include <string>

#include "consoleui/Button.h"
#include "consoleui/CompositeParts.h"
#include "consoleui/EditField.h"
#include "consoleui/ListBox.h"

// The drop-down's entries (a: the row height, b: the button width and the closed height).
class EmbeddedButton : public EmbeddedRowPart {
public:
    using EmbeddedRowPart::EmbeddedRowPart;
    RCOBJECT_DELETE_SELF()
    void layout(CompositeComponent& composite) override;
};

class EmbeddedEditField : public EmbeddedRowPart {
public:
    using EmbeddedRowPart::EmbeddedRowPart;
    RCOBJECT_DELETE_SELF()
    void layout(CompositeComponent& composite) override;
};

class EmbeddedListBox : public EmbeddedRowPart {
public:
    using EmbeddedRowPart::EmbeddedRowPart;
    RCOBJECT_DELETE_SELF()
    void layout(CompositeComponent& composite) override;
};

class DropdownList : public PopupComposite {
public:
    DropdownList(float sizeX, float sizeZ, float btnWidth, float btnHeight, int width, int height);
    ~DropdownList() override;
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;

    virtual void addItem(const std::string& text);
    virtual void addItem(const std::string& key, const std::string& text);
    virtual int size();
    virtual void removeItem(int index);
    virtual void clear();
    virtual void select(int index);
    virtual bool selectItemWithText(const std::string& text);
    virtual bool selectItemWithKey(const std::string& key);

    int getSelectedIndex() { return mList->getSelectedIndex(); }
    std::string getItemText(int index) { return mList->getItemText(index); }
    std::string getSelectedText() { return getItemText(getSelectedIndex()); }
    RCPtr<ListBox> getListBox() const { return mList; }
    RCPtr<EditField> getEditField() const { return mEditField; }
    Button* getButton() const { return mButton.get(); }

    void open() override;
    void close() override;
    bool isOpen() const { return !mList->isHidden(); }

private:
    // Shows or hides the list and sizes the drop-down to match.
    void showList(bool show, int height);

    RCPtr<ListBox> mList;
    RCPtr<EditField> mEditField;
    RCPtr<Button> mButton;
    int mOpenHeight;
    int mClosedHeight;
};
