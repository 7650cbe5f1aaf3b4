/*
 * Keeps one item per row of the text component's text box, so the cursor row is the selection and
 * every edit changes the text and mItems together. addItem, removeItem and clear rewrite the rows,
 * then show or hide the embedded bar depending on whether the items fit the visible rows, and
 * refit the text to the width that is left. The select functions run their tests through
 * searchRows and searchWrapping, and showRow moves the cursor. handleComponentEvent turns clicks,
 * keys, bar moves and Do commands into these calls, then reports the result with notifyMinor or
 * notifyMajor. drawSelf paints each visible row in the colour its item and the cursor decide.
 */
#include "consoleui/ListBox.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "consoleui/ConsoleColors.h"
#include "consoleui/EmbeddedScroll.h"
#include "consoleui/ScrollBar.h"
#include "consoleui/TranslateKey.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/TextScanner.h"

namespace {

// Keys and row texts pass through this before being returned, so callers get them without carriage
// returns or line feeds.
std::string withoutLineEnds(std::string text)
{
    removeChars(text, "\r\n");
    return text;
}

// The big step of a bar over this many rows; an empty list steps by the whole extent.
float rowStep(int rowCount) { return rowCount > 0 ? 1.0f / static_cast<float>(rowCount) : 1.0f; }

// Only ASCII letters start type-ahead; digits, punctuation and other bytes are reported as ignored
// keys.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

// Only the index is copied and the list stays fixed, which is why positions in another list are
// refused.
ListBoxIter& ListBoxIter::operator=(const ListBoxIter& other)
{
    if (mList != other.mList)
        throw std::invalid_argument("ListBoxIter::operator=()");
    mIndex = other.mIndex;
    return *this;
}

// Positions in different lists throw instead of comparing unequal; searchRows builds both of its
// positions from this list.
bool ListBoxIter::operator==(const ListBoxIter& other) const
{
    if (mList != other.mList)
        throw std::invalid_argument("ListBoxIter::operator==()");
    return mIndex == other.mIndex;
}

ListBox::ListBox(float width, float height, int columns, int rows)
    : TextComponent(width, height, columns, rows, false), mScrollBar(new vcScrollBar(true))
{
    // The entry ties the bar to the text box peer; findBar finds it again by the name "vertical".
    RCPtr<EmbeddedComponent> entry(new EmbeddedVScroll(mScrollBar.get(), &getPeer(), 0.0f));
    // The bar stays hidden until the items outnumber the visible rows (see addItem).
    mScrollBar->setHidden(true);
    addComponent("vertical", entry);
}

vcScrollBar* ListBox::findBar()
{
    // The static_cast relies on the constructor having registered an EmbeddedVScroll under this
    // name.
    EmbeddedComponent* entry = entryWithName("vertical");
    if (entry == nullptr) {
        ErrorLog::suspend(__FILE__, __LINE__, "vScroll");
        return nullptr;
    }
    return static_cast<EmbeddedScroll*>(entry)->getScrollBar();
}

float ListBox::textWidth() const
{
    if (mScrollBar && !mScrollBar->isHidden())
        return getWidth() - mScrollBar->getWidth();
    return getWidth();
}

void ListBox::layoutComponents()
{
    CompositeComponent::layoutComponents();
    // Rows never run under the bar while it shows.
    fitTextArea(textWidth(), getHeight());
}

int ListBox::addItem(const std::string& key, const std::string& text)
{
    TextBoxPeer& peer = getPeer();
    // With no selection and the cursor at the end, the new row is added after the last one.
    peer.clearSelection();
    moveCursorToEnd();
    // Items and rows stay paired, a row per item: a text cannot carry line breaks, and an
    // empty one is shown as a blank.
    std::string row = text.empty() ? std::string(" ") : text;
    replaceChar(row, '\n', ' ');
    replaceChar(row, '\r', ' ');
    // A break goes in only when the box already has a row, so the first item opens the text.
    if (peer.getRowCount() >= 1)
        peer.insertChar('\n');
    peer.insertText(row);

    // Read before push_back, so it is the new item's index: a list of 3 returns 3.
    const int n = size();
    // The key is kept as given; emptyText marks the blank as a placeholder so that getItemText
    // returns "".
    mItems.push_back(ListBoxItem{key, true, ConsoleColors::greenIndex(), text.empty()});
    // Every add sends the selection back to the first selectable item; with none, the cursor parks
    // on row 0.
    if (!selectFirstFrom(0))
        showRow(0);

    vcScrollBar* bar = findBar();
    // With 5 visible rows the sixth item shows the bar, narrows the text by the bar's width and
    // sets the big step to 1/6.
    if (bar != nullptr && bar->isHidden() && size() > peer.getVisibleRows()) {
        bar->setHidden(false);
        fitTextArea(getWidth() - bar->getWidth(), getHeight());
        bar->setBigStep(rowStep(peer.getRowCount()));
    }
    return n;
}

void ListBox::removeItem(int index)
{
    if (index < 0 || index >= size())
        return;
    TextBoxPeer& peer = getPeer();
    // Read before deleting, because the deletion moves the cursor.
    const int selected = getSelectedIndex();
    // The row goes with the break after it: in a, b, c, removing 1 selects (1,0) to (2,0) and
    // deletes "b\n".
    if (index + 1 < peer.getRowCount()) {
        peer.setSelectionAnchor(index + 1, 0);
        peer.setCursor(index, 0);
        peer.deleteSelection();
    } else if (index > 0) {
        // The last row goes with the break before it.
        peer.setSelectionAnchor(index - 1, peer.getRowLength(index - 1));
        peer.setCursor(index, peer.getRowLength(index));
        peer.deleteSelection();
    } else {
        // The only row: deleting its characters would leave an empty row behind.
        peer.setText(std::string());
    }
    // Erased only after the text, which keeps rows and items paired.
    mItems.erase(mItems.begin() + index);

    // A selection above the removed row stays, one below moves up one, and the removed row hands
    // over to the first selectable item from its index, which now holds the next item, wrapping to
    // the top.
    if (selected < index)
        showRow(selected);
    else if (selected > index)
        showRow(selected - 1);
    else
        selectFirstFrom(selected);

    vcScrollBar* bar = findBar();
    if (bar == nullptr)
        return;
    // Once the items fit, the bar goes away, the text gets the full width back and the view
    // returns to the top.
    if (!bar->isHidden() && size() <= peer.getVisibleRows()) {
        bar->setHidden(true);
        fitTextArea(getWidth(), getHeight());
        peer.setVerticalScroll(0.0f);
    } else {
        bar->setBigStep(rowStep(peer.getRowCount()));
    }
}

void ListBox::clear()
{
    getPeer().setText(std::string());
    mItems.clear();
    vcScrollBar* bar = findBar();
    if (bar != nullptr && !bar->isHidden()) {
        bar->setHidden(true);
        fitTextArea(getWidth(), getHeight());
    }
}

void ListBox::setItemSelectable(int index, bool selectable)
{
    if (index < 0 || index >= size())
        return;
    mItems[static_cast<std::size_t>(index)].selectable = selectable;
    const int selected = getSelectedIndex();
    // When the selection was not selectable (all headings, cursor parked), the newly selectable
    // row takes it; when the selected row loses the flag, the next selectable row does, wrapping.
    if (selectable && !isItemSelectable(selected))
        showRow(index);
    else if (!selectable && index == selected)
        selectNext();
}

bool ListBox::isItemSelectable(int index) const
{
    return index >= 0 && index < size() && mItems[static_cast<std::size_t>(index)].selectable;
}

void ListBox::setItemColor(int index, uint8_t color)
{
    if (index < 0 || index >= size())
        return;
    // White and yellow are refused because drawSelf uses them for selectable rows; the item colour
    // is only drawn for rows that cannot be selected.
    if (color == ConsoleColors::whiteIndex() || color == ConsoleColors::yellowIndex())
        return;
    if (color >= ConsoleColors::getInstance().getPalette().size())
        return;
    mItems[static_cast<std::size_t>(index)].color = color;
}

uint8_t ListBox::getItemColor(int index) const
{
    // Out of range gives the green that addItem gives every new item.
    return (index >= 0 && index < size()) ? mItems[static_cast<std::size_t>(index)].color : ConsoleColors::greenIndex();
}

int ListBox::getSelectedIndex()
{
    // An empty list and a selection on the first row both give 0.
    if (mItems.empty())
        return 0;
    int row = 0;
    int column = 0;
    getPeer().getCursor(&row, &column);
    return row;
}

std::string ListBox::getItemKey(int index) const
{
    if (index < 0 || index >= size())
        return std::string();
    return withoutLineEnds(mItems[static_cast<std::size_t>(index)].key);
}

std::string ListBox::getItemText(int index)
{
    // Placeholder rows give "" rather than their blank, so selectItemWithText("") finds the first
    // empty item.
    if (index < 0 || index >= size() || mItems[static_cast<std::size_t>(index)].emptyText)
        return std::string();
    TextBoxPeer& peer = getPeer();
    const int selected = getSelectedIndex();
    // Reads by selecting the row from its end back to column 0, then clears the selection and
    // restores the cursor through showRow, which can also scroll.
    peer.setSelectionAnchor(index, peer.getRowLength(index));
    peer.setCursor(index, 0);
    const std::string text = peer.getSelectedText();
    peer.clearSelection();
    showRow(selected);
    return withoutLineEnds(text);
}

void ListBox::showRow(int row)
{
    TextBoxPeer& peer = getPeer();
    peer.setCursor(row, 0);
    // Keep the nearest heading above the row in view when it is within one page.
    const int visible = peer.getVisibleRows();
    // Looks at most visible-1 rows up and stops at the first row that cannot be selected: with 5
    // visible rows, row 10, a heading at 8 and top row 9, it scrolls by -1 so that row 8 becomes
    // the top.
    for (int above = row - 1; above >= 0 && above > row - visible; --above) {
        if (!isItemSelectable(above)) {
            const int top = peer.getTopRow();
            if (above < top)
                peer.scrollRows(above - top);
            break;
        }
    }
    // Refits the text area after the cursor and scroll changes.
    layoutComponents();
}

template <class Test>
bool ListBox::searchRows(int from, int to, Test test)
{
    // The direction comes from the order of the bounds: (3, 0) tests 3, 2, 1, 0.
    const int step = from <= to ? 1 : -1;
    ListBoxIter last(this, to);
    for (ListBoxIter it(this, from);; step > 0 ? ++it : --it) {
        const int k = it.index();
        // Indexes outside the rows are stepped over untested, so a search starting at size() finds
        // nothing in that pass.
        if (k >= 0 && k < size() && test(k)) {
            showRow(k);
            return true;
        }
        if (it == last)
            return false;
    }
}

template <class Test>
bool ListBox::searchWrapping(int start, bool forward, Test test)
{
    const int n = size();
    if (n == 0)
        return false;
    // Forward with n=5 and start=3 tests 3, 4, then 0, 1, 2; a start of n skips the first pass.
    if (forward) {
        if (start < 0 || start > n)
            start = 0;
        if (start < n && searchRows(start, n - 1, test))
            return true;
        return start > 0 && searchRows(0, start - 1, test);
    }
    // Backward with n=5 and start=1 tests 1, 0, then 4, 3, 2; a start of -1 becomes 0.
    if (start < 0 || start >= n)
        start = 0;
    if (searchRows(start, 0, test))
        return true;
    return start < n - 1 && searchRows(n - 1, start + 1, test);
}

bool ListBox::selectFirstFrom(int start)
{
    return searchWrapping(start, true, [this](int k) { return isItemSelectable(k); });
}

bool ListBox::selectLastFrom(int start)
{
    return searchWrapping(start, false, [this](int k) { return isItemSelectable(k); });
}

// Does not wrap; a false result makes the Down key scroll one row instead.
bool ListBox::selectBelow(int start)
{
    const int n = size();
    if (start < 0 || start > n)
        start = 0;
    return start < n && searchRows(start, n - 1, [this](int k) { return isItemSelectable(k); });
}

// Does not wrap; a false result makes the Up key scroll one row instead.
bool ListBox::selectAbove(int start)
{
    const int n = size();
    if (n == 0)
        return false;
    if (start < 0 || start >= n)
        start = 0;
    return searchRows(start, 0, [this](int k) { return isItemSelectable(k); });
}

bool ListBox::hasPrefix(int index, const std::string& prefix)
{
    // Rows that cannot be selected never match.
    if (!isItemSelectable(index))
        return false;
    // The text comes from getItemText, which moves the cursor and puts it back; leading blanks are
    // skipped, so the indented choices of a RadioMenu match by their first characters.
    TextScanner scanner(getItemText(index));
    scanner.skipBlanks();
    return scanner.consume(prefix);
}

bool ListBox::selectByPrefix(int start, const std::string& prefix)
{
    return searchWrapping(start, true, [this, &prefix](int k) { return hasPrefix(k, prefix); });
}

bool ListBox::selectByPrefixBackward(int start, const std::string& prefix)
{
    return searchWrapping(start, false, [this, &prefix](int k) { return hasPrefix(k, prefix); });
}

template <class Test>
bool ListBox::selectFirstWhere(Test test)
{
    // Tests from index 0 every time, whatever the current selection.
    for (int i = 0; i < size(); ++i) {
        if (test(i)) {
            select(i);
            return true;
        }
    }
    return false;
}

bool ListBox::selectItemWithText(const std::string& text)
{
    return selectFirstWhere([this, &text](int i) { return getItemText(i) == text; });
}

bool ListBox::selectItemWithKey(const std::string& key)
{
    return selectFirstWhere([this, &key](int i) { return getItemKey(i) == key; });
}

void ListBox::notifySelection(int32_t type)
{
    // The event carries the list's and its parent's names with the selected index and key.
    sendEvent(event::Event(type, getName(), getParentName(), 0, 0, 0, getSelectedIndex(), 0.0f, getSelectedKey()),
              false);
}

void ListBox::notifyMinor()
{
    notifySelection(event::SelectUI);
    notifySelection(event::MinorChange);
}

// Sends SelectUI, MinorChange, SelectUI, MajorChange in that order.
void ListBox::notifyMajor()
{
    notifyMinor();
    notifySelection(event::SelectUI);
    notifySelection(event::MajorChange);
}

void ListBox::sendKeyIgnored() { sendEvent(event::Event(event::KeyIgnoredUI, getName()), false); }

bool ListBox::handleComponentEvent(const event::Event& e)
{
    // The embedded bar first.
    if (CompositeComponent::handleComponentEvent(e))
        return true;
    int row = 0;
    int column = 0;
    // Every event's coordinates are turned into a screen row and column, but only the mouse case
    // uses them.
    pointToCell(row, column, e.x, e.y);
    const int selected = getSelectedIndex();
    TextBoxPeer& peer = getPeer();

    switch (e.type) {
    case event::MouseDownLeft: {
        // Screen row plus the top row gives the item under the pointer.
        const int k = peer.getTopRow() + row;
        if (isItemSelectable(k)) {
            peer.setCursorOnScreen(row, 0);
            notifyMajor();
            // A click that selects is reported but not consumed; a click on a heading or below the
            // last row is reported as ignored and consumed.
            return false;
        }
        sendKeyIgnored();
        return true;
    }
    case event::KeyPress:
        return hasFocus() && handleKey(e, selected);
    case event::MajorChange:
        // The embedded bar reports its moves to the list.
        if (e.target != getName())
            return false;
        // e.f carries the bar's new position, which becomes the text box's vertical scroll.
        peer.setVerticalScroll(e.f);
        return true;
    case event::DoSetVisible:
        // Announces the current selection without consuming the event.
        notifyMinor();
        return false;
    case event::DoAddItem: {
        // Splits at the first '=': "k1=Apple" gives key k1 and text Apple, "a=b=c" gives key a and
        // text b=c; with no '=' the whole string is both key and text.
        const std::string::size_type equals = e.s.find('=');
        if (equals == std::string::npos)
            addItem(e.s);
        else
            addItem(e.s.substr(0, equals), e.s.substr(equals + 1));
        return true;
    }
    case event::DoDeleteItem:
        removeItem(e.i);
        return true;
    case event::DoClear:
        clear();
        return true;
    case event::DoSelectItem:
        // e.x < 0 searches back from the row above the selection, e.x == 0 forward from the top
        // and e.x > 0 forward from the row below; a non-empty e.s limits matches to that prefix.
        // Both directions wrap.
        if (e.x < 0) {
            if (e.s.empty())
                selectLastFrom(selected - 1);
            else
                selectByPrefixBackward(selected - 1, e.s);
        } else {
            const int start = e.x == 0 ? 0 : selected + 1;
            if (e.s.empty())
                selectFirstFrom(start);
            else
                selectByPrefix(start, e.s);
        }
        // Sent even when no row matched.
        notifyMajor();
        return true;
    default:
        return false;
    }
}

bool ListBox::handleKey(const event::Event& e, int selected)
{
    TextBoxPeer& peer = getPeer();
    const int32_t code = translateKey(e.i, e.mod);
    const bool control = (e.mod & event::ModCtrl) != 0;
    // A modifier pressed alone is consumed without an event.
    if (isModifierKey(code))
        return true;
    switch (code) {
    case F2_SCAN_CODE:
        // Not consumed, so the key goes on to other handlers.
        return false;
    case editkey::Home:
        // Home and End act only with Ctrl; alone they are reported as ignored.
        if (!control) {
            sendKeyIgnored();
        } else if (size() > 0) {
            selectFirstFrom(0);
            notifyMinor();
        }
        return true;
    case editkey::End:
        if (!control) {
            sendKeyIgnored();
        } else if (size() > 0) {
            selectLastFrom(getLastRow());
            notifyMinor();
        }
        return true;
    case editkey::Up:
        // Without a selectable row above, the view scrolls up one row, which brings headings above
        // the first choice into view.
        if (!selectAbove(selected - 1))
            peer.scrollRows(-1);
        notifyMinor();
        return true;
    case editkey::Down:
        if (!selectBelow(selected + 1))
            peer.scrollRows(1);
        notifyMinor();
        return true;
    case editkey::PageUp:
        // With row 12 selected and 5 visible rows the search starts at 7 and goes forward,
        // wrapping.
        selectFirstFrom(std::max(0, selected - peer.getVisibleRows()));
        notifyMinor();
        return true;
    case editkey::PageDown:
        // With 20 items, row 17 selected and 5 visible rows the search starts at 19 and goes back,
        // wrapping.
        selectLastFrom(std::min(size() - 1, selected + peer.getVisibleRows()));
        notifyMinor();
        return true;
    case editkey::Enter:
        notifyMajor();
        return true;
    default:
        // Type-ahead: letters only, case-sensitive, no event.
        if (!e.s.empty() && isLetter(e.s[0]))
            selectByPrefix(selected + 1, e.s);
        else
            sendKeyIgnored();
        return true;
    }
}

void ListBox::drawSelf()
{
    TextBoxPeer& peer = getPeer();
    if (mScrollBar)
        mScrollBar->setBigStep(rowStep(peer.getRowCount()));

    const ConsoleColors& colors = ConsoleColors::getInstance();
    const float alpha = getAlpha();
    drawBorder(colors.colorAt(ConsoleColors::yellowIndex()).scaleAlpha(alpha), 0);
    // The base draws the embedded entries, the bar among them.
    CompositeComponent::drawSelf();

    const int visible = peer.getVisibleRows();
    const int top = peer.getTopRow();
    int cursorRow = 0;
    int cursorColumn = 0;
    peer.getCursorOnScreen(&cursorRow, &cursorColumn);
    const Alphabet::FONTSIZE font = getFontSize();
    const float rowHeight = Alphabet::charHeightConsole(font);
    const math::Point& at = getPosition().position;
    Alphabet& alphabet = Alphabet::getInstance();
    // Draws no more than a page, and stops early at the last item.
    for (int h = 0; h < visible && top + h < size(); ++h) {
        const int k = top + h;
        const ListBoxItem& item = mItems[static_cast<std::size_t>(k)];
        int code = item.color;
        if (item.selectable)
            code = h == cursorRow ? ConsoleColors::whiteIndex() : ConsoleColors::yellowIndex();
        // Whole units per row: a row height of 1.5 puts the first four rows at offsets 0, 1, 3 and
        // 4.
        const float z = std::trunc(at.z) + std::trunc(static_cast<float>(h) * rowHeight);
        // Text comes from the peer's screen row, so it follows the scroll.
        alphabet.drawText(peer.getScreenRow(h), at.x, z, colors.colorAt(code), alpha, font);
    }
}
