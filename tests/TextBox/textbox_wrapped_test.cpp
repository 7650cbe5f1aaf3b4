// The word-wrapped box: re-flowing rows to the window width after every edit.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TextBox/TextBoxPeer.h"
#include "TextBoxCases.h"

namespace {

using B = TextBoxPeerImpl;

// Types one character at a time through insertChar, so each character goes through the per-edit
// re-flow and not the single setText path; a box filled this way ends on a soft '\r' row where
// setText would end on '\n', as in the case "typing wraps the word that no longer fits".
void typeText(B& b, const std::string& text)
{
    for (const char c : text)
        b.insertChar(c);
}

// Each entry gives a box kind, a window width, optional starting rows and operations, and the
// rows, cursor, anchor, left offset and text expected afterwards, all handed to runCase.
TEST(TextBoxWrapped, OperationCases)
{
    // Twenty-five letters with no blank: at 11 visible columns they are cut into rows of ten, ten
    // and five letters, because there is no blank to break at.
    const std::string letters25 = "abcdefghijklmnopqrstuvwxy";
    // Rows end in '\n' for a hard break and '\r' for a soft break made by wrapping; in the first
    // case the breaking blank stays on the upper row, so "the quick " is ten characters at 11
    // columns.
    const OpCase cases[] = {
        {.name = "the quick brown fox at 11 columns", .kind = Kind::Wrapped, .visibleColumns = 11,
         .ops = [](B& b) { b.setText("the quick brown fox"); },
         .rows = {"the quick \r", "brown fox\n"}, .cursor = {1, 9}, .text = "the quick \rbrown fox\n"},
        {.name = "25 letters at width 10", .kind = Kind::Wrapped, .visibleColumns = 11,
         .ops = [letters25](B& b) { b.setText(letters25); },
         .rows = {"abcdefghij\r", "klmnopqrst\r", "uvwxy\n"}, .cursor = {2, 5},
         .text = "abcdefghij\rklmnopqrst\ruvwxy\n"},
        {.name = "two hard breaks give an empty row", .kind = Kind::Wrapped,
         .ops = [](B& b) { b.setText("ab\n\ncd"); },
         .rows = {"ab\n", "\n", "cd\n"}, .cursor = {2, 2}, .text = "ab\n\ncd\n"},
        {.name = "a short line before a soft break takes the next row's words", .kind = Kind::Wrapped,
         .start = {"ab \r", "cd ef\n"}, .ops = [](B& b) { b.rewrap(0, 0); },
         .rows = {"ab cd ef\n"}, .cursor = {0, 0}, .text = "ab cd ef\n"},
        {.name = "trailing blanks may run past the width", .kind = Kind::Wrapped, .visibleColumns = 6,
         .ops = [](B& b) { b.setText("abcd    efg"); },
         .rows = {"abcd    \r", "efg\n"}, .cursor = {1, 3}, .text = "abcd    \refg\n"},
        {.name = "deleting makes room: the next row's word moves up", .kind = Kind::Wrapped,
         .visibleColumns = 11, .ops = [](B& b) { b.setText("aaaa bbbbb ccc");
                                                   // At 11 columns "aaaa bbbbb ccc" flows as "aaaa
                                                   // bbbbb " and "ccc", so there are two rows before
                                                   // any deletion.
                                                   EXPECT_EQ(b.getRowCount(), 2);
                                                   // The cursor sits just after "aaaa ", where "bbbbb"
                                                   // begins.
                                                   b.setCursor(0, 5);
                                                   // Five deletions at that fixed cursor remove
                                                   // "bbbbb", leaving "aaaa  ccc", nine characters,
                                                   // which now fits, so "ccc" joins the first row and
                                                   // the row count drops to one.
                                                   for (int i = 0; i < 5; ++i)
                                                       b.deleteChar(false); },
         .rows = {"aaaa  ccc\n"}, .cursor = {0, 5}, .text = "aaaa  ccc\n"},
        {.name = "typing wraps the word that no longer fits", .kind = Kind::Wrapped, .visibleColumns = 8,
         .ops = [](B& b) { typeText(b, "one two three"); },
         .rows = {"one two \r", "three\r"}, .cursor = {1, 5}, .text = "one two \rthree\r"},
        {.name = "a break typed into an empty wrapped box", .kind = Kind::Wrapped,
         .ops = [](B& b) { b.insertChar('\n'); }, .rows = {"\n"}, .cursor = {0, 0}, .text = "\n"},
        {.name = "typed text in front of the cursor's word", .kind = Kind::Wrapped, .visibleColumns = 8,
         .ops = [](B& b) { b.setText("aaa bbb ccc"); b.setCursor(0, 0); typeText(b, "xx "); },
         .rows = {"xx aaa \r", "bbb ccc\n"}, .cursor = {0, 3}, .text = "xx aaa \rbbb ccc\n"},
        {.name = "insertText of nothing keeps the selection", .kind = Kind::Wrapped,
         .ops = [](B& b) { b.setText("abc"); b.setSelectionAnchor(0, 1); b.insertText(""); },
         .rows = {"abc\n"}, .cursor = {0, 3}, .anchor = {0, 1}, .text = "abc\n"},
        {.name = "insertText replaces the selection character by character", .kind = Kind::Wrapped,
         .ops = [](B& b) { b.setText("abc"); b.setSelectionAnchor(0, 1); b.insertText("X\nY"); },
         .rows = {"aX\n", "Y\n"}, .cursor = {1, 1}, .text = "aX\nY\n"},
        // One visible column would make the width 0: the wrap still ends, a letter a row.
        {.name = "a one-column wrap", .kind = Kind::Wrapped, .visibleColumns = 1,
         .ops = [](B& b) { b.setText("ab c"); },
         .rows = {"a\r", "b \r", "c\n"}, .cursor = {2, 1}, .text = "a\rb \rc\n"},
        {.name = "a zero-column wrap", .kind = Kind::Wrapped, .visibleColumns = 0,
         .ops = [](B& b) { typeText(b, "xyz"); },
         .rows = {"x\r", "y\r", "z\r"}, .cursor = {2, 1}, .left = 1, .text = "x\ry\rz\r"},
        {.name = "Enter at the end of the text moves to a new row", .kind = Kind::Wrapped,
         .ops = [](B& b) { typeText(b, "q\n"); },
         .rows = {"q\n", "\r"}, .cursor = {1, 0}, .text = "q\n\r"},
        {.name = "typing on after Enter", .kind = Kind::Wrapped,
         .ops = [](B& b) { typeText(b, "q\nx"); },
         .rows = {"q\n", "x\r"}, .cursor = {1, 1}, .text = "q\nx\r"},
        {.name = "setText of soft breaks alone", .kind = Kind::Wrapped,
         .ops = [](B& b) { b.setText("\r\r"); }, .rows = {}, .cursor = {0, 0}},
        {.name = "a cursor at the start stays there", .kind = Kind::Wrapped,
         .ops = [](B& b) { b.setText("abc def"); b.setCursor(0, 0); b.rewrap(0, -1); },
         .rows = {"abc def\n"}, .cursor = {0, 0}, .text = "abc def\n"},
        {.name = "the plain box re-flows on request only", .kind = Kind::Plain, .visibleColumns = 5,
         .ops = [](B& b) { b.setText("aaa bbb"); EXPECT_EQ(b.getRowCount(), 1); b.rewrap(0, -1); },
         .rows = {"aaa \r", "bbb\n"}, .cursor = {1, 3}, .text = "aaa bbb\n"},
        {.name = "rewrap keeps the anchor's place in the text", .kind = Kind::Plain, .visibleColumns = 5,
         .ops = [](B& b) { b.setText("aaa bbb"); b.setSelectionAnchor(0, 5); b.setCursor(0, 1);
                           // Anchor at offset 5 and cursor at offset 1 select "aa b"; after the
                           // re-flow to 5 columns, "aaa " stays on row 0 and offset 5 becomes row
                           // 1 column 1, so the selected text is unchanged.
                           b.rewrap(0, -1); EXPECT_EQ(b.getSelectedText(), "aa b"); },
         .rows = {"aaa \r", "bbb\n"}, .cursor = {0, 1}, .anchor = {1, 1}, .text = "aaa bbb\n"},
        {.name = "rewrap keeps an anchor past the text there", .kind = Kind::Plain, .visibleColumns = 5,
         .ops = [](B& b) { b.setText("aaa bbb"); b.setSelectionAnchor(1, 0); b.setCursor(0, 6);
                           // The anchor (1,0) lies past the single row's text; after the re-flow
                           // it lands at (2,0), one row past the last, while cursor offset 6
                           // becomes (1,2).
                           b.rewrap(0, -1); },
         .rows = {"aaa \r", "bbb\n"}, .cursor = {1, 2}, .anchor = {2, 0}, .text = "aaa bbb\n"},
    };
    for (const OpCase& c : cases)
        runCase(c);
}

// The range runs on past lastRow until a built row ends where an input row ended.
TEST(TextBoxWrapped, RewrapRunsUntilTheFlowSettles)
{
    NoAssertions guard;
    RowsProbe<TextBox> box(4, 8);
    box.setRows({"a \r", "bb \r", "cc \r", "dd\n", "unchanged long row\n"});
    // Only row 0 is asked for, yet "bb" and "cc" are pulled up and the flow stops once the built
    // row "dd\n" ends where an input row ended; the long last row is left as it was.
    box.rewrap(0, 0);
    EXPECT_EQ(box.rows(), (Strings{"a bb cc \r", "dd\n", "unchanged long row\n"}));
    // The color rows must follow the re-flowed rows, matching what codesFor builds from them.
    EXPECT_EQ(box.colors(), codesFor(box.rows()));
    // A range that starts past the last row leaves the three rows as they are.
    box.rewrap(7, 9); // no such rows
    EXPECT_EQ(box.getRowCount(), 3);
}

TEST(TextBoxWrapped, RowWithoutABreakIsLoggedAndReadAsSoftBroken)
{
    // Static so that the hook lambda can reach it without capturing anything.
    static std::vector<std::string> reports;
    // Static storage keeps entries from an earlier run of this test, so they are cleared first.
    reports.clear();
    ErrorLog::setSuspendHook([](const char*, int, const char* text) { reports.push_back(text); });
    LogCapture log;
    RowsProbe<TextBox> box(4, 11);
    box.setRows({"abc", "def\n"});
    box.rewrap(0, -1);
    // The default hook is put back right after the rewrap, so later tests do not report into this
    // vector.
    ErrorLog::setSuspendHook(defaultSuspendHook);
    EXPECT_TRUE(log.containsLine("WrapGetter: Can't find an EOL on this line: 'abc'"));
    // The row without a break is read as soft-broken, so it joins the next row into one
    // hard-broken row.
    EXPECT_EQ(box.rows(), Strings{"abcdef\n"});
    EXPECT_FALSE(reports.empty()); // the broken row itself is a reported invariant
}

TEST(TextBoxWrapped, PeerChoosesTheImplementation)
{
    NoAssertions guard;
    // The third argument picks the wrapped box; the plain one below keeps one row until rewrap is
    // asked for.
    TextBoxPeer wrapped(2, 6, true);
    TextBoxPeer plain(2, 6, false);
    for (TextBoxPeer* peer : {&wrapped, &plain}) {
        peer->setText("");
        // insertText feeds the characters one by one, so the wrapped box ends on a soft break like
        // typed text.
        peer->insertText("aaa bbb ccc");
    }
    EXPECT_EQ(wrapped.getText(), "aaa \rbbb \rccc\r"); // typed one by one: no hard break
    EXPECT_EQ(wrapped.getRowCount(), 3);
    EXPECT_EQ(plain.getText(), "aaa bbb ccc\n");
    EXPECT_EQ(plain.getRowCount(), 1);

    TextBoxPeer field(1, 6, true);
    EXPECT_EQ(field.getVisibleRows(), 1);
    EXPECT_EQ(field.getRowCount(), 1);
    // A one-row wrapped box keeps the whole text on its single row even after an explicit rewrap,
    // and its text ends without a break character.
    field.setText("aaa bbb ccc");
    field.rewrap(0, -1);
    EXPECT_EQ(field.getText(), "aaa bbb ccc");
    EXPECT_EQ(field.getRowCount(), 1);
    EXPECT_FALSE(field.isCursorVisible()); // the text ends past the window
    EXPECT_FALSE(field.showCursor());
    EXPECT_TRUE(field.isCursorVisible());
}

TEST(TextBoxWrapped, SelectionColorBitIsShared)
{
    NoAssertions guard;
    // The selection bit is shared by every box, so it is saved here and restored at the end for
    // other tests.
    const char saved = TextBoxPeer::getSelectionColorBit();
    EXPECT_EQ(static_cast<unsigned char>(saved), 128); // until the palette is built
    // With color 15 and bit 16, the selected first cell reads 31, the color with the bit set.
    TextBoxPeer::setSelectionColorBit(16);
    // Both kinds and both heights must show the same bit, which proves it is shared rather than
    // held per box.
    for (const bool wrapped : {false, true}) {
        for (const int rows : {1, 3}) {
            TextBoxPeer peer(rows, 4, wrapped);
            peer.setColor(15);
            peer.setText("ab");
            peer.setSelectionAnchor(0, 0);
            EXPECT_EQ(peer.getScreenRowColors(0)[0], 31) << rows << wrapped;
            // The color row spans all 4 window columns, not just the 2 characters of text.
            EXPECT_EQ(peer.getScreenRowColors(0).size(), 4u);
        }
    }
    TextBoxPeer::setSelectionColorBit(saved);
}

} // namespace
