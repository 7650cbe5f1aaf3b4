// The list box and radio menu: items and rows kept in pairs, selection searches, the bar
// shown only while the items overflow, the key table, the order events, notifications and
// the row colours.

#include <stdexcept>

#include "KeyCodes.h"
#include "ControlsTestSupport.h"
#include "LogCapture.h"
#include "consoleui/ConsoleColors.h"
#include "consoleui/EmbeddedScroll.h"
#include "consoleui/ListBox.h"
#include "consoleui/RadioMenu.h"

using consoletest::ControlsTest;
using consoletest::Names;
using consoletest::queuedGlyphs;

namespace {

using namespace keys;

class ListBoxTest : public ControlsTest {
protected:
    // Five Large rows of 150 units, 21 columns (20 beside the bar), at the origin.
    template <class List = ListBox>
    RCPtr<List> make(std::initializer_list<const char*> texts = {})
    {
        RCPtr<List> list(new List(2000.0f, 750.0f, 20, 5));
        list->setName("List");
        list->setParentName("Screen");
        list->setAlpha(1.0f);
        for (const char* text : texts)
            list->addItem(text);
        return list;
    }
    static event::Event key(int32_t code, int32_t mod = 0, const std::string& character = "")
    {
        return event::Event(event::KeyPress, "", "List", 0, 0, mod, code, 0.0f, character);
    }
    static event::Event order(int32_t type, const std::string& text = "", int32_t i = 0, int32_t x = 0)
    {
        return event::Event(type, "", "List", x, 0, 0, i, 0.0f, text);
    }
    // The colour of each drawn row (its first glyph).
    std::vector<Color> rowColors(ListBox& list)
    {
        Alphabet::getInstance().flush();
        list.drawSelf();
        std::vector<Color> colors;
        int lastY = -1;
        for (const auto& g : queuedGlyphs(list.getFontSize())) {
            if (g.y != lastY)
                colors.push_back(g.color);
            lastY = g.y;
        }
        return colors;
    }
    static int visibleColumns(ListBox& list) { return static_cast<int>(list.getPeer().getScreenRow(0).size()); }
    static std::vector<std::string> texts(ListBox& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.size(); ++i)
            out.push_back(list.getItemText(i));
        return out;
    }
};

} // namespace

TEST_F(ListBoxTest, SelectionSkipsUnselectableRowsAndColoursThem)
{
    RCPtr<ListBox> list = make({"alpha", "beta", "gamma"});
    EXPECT_EQ(list->getFontSize(), Alphabet::Large);
    ASSERT_EQ(list->getPeer().getVisibleRows(), 5);
    EXPECT_EQ(list->getSelectedIndex(), 0);
    list->setItemSelectable(0, false);
    EXPECT_EQ(list->getSelectedIndex(), 1);
    EXPECT_EQ(list->getSelectedText(), "beta");
    EXPECT_EQ(rowColors(*list), (std::vector<Color>{Color(13), Color(8), Color(15)}));

    // Colours refused: selection and normal colours, codes past the palette, bad rows.
    list->setItemColor(0, 4);
    for (uint8_t refused : {uint8_t{8}, uint8_t{15}, uint8_t{32}, uint8_t{255}})
        list->setItemColor(0, refused);
    list->setItemColor(3, 5);
    list->setItemColor(-1, 5);
    EXPECT_EQ(list->getItemColor(0), 4);
    EXPECT_EQ(rowColors(*list).front(), Color(4));

    // Making the selected row selectable again changes nothing; making a heading of it moves on.
    list->setItemSelectable(0, true);
    EXPECT_EQ(list->getSelectedIndex(), 1);
    list->setItemSelectable(1, false);
    EXPECT_EQ(list->getSelectedIndex(), 2);
    EXPECT_FALSE(list->isItemSelectable(7));
    EXPECT_FALSE(list->isItemSelectable(-1));
}

TEST_F(ListBoxTest, OrdersAddRemoveClearAndSelect)
{
    RCPtr<ListBox> list = make();
    for (const char* s : {"k=t", "=t", "t", "k=", "a=b=c"})
        EXPECT_TRUE(list->handleComponentEvent(order(event::DoAddItem, s)));
    EXPECT_EQ(texts(*list), (std::vector<std::string>{"t", "t", "t", "", "b=c"}));
    const std::vector<std::string> keys = {"k", "", "t", "k", "a"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list->getItemKey(i), keys[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(list->getPeer().getRowCount(), 5);

    // Removing the selected last item selects from that index, wrapping to the top.
    list->select(4);
    EXPECT_TRUE(list->handleComponentEvent(order(event::DoDeleteItem, "", 4)));
    EXPECT_EQ(list->size(), 4);
    EXPECT_EQ(list->getPeer().getRowCount(), 4);
    EXPECT_EQ(list->getSelectedIndex(), 0);
    list->removeItem(9);
    list->removeItem(-1);
    EXPECT_EQ(list->size(), 4);
    list->select(3);
    list->removeItem(1);
    EXPECT_EQ(list->getSelectedIndex(), 2);
    EXPECT_EQ(list->getSelectedKey(), "k");

    // Selecting by text and by key; a heading selected by text gives the row below it.
    RCPtr<ListBox> menu = make();
    menu->addItem("h", "Heading");
    menu->addItem("x", "one");
    menu->addItem("y", "two");
    menu->setItemSelectable(0, false);
    EXPECT_TRUE(menu->selectItemWithKey("y"));
    EXPECT_EQ(menu->getSelectedIndex(), 2);
    EXPECT_TRUE(menu->selectItemWithText("Heading"));
    EXPECT_EQ(menu->getSelectedIndex(), 1);
    EXPECT_FALSE(menu->selectItemWithText("heading"));
    EXPECT_FALSE(menu->selectItemWithKey("one"));

    // DoSelectItem: x 0 from the top, x > 0 after the selection, x < 0 backwards.
    struct Case {
        int32_t x;
        const char* prefix;
        int selected;
    };
    const Case cases[] = {{0, "", 1}, {1, "", 2}, {1, "", 1}, {-1, "", 2}, {0, "tw", 2}, {-1, "o", 1}};
    for (const Case& k : cases) {
        EXPECT_TRUE(menu->handleComponentEvent(order(event::DoSelectItem, k.prefix, 0, k.x)));
        EXPECT_EQ(menu->getSelectedIndex(), k.selected) << k.x << " " << k.prefix;
    }

    sent.take();
    EXPECT_TRUE(list->handleComponentEvent(order(event::DoClear)));
    EXPECT_EQ(list->size(), 0);
    EXPECT_EQ(list->getPeer().getRowCount(), 0);
    EXPECT_EQ(list->getSelectedIndex(), 0);
    EXPECT_EQ(list->getSelectedKey(), "");
    list->addItem("again");
    EXPECT_EQ(texts(*list), (std::vector<std::string>{"again"}));
    EXPECT_TRUE(sent.take().empty());
}

TEST_F(ListBoxTest, EmptyTextsKeepTheirRowsAtTheEnd)
{
    // The text box has no row for an empty last line: the list keeps a blank there.
    RCPtr<ListBox> list = make({"a"});
    list->handleComponentEvent(order(event::DoAddItem, "k="));
    EXPECT_EQ(list->getPeer().getRowCount(), 2);
    EXPECT_TRUE(list->select(1));
    EXPECT_EQ(list->getSelectedIndex(), 1);
    EXPECT_EQ(list->getSelectedKey(), "k");
    EXPECT_EQ(list->getSelectedText(), "");
    EXPECT_TRUE(list->selectItemWithText(""));
    list->addItem("z");
    EXPECT_EQ(texts(*list), (std::vector<std::string>{"a", "", "z"}));
    // Removing down to nothing leaves no row behind.
    for (int i : {2, 0, 0}) {
        list->removeItem(i);
        EXPECT_EQ(list->getPeer().getRowCount(), list->size());
    }
    EXPECT_EQ(list->getPeer().getRowCount(), 0);
    list->addItem("b");
    EXPECT_EQ(texts(*list), (std::vector<std::string>{"b"}));
}

TEST_F(ListBoxTest, LineBreaksInTextsBecomeBlanks)
{
    RCPtr<ListBox> list = make({"one\ntwo", "three\r"});
    EXPECT_EQ(list->getPeer().getRowCount(), 2);
    EXPECT_EQ(texts(*list), (std::vector<std::string>{"one two", "three "}));
    list->removeItem(0);
    EXPECT_EQ(texts(*list), (std::vector<std::string>{"three "}));
}

TEST_F(ListBoxTest, TheBarShowsOnlyWhileTheItemsOverflow)
{
    RCPtr<ListBox> list = make({"1", "2", "3", "4", "5"});
    vcScrollBar* bar = list->getScrollBar();
    EXPECT_EQ(bar->getName(), "List.vertical");
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(visibleColumns(*list), 21);

    list->addItem("6");
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(visibleColumns(*list), 20);
    EXPECT_FLOAT_EQ(bar->getBigStep(), 1.0f / 6.0f);
    // Showing a row re-lays out the list: the text stays clear of the bar.
    list->select(5);
    EXPECT_EQ(visibleColumns(*list), 20);
    EXPECT_EQ(list->getPeer().getTopRow(), 1);
    EXPECT_EQ(bar->getPosition().position.x, 2000.0f - 160.0f);
    EXPECT_EQ(bar->getHeight(), 750.0f);
    EXPECT_FLOAT_EQ(bar->getThumbStart(), 1.0f / 6.0f);

    list->removeItem(5);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(visibleColumns(*list), 21);
    EXPECT_EQ(list->getPeer().getTopRow(), 0);

    // The bar's move, reported to the list, scrolls it.
    RCPtr<ListBox> hundred = make();
    for (int i = 0; i < 100; ++i)
        hundred->addItem(std::to_string(i));
    event::Event moved = order(event::MajorChange);
    moved.f = 0.5f;
    EXPECT_TRUE(hundred->handleComponentEvent(moved));
    EXPECT_EQ(hundred->getPeer().getTopRow(), 50);
    moved.target = "Other";
    EXPECT_FALSE(hundred->handleComponentEvent(moved));

    // An event for the bar goes to the bar.
    hundred->select(0);
    sent.take();
    EXPECT_TRUE(hundred->handleComponentEvent(event::Event(event::MouseDownLeft, "", "List.vertical", 190, 70)));
    EXPECT_EQ(sent.types().back(), "DownUI");

    // Clearing hides it; an empty list's draw leaves the bar a whole step.
    hundred->clear();
    EXPECT_TRUE(hundred->getScrollBar()->isHidden());
    hundred->drawSelf();
    EXPECT_EQ(hundred->getScrollBar()->getBigStep(), 1.0f);
}

TEST_F(ListBoxTest, HeadingsAboveStayInViewWithinAPage)
{
    RCPtr<ListBox> list = make();
    for (int i = 0; i < 12; ++i)
        list->addItem(std::to_string(i));
    list->setItemSelectable(6, false);
    list->select(9);
    EXPECT_EQ(list->getPeer().getTopRow(), 5);
    EXPECT_EQ(list->getSelectedIndex(), 9);
    // Row 6 is a heading more than a page above row 11: the cursor alone decides.
    list->select(11);
    list->select(0);
    list->select(11);
    EXPECT_EQ(list->getPeer().getTopRow(), 7);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionWhenFocused)
{
    RCPtr<ListBox> list = make({"Apple", "banana", "  Cherry", "Avocado", "Beet", "Corn", "Date"});
    list->setItemSelectable(3, false);
    EXPECT_FALSE(list->handleComponentEvent(key(kDown)));
    EXPECT_EQ(list->getSelectedIndex(), 0);
    list->takeFocus();
    sent.take();

    struct Case {
        int32_t code, mod;
        const char* character;
        int selected;
        Names events;
    };
    const Names minor = {"SelectUI", "MinorChange"};
    const Case cases[] = {
        {kDown, 0, "", 1, minor},
        {kDown, 0, "", 2, minor},
        {kDown, 0, "", 4, minor}, // skips the heading
        {kUp, 0, "", 2, minor},
        {kPageDown, 0, "", 6, minor},
        {kPageUp, 0, "", 1, minor},
        {kEnd, kCtrl, "", 6, minor},
        {kHome, kCtrl, "", 0, minor},
        {kUp, 0, "", 0, minor},   // row 0 again
        {kHome, 0, "", 0, {"KeyIgnoredUI"}},
        {kEnd, 0, "", 0, {"KeyIgnoredUI"}},
        {kEnter, 0, "", 0, {"SelectUI", "MinorChange", "SelectUI", "MajorChange"}},
        {46, 0, "C", 2, {}},      // type-ahead after leading blanks, no event
        {46, 0, "c", 2, {}},      // case-sensitive
        {30, 0, "A", 0, {}},      // wraps; the heading "Avocado" is skipped
        {kComma, 0, ",", 0, {"KeyIgnoredUI"}},
        {59, 0, "", 0, {"KeyIgnoredUI"}},
        {kLeftShift, 0, "", 0, {}},
    };
    for (const Case& k : cases) {
        EXPECT_TRUE(list->handleComponentEvent(key(k.code, k.mod, k.character))) << k.code << k.character;
        EXPECT_EQ(list->getSelectedIndex(), k.selected) << k.code << k.character;
        EXPECT_EQ(sent.types(), k.events) << k.code << k.character;
    }
    EXPECT_FALSE(list->handleComponentEvent(key(kF2)));

    // Down below the last selectable row selects nothing and scrolls; still announced.
    list->select(6);
    sent.take();
    EXPECT_TRUE(list->handleComponentEvent(key(kDown)));
    EXPECT_EQ(list->getSelectedIndex(), 6);
    EXPECT_EQ(sent.types(), minor);

    // An empty list: Up and Down only announce; Ctrl+Home does nothing, handled.
    RCPtr<ListBox> empty = make();
    empty->takeFocus();
    sent.take();
    for (int32_t code : {kUp, kDown}) {
        EXPECT_TRUE(empty->handleComponentEvent(key(code)));
        EXPECT_EQ(sent.types(), minor);
    }
    for (int32_t code : {kHome, kEnd, kPageUp, kPageDown}) {
        EXPECT_TRUE(empty->handleComponentEvent(key(code, kCtrl)));
        EXPECT_EQ(empty->getSelectedIndex(), 0);
    }
    sent.take();
    EXPECT_TRUE(empty->handleComponentEvent(key(30, 0, "A")));
    EXPECT_TRUE(sent.take().empty());

    // Bytes of 128 and more and control characters count as leading blanks.
    RCPtr<ListBox> odd = make({"first", "\x80\x01 Zed"});
    odd->takeFocus();
    EXPECT_TRUE(odd->handleComponentEvent(key(44, 0, "Z")));
    EXPECT_EQ(odd->getSelectedIndex(), 1);
}

TEST_F(ListBoxTest, ClicksAndNotifications)
{
    RCPtr<ListBox> list = make({"zero", "one", "two"});
    list->setItemSelectable(0, false);
    sent.take();
    // Row 2 lies 30 to 45 pixels down.
    event::Event click(event::MouseDownLeft, "", "List", 5, 31);
    EXPECT_FALSE(list->handleComponentEvent(click));
    EXPECT_EQ(list->getSelectedIndex(), 2);
    const auto events = sent.take();
    ASSERT_EQ(events.size(), 4u);
    const int32_t types[] = {event::SelectUI, event::MinorChange, event::SelectUI, event::MajorChange};
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(events[n].event.type, types[n]);
        EXPECT_FALSE(events[n].atOnce);
        EXPECT_EQ(events[n].event.sender, "List");
        EXPECT_EQ(events[n].event.target, "Screen");
        EXPECT_EQ(events[n].event.i, 2);
        EXPECT_EQ(events[n].event.s, "two");
    }
    // A heading or a row past the items: KeyIgnoredUI, the click used, nothing selected.
    for (int y : {1, 61}) {
        EXPECT_TRUE(list->handleComponentEvent(event::Event(event::MouseDownLeft, "", "List", 5, y)));
        EXPECT_EQ(sent.types(), (Names{"KeyIgnoredUI"}));
        EXPECT_EQ(list->getSelectedIndex(), 2);
    }
    EXPECT_FALSE(list->handleComponentEvent(order(event::DoSetVisible)));
    EXPECT_EQ(sent.types(), (Names{"SelectUI", "MinorChange"}));
}

TEST_F(ListBoxTest, PositionsOfTwoListsDoNotMix)
{
    RCPtr<ListBox> a = make({"x"});
    RCPtr<ListBox> b = make({"x"});
    ListBoxIter first = a->begin();
    ListBoxIter last = a->end();
    EXPECT_FALSE(first == last);
    ++first;
    EXPECT_TRUE(first == last);
    try {
        first = b->begin();
        ADD_FAILURE() << "assignment across lists";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ListBoxIter::operator=()");
    }
    EXPECT_THROW((void)(first == b->end()), std::invalid_argument);
}

TEST_F(ListBoxTest, RadioMenusMakeHeadingsOfTextsNotStartingWithABlank)
{
    RCPtr<RadioMenu> menu = make<RadioMenu>();
    EXPECT_FALSE(menu->getDrawBorder());
    menu->addItem("Races");
    EXPECT_EQ(menu->getSelectedIndex(), 0);
    // Only a heading: row 0 drawn in its heading colour.
    EXPECT_EQ(rowColors(*menu), (std::vector<Color>{Color(13)}));
    menu->addItem(" Oval");
    menu->handleComponentEvent(order(event::DoAddItem, "ring= Ring"));
    menu->handleComponentEvent(order(event::DoAddItem, " key=Heading"));
    menu->addItem("");
    EXPECT_EQ(menu->getSelectedIndex(), 1);
    EXPECT_FALSE(menu->isItemSelectable(0));
    EXPECT_TRUE(menu->isItemSelectable(2));
    EXPECT_FALSE(menu->isItemSelectable(3)); // the key never decides
    EXPECT_TRUE(menu->isItemSelectable(4));  // an empty text stays a choice
    EXPECT_EQ(menu->getItemKey(2), "ring");
    EXPECT_EQ(rowColors(*menu), (std::vector<Color>{Color(13), Color(8), Color(15), Color(13), Color(15)}));

    // A click on the heading is refused; keys never reach the menu.
    sent.take();
    EXPECT_TRUE(menu->handleComponentEvent(event::Event(event::MouseDownLeft, "", "List", 5, 1)));
    EXPECT_EQ(sent.types(), (Names{"KeyIgnoredUI"}));
    EXPECT_EQ(menu->getSelectedIndex(), 1);
    menu->takeFocus();
    EXPECT_FALSE(menu->hasFocus());
    EXPECT_FALSE(menu->handleComponentEvent(key(kDown)));
    EXPECT_EQ(menu->getSelectedIndex(), 1);
}

namespace {

class TextArea : public TextComponent {
public:
    RCOBJECT_DELETE_SELF()
    using TextComponent::TextComponent;
    void drawSelf() override {}
};

} // namespace

TEST_F(ListBoxTest, EmbeddedBarsMirrorTheTextView)
{
    // Two bars, each leaving the other's thickness free at its far end.
    RCPtr<TextArea> area(new TextArea(2000.0f, 750.0f, 20, 5, false));
    area->setName("Area");
    RCPtr<vcScrollBar> across(new vcScrollBar(false));
    RCPtr<vcScrollBar> down(new vcScrollBar(true));
    area->addComponent("horizontal", RCPtr<EmbeddedComponent>(new EmbeddedHScroll(across.get(), &area->getPeer(), 160.0f)));
    area->addComponent("vertical", RCPtr<EmbeddedComponent>(new EmbeddedVScroll(down.get(), &area->getPeer(), 160.0f)));
    area->getPeer().setText(std::string(84, 'x') + "\n1\n2\n3\n4\n5\n6\n7\n8\n9");
    area->getPeer().setCursor(9, 0);
    area->setSize(2000.0f, 750.0f);

    EXPECT_EQ(across->getPosition().position.x, 0.0f);
    EXPECT_EQ(across->getPosition().position.z, 750.0f - 160.0f);
    EXPECT_EQ(across->getWidth(), 2000.0f - 160.0f);
    EXPECT_EQ(down->getPosition().position.x, 2000.0f - 160.0f);
    EXPECT_EQ(down->getHeight(), 750.0f - 160.0f);
    float start = 0.0f;
    float end = 0.0f;
    area->getPeer().getVerticalScroll(&start, &end);
    EXPECT_FLOAT_EQ(down->getThumbStart(), start);
    EXPECT_FLOAT_EQ(down->getThumbEnd(), end);
    EXPECT_GT(start, 0.0f);
    area->getPeer().getHorizontalScroll(&start, &end);
    EXPECT_FLOAT_EQ(across->getThumbStart(), start);
    EXPECT_FLOAT_EQ(across->getThumbEnd(), end);
    EXPECT_LT(end, 1.0f);
}
