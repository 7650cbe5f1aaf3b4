// Edit components and fields: the key table on editable and read-only text, selection
// with shift, the text commands, the clipboard between fields, Enter and the focus lock,
// and the field's drawing.

#include <limits>

#include "KeyCodes.h"
#include "ControlsTestSupport.h"
#include "consoleui/ConsoleColors.h"
#include "consoleui/EditField.h"

using consoletest::ControlsTest;
using consoletest::Names;
using consoletest::queuedGlyphs;

namespace {

// A minimal concrete EditComponent, using its constructors, so that the tests can build a
// multi-row box.
class EditBox : public EditComponent {
public:
    RCOBJECT_DELETE_SELF()
    using EditComponent::EditComponent;
};

using namespace keys;

class EditTest : public ControlsTest {
protected:
    RCPtr<EditField> field(const std::string& text, bool editable, const std::string& name = "Name")
    {
        // A 2000 by 200 field; the editable flag decides both the key handling and the colour
        // checked below.
        RCPtr<EditField> f(new EditField(2000.0f, 200.0f, 10, text, editable));
        f->setName(name);
        f->setParentName("Form");
        f->setAlpha(1.0f);
        return f;
    }
    RCPtr<EditBox> box(const std::string& text, bool editable = true, bool wrapped = false)
    {
        // A 3000 by 1000 box; the last flag chooses wrapped layout, which the coordinate test runs
        // both ways.
        RCPtr<EditBox> b(new EditBox(3000.0f, 1000.0f, 20, 4, text, editable, wrapped));
        b->setName("Box");
        b->setParentName("Form");
        return b;
    }
    static event::Event key(int32_t code, int32_t mod = 0, const std::string& character = "")
    {
        // The key code goes into the event's i field (the loop at 411 prints it from there), the
        // modifiers into their own field, and the typed character into s.
        return event::Event(event::KeyPress, "", "", 0, 0, mod, code, 0.0f, character);
    }
    static std::string selection(EditComponent& c) { return c.getPeer().getSelectedText(); }
    static std::vector<int> cursor(EditComponent& c)
    {
        int row = 0;
        int column = 0;
        // The peer fills the row and column through pointers; they are returned as {row, column}
        // so they compare directly with expected pairs.
        c.getPeer().getCursor(&row, &column);
        return {row, column};
    }
};

} // namespace

TEST_F(EditTest, ReadOnlyTextRefusesEveryChangingKey)
{
    RCPtr<EditField> f = field("hello", false);
    // Read-only text gets colour 13, the palette's green index, while editable text gets 15, the
    // yellow index (see the palette test).
    EXPECT_EQ(f->getTextColor(), 13);
    f->takeFocus();
    sent.take();
    // Typing, Backspace, Delete, Ctrl+X, Ctrl+V and code 4110 would each change the text.
    const event::Event refused[] = {key(kA, 0, "a"), key(kBackspace), key(kDelete), key(kX, kCtrl),
                                    key(kV, kCtrl), key(4110)};
    for (const event::Event& k : refused) {
        // Each refused key is still answered true and yields exactly one KeyIgnoredUI, sent from
        // the field with an empty target.
        EXPECT_TRUE(f->handleComponentEvent(k)) << k.i;
        const auto events = sent.take();
        ASSERT_EQ(events.size(), 1u) << k.i;
        EXPECT_EQ(events[0].event.type, event::KeyIgnoredUI);
        EXPECT_EQ(events[0].event.sender, "Name");
        EXPECT_EQ(events[0].event.target, "");
    }
    EXPECT_EQ(f->getText(), "hello");

    // Cursor keys and Copy work.
    EditClipboard::getInstance().setText("");
    // Home then Shift+End selects the whole text and Ctrl+C copies it; neither movement nor
    // copying sends any event.
    f->handleComponentEvent(key(kHome));
    f->handleComponentEvent(key(kEnd, kShift));
    f->handleComponentEvent(key(kC, kCtrl));
    EXPECT_EQ(EditClipboard::getInstance().getText(), "hello");
    EXPECT_TRUE(sent.take().empty());

    // Unfocused, keys are not used at all.
    RCPtr<EditField> idle = field("x", true);
    // An unfocused field answers false, so the key is left for others.
    EXPECT_FALSE(idle->handleComponentEvent(key(kA, 0, "a")));
    EXPECT_EQ(idle->getText(), "x");
}

TEST_F(EditTest, TypingAndDeletingAnnounceTheText)
{
    RCPtr<EditField> f = field("ab", true);
    EXPECT_EQ(f->getTextColor(), 15);
    f->takeFocus();
    f->handleComponentEvent(key(kEnd));
    sent.take();
    // Typing at the end sends one MinorChange carrying the whole new text to the parent, queued
    // rather than sent at once.
    EXPECT_TRUE(f->handleComponentEvent(key(kA, 0, "c")));
    const auto events = sent.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event.type, event::MinorChange);
    EXPECT_FALSE(events[0].atOnce);
    EXPECT_EQ(events[0].event.s, "abc");
    EXPECT_EQ(events[0].event.target, "Form");

    // Backspace removes the "c" typed above and Delete at Home removes the "a", leaving "b"; each
    // edit sends its own MinorChange.
    f->handleComponentEvent(key(kBackspace));
    f->handleComponentEvent(key(kHome));
    f->handleComponentEvent(key(kDelete));
    EXPECT_EQ(f->getText(), "b");
    EXPECT_EQ(sent.types(), (Names{"MinorChange", "MinorChange"}));

    // Keys without a character are refused, Insert included; modifier keys do nothing;
    // F2 is not used; the rows keys are refused.
    for (int32_t code : {kF1, kInsert, kUp}) {
        EXPECT_TRUE(f->handleComponentEvent(key(code)));
        EXPECT_EQ(sent.types(), (Names{"KeyIgnoredUI"})) << code;
    }
    // One key is answered true and the other false, and neither sends anything.
    EXPECT_TRUE(f->handleComponentEvent(key(42, kShift)));
    EXPECT_FALSE(f->handleComponentEvent(key(60)));
    EXPECT_TRUE(sent.take().empty());

    // 4110 empties the text silently, cursor untouched.
    EXPECT_TRUE(f->handleComponentEvent(key(4110)));
    EXPECT_EQ(f->getText(), "");
    EXPECT_TRUE(sent.take().empty());
}

TEST_F(EditTest, ShiftSelectsAndPlainMovesClear)
{
    RCPtr<EditBox> b = box("abcdefgh");
    b->takeFocus();
    // From column 5, two Shift+Left presses select columns 3 and 4 ("de") with the cursor at 3. A
    // plain Left then drops the selection and moves one more step to 2, and Shift+Right from there
    // selects "c".
    b->getPeer().setCursor(0, 5);
    b->handleComponentEvent(key(kLeft, kShift));
    b->handleComponentEvent(key(kLeft, kShift));
    EXPECT_EQ(selection(*b), "de");
    EXPECT_EQ(cursor(*b), (std::vector<int>{0, 3}));
    b->handleComponentEvent(key(kLeft));
    EXPECT_EQ(selection(*b), "");
    EXPECT_EQ(cursor(*b), (std::vector<int>{0, 2}));
    b->handleComponentEvent(key(kRight, kShift));
    EXPECT_EQ(selection(*b), "c");

    // Bars become three rows. Ctrl+Home goes to 0,0 from anywhere, and Ctrl+Shift+End selects
    // through the last row, with the rows joined by line breaks and no trailing one.
    RCPtr<EditBox> rows = box("one|two|three");
    rows->setText("one|two|three");
    rows->takeFocus();
    rows->getPeer().setCursor(1, 2);
    rows->handleComponentEvent(key(kHome, kCtrl));
    EXPECT_EQ(cursor(*rows), (std::vector<int>{0, 0}));
    rows->handleComponentEvent(key(kEnd, kCtrl | kShift));
    EXPECT_EQ(selection(*rows), "one\ntwo\nthree");
    // Plain Home clears the selection and goes to the start of the row the cursor ended on, row 2.
    rows->handleComponentEvent(key(kHome));
    EXPECT_EQ(cursor(*rows), (std::vector<int>{2, 0}));
}

TEST_F(EditTest, BarsBecomeLineBreaksAndFieldsKeepTheFirstLine)
{
    RCPtr<EditBox> b = box("");
    b->setText("a|b");
    EXPECT_EQ(b->getPeer().getRowCount(), 2);
    EXPECT_EQ(b->getText(), "a\nb\n"); // every row ends with its break
    // Setting the text puts the cursor back at the start.
    EXPECT_EQ(cursor(*b), (std::vector<int>{0, 0}));
    RCPtr<EditField> f = field("", true);
    // A field is a single row, so everything after the first bar is dropped.
    f->setText("a|b");
    EXPECT_EQ(f->getText(), "a");
}

TEST_F(EditTest, CutInOneFieldPasteInAnother)
{
    RCPtr<EditField> from = field("move me", true, "From");
    RCPtr<EditField> into = field("x", true, "Into");
    from->takeFocus();
    // Home and four Shift+Right presses select "move"; Ctrl+X removes it and puts it on the
    // clipboard.
    from->handleComponentEvent(key(kHome));
    for (int i = 0; i < 4; ++i)
        from->handleComponentEvent(key(kRight, kShift));
    sent.take();
    EXPECT_TRUE(from->handleComponentEvent(key(kX, kCtrl)));
    EXPECT_EQ(from->getText(), " me");
    EXPECT_EQ(EditClipboard::getInstance().getText(), "move");
    into->takeFocus();
    into->handleComponentEvent(key(kEnd));
    // Shift+Insert pastes at the cursor, which End placed after "x".
    EXPECT_TRUE(into->handleComponentEvent(key(kInsert, kShift)));
    EXPECT_EQ(into->getText(), "xmove");
    // In order: the cut's change, a GotFocus while focus moves to the second field, and the
    // paste's change.
    EXPECT_EQ(sent.types(), (Names{"MinorChange", "GotFocus", "MinorChange"}));

    // Cut with nothing selected keeps the clipboard and sends nothing.
    EXPECT_TRUE(into->handleComponentEvent(key(kDelete, kShift)));
    EXPECT_EQ(EditClipboard::getInstance().getText(), "move");
    EXPECT_TRUE(sent.take().empty());
}

TEST_F(EditTest, EnterReportsAndGivesUpTheFocusUnlessLocked)
{
    RCPtr<EditField> f = field("done", true);
    f->takeFocus();
    sent.take();
    // Enter on an unlocked field sends three events. The first is a MajorChange at once with i 1
    // and the text, then the loss of focus, then a MajorChange at once with i 0.
    EXPECT_TRUE(f->handleComponentEvent(key(kEnter)));
    const auto events = sent.take();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].event.type, event::MajorChange);
    EXPECT_TRUE(events[0].atOnce);
    EXPECT_EQ(events[0].event.i, 1);
    EXPECT_EQ(events[0].event.s, "done");
    EXPECT_EQ(events[1].event.type, event::LostFocus);
    EXPECT_EQ(events[2].event.type, event::MajorChange);
    EXPECT_TRUE(events[2].atOnce);
    EXPECT_EQ(events[2].event.i, 0);
    EXPECT_FALSE(f->hasFocus());

    // Locking also gives the field the focus. Enter then sends just the one change and keeps the
    // focus, and losing and retaking focus while locked sends nothing.
    f->setFocusLocked(true);
    EXPECT_TRUE(f->hasFocus());
    EXPECT_TRUE(f->handleComponentEvent(key(kEnter)));
    EXPECT_EQ(sent.types(), (Names{"MajorChange!"}));
    EXPECT_TRUE(f->hasFocus());
    f->loseFocus();
    f->takeFocus();
    EXPECT_TRUE(sent.take().empty());

    // An edit box reports Enter and keeps the focus.
    RCPtr<EditBox> b = box("text");
    b->takeFocus();
    sent.take();
    // A box reports Enter with one change and keeps the focus.
    b->handleComponentEvent(key(kEnter));
    EXPECT_EQ(sent.types(), (Names{"MajorChange!"}));
    EXPECT_TRUE(b->hasFocus());
}

TEST_F(EditTest, LosingTheFocusClearsTheSelectionAndShowsTheFirstColumn)
{
    RCPtr<EditField> f = field("a rather long line of text", true);
    f->takeFocus();
    // Shift+End on a long line scrolls, so the left column is past 0. Losing focus clears the
    // selection and scrolls back to column 0.
    f->handleComponentEvent(key(kEnd, kShift));
    EXPECT_GT(f->getPeer().getLeftColumn(), 0);
    sent.take();
    f->loseFocus();
    EXPECT_EQ(sent.types(), (Names{"LostFocus", "MajorChange!"}));
    EXPECT_EQ(selection(*f), "");
    EXPECT_EQ(f->getPeer().getLeftColumn(), 0);
}

TEST_F(EditTest, TextCommandsAndMouse)
{
    RCPtr<EditBox> b = box("");
    sent.take();
    // Text commands use the same bar-to-break rule as setText.
    event::Event set = to("Box", event::DoSetText);
    set.s = "one|two";
    EXPECT_TRUE(b->handleComponentEvent(set));
    EXPECT_EQ(b->getText(), "one\ntwo\n");

    // The first number is the column and the second the row, so (2, 1) puts the cursor at row 1,
    // column 2.
    event::Event place = to("Box", event::DoSetCursor, 2, 1);
    EXPECT_TRUE(b->handleComponentEvent(place));
    EXPECT_EQ(cursor(*b), (std::vector<int>{1, 2}));
    place = to("Box", event::DoSetCursor, -1, -1);
    // With i set to 1 the numbers are moves: (-1, -1) from row 1, column 2 gives row 0, column 1.
    place.i = 1;
    b->handleComponentEvent(place);
    EXPECT_EQ(cursor(*b), (std::vector<int>{0, 1}));

    event::Event all = to("Box", event::DoSelectText);
    // With i 1 the command selects the whole text.
    all.i = 1;
    EXPECT_TRUE(b->handleComponentEvent(all));
    EXPECT_EQ(selection(*b), "one\ntwo");
    event::Event replace = to("Box", event::DoReplaceSel);
    replace.s = "new";
    EXPECT_TRUE(b->handleComponentEvent(replace));
    EXPECT_EQ(b->getText(), "new\n");
    // Deleting removes one character, here turning "new" into "ne"; the three changes above are
    // for the set, the replace and the delete.
    EXPECT_TRUE(b->handleComponentEvent(to("Box", event::DoDeleteText)));
    EXPECT_EQ(b->getText(), "ne\n");
    EXPECT_EQ(sent.types(), (Names{"MinorChange", "MinorChange", "MinorChange"}));

    // Appending: nothing for an empty text; a standard colour code; any other code in green.
    event::Event append = to("Box", event::DoAppendText);
    EXPECT_TRUE(b->handleComponentEvent(append));
    EXPECT_TRUE(sent.take().empty());
    struct Case {
        int32_t code;
        char color;
    };
    // Code 12 keeps colour 12, while 40, -3 and 256 + 5 all fall back to 13, so codes are not
    // wrapped into range.
    for (const Case& k : {Case{12, 12}, Case{40, 13}, Case{-3, 13}, Case{256 + 5, 13}}) {
        b->setText("");
        append.i = k.code;
        append.s = "x";
        b->handleComponentEvent(append);
        EXPECT_EQ(b->getPeer().getScreenRowColors(0)[0], k.color) << k.code;
    }
    EXPECT_EQ(sent.types(), (Names{"MinorChange", "MinorChange", "MinorChange", "MinorChange"}));

    // The mouse places the cursor and drags a selection; mouse events answer false. The box
    // sits at the origin: one Small glyph is 8 pixels wide and 9 high at most.
    b->setText("abcdef|ghijkl");
    // The press is at column 1 of row 0 and the drag ends at column 3 of row 1, giving
    // "bcdef\nghi". The move after the release does not extend the selection.
    const int advance = Alphabet::charAdvance(b->getFontSize());
    const int height = Alphabet::charHeight(b->getFontSize());
    EXPECT_FALSE(b->handleComponentEvent(to("Box", event::MouseDownLeft, advance + 1, 1)));
    EXPECT_FALSE(b->handleComponentEvent(to("Box", event::MouseMove, 3 * advance + 1, height + 1)));
    EXPECT_FALSE(b->handleComponentEvent(to("Box", event::MouseUpLeft)));
    EXPECT_FALSE(b->handleComponentEvent(to("Box", event::MouseMove, 5 * advance + 1, height + 1)));
    EXPECT_EQ(selection(*b), "bcdef\nghi");
}

TEST_F(EditTest, ColoursAreChosenAtConstruction)
{
    RCPtr<EditBox> readOnly = box("", false);
    // Colours are fixed when the box is built. Making a read-only box editable keeps 13, and
    // setTextColor is ignored on an editable box but applies to a read-only one, including to text
    // inserted afterwards.
    readOnly->setEditable(true);
    EXPECT_EQ(readOnly->getTextColor(), 13);
    RCPtr<EditBox> editable = box("", true);
    editable->setTextColor(3);
    EXPECT_EQ(editable->getTextColor(), 15);
    RCPtr<EditBox> display = box("", false);
    display->setTextColor(3);
    display->getPeer().insertText("q");
    EXPECT_EQ(display->getTextColor(), 3);
    EXPECT_EQ(display->getPeer().getScreenRowColors(0)[0], 3);
}

TEST_F(EditTest, AFieldDrawsItsTextBorderAndCursor)
{
    RCPtr<EditField> f = field("ab", true);
    // Console units scale down by ten here: a field at 1000, 2000 puts its first glyph at pixel
    // 100, 200.
    f->setPosition(at(1000.0f, 2000.0f));
    const int font = f->getFontSize();
    Alphabet::getInstance().flush();
    gl.clear();
    f->drawSelf();
    // Unfocused: the visible columns of text, no cursor, a border in the text colour.
    auto glyphs = queuedGlyphs(font);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs[0].x, 100);
    EXPECT_EQ(glyphs[0].y, 200);
    EXPECT_EQ(glyphs[0].color, Color(15));
    const Color yellow(15);
    // The border is the only colour call, made with the text colour's channels and full alpha.
    EXPECT_EQ(argsOf("glColor4ub"), (std::vector<std::string>{std::to_string(yellow.getRed()) + ", " +
                                                std::to_string(yellow.getGreen()) + ", " +
                                                std::to_string(yellow.getBlue()) + ", 255"}));
    const std::size_t unfocused = glyphs.size();

    // Focus adds exactly one glyph, the cursor, drawn in colour 8.
    f->takeFocus();
    Alphabet::getInstance().flush();
    f->drawSelf();
    glyphs = queuedGlyphs(font);
    ASSERT_EQ(glyphs.size(), unfocused + 1);
    EXPECT_EQ(glyphs.back().color, Color(8));

    // A focused read-only field draws no cursor: the same glyph count as the unfocused editable
    // one.
    RCPtr<EditField> shown = field("ab", false);
    shown->takeFocus();
    Alphabet::getInstance().flush();
    shown->drawSelf();
    EXPECT_EQ(queuedGlyphs(font).size(), unfocused);
}

TEST_F(EditTest, ScriptCoordinatesOfAnySizeStayInTheText)
{
    for (bool wrapped : {false, true}) {
        RCPtr<EditBox> b = box("one|two", true, wrapped);
        b->setText("one|two");
        // Extreme, negative and oversized values are each tried as absolute and as relative moves.
        // They are applied twice so a relative move also starts from wherever the first one
        // clamped. Rows must stay within 0 to 1 and columns within 0 to 3, the length of "one" and
        // "two".
        for (int32_t v : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), -1, 1000}) {
            for (int32_t relative : {0, 1}) {
                event::Event place = to("Box", event::DoSetCursor, v, v);
                place.i = relative;
                b->handleComponentEvent(place);
                b->handleComponentEvent(place);
                const std::vector<int> at = cursor(*b);
                EXPECT_GE(at[0], 0);
                EXPECT_LE(at[0], 1);
                EXPECT_GE(at[1], 0);
                EXPECT_LE(at[1], 3);
            }
        }
        // Mouse coordinates past any cell count.
        b->handleComponentEvent(to("Box", event::MouseDownLeft, std::numeric_limits<int32_t>::max(),
                                   std::numeric_limits<int32_t>::min()));
        EXPECT_EQ(cursor(*b), (std::vector<int>{0, 3}));
        RCPtr<EditField> f = field("abc", true);
        event::Event place = to("Name", event::DoSetCursor, std::numeric_limits<int32_t>::max(), 0);
        place.i = 1;
        f->handleComponentEvent(place);
        f->handleComponentEvent(place);
        EXPECT_LE(cursor(*f)[1], 3);
    }
}
