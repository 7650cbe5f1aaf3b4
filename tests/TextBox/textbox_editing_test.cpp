// Setting, reading, inserting, deleting and colouring text in the multi-row box.
#include <gtest/gtest.h>

#include "TextBoxCases.h"

namespace {

using B = TextBoxPeerImpl;

// Each row holds its text and then exactly one break as its last cell. A '\n' is a hard break,
// which getText returns; a '\r' is a soft break, which getText leaves out.
const Strings kAbcDef{"abc\n", "def\n"};

TEST(TextBoxEditing, OperationCases)
{
    // A case with no .start begins from an empty box. "setText ends the last line" shows how input
    // becomes rows: "ab\r\ncd" becomes "ab\r" (ended by the soft break), then "\n" alone, then
    // "cd" with a hard break appended, so getText answers "ab\ncd\n". A character typed into an
    // empty box ends its row with '\r' and leaves getText without a break, but insertText("hello")
    // ends with '\n'. In "inserted text takes the current colour", row "ax\n" reads 1, 9, 9
    // because the inserted '\n' also takes colour 9, while "yb\n" keeps the original b and break
    // at 1.
    const OpCase cases[] = {
        {.name = "setText of nothing", .start = kAbcDef, .ops = [](B& b) { b.setText(""); },
         .rows = {}, .cursor = {0, 0}},
        {.name = "setText of two breaks", .ops = [](B& b) { b.setText("\n\n"); },
         .rows = {"\n", "\n"}, .cursor = {1, 0}, .text = "\n\n"},
        {.name = "setText ends the last line", .ops = [](B& b) { b.setText("ab\r\ncd"); },
         .rows = {"ab\r", "\n", "cd\n"}, .cursor = {2, 2}, .text = "ab\ncd\n"},
        {.name = "setText keeps the window and clears the anchor", .visibleRows = 2,
         .ops = [](B& b) { b.setText("1\n2\n3\n4"); b.setCursor(3, 0); b.startSelection(); b.setText("x"); },
         .rows = {"x\n"}, .cursor = {0, 1}, .top = 2, .text = "x\n"},
        {.name = "x typed into an empty box", .ops = [](B& b) { b.insertChar('x'); },
         .rows = {"x\r"}, .cursor = {0, 1}, .text = "x"},
        {.name = "a break typed into an empty box", .ops = [](B& b) { b.insertChar('\n'); },
         .rows = {"\n"}, .cursor = {0, 0}, .text = "\n"},
        {.name = "a break splits a row", .start = kAbcDef,
         .ops = [](B& b) { b.setCursor(0, 1); b.insertChar('\n'); },
         .rows = {"a\n", "bc\n", "def\n"}, .cursor = {1, 0}, .text = "a\nbc\ndef\n"},
        {.name = "a typed soft break splits and is left out of getText", .start = kAbcDef,
         .ops = [](B& b) { b.setCursor(1, 2); b.insertChar('\r'); },
         .rows = {"abc\n", "de\r", "f\n"}, .cursor = {2, 0}, .text = "abc\ndef\n"},
        {.name = "a character replaces the selection", .start = kAbcDef,
         .ops = [](B& b) { b.setSelectionAnchor(0, 1); b.setCursor(1, 2); b.insertChar('X'); },
         .rows = {"aXf\n"}, .cursor = {0, 2}, .text = "aXf\n"},
        {.name = "deleting a selection over two rows", .start = kAbcDef,
         .ops = [](B& b) { b.setSelectionAnchor(0, 1); b.setCursor(1, 2); b.deleteSelection(); },
         .rows = {"af\n"}, .cursor = {0, 1}, .text = "af\n"},
        {.name = "deleting a selection over three rows", .start = {"abc\n", "def\n", "ghi\n", "jkl\n"},
         .ops = [](B& b) { b.setCursor(0, 2); b.setSelectionAnchor(2, 1); b.deleteSelection(); },
         .rows = {"abhi\n", "jkl\n"}, .cursor = {0, 2}, .text = "abhi\njkl\n"},
        {.name = "deleting within one row", .start = kAbcDef,
         .ops = [](B& b) { b.setCursor(1, 3); b.setSelectionAnchor(1, 1); b.deleteSelection(); },
         .rows = {"abc\n", "d\n"}, .cursor = {1, 1}, .text = "abc\nd\n"},
        {.name = "an empty selection deletes nothing", .start = kAbcDef,
         .ops = [](B& b) { b.setCursor(1, 1); b.startSelection(); b.deleteSelection(); },
         .rows = kAbcDef, .cursor = {1, 1}, .text = "abc\ndef\n"},
        {.name = "forward delete at the end of the text", .start = kAbcDef,
         .ops = [](B& b) { b.setCursor(1, 3); b.deleteChar(false); },
         .rows = kAbcDef, .cursor = {1, 3}, .text = "abc\ndef\n"},
        {.name = "backward delete at the start of the text", .start = kAbcDef,
         .ops = [](B& b) { b.setCursor(0, 0); b.deleteChar(true); },
         .rows = kAbcDef, .cursor = {0, 0}, .text = "abc\ndef\n"},
        {.name = "backward delete at a row start joins it to the row above", .start = kAbcDef,
         .ops = [](B& b) { b.setCursor(1, 0); b.deleteChar(true); },
         .rows = {"abcdef\n"}, .cursor = {0, 3}, .text = "abcdef\n"},
        {.name = "forward delete at a row end joins the next row", .start = kAbcDef,
         .ops = [](B& b) { b.setCursor(0, 3); b.deleteChar(false); },
         .rows = {"abcdef\n"}, .cursor = {0, 3}, .text = "abcdef\n"},
        {.name = "insertText of two breaks at (2, 5)", .start = {"a\n", "b\n", "0123456789\n"},
         .ops = [](B& b) { b.setCursor(2, 5); b.insertText("XY\nmid\rtail"); },
         .rows = {"a\n", "b\n", "01234XY\n", "mid\r", "tail56789\n"}, .cursor = {4, 4}, .top = 1,
         .text = "a\nb\n01234XY\nmidtail56789\n"},
        {.name = "insertText ending with a break", .start = kAbcDef,
         .ops = [](B& b) { b.setCursor(0, 1); b.insertText("Z\n"); },
         .rows = {"aZ\n", "bc\n", "def\n"}, .cursor = {1, 0}, .text = "aZ\nbc\ndef\n"},
        {.name = "insertText into an empty box ends with a hard break",
         .ops = [](B& b) { b.insertText("hello"); },
         .rows = {"hello\n"}, .cursor = {0, 5}, .text = "hello\n"},
        {.name = "insertText of nothing still deletes the selection", .start = kAbcDef,
         .ops = [](B& b) { b.setSelectionAnchor(0, 0); b.setCursor(0, 2); b.insertText(""); },
         .rows = {"c\n", "def\n"}, .cursor = {0, 0}, .text = "c\ndef\n"},
        {.name = "inserted text takes the current colour", .start = {"ab\n"},
         .ops = [](B& b) { b.setColor(9); b.setCursor(0, 1); b.insertText("x\ny"); },
         .rows = {"ax\n", "yb\n"}, .cursor = {1, 1}, .text = "ax\nyb\n",
         .colors = {"\x01\x09\x09", "\x09\x01\x01"}},
        {.name = "colouring a selection over three rows", .start = {"abc\n", "def\n", "ghi\n"},
         .ops = [](B& b) { b.setSelectionAnchor(0, 1); b.setCursor(2, 2); EXPECT_TRUE(b.colorSelection(5)); },
         .rows = {"abc\n", "def\n", "ghi\n"}, .cursor = {2, 2}, .anchor = {0, 1},
         .text = "abc\ndef\nghi\n", .colors = {"\x01\x05\x05\x05", "\x05\x05\x05\x05", "\x05\x05\x01\x01"}},
        {.name = "no colouring without an anchor or with colour 0", .start = kAbcDef,
         .ops = [](B& b) { EXPECT_FALSE(b.colorSelection(5)); b.startSelection(); b.setCursor(0, 2);
                           // Colour 0 is refused here even though startSelection put the anchor at
                           // (0, 0) and the cursor then moved to (0, 2), so the selection is not
                           // empty.
                           EXPECT_FALSE(b.colorSelection(0)); },
         .rows = kAbcDef, .cursor = {0, 2}, .anchor = {0, 0}, .text = "abc\ndef\n"},
        // The list box removes its row i with anchor (i + 1, 0), cursor (i, 0).
        {.name = "removing a middle list row", .start = {"a\n", "b\n", "c\n"},
         .ops = [](B& b) { b.setSelectionAnchor(2, 0); b.setCursor(1, 0); b.deleteSelection(); },
         .rows = {"a\n", "c\n"}, .cursor = {1, 0}, .text = "a\nc\n"},
        {.name = "removing the last list row", .start = {"a\n", "b\n", "c\n"},
         .ops = [](B& b) { b.setSelectionAnchor(3, 0); b.setCursor(2, 0); b.deleteSelection(); },
         .rows = {"a\n", "b\n"}, .cursor = {2, 0}, .text = "a\nb\n"},
        {.name = "removing the only list row", .start = {"a\n"},
         .ops = [](B& b) { b.setSelectionAnchor(1, 0); b.setCursor(0, 0); b.deleteSelection(); },
         .rows = {}, .cursor = {0, 0}},
        {.name = "a selection to past the text keeps the start row's break", .start = {"abc\n", "def\n", "ghi\n"},
         .ops = [](B& b) { b.setSelectionAnchor(3, 0); b.setCursor(1, 1); b.deleteSelection(); },
         .rows = {"abc\n", "d\n"}, .cursor = {1, 1}, .text = "abc\nd\n"},
        {.name = "colouring to past the text", .start = {"abc\n", "def\n"},
         .ops = [](B& b) { b.setSelectionAnchor(2, 0); b.setCursor(1, 1); EXPECT_TRUE(b.colorSelection(7)); },
         .rows = {"abc\n", "def\n"}, .cursor = {1, 1}, .anchor = {2, 0}, .text = "abc\ndef\n",
         .colors = {"\x01\x01\x01\x01", "\x01\x07\x07\x07"}},
        {.name = "an empty selection of an empty box colours nothing",
         .ops = [](B& b) { b.startSelection(); EXPECT_TRUE(b.colorSelection(3)); },
         .rows = {}, .cursor = {0, 0}, .anchor = {0, 0}},
    };
    // The cases run one after another through the shared runCase helper, each against the kind it
    // names.
    for (const OpCase& c : cases)
        runCase(c);
}

// A selection runs from the earlier of anchor and cursor up to, but not including, the later one,
// whichever of the two comes first.
TEST(TextBoxEditing, SelectedText)
{
    NoAssertions guard;
    // The two numbers are the window's visible rows and columns, in that order, as the window
    // widths in the view tests show.
    RowsProbe<TextBox> box(4, 10);
    box.setRows(kAbcDef);
    // With no anchor set there is no selection, so the answer is empty.
    EXPECT_EQ(box.getSelectedText(), "");
    box.setSelectionAnchor(0, 1);
    box.setCursor(1, 2);
    // From (0, 1) to (1, 2) this takes "bc", then row 0's hard break, then "de".
    EXPECT_EQ(box.getSelectedText(), "bc\nde");
    box.setCursor(0, 3);
    // The end is exclusive, so (0, 1) to (0, 3) stops before row 0's break and gives just "bc".
    EXPECT_EQ(box.getSelectedText(), "bc");
    box.setSelectionAnchor(2, 0); // past the text: the last row's break is selected
    box.setCursor(1, 1);
    // The anchor at (2, 0) sits one row past the text, so the selection from (1, 1) takes "ef" and
    // row 1's '\n'.
    EXPECT_EQ(box.getSelectedText(), "ef\n");
    box.setRows({"ab\r", "cd\n"});
    box.setSelectionAnchor(0, 0);
    box.setCursor(1, 1);
    EXPECT_EQ(box.getSelectedText(), "abc"); // soft breaks are not text

    // A fresh box has no rows; startSelection on it leaves an empty selection.
    TextBox empty(4, 10);
    empty.startSelection();
    EXPECT_EQ(empty.getSelectedText(), "");
}

TEST(TextBoxEditing, LogicalCursor)
{
    NoAssertions guard;
    RowsProbe<TextBox> box(4, 10);
    box.setRows({"ab\n", "cd\n"});
    box.setCursor(1, 0);
    // The offset counts characters, hard breaks included: "ab\n" is 3 characters, so row 1, column
    // 0 is offset 3.
    EXPECT_EQ(box.getLogicalCursor(), 3);
    box.setLogicalCursor(3);
    int row = -1, col = -1;
    box.getCursor(&row, &col);
    EXPECT_EQ(TextPos(row, col), TextPos(0, 3)); // one past "ab", as the offset says
    box.setRows({"ab\r", "cd\n"});
    box.setCursor(1, 0);
    // With a soft break, "ab\r" adds only 2 to the offset, so (1, 0) is offset 2.
    EXPECT_EQ(box.getLogicalCursor(), 2);
    // Offset 2 could be the end of row 0 or the start of row 1; the expectation picks the end of
    // row 0.
    box.setLogicalCursor(2);
    box.getCursor(&row, &col);
    EXPECT_EQ(TextPos(row, col), TextPos(0, 2));
    // Offset 4 is two characters into "cd" once the soft break is skipped, so the cursor lands at
    // (1, 2).
    box.setLogicalCursor(4);
    box.getCursor(&row, &col);
    EXPECT_EQ(TextPos(row, col), TextPos(1, 2));
    // For this pair joinRows(0) is expected to answer 3, and the merged row keeps the '\r' as an
    // ordinary cell in its middle.
    EXPECT_EQ(box.joinRows(0), 3);
    EXPECT_EQ(box.rows(), Strings{"ab\rcd\n"});
}

// A break typed far into a long row leaves the cursor at the start of the new row.
TEST(TextBoxEditing, BreakInALongRowGoesToTheRowStart)
{
    NoAssertions guard;
    TextBox box(4, 10);
    // One 1500-character line goes into a box only 10 columns wide, so column 1200 lies far
    // outside the window.
    box.setText(std::string(1500, 'x'));
    box.setCursor(0, 1200);
    box.insertChar('\n');
    int row = -1, col = -1;
    box.getCursor(&row, &col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 0);
    // The break splits the row at column 1200: 1200 characters stay in row 0 and the other 300
    // move to row 1.
    EXPECT_EQ(box.getRowLength(0), 1200);
    EXPECT_EQ(box.getRowLength(1), 300);
}

} // namespace
