// The drop-down list: closed and open shapes, choosing with the mouse and the keys, the
// orders it passes to its list, and the colour darkening its shades come from.

#include "KeyCodes.h"
#include "ControlsTestSupport.h"
#include "LogCapture.h"
#include "consoleui/DropdownList.h"

using consoletest::ControlsTest;
using consoletest::Names;

namespace {

using namespace keys;

// Builds drop-downs with a parent named "Form" and records what reaches that parent.
class DropdownTest : public ControlsTest {
protected:
    // Rows 150 high (Large), a 150 x 150 button, five rows when open.
    RCPtr<DropdownList> make(std::initializer_list<std::pair<const char*, const char*>> items = {})
    {
        // The sizes are 3000 wide and 900 high when open, with a 150 row and a 150 button. The
        // closed height is one row (150), the open list is 900 - 150 = 750, and the button sits at
        // 3000 - 150 = 2850.
        RCPtr<DropdownList> d(new DropdownList(3000.0f, 900.0f, 150.0f, 150.0f, 20, 5));
        d->setName("DD");
        d->setParentName("Form");
        d->setAlpha(1.0f);
        for (const auto& [key, text] : items)
            d->addItem(key, text);
        // Events raised while the drop-down is being built are thrown away, so each test sees only
        // its own.
        sent.take();
        return d;
    }
    // What reaches the drop-down's parent, as "Type sender->target i s".
    Names pump(DropdownList& d)
    {
        Names out;
        // Only events addressed to "Form" are kept; traffic among the drop-down's own parts is
        // left out.
        deliver(d, false, [&](const event::Event& e) {
            if (e.target == "Form")
                out.push_back(std::string(event::eventName(e.type)) + " " + e.sender + "->" + e.target + " " +
                              std::to_string(e.i) + " " + e.s);
        });
        return out;
    }
    static event::Event key(int32_t code) { return event::Event(event::KeyPress, "", "", 0, 0, 0, code); }
};

} // namespace

TEST_F(DropdownTest, ANewDropdownIsClosedAndItsButtonOpensAndClosesIt)
{
    RCPtr<DropdownList> d = make();
    EXPECT_FLOAT_EQ(d->getHeight(), 150.0f);
    EXPECT_TRUE(d->getListBox()->isHidden());
    EXPECT_EQ(d->getButton()->getArrowKind(), Button::ArrowDown);
    EXPECT_FALSE(d->getButton()->isToggled());
    // The button sits at the right end of the top row, the list below it.
    EXPECT_FLOAT_EQ(d->getButton()->getPosition().position.x, 2850.0f);
    EXPECT_FLOAT_EQ(d->getEditField()->getWidth(), 2850.0f);

    // A forced click on the inner button toggles the drop-down, and each pump lets the queued
    // result take effect before the checks.
    d->handleEvent(to("DD.button", event::DoForceClick));
    pump(*d);
    EXPECT_TRUE(d->isOpen());
    EXPECT_FLOAT_EQ(d->getHeight(), 900.0f);
    EXPECT_EQ(d->getButton()->getArrowKind(), Button::ArrowUp);
    // The list is placed below the 150 top row and fills the remaining 900 - 150 = 750.
    EXPECT_FLOAT_EQ(d->getListBox()->getPosition().position.z, 150.0f);
    EXPECT_FLOAT_EQ(d->getListBox()->getHeight(), 750.0f);

    d->handleEvent(to("DD.button", event::DoForceClick));
    pump(*d);
    EXPECT_FALSE(d->isOpen());
    EXPECT_FLOAT_EQ(d->getHeight(), 150.0f);
}

TEST_F(DropdownTest, AClickOnAnEntryShowsItTellsTheParentAndCloses)
{
    RCPtr<DropdownList> d = make({{"k0", "first"}, {"k1", "second"}, {"k2", "third"}});
    d->open();
    d->takeFocus();
    pump(*d);
    // Row 1 of the list, which starts 15 pixels down.
    d->handleEvent(to("DD.listbox", event::MouseDownLeft, 10, 15 + 15 + 5));
    const Names parent = pump(*d);
    // The parent gets the small change with index 1 and key k1, then the loss of focus, then the
    // final change.
    EXPECT_EQ(parent, (Names{"MinorChange DD->Form 1 k1", "LostFocus DD->Form 0 ", "MajorChange DD->Form 1 k1"}));
    EXPECT_EQ(d->getEditField()->getText(), "second");
    EXPECT_FALSE(d->isOpen());
    EXPECT_FALSE(d->hasFocus());
}

TEST_F(DropdownTest, KeysGoToTheListWhichOpensTheDropdownWhenFocused)
{
    RCPtr<DropdownList> d = make({{"a", "alpha"}, {"b", "beta"}});
    // Without focus, key presses are not taken at all.
    EXPECT_FALSE(d->handleComponentEvent(key(kDown))) << "unfocused";
    d->takeFocus();
    pump(*d);
    EXPECT_FALSE(d->isOpen());
    // Focused and closed, Down is passed to the list. The list takes the focus and the drop-down
    // opens with index 1 selected and its text shown in the field.
    EXPECT_TRUE(d->handleComponentEvent(key(kDown)));
    EXPECT_TRUE(d->getListBox()->hasFocus());
    pump(*d);
    EXPECT_TRUE(d->isOpen());
    EXPECT_EQ(d->getSelectedIndex(), 1);
    EXPECT_EQ(d->getEditField()->getText(), "beta");

    // Escape closes and keeps the focus.
    d->takeFocus();
    EXPECT_TRUE(d->handleComponentEvent(key(kEscape)));
    EXPECT_FALSE(d->isOpen());
    EXPECT_TRUE(d->hasFocus());

    // A focus taken elsewhere closes it.
    d->open();
    // A GotFocus whose sender is another component closes the open list.
    d->handleComponentEvent(event::Event(event::GotFocus, "Elsewhere", "DD"));
    EXPECT_FALSE(d->isOpen());
}

TEST_F(DropdownTest, SelectionByTextKeyAndIndexUpdatesTheField)
{
    RCPtr<DropdownList> d = make({{"a", "alpha"}, {"b", "beta"}, {"c", "gamma"}});
    EXPECT_TRUE(d->selectItemWithText("gamma"));
    EXPECT_EQ(d->getEditField()->getText(), "gamma");
    EXPECT_FALSE(d->selectItemWithText("delta"));
    EXPECT_EQ(d->getEditField()->getText(), "gamma");
    EXPECT_TRUE(d->selectItemWithKey("b"));
    EXPECT_EQ(d->getSelectedText(), "beta");
    d->select(0);
    EXPECT_EQ(d->getEditField()->getText(), "alpha");
    d->removeItem(0);
    EXPECT_EQ(d->size(), 2);

    // The item arrives as a single string in the event's text; only the count is checked.
    EXPECT_TRUE(d->handleComponentEvent(event::Event(event::DoAddItem, "", "DD", 0, 0, 0, 0, 0.0f, "d=delta")));
    EXPECT_EQ(d->size(), 3);
    // Clearing also empties the shown text.
    d->clear();
    EXPECT_EQ(d->size(), 0);
    EXPECT_EQ(d->getEditField()->getText(), "");
}

TEST_F(DropdownTest, DrawsItsBackdropPartsAndButtonFrame)
{
    RCPtr<DropdownList> d = make({{"a", "alpha"}});
    gl.clear();
    d->draw();
    EXPECT_FALSE(argsOf("glBegin").empty());
    // Closed, the list is not drawn: opened, more is drawn.
    const std::size_t closed = gl.calls().size();
    d->open();
    gl.clear();
    d->draw();
    EXPECT_GT(gl.calls().size(), closed);
}

TEST(ColorScale, ScalesRedGreenAndBlueInPlaceAndKeepsAlpha)
{
    // Each colour channel is multiplied and truncated (255 to 127, 128 to 64, 1 to 0), while alpha
    // stays at 200. The original also changes, so scale works in place and returns an equal copy.
    Color c(255, 128, 1, 200);
    const Color copy = c.scale(0.5f);
    EXPECT_EQ(copy, Color(127, 64, 0, 200));
    EXPECT_EQ(c, Color(127, 64, 0, 200));
}

TEST_F(DropdownTest, AListTakenOutIsLoggedWhenOpening)
{
    RCPtr<DropdownList> d = make({{"a", "alpha"}});
    // With the list removed as a child, open still grows the drop-down to 900 and logs the fact,
    // but the list stays hidden.
    d->removeComponent("listbox");
    LogCapture log;
    d->open();
    EXPECT_TRUE(log.contains("DropdownList::open(DD): the list is not embedded")) << log.text();
    EXPECT_TRUE(d->getListBox()->isHidden());
    EXPECT_FLOAT_EQ(d->getHeight(), 900.0f);
}
