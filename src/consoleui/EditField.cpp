/*
 * A one-row, unwrapped EditComponent whose focus can be locked: while mFocusLocked is set,
 * hasFocus reports true and takeFocus, loseFocus and both focus notifications do nothing. Enter is
 * caught before the base handler so the field reports its text and then drops the focus, and
 * drawSelf draws a border, the single screen row and, when editable and focused, the cursor.
 */
#include "consoleui/EditField.h"

#include "consoleui/ConsoleColors.h"
#include "consoleui/TranslateKey.h"
#include "event/EventTypes.h"

EditField::EditField(float width, float height, int columns, const std::string& text, bool editable)
    : EditComponent(width, height, columns, 1, text, editable, false)
{
}

bool EditField::handleComponentEvent(const event::Event& e)
{
    // Enter is handled here before EditComponent sees it; every other key and event falls through
    // to the base.
    if (e.type == event::KeyPress) {
        // This hasFocus is the override, so a locked field always takes keys.
        if (!hasFocus())
            return false;
        if (translateKey(e.i, e.mod) == editkey::Enter) {
            notifyMajorChange(true);
            loseFocus();
            return true;
        }
    }
    return EditComponent::handleComponentEvent(e);
}

bool EditField::hasFocus() { return mFocusLocked || EditComponent::hasFocus(); }

void EditField::takeFocus()
{
    if (!mFocusLocked)
        EditComponent::takeFocus();
}

void EditField::loseFocus()
{
    if (!mFocusLocked)
        EditComponent::loseFocus();
}

void EditField::notifyGotFocus()
{
    if (!mFocusLocked)
        EditComponent::notifyGotFocus();
}

void EditField::notifyLostFocus()
{
    if (mFocusLocked)
        return;
    EditComponent::notifyLostFocus();
    TextBoxPeer& peer = getPeer();
    // Scrolling back by the current left column shows the field from column 0 again.
    peer.scrollColumns(-peer.getLeftColumn());
}

void EditField::drawSelf()
{
    TextBoxPeer& peer = getPeer();
    const std::string text = peer.getScreenRow(0);
    const std::string codes = peer.getScreenRowColors(0);
    const ConsoleColors& colors = ConsoleColors::getInstance();
    const std::vector<Color>& palette = colors.getPalette();
    const float alpha = getAlpha();
    // The border takes the text colour, scaled by the component's alpha.
    drawBorder(colors.colorAt(static_cast<unsigned char>(getTextColor())).scaleAlpha(alpha), 0);

    const math::Point& at = getPosition().position;
    Alphabet& alphabet = Alphabet::getInstance();
    alphabet.drawColoredText(text, codes, palette, alpha, at.x, at.z, getFontSize());
    if (isEditable() && hasFocus()) {
        int row = 0;
        int column = 0;
        peer.getCursorOnScreen(&row, &column);
        alphabet.drawCursor(row, column, at.x, at.z, palette[ConsoleColors::whiteIndex()], alpha, getFontSize());
    }
}
