// The single-line field of edit fields.
#include <gtest/gtest.h>

#include "TextBox/TextBoxPeer.h"
#include "TextBoxCases.h"

namespace {

using B = TextBoxPeerImpl;

TEST(TextBoxEditField, OperationCases)
{
    // Field rows carry no break cell. In "setText keeps the first line only", leading breaks are
    // skipped and everything after the next line feed is dropped. After setText(""), the cursor
    // stays at column 5, past the now-empty text, until the next move clamps it to 0. In "seven
    // characters in five columns", the left column is 3 because the cursor at column 7 must be the
    // last of five visible columns: 7 - 5 + 1 = 3. A typed line feed answers true but leaves the
    // text unchanged.
    const OpCase cases[] = {
        {.name = "setText keeps the first line only", .kind = Kind::Field,
         .ops = [](B& b) { b.setText("\n\rhello\nworld"); },
         .rows = {"hello"}, .cursor = {0, 5}, .text = "hello"},
        {.name = "setText of nothing empties the field and keeps the cursor", .kind = Kind::Field,
         .ops = [](B& b) { b.setText("hello"); b.setText(""); },
         .rows = {""}, .cursor = {0, 5}, .text = ""},
        {.name = "the next move clamps a cursor left past the text", .kind = Kind::Field,
         .ops = [](B& b) { b.setText("hello"); b.setText("\n\n"); b.cursorLeft(); },
         .rows = {""}, .cursor = {0, 0}, .text = ""},
        {.name = "typing into a field emptied by setText", .kind = Kind::Field,
         .ops = [](B& b) { b.setText("hello"); b.setSelectionAnchor(0, 1); b.setText(""); b.insertChar('x');
                           // The cursor was left at column 5 and the anchor at (0, 1) from before
                           // the text was emptied. Typing, backspacing and insertText must still
                           // work on those stale positions and end as "yz" with the cursor at (0,
                           // 2).
                           b.deleteChar(true); b.insertText("yz"); },
         .rows = {"yz"}, .cursor = {0, 2}, .text = "yz"},
        {.name = "a typed line feed changes nothing", .kind = Kind::Field, .start = {"ab"},
         .ops = [](B& b) { b.setCursor(0, 1); EXPECT_TRUE(b.insertChar('\n')); },
         .rows = {"ab"}, .cursor = {0, 1}, .text = "ab"},
        {.name = "a typed carriage return is stored but never read back", .kind = Kind::Field,
         .start = {"ab"}, .ops = [](B& b) { b.setCursor(0, 1); b.insertChar('\r');
                                            // The selection (0, 0) to (0, 2) covers "a\r", yet the
                                            // stored '\r' is skipped and only "a" comes back.
                                            b.setSelectionAnchor(0, 0); EXPECT_EQ(b.getSelectedText(), "a"); },
         .rows = {"a\rb"}, .cursor = {0, 2}, .anchor = {0, 0}, .text = "ab"},
        {.name = "seven characters in five columns", .kind = Kind::Field, .visibleColumns = 5,
         .ops = [](B& b) { for (const char c : std::string("abcdefg")) b.insertChar(c); },
         .rows = {"abcdefg"}, .cursor = {0, 7}, .left = 3, .text = "abcdefg"},
        {.name = "insertText takes the first line of a paste", .kind = Kind::Field, .start = {"ad"},
         .ops = [](B& b) { b.setCursor(0, 1); b.insertText("\nbc\nzz"); },
         .rows = {"abcd"}, .cursor = {0, 3}, .text = "abcd"},
        {.name = "insertText of only breaks still deletes the selection", .kind = Kind::Field, .start = {"abcd"},
         .ops = [](B& b) { b.setSelectionAnchor(0, 1); b.setCursor(0, 3); b.insertText("\n"); },
         .rows = {"ad"}, .cursor = {0, 1}, .text = "ad"},
        {.name = "a character replaces the selection", .kind = Kind::Field, .start = {"abcd"},
         .ops = [](B& b) { b.setSelectionAnchor(0, 3); b.setCursor(0, 1); b.insertChar('X'); },
         .rows = {"aXd"}, .cursor = {0, 2}, .text = "aXd"},
        {.name = "deleting backward and forward", .kind = Kind::Field, .start = {"abcd"},
         .ops = [](B& b) { b.setCursor(0, 2); b.deleteChar(true); b.deleteChar(false); b.setCursor(0, 0);
                           // On "abcd" with the cursor at column 2, the backspace removes b
                           // (cursor to 1) and the forward delete removes c, leaving "ad". The
                           // last backspace, at column 0, does nothing.
                           b.deleteChar(true); },
         .rows = {"ad"}, .cursor = {0, 0}, .text = "ad"},
        {.name = "colouring the selection", .kind = Kind::Field, .start = {"abcd"},
         .ops = [](B& b) { EXPECT_FALSE(b.colorSelection(4)); b.setSelectionAnchor(0, 1); b.setCursor(0, 3);
                           // Colour 0 is refused; colour 4 then covers columns 1 and 2 ("bc"),
                           // giving the codes 1, 4, 4, 1.
                           EXPECT_FALSE(b.colorSelection(0)); EXPECT_TRUE(b.colorSelection(4)); },
         .rows = {"abcd"}, .cursor = {0, 3}, .anchor = {0, 1}, .text = "abcd",
         .colors = {"\x01\x04\x04\x01"}},
        {.name = "new characters take the current colour", .kind = Kind::Field,
         .ops = [](B& b) { b.setColor(6); b.insertText("ab"); b.setCursor(0, 1); b.setColor(0);
                           // Colour 0 makes new text take the code of the cell at the cursor. Here
                           // that is the 'b' at (0, 1), coloured 6, so all of "xyz" gets 6.
                           b.setText("xyz"); },
         .rows = {"xyz"}, .cursor = {0, 3}, .text = "xyz", .colors = {"\x06\x06\x06"}},
        {.name = "a width of 0 is ignored", .kind = Kind::Field, .visibleColumns = 5,
         .ops = [](B& b) { b.setVisibleColumns(0); b.insertText("abcdefg"); },
         .rows = {"abcdefg"}, .cursor = {0, 7}, .left = 3, .text = "abcdefg"},
    };
    // Every field case goes through the same runCase helper as the multi-row cases.
    for (const OpCase& c : cases)
        runCase(c);
}

TEST(TextBoxEditField, ScreenRow)
{
    NoAssertions guard;
    // The selection bit is a single setting shared by the whole process, so it is saved here and
    // restored at the end to keep other tests unaffected.
    const char saved = TextBoxPeer::getSelectionColorBit();
    TextBoxPeer::setSelectionColorBit(16);
    // A field four columns wide.
    TextBoxEditField field(4);
    field.setColor(15);
    field.setText("abcdef");
    field.setCursor(0, 6);
    // Cursor column 6 in a four-column window puts the left column at 6 - 4 + 1 = 3, so the cursor
    // occupies the last visible column.
    EXPECT_EQ(field.getLeftColumn(), 3);
    // Columns 3 to 5 show "def", and the cursor's column past the text is padded with a space.
    EXPECT_EQ(field.getScreenRow(0), "def ");
    EXPECT_EQ(field.getScreenRow(7), "def "); // the row is ignored
    field.setSelectionAnchor(0, 4);
    // With anchor 4 and cursor 6, "ef" is selected and shows 15 with the bit 16 added (0x1f). The
    // padding column keeps code 1, with no selection bit, unlike padding in the multi-row box.
    EXPECT_EQ(field.getScreenRowColors(0), std::string("\x0f\x1f\x1f\x01"));
    int row = -1, col = -1;
    field.getCursorOnScreen(&row, &col);
    EXPECT_EQ(row, 0);
    // On screen, the cursor sits at column 6 - 3 = 3.
    EXPECT_EQ(col, 3);
    // Unlike the multi-row box, the column past the window is not visible.
    field.setCursorOnScreen(0, 0);
    // This brings the left column back to 0. The cursor at column 4 then scrolls the window to
    // left column 1, so column 4 becomes the last visible one.
    field.scrollColumns(-3);
    field.setCursor(0, 4);
    EXPECT_EQ(field.getLeftColumn(), 1);
    // A column past the text answers colour 0.
    EXPECT_EQ(field.getColorAt(0, 6), 0);
    TextBoxPeer::setSelectionColorBit(saved);
}

} // namespace
