/*
 * Builds a text box from EditComponent plus scroll bars: a vertical bar always, and a horizontal
 * one only when lines are not wrapped, each placed in an embedded scroll component tied to the
 * text peer. The text area is the box minus the bars' thickness. Change events from the bars
 * become scroll positions on the peer, keys go through handleKey for row movement and Enter, and
 * drawSelf draws the border, the child components, the visible rows and the cursor.
 */
#include "consoleui/TextBoxUI.h"

#include <cmath>

#include "consoleui/ConsoleColors.h"
#include "consoleui/EmbeddedScroll.h"
#include "consoleui/TranslateKey.h"
#include "event/EventTypes.h"

TextBoxUI::TextBoxUI(float width, float height, int columns, int rows, const std::string& text, bool editable,
                     bool wrapped)
    : EditComponent(width, height, columns, rows, text, editable, wrapped)
{
    // The bars use the text color from the console palette.
    const Color color = ConsoleColors::getInstance().colorAt(static_cast<unsigned char>(getTextColor()));
    mVertical = RCPtr<vcScrollBar>(new vcScrollBar(true));
    mVertical->setColor(color);
    if (!wrapped) {
        mHorizontal = RCPtr<vcScrollBar>(new vcScrollBar(false));
        mHorizontal->setColor(color);
        addComponent("horizontal", RCPtr<EmbeddedComponent>(
                                       new EmbeddedHScroll(mHorizontal.get(), &getPeer(), mVertical->getWidth())));
    }
    addComponent("vertical", RCPtr<EmbeddedComponent>(new EmbeddedVScroll(mVertical.get(), &getPeer(), barHeight())));
    // The font is chosen for the area inside the bars, not for the whole box.
    chooseFont(width - barWidth(), height - barHeight(), columns, rows);
    // The bars in place before the creator first sizes the box.
    layoutComponents();
}

TextBoxUI::~TextBoxUI()
{
    mHorizontal = RCPtr<vcScrollBar>();
    mVertical = RCPtr<vcScrollBar>();
}

void TextBoxUI::layoutComponents()
{
    TextComponent::layoutComponents();
    // After the base class lays out the children, the text area is fitted to the box's size minus
    // the bars.
    fitTextArea(getWidth() - barWidth(), getHeight() - barHeight());
}

void TextBoxUI::rewrap(int firstRow, int lastRow) { getPeer().rewrap(firstRow, lastRow); }

void TextBoxUI::notifyEnter()
{
    // A MajorChange addressed to the parent is sent on each Enter that inserts a newline.
    sendEvent(event::Event(event::MajorChange, getName(), getParentName(), 0, 0, 0, 0, 0.0f, std::string()), true);
}

void TextBoxUI::drawSelf()
{
    TextBoxPeer& peer = getPeer();
    // An empty text has no rows: the arrows then step by the whole extent.
    const int rowCount = peer.getRowCount();
    // Example: 50 rows give a big step of 0.02, one row per arrow press.
    if (mVertical)
        mVertical->setBigStep(rowCount > 0 ? 1.0f / static_cast<float>(rowCount) : 1.0f);

    const ConsoleColors& colors = ConsoleColors::getInstance();
    const std::vector<Color>& palette = colors.getPalette();
    const float alpha = getAlpha();
    drawBorder(colors.colorAt(static_cast<unsigned char>(getTextColor())).scaleAlpha(alpha), 0);
    CompositeComponent::drawSelf();

    const Alphabet::FONTSIZE font = getFontSize();
    const float lineHeight = std::trunc(Alphabet::charHeightConsole(font));
    const math::Point& at = getPosition().position;
    // Truncating the rows' top and height spaces them by whole units.
    const float z0 = std::trunc(at.z);
    Alphabet& alphabet = Alphabet::getInstance();
    const int visible = peer.getVisibleRows();
    for (int i = 0; i < visible; ++i)
        alphabet.drawColoredText(peer.getScreenRow(i), peer.getScreenRowColors(i), palette, alpha, at.x,
                                 z0 + static_cast<float>(i) * lineHeight, font);
    // The cursor is drawn only for an editable box with focus, and only while the peer reports it
    // visible.
    if (isEditable() && hasFocus() && peer.isCursorVisible()) {
        int row = 0;
        int column = 0;
        peer.getCursorOnScreen(&row, &column);
        alphabet.drawCursor(row, column, at.x, at.z, palette[ConsoleColors::whiteIndex()], alpha, font);
    }
}

bool TextBoxUI::handleComponentEvent(const event::Event& e)
{
    // The child components, the bars, get each event first.
    if (CompositeComponent::handleComponentEvent(e))
        return true;
    switch (e.type) {
    case event::KeyPress:
        if (!hasFocus())
            return false;
        return handleKey(e);
    case event::MinorChange:
    case event::MajorChange:
        // Only changes addressed to this box count, and e.f becomes the peer's scroll fraction;
        // such an event is consumed even when the sender is neither bar.
        if (e.target != getName())
            return false;
        if (mVertical && e.sender == mVertical->getName())
            getPeer().setVerticalScroll(e.f);
        else if (mHorizontal && e.sender == mHorizontal->getName())
            getPeer().setHorizontalScroll(e.f);
        return true;
    default:
        return EditComponent::handleComponentEvent(e);
    }
}

bool TextBoxUI::handleKey(const event::Event& e)
{
    TextBoxPeer& peer = getPeer();
    const int32_t code = translateKey(e.i, e.mod);
    // Shift starts or extends a selection; a move without Shift drops it.
    auto moveRows = [&](int rows) {
        if ((e.mod & event::ModShift) != 0)
            peer.startSelection();
        else
            peer.clearSelection();
        peer.moveCursor(rows, 0);
        viewChanged();
        return true;
    };
    switch (code) {
    case editkey::Up:
        return moveRows(-1);
    case editkey::PageUp:
        // Paging keeps one row of overlap: with 20 visible rows, PageUp moves 19 rows up.
        return moveRows(1 - peer.getVisibleRows());
    case editkey::Down:
        return moveRows(1);
    case editkey::PageDown:
        return moveRows(peer.getVisibleRows() - 1);
    case editkey::Enter:
        // A read-only box consumes Enter but signals that the key was ignored.
        if (!isEditable()) {
            sendKeyIgnored();
            return true;
        }
        peer.insertChar('\n');
        notifyEnter();
        viewChanged();
        return true;
    // Any other key goes to EditComponent, which gets the whole event.
    default:
        return EditComponent::handleComponentEvent(e);
    }
}
