#pragma once
// The console's scrolling list: one text row per item, one row selected. Items carry a
// key (what selection events report), a selectable flag and a palette colour for rows that
// cannot be selected (headings). The rows live in the text component's text box and the
// selection is its cursor row; a vertical scroll bar, embedded as "vertical", shows only
// while the items do not fit. Selection changes are announced to the parent with SelectUI
// followed by MinorChange or MajorChange, all queued.

#include <cstdint>
#include <string>
#include <vector>

#include "consoleui/ScrollBar.h"
#include "consoleui/TextComponent.h"

class ListBox;

struct ListBoxItem {
    std::string key;
    bool selectable = true;
    uint8_t color = 13;
    // An empty text is kept as a one-blank row: the text box has no row for an empty
    // line at the end of its text, which would unpair items and rows.
    bool emptyText = false;
};

// A row position in one list: -1 before the first row, size() after the last. Assigning or
// comparing positions of two lists throws std::invalid_argument.
class ListBoxIter {
public:
    ListBoxIter(const ListBox* list, int index) : mList(list), mIndex(index) {}
    ListBoxIter(const ListBoxIter&) = default;
    ListBoxIter& operator=(const ListBoxIter& other);
    bool operator==(const ListBoxIter& other) const;
    bool operator!=(const ListBoxIter& other) const { return !(*this == other); }
    ListBoxIter& operator++()
    {
        ++mIndex;
        return *this;
    }
    ListBoxIter& operator--()
    {
        --mIndex;
        return *this;
    }
    int index() const { return mIndex; }

private:
    const ListBox* mList;
    int mIndex;
};

class ListBox : public TextComponent {
public:
    // Sizes in console units; the font is the largest that fits columns x rows.
    ListBox(float width, float height, int columns, int rows);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;
    // The entries, then the text fitted to the width less the bar's while it shows.
    void layoutComponents() override;

    virtual int addItem(const std::string& text) { return addItem(text, text); }
    virtual int addItem(const std::string& key, const std::string& text);
    virtual int size() const { return static_cast<int>(mItems.size()); }
    virtual void removeItem(int index);
    virtual void clear();
    virtual void setItemSelectable(int index, bool selectable);
    virtual bool isItemSelectable(int index) const;
    // Refused for the selection and normal colours (8, 15) and codes past the palette.
    virtual void setItemColor(int index, uint8_t color);
    virtual bool select(int index) { return selectFirstFrom(index); }
    virtual bool selectItemWithText(const std::string& text);
    virtual bool selectItemWithKey(const std::string& key);

    int getSelectedIndex();
    std::string getItemKey(int index) const;
    // Reads the row through the text box, which moves the cursor and puts it back.
    std::string getItemText(int index);
    std::string getSelectedText() { return getItemText(getSelectedIndex()); }
    std::string getSelectedKey() { return getItemKey(getSelectedIndex()); }
    uint8_t getItemColor(int index) const;

    void showRow(int row);
    bool selectFirstFrom(int start);
    bool selectLastFrom(int start);
    bool selectNext() { return selectFirstFrom(getSelectedIndex() + 1); }
    bool selectBelow(int start);
    bool selectAbove(int start);
    bool selectByPrefix(int start, const std::string& prefix);
    bool selectByPrefixBackward(int start, const std::string& prefix);

    void notifySelection(int32_t type);
    void notifyMinor();
    void notifyMajor();

    vcScrollBar* getScrollBar() const { return mScrollBar.get(); }
    ListBoxIter begin() const { return ListBoxIter(this, 0); }
    ListBoxIter end() const { return ListBoxIter(this, size()); }

private:
    // The bar's entry, or null with the broken invariant logged.
    vcScrollBar* findBar();
    bool handleKey(const event::Event& event, int selected);
    void sendKeyIgnored();
    bool hasPrefix(int index, const std::string& prefix);
    // Tests rows from..to (inclusive, either direction); shows the first that passes.
    template <class Test>
    bool searchRows(int from, int to, Test test);
    // Forward: start (0 when outside 0..size) to the end, then from the top. Backward:
    // start (0 when outside the rows) to the top, then from the end.
    template <class Test>
    bool searchWrapping(int start, bool forward, Test test);
    // select() of the first item that passes (not a search: headings give the row after).
    template <class Test>
    bool selectFirstWhere(Test test);
    float textWidth() const;

    std::vector<ListBoxItem> mItems;
    RCPtr<vcScrollBar> mScrollBar;
};
