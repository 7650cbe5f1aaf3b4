// The scrolling text box: its bars, the row keys, Enter, scrolling from the bars and the
// bar step of an empty text.

#include "KeyCodes.h"
#include "ControlsTestSupport.h"
#include "consoleui/TextBoxUI.h"

using consoletest::ControlsTest;
using consoletest::Names;

namespace {

using namespace keys;

// Builds boxes named Box in Form, so the events they send carry sender Box and target Form.
class TextBoxUITest : public ControlsTest {
protected:
    RCPtr<TextBoxUI> box(const std::string& text, bool editable, bool wrapped, float height = 750.0f)
    {
        // 3000 units wide; the default height of 750 holds five rows when wrapped, as the row-key
        // test asserts.
        RCPtr<TextBoxUI> b(new TextBoxUI(3000.0f, height, 20, 5, text, editable, wrapped));
        b->setName("Box");
        b->setParentName("Form");
        b->setAlpha(1.0f);
        return b;
    }
    static event::Event key(int32_t code) { return event::Event(event::KeyPress, "", "", 0, 0, 0, code); }
    static std::vector<int> cursor(TextBoxUI& b)
    {
        int row = 0;
        int column = 0;
        b.getPeer().getCursor(&row, &column);
        return {row, column};
    }
    // count lines, each followed by a newline: rows(2) gives row0 and row1.
    static std::string rows(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "row" + std::to_string(i) + "\n";
        return text;
    }
};

} // namespace

TEST_F(TextBoxUITest, AWrappedBoxHasOnlyTheVerticalBar)
{
    struct Case {
        bool wrapped;
        Names children;
    };
    for (const Case& c : {Case{true, {"Box.vertical"}}, Case{false, {"Box.horizontal", "Box.vertical"}}}) {
        RCPtr<TextBoxUI> b = box("text", false, c.wrapped);
        Names names;
        // Bars are children named after the box, Box.horizontal and Box.vertical, found here by
        // their short names.
        for (const char* shortName : {"horizontal", "vertical"})
            if (EmbeddedComponent* entry = b->entryWithName(shortName))
                names.push_back(entry->getComponent()->getName());
        EXPECT_EQ(names, c.children) << c.wrapped;
        EXPECT_EQ(b->getHorizontalBar() == nullptr, c.wrapped);
        // Each bar leaves the other's thickness free at its far end.
        const vcScrollBar* v = b->getVerticalBar();
        // h is the horizontal bar's thickness, zero when wrapped since there is no such bar.
        const float h = c.wrapped ? 0.0f : b->getHorizontalBar()->getHeight();
        EXPECT_FLOAT_EQ(v->getHeight(), 750.0f - h);
        EXPECT_FLOAT_EQ(v->getPosition().position.x, 3000.0f - v->getWidth());
        if (!c.wrapped) {
            EXPECT_FLOAT_EQ(b->getHorizontalBar()->getWidth(), 3000.0f - v->getWidth());
            EXPECT_FLOAT_EQ(b->getHorizontalBar()->getPosition().position.z, 750.0f - h);
        }
        // The text window leaves the bars their room.
        const int columns = b->getPeer().getScreenRow(0).size();
        EXPECT_LE(Alphabet::textWidthConsole(columns, b->getFontSize()), 3000.0f - v->getWidth());
        // Visible rows are whole glyph heights in the height left above the horizontal bar, the
        // fraction dropped.
        EXPECT_EQ(b->getPeer().getVisibleRows(), static_cast<int>((750.0f - h) / Alphabet::charHeightConsole(b->getFontSize())));
    }
}

TEST_F(TextBoxUITest, EnterSplitsTheRowInAnEditableBoxOnly)
{
    RCPtr<TextBoxUI> editable = box("abcd", true, false);
    editable->takeFocus();
    sent.take();
    // Cursor between b and c, so Enter splits abcd into ab and cd and moves the cursor to row 1,
    // column 0.
    editable->getPeer().setCursor(0, 2);
    EXPECT_TRUE(editable->handleComponentEvent(key(kEnter)));
    const std::vector<consoletest::SendLog::Sent> all = sent.take();
    ASSERT_FALSE(all.empty());
    // The first event sent is a MajorChange delivered at once to the parent, with empty s and zero
    // i.
    EXPECT_EQ(all[0].event.type, event::MajorChange);
    EXPECT_TRUE(all[0].atOnce);
    EXPECT_EQ(all[0].event.sender, "Box");
    EXPECT_EQ(all[0].event.target, "Form");
    EXPECT_EQ(all[0].event.s, "");
    EXPECT_EQ(all[0].event.i, 0);
    // The text comes back with a trailing newline; the read-only box's unchanged text has one as
    // well.
    EXPECT_EQ(editable->getText(), "ab\ncd\n");
    EXPECT_EQ(cursor(*editable), (std::vector<int>{1, 0}));

    RCPtr<TextBoxUI> readOnly = box("abcd", false, false);
    readOnly->takeFocus();
    sent.take();
    // A read-only box still reports Enter as used but only announces that it ignored the key.
    EXPECT_TRUE(readOnly->handleComponentEvent(key(kEnter)));
    EXPECT_EQ(sent.types(), Names{"KeyIgnoredUI"});
    EXPECT_EQ(readOnly->getText(), "abcd\n");
}

TEST_F(TextBoxUITest, RowKeysMoveTheCursorAndTheWindowFollows)
{
    RCPtr<TextBoxUI> b = box(rows(12), false, true);
    ASSERT_EQ(b->getPeer().getVisibleRows(), 5);
    b->takeFocus();
    b->getPeer().setCursor(2, 0);
    ASSERT_EQ(b->getPeer().getTopRow(), 0);

    // With five rows shown, PageDown from row 2 lands on row 6 and the window scrolls until row 6
    // is its last: top 6 - 4 = 2.
    EXPECT_TRUE(b->handleComponentEvent(key(kPageDown)));
    EXPECT_EQ(cursor(*b)[0], 6);
    EXPECT_EQ(b->getPeer().getTopRow(), 2);
    // The thumb follows the window.
    float start = 0.0f;
    float end = 0.0f;
    b->getPeer().getVerticalScroll(&start, &end);
    EXPECT_FLOAT_EQ(b->getVerticalBar()->getThumbStart(), start);

    // PageUp goes back four rows, Up and Down one each.
    EXPECT_TRUE(b->handleComponentEvent(key(kPageUp)));
    EXPECT_EQ(cursor(*b)[0], 2);
    EXPECT_TRUE(b->handleComponentEvent(key(kDown)));
    EXPECT_EQ(cursor(*b)[0], 3);
    EXPECT_TRUE(b->handleComponentEvent(key(kUp)));
    EXPECT_EQ(cursor(*b)[0], 2);

    // Without the focus the keys are not used.
    b->loseFocus();
    // Unfocused, the box answers false for the same key.
    EXPECT_FALSE(b->handleComponentEvent(key(kDown)));
}

TEST_F(TextBoxUITest, TheBarsScrollTheTextWithoutMovingTheCursor)
{
    RCPtr<TextBoxUI> b = box(rows(40), false, true, 1500.0f);
    ASSERT_EQ(b->getPeer().getVisibleRows(), 10);
    b->getPeer().setCursor(3, 1);
    const std::string bar = b->getVerticalBar()->getName();

    struct Case {
        int32_t type;
        std::string sender;
        std::string target;
        bool used;
        int top;
    };
    // The event's last argument is the thumb fraction: the bar's MajorChange at 0.5 of 40 rows
    // puts row 20 on top and its MinorChange at 0.25 row 10; a MinorChange from another sender is
    // used but leaves the top at 10, and one aimed at another target is not used.
    const Case cases[] = {
        {event::MajorChange, bar, "Box", true, 20},
        {event::MinorChange, bar, "Box", true, 10},
        {event::MinorChange, "Other", "Box", true, 10},
        {event::MajorChange, bar, "Other", false, 10},
    };
    const float fractions[] = {0.5f, 0.25f, 0.75f, 0.75f};
    int n = 0;
    for (const Case& c : cases) {
        event::Event e(c.type, c.sender, c.target, 0, 0, 0, 0, fractions[n++]);
        EXPECT_EQ(b->handleComponentEvent(e), c.used) << n;
        EXPECT_EQ(b->getPeer().getTopRow(), c.top) << n;
        // Scrolling by the bar moves only the window; the cursor stays at row 3, column 1
        // throughout.
        EXPECT_EQ(cursor(*b), (std::vector<int>{3, 1})) << n;
    }
}

TEST_F(TextBoxUITest, AnEmptyTextStepsTheBarByTheWholeExtent)
{
    // An empty text steps by the whole extent, 1.0; four rows step by 1 / 4 = 0.25. Each box is
    // drawn before its step is read.
    RCPtr<TextBoxUI> empty = box("", false, true);
    empty->drawSelf();
    EXPECT_FLOAT_EQ(empty->getVerticalBar()->getBigStep(), 1.0f);

    RCPtr<TextBoxUI> four = box("a\nb\nc\nd", false, true);
    four->drawSelf();
    EXPECT_FLOAT_EQ(four->getVerticalBar()->getBigStep(), 0.25f);
}

TEST_F(TextBoxUITest, DrawsEachVisibleRowAGlyphHeightApartAndTheCursorWhenFocused)
{
    RCPtr<TextBoxUI> b = box("ab\ncd\nef", true, true);
    b->setPosition(at(1000.0f, 2000.0f));
    // Flushing first empties the glyph queue, so the queue then holds only this draw's glyphs.
    Alphabet::getInstance().flush();
    b->drawSelf();
    std::vector<int> rowsY;
    // Glyphs come in row order; recording each new y once gives one entry per drawn row.
    for (const auto& g : consoletest::queuedGlyphs(b->getFontSize()))
        if (rowsY.empty() || rowsY.back() != g.y)
            rowsY.push_back(g.y);
    // Console units are divided by ten to get pixels: z 2000 gives row 200, and each row sits one
    // glyph height, also divided by ten, lower.
    const int lineHeight = static_cast<int>(Alphabet::charHeightConsole(b->getFontSize())) / 10;
    // Every visible row, the empty ones too.
    EXPECT_EQ(rowsY, (std::vector<int>{200, 200 + lineHeight, 200 + 2 * lineHeight, 200 + 3 * lineHeight,
                                       200 + 4 * lineHeight}));
    const std::size_t unfocused = consoletest::queuedGlyphs(b->getFontSize()).size();

    b->takeFocus();
    Alphabet::getInstance().flush();
    b->drawSelf();
    // Focus adds exactly one queued glyph to the same draw.
    EXPECT_EQ(consoletest::queuedGlyphs(b->getFontSize()).size(), unfocused + 1) << "the cursor";
}
