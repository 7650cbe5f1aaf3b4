/*
 * Routes mouse, key and script command events for an edit component onto its TextBoxPeer, which
 * holds the text, cursor and selection. Mouse presses and drags place the cursor and the
 * selection, keys are mapped by translateKey and then edit or move, and the Do* events carry
 * script commands with their arguments in the event's integers and string. Each change of the text
 * goes through changed(), which queues MinorChange and then calls viewChanged; cursor moves call
 * viewChanged alone. Read-only components still move, select and copy, but answer editing keys
 * with KeyIgnoredUI.
 */
#include "consoleui/EditComponent.h"

#include "consoleui/ConsoleColors.h"
#include "consoleui/EventBindings.h"
#include "consoleui/TranslateKey.h"
#include "event/EventTypes.h"
#include "util/StringUtil.h"

namespace {

constexpr int32_t kBackspace = 14;
// Never made by the key translation; a posted KeyPress carrying it empties the text.
constexpr int32_t kClearText = 4110;

} // namespace

EditComponent::EditComponent(float width, float height, int columns, int rows, const std::string& text,
                             bool editable, bool wrapped)
    : TextComponent(width, height, columns, rows, wrapped), mEditable(editable),
      mTextColor(static_cast<char>(editable ? ConsoleColors::yellowIndex() : ConsoleColors::greenIndex()))
{
    // The colour is set before the text, so the initial text is inserted in mTextColor.
    getPeer().setColor(mTextColor);
    getPeer().setText(text);
}

void EditComponent::setText(const std::string& text)
{
    std::string copy = text;
    replaceChar(copy, '|', '\n');
    TextBoxPeer& peer = getPeer();
    peer.setText(copy);
    // The cursor is reset whatever its place was; viewChanged redraws but no MinorChange is sent,
    // so callers that must announce the change do it themselves, as DoSetText does.
    peer.setCursor(0, 0);
    viewChanged();
}

void EditComponent::setTextColor(char index)
{
    // Editable components keep their fixed colour; the call is ignored for them.
    if (mEditable)
        return;
    mTextColor = index;
    getPeer().setColor(index);
}

void EditComponent::notifyMinorChange()
{
    // Queued (second argument false), with the whole current text in the string field so the
    // parent need not read it back.
    sendEvent(event::Event(event::MinorChange, getName(), getParentName(), 0, 0, 0, 0, 0.0f, getText()), false);
}

void EditComponent::notifyMajorChange(bool enter)
{
    sendEvent(event::Event(event::MajorChange, getName(), getParentName(), 0, 0, 0, enter ? 1 : 0, 0.0f, getText()),
              true);
}

void EditComponent::sendKeyIgnored() { sendEvent(event::Event(event::KeyIgnoredUI, getName()), false); }

void EditComponent::notifyLostFocus()
{
    TextComponent::notifyLostFocus();
    getPeer().clearSelection();
    notifyMajorChange(false);
}

void EditComponent::changed()
{
    notifyMinorChange();
    viewChanged();
}

void EditComponent::shiftSelection(bool shift)
{
    if (shift)
        getPeer().startSelection();
    else
        getPeer().clearSelection();
}

bool EditComponent::handleComponentEvent(const event::Event& e)
{
    int row = 0;
    int column = 0;
    // The cell is computed for every event, but only the mouse cases use row and column.
    pointToCell(row, column, e.x, e.y);
    TextBoxPeer& peer = getPeer();

    switch (e.type) {
    case event::MouseMove:
        // The cursor follows the pointer only between a left press and its release; plain hovering
        // moves nothing.
        if (mDragging)
            peer.setCursorOnScreen(row, column);
        return false;
    case event::MouseDownLeft:
        // Without Shift the old selection is cleared; then the cursor goes to the pressed cell and
        // startSelection is called there, which later drag moves extend.
        shiftSelection((e.mod & event::ModShift) != 0);
        peer.setCursorOnScreen(row, column);
        peer.startSelection();
        mDragging = true;
        return false;
    case event::MouseUpLeft:
    case event::MouseUpLeftNotify:
        mDragging = false;
        return false;
    case event::KeyPress:
        if (!hasFocus())
            return false;
        return handleKey(e);
    case event::DoSetText:
        // setText sends nothing itself, so the MinorChange is sent here.
        setText(e.s);
        notifyMinorChange();
        return true;
    case event::DoSetCursor:
        // A nonzero integer calls moveCursor, zero calls setCursor; both take y as the row and x
        // as the column.
        if (e.i != 0)
            peer.moveCursor(e.y, e.x);
        else
            peer.setCursor(e.y, e.x);
        viewChanged();
        return true;
    case event::DoSelectText:
        // Nonzero selects the whole text: anchor at (0, 0), cursor at the end. Zero clears the
        // selection and calls startSelection.
        if (e.i != 0) {
            peer.setSelectionAnchor(0, 0);
            moveCursorToEnd();
            viewChanged();
        } else {
            peer.clearSelection();
            peer.startSelection();
        }
        return true;
    case event::DoReplaceSel:
        peer.insertText(e.s);
        notifyMinorChange();
        viewChanged();
        return true;
    case event::DoAppendText:
        // Dropping the selection and moving to the end first makes insertText append rather than
        // replace a selection, as it does for DoReplaceSel.
        peer.clearSelection();
        moveCursorToEnd();
        // Zero keeps the peer's current colour. Example: 3 is used as given, 20 or -1 become the
        // green index.
        if (e.i != 0) {
            // Scripts pass any integer: codes outside the standard colours append in green.
            const bool standard = e.i >= 1 && e.i <= 15;
            peer.setColor(static_cast<char>(standard ? e.i : ConsoleColors::greenIndex()));
        }
        peer.insertText(e.s);
        // Appending an empty string sends no MinorChange.
        if (!e.s.empty())
            changed();
        return true;
    case event::DoDeleteText:
        // The flag is the one handleKey passes for Backspace: integer 0 deletes like Backspace,
        // nonzero like Delete.
        peer.deleteChar(e.i == 0);
        changed();
        return true;
    default:
        return false;
    }
}

bool EditComponent::handleKey(const event::Event& e)
{
    TextBoxPeer& peer = getPeer();
    const int32_t code = translateKey(e.i, e.mod);
    const bool shift = (e.mod & event::ModShift) != 0;
    const bool control = (e.mod & event::ModCtrl) != 0;
    int row = 0;
    int column = 0;
    // The row is read before any change; Home and End use it.
    peer.getCursor(&row, &column);

    // Codes isModifierKey accepts are consumed with no effect.
    if (isModifierKey(code))
        return true;
    switch (code) {
    case kBackspace:
    case editkey::Delete:
        if (!mEditable) {
            sendKeyIgnored();
            return true;
        }
        peer.deleteChar(code == kBackspace);
        changed();
        return true;
    case F2_SCAN_CODE:
        // Left unhandled (false) so the key goes on to other handlers.
        return false;
    case editkey::Home:
        shiftSelection(shift);
        // Ctrl+Home goes to the first row, plain Home to the start of the current row.
        peer.setCursor(control ? 0 : row, 0);
        viewChanged();
        return true;
    case editkey::Up:
    case editkey::PageUp:
    case editkey::Down:
    case editkey::PageDown:
        // Vertical moves are refused and reported as ignored, so whoever receives KeyIgnoredUI can
        // act on them.
        sendKeyIgnored();
        return true;
    case editkey::Left:
    case editkey::Right:
        shiftSelection(shift);
        if (code == editkey::Left)
            peer.cursorLeft();
        else
            peer.cursorRight();
        viewChanged();
        return true;
    case editkey::End: {
        shiftSelection(shift);
        // Ctrl+End goes to the last row; the column is that row's length, just past its last
        // character.
        const int target = control ? getLastRow() : row;
        peer.setCursor(target, peer.getRowLength(target));
        viewChanged();
        return true;
    }
    case editkey::Enter:
        // Reports the text with integer 1 but keeps the focus; EditField gives it up as well.
        notifyMajorChange(true);
        return true;
    case editkey::Copy: {
        // Copy works on read-only text too; an empty selection leaves the clipboard as it was.
        const std::string selected = peer.getSelectedText();
        if (!selected.empty())
            EditClipboard::getInstance().setText(selected);
        return true;
    }
    case editkey::Cut: {
        if (!mEditable) {
            sendKeyIgnored();
            return true;
        }
        const std::string selected = peer.getSelectedText();
        if (!selected.empty()) {
            EditClipboard::getInstance().setText(selected);
            // The text is on the clipboard before it is deleted, and only a non-empty selection
            // counts as a change.
            peer.deleteSelection();
            changed();
        }
        return true;
    }
    case editkey::Paste: {
        if (!mEditable) {
            sendKeyIgnored();
            return true;
        }
        const std::string text = EditClipboard::getInstance().getText();
        peer.insertText(text);
        if (!text.empty())
            changed();
        return true;
    }
    case kClearText:
        if (!mEditable)
            sendKeyIgnored();
        else
            peer.setText(std::string());
        return true;
    default:
        // Keys without a character (function keys, Insert) type nothing.
        if (e.s.empty() || !mEditable) {
            sendKeyIgnored();
            return true;
        }
        peer.insertChar(e.s[0]);
        changed();
        return true;
    }
}
