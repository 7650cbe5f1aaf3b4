/*
 * Builds a combo box from a button, an edit field and a list box, embedded under the names button,
 * editfield and listbox. It keeps the edit field's text in step with the list's selection. Item
 * methods pass through to the list and then copy the selected text into the edit field. open and
 * close toggle the button, show or hide the list, and resize the whole drop-down between its two
 * heights. Events go first through handlePopupEvent; then the handler reacts to keys, list changes
 * and button toggles.
 */
#include "consoleui/DropdownList.h"

#include "consoleui/ConsoleColors.h"
#include "consoleui/CompositeParts.h"
#include "consoleui/GuiDrawer.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"

namespace {

// The KeyPress code that closes the list; other key codes are passed to the list.
constexpr int32_t kEscape = 1;

} // namespace

void EmbeddedButton::layout(CompositeComponent& composite)
{
    // The button sits at the composite's right edge on the top row. The edit field fills that row
    // to its left, and the list takes the full width below the row.
    placeChild(*getComponent(), composite.getWidth() - mB, 0.0f, mB, mA);
}

void EmbeddedEditField::layout(CompositeComponent& composite)
{
    placeChild(*getComponent(), 0.0f, 0.0f, composite.getWidth() - mB, mA);
}

void EmbeddedListBox::layout(CompositeComponent& composite)
{
    placeChild(*getComponent(), 0.0f, mA, composite.getWidth(), composite.getHeight() - mA);
}

DropdownList::DropdownList(float sizeX, float sizeZ, float btnWidth, float btnHeight, int width, int height)
{
    const Color c(ConsoleColors::greenIndex());
    mButton = RCPtr<Button>(new Button(Button::ArrowDown, Color(c).scale(0.5f), Color(c).scale(0.75f), c));
    addComponent("button", RCPtr<EmbeddedComponent>(new EmbeddedButton(mButton.get(), btnWidth, btnHeight)));
    mEditField = RCPtr<EditField>(new EditField(sizeX, sizeZ, width, std::string(), false));
    addComponent("editfield", RCPtr<EmbeddedComponent>(new EmbeddedEditField(mEditField.get(), btnWidth, btnHeight)));
    mList = RCPtr<ListBox>(new ListBox(sizeX, sizeZ, width, height));
    addComponent("listbox", RCPtr<EmbeddedComponent>(new EmbeddedListBox(mList.get(), btnWidth, btnHeight)));
    // The drop-down starts closed: the list is hidden and the drop-down is only the button's
    // height. For example, sizeZ 200 and btnHeight 20 give an open height of 200 and a closed
    // height of 20.
    mList->setHidden(true);
    mOpenHeight = static_cast<int>(sizeZ);
    mClosedHeight = static_cast<int>(btnHeight);
    setSize(sizeX, static_cast<float>(mClosedHeight));
}

DropdownList::~DropdownList()
{
    mButton = RCPtr<Button>();
    mEditField = RCPtr<EditField>();
    mList = RCPtr<ListBox>();
}

void DropdownList::addItem(const std::string& text) { mList->addItem(text); }

void DropdownList::addItem(const std::string& key, const std::string& text) { mList->addItem(key, text); }

int DropdownList::size() { return mList->size(); }

void DropdownList::removeItem(int index)
{
    mList->removeItem(index);
    // After a removal, the edit field shows whatever entry the list now reports as selected.
    mEditField->setText(getSelectedText());
}

void DropdownList::clear()
{
    mList->clear();
    mEditField->setText(std::string());
}

void DropdownList::select(int index)
{
    mList->select(index);
    mEditField->setText(getSelectedText());
}

bool DropdownList::selectItemWithText(const std::string& text)
{
    const bool found = mList->selectItemWithText(text);
    if (found)
        mEditField->setText(text);
    return found;
}

bool DropdownList::selectItemWithKey(const std::string& key)
{
    const bool found = mList->selectItemWithKey(key);
    if (found)
        mEditField->setText(mList->getSelectedText());
    return found;
}

void DropdownList::showList(bool show, int height)
{
    mButton->setToggled(show);
    mButton->setArrowKind(show ? Button::ArrowUp : Button::ArrowDown);
    // Layouts can remove parts: a missing list is logged, not asserted.
    if (entryForComponent(mList.get()) == nullptr)
        ErrorLog::error("DropdownList::%s(%s): the list is not embedded (ecp)\n", show ? "open" : "close",
                        getName().c_str());
    else
        mList->setHidden(!show);
    // The size changes even when the list is missing, so the drop-down still grows or shrinks.
    setSize(getWidth(), static_cast<float>(height));
}

void DropdownList::open() { showList(true, mOpenHeight); }

void DropdownList::close() { showList(false, mClosedHeight); }

bool DropdownList::handleComponentEvent(const event::Event& e)
{
    const bool fromList = componentNamesMatch(e.sender, mList->getName());
    const bool fromButton = componentNamesMatch(e.sender, mButton->getName());
    bool result = false;
    // When handlePopupEvent takes the event, its result is returned as is.
    if (handlePopupEvent(e, *mList, result))
        return result;
    switch (e.type) {
    case event::KeyPress:
        if (!hasFocus())
            return false;
        if (e.i == kEscape) {
            close();
            takeFocus();
        } else {
            // Other keys go to the list, which is given the focus before it handles them. The
            // focus then returns here, so later keys reach the drop-down again.
            mList->takeFocus();
            mList->handleComponentEvent(e);
            takeFocus();
        }
        return true;
    case event::MinorChange:
        if (!fromList)
            return false;
        // A new highlight in the list is copied into the edit field by a DoSetText event carrying
        // the index and the text.
        sendEvent(event::Event(event::DoSetText, getName(), mEditField->getName(), 0, 0, 0, getSelectedIndex(), 0.0f,
                               mList->getSelectedText()),
                  false);
        forwardToParent(*this, e);
        return CompositeComponent::handleComponentEvent(e);
    case event::MajorChange:
        if (fromList) {
            loseFocus();
            close();
            forwardToParent(*this, e);
        } else if (fromButton) {
            // The button's toggle state decides whether the list opens or closes.
            if (mButton->isToggled())
                open();
            else
                close();
        }
        return CompositeComponent::handleComponentEvent(e);
    case event::DoLoseFocus:
        loseFocus();
        close();
        return CompositeComponent::handleComponentEvent(e);
    default:
        return CompositeComponent::handleComponentEvent(e);
    }
}

void DropdownList::drawSelf()
{
    const float alpha = getAlpha();
    // The background is drawn at 90% of the fade value, then the parts, then a frame around the
    // button on top.
    drawBackground(Color(0).scaleAlpha(0.9f * alpha));
    CompositeComponent::drawSelf();
    const float w = getWidth();
    GuiDrawer().drawRect(w - mButton->getWidth(), 0.0f, w, mButton->getHeight(), halfGreen().scaleAlpha(alpha), false,
                         2);
}
