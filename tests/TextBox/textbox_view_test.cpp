// Rows, cursor, window, scrolling, selection and what the window shows.
#include <gtest/gtest.h>

#include <limits>

#include "TextBox/TextBoxPeer.h"
#include "TextBoxCases.h"

namespace {

using B = TextBoxPeerImpl;

// Row i is length copies of a letter, 'a' + i, wrapping after 'z', followed by a hard break. For
// example, numberedRows(3) gives "aaa\n", "bbb\n", "ccc\n".
Strings numberedRows(int count, int length = 3)
{
    Strings rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(std::string(static_cast<std::size_t>(length), static_cast<char>('a' + i % 26)) + "\n");
    return rows;
}

const Strings kAbcDe{"abc\n", "de\n"};
const Strings kTen = numberedRows(10);
// One 30-character row and one short row, used to drive horizontal scrolling.
const Strings kLong{std::string(30, 'x') + "\n", "y\n"};

// Most of these expectations imply a window four rows high and ten columns wide. Vertical scroll
// 0.5 of 10 rows gives top 5. At 0.95 the top stops at 6, so the last four rows stay in view.
// Horizontal 0.99 of 30 truncates to column 29 and then clamps to 30 - 10 = 20. A cursor at column
// 10 is just past the window and still counts as visible. Column 11 scrolls the window to 11 - 10
// + 1 = 2. A cursor moved to row 2 while the top is 3 resets the top to 0 rather than 2, because
// row 2 lies within the window's height.
TEST(TextBoxView, CursorAndWindowCases)
{
    const OpCase cases[] = {
        {.name = "empty box clamps the cursor to (0, 0)",
         .ops = [](B& b) { b.setCursor(5, 7); }, .rows = {}, .cursor = {0, 0}},
        {.name = "right at a row end goes to the next row", .start = kAbcDe,
         .ops = [](B& b) { b.setCursor(0, 3); b.cursorRight(); },
         .rows = kAbcDe, .cursor = {1, 0}, .text = "abc\nde\n"},
        {.name = "right at the end of the text stays", .start = kAbcDe,
         .ops = [](B& b) { b.setCursor(1, 2); b.cursorRight(); },
         .rows = kAbcDe, .cursor = {1, 2}, .text = "abc\nde\n"},
        {.name = "left at a row start goes to the row above's end", .start = kAbcDe,
         .ops = [](B& b) { b.setCursor(1, 0); b.cursorLeft(); },
         .rows = kAbcDe, .cursor = {0, 3}, .text = "abc\nde\n"},
        {.name = "left at the start stays", .start = kAbcDe,
         .ops = [](B& b) { b.setCursor(0, 0); b.cursorLeft(); },
         .rows = kAbcDe, .cursor = {0, 0}, .text = "abc\nde\n"},
        {.name = "setCursor clamps row and column", .start = kAbcDe,
         .ops = [](B& b) { b.setCursor(9, 9); }, .rows = kAbcDe, .cursor = {1, 2}, .text = "abc\nde\n"},
        {.name = "on-screen cursor is window-relative", .visibleRows = 4, .start = kTen,
         .ops = [](B& b) { b.scrollRows(3); b.setCursorOnScreen(1, 2); },
         .rows = kTen, .cursor = {4, 2}, .top = 3,
         .text = "aaa\nbbb\nccc\nddd\neee\nfff\nggg\nhhh\niii\njjj\n"},
        {.name = "vertical scroll 0.5 rounds to 5", .start = kTen,
         .ops = [](B& b) { b.setVerticalScroll(0.5f); }, .rows = kTen, .top = 5,
         .text = "aaa\nbbb\nccc\nddd\neee\nfff\nggg\nhhh\niii\njjj\n"},
        {.name = "vertical scroll 0.95 clamps to 6", .start = kTen,
         .ops = [](B& b) { b.setVerticalScroll(0.95f); }, .rows = kTen, .top = 6,
         .text = "aaa\nbbb\nccc\nddd\neee\nfff\nggg\nhhh\niii\njjj\n"},
        {.name = "horizontal scroll 0.99 truncates to 29, clamps to 20", .start = kLong,
         .ops = [](B& b) { b.setHorizontalScroll(0.99f); }, .rows = kLong, .left = 20,
         .text = std::string(30, 'x') + "\ny\n"},
        {.name = "scrolls clamp at both ends", .start = kLong,
         .ops = [](B& b) { b.scrollColumns(-5); b.scrollRows(-5); b.scrollColumns(100); },
         .rows = kLong, .left = 20, .text = std::string(30, 'x') + "\ny\n"},
        {.name = "cursor above a top row under the window height resets the top", .start = kTen,
         .ops = [](B& b) { b.scrollRows(3); b.setCursor(2, 0); }, .rows = kTen, .cursor = {2, 0},
         .text = "aaa\nbbb\nccc\nddd\neee\nfff\nggg\nhhh\niii\njjj\n"},
        {.name = "cursor below the window scrolls as little as needed", .start = kTen,
         .ops = [](B& b) { b.setCursor(7, 1); }, .rows = kTen, .cursor = {7, 1}, .top = 4,
         .text = "aaa\nbbb\nccc\nddd\neee\nfff\nggg\nhhh\niii\njjj\n"},
        {.name = "the column just past the window is visible", .visibleColumns = 10, .start = kLong,
         .ops = [](B& b) { b.setCursor(0, 10); }, .rows = kLong, .cursor = {0, 10},
         .text = std::string(30, 'x') + "\ny\n"},
        {.name = "two past the window scrolls it to show the cursor last", .start = kLong,
         .ops = [](B& b) { b.setCursor(0, 11); }, .rows = kLong, .cursor = {0, 11}, .left = 2,
         .text = std::string(30, 'x') + "\ny\n"},
        {.name = "anchor may stand one row past the text", .visibleRows = 4, .start = numberedRows(3),
         .ops = [](B& b) { b.setSelectionAnchor(99, 99); }, .rows = numberedRows(3), .anchor = {3, 0},
         .text = "aaa\nbbb\nccc\n"},
        {.name = "startSelection keeps an existing anchor", .start = kAbcDe,
         .ops = [](B& b) { b.setCursor(0, 1); b.startSelection(); b.setCursor(1, 1); b.startSelection(); },
         .rows = kAbcDe, .cursor = {1, 1}, .anchor = {0, 1}, .text = "abc\nde\n"},
        {.name = "field cursor clamps to its text", .kind = Kind::Field, .start = {"hello"},
         .ops = [](B& b) { b.setCursor(3, 99); }, .rows = {"hello"}, .cursor = {0, 5}, .text = "hello"},
        {.name = "field scrolls only sideways", .kind = Kind::Field, .visibleColumns = 5,
         .start = {"abcdefghijkl"}, .ops = [](B& b) { b.scrollRows(5); b.setVerticalScroll(1.0f); b.scrollColumns(100); },
         .rows = {"abcdefghijkl"}, .left = 12, .text = "abcdefghijkl"},
        {.name = "field scroll to the left clamps at 0", .kind = Kind::Field, .visibleColumns = 5,
         .start = {"abcdefghijkl"}, .ops = [](B& b) { b.scrollColumns(-100); },
         .rows = {"abcdefghijkl"}, .text = "abcdefghijkl"},
    };
    // Every case first runs as written.
    for (const OpCase& c : cases)
        runCase(c);
    // The wrapped box shares the window and cursor rules of the plain one.
    for (OpCase c : cases) {
        // Field cases are skipped, since only multi-row kinds can be rerun as the wrapped box.
        if (c.kind != Kind::Plain)
            continue;
        c.kind = Kind::Wrapped;
        runCase(c);
    }
}

TEST(TextBoxView, ShowCursorAnswersWhetherItWasVisible)
{
    NoAssertions guard;
    TextBox box(4, 10);
    box.setText("a\nb\nc\nd\ne\nf\ng\nh\ni\nj");
    box.scrollRows(3);
    // Row 4 lies in the window of rows 3 to 6, so the top stays at 3.
    box.setCursor(4, 0); // inside the window: no scrolling
    EXPECT_EQ(box.getTopRow(), 3);
    // showCursor answers true when the cursor was already in view.
    EXPECT_TRUE(box.showCursor());
    box.moveCursor(-2, 0); // row 2, below the window height: back to the top
    EXPECT_EQ(box.getTopRow(), 0);
    box.scrollRows(3); // top 3, the cursor left at row 2
    EXPECT_EQ(box.getTopRow(), 3);
    // The cursor at row 2 was outside the window of rows 3 to 6, so showCursor answers false and
    // scrolls the top back to 0.
    EXPECT_FALSE(box.showCursor());
    EXPECT_EQ(box.getTopRow(), 0);
    EXPECT_TRUE(box.isCursorVisible());
}

TEST(TextBoxView, ScrollFractions)
{
    NoAssertions guard;
    float start = -1, end = -1;
    TextBox empty(4, 10);
    // An empty box reports its view as covering the whole range, from 0 to 1.
    EXPECT_TRUE(empty.getVerticalScroll(&start, &end));
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 1.0f);
    EXPECT_EQ(empty.getRowLength(0), 0);
    EXPECT_EQ(empty.getRowLength(-1), 0);
    EXPECT_EQ(empty.getScreenRow(0), std::string(10, ' '));

    // Nothing shown of nothing is all of it, not 0 / 0.
    TextBox none(0, 0);
    EXPECT_TRUE(none.getVerticalScroll(&start, &end));
    EXPECT_EQ(end, 1.0f);
    // Either output pointer may be null; only the one given is written.
    EXPECT_TRUE(none.getHorizontalScroll(nullptr, &end));
    EXPECT_EQ(end, 1.0f);

    TextBox box(4, 10);
    box.setText("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    box.scrollRows(2);
    EXPECT_TRUE(box.getVerticalScroll(&start, nullptr));
    // Top row 2 of 10 rows gives 0.2 at the start and (2 + 4) / 10 = 0.6 at the end.
    EXPECT_FLOAT_EQ(start, 0.2f);
    EXPECT_TRUE(box.getVerticalScroll(nullptr, &end));
    EXPECT_FLOAT_EQ(end, 0.6f);

    box.setText(std::string(40, 'x'));
    box.setCursor(0, 15);
    // Cursor column 15 in ten columns puts the left column at 15 - 10 + 1 = 6, so the view spans
    // columns 6 to 16 of 40.
    EXPECT_EQ(box.getLeftColumn(), 6);
    EXPECT_TRUE(box.getHorizontalScroll(&start, &end));
    EXPECT_FLOAT_EQ(start, 6.0f / 40.0f);
    EXPECT_FLOAT_EQ(end, 16.0f / 40.0f);

    TextBoxEditField field(5);
    field.setText("a long line of text");
    // A field five columns wide with 19 characters still reports 0 to 1 horizontally.
    EXPECT_TRUE(field.getHorizontalScroll(&start, &end));
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 1.0f);
}

TEST(TextBoxView, SelectedCells)
{
    RowsProbe<TextBox> box(4, 10);
    box.setRows(kAbcDe);
    box.setSelectionAnchor(1, 1);
    // The selection runs from (0, 2) up to (1, 1), exclusive.
    box.setCursor(0, 2);
    EXPECT_TRUE(box.isSelected(0, 2));
    // The selection takes in row 0's break cell, at column 3, because the selection continues onto
    // row 1.
    EXPECT_TRUE(box.isSelected(0, 3)); // the break's column
    EXPECT_TRUE(box.isSelected(1, 0));
    // (1, 1) is the exclusive end, and (0, 1) lies before the start.
    EXPECT_FALSE(box.isSelected(1, 1));
    EXPECT_FALSE(box.isSelected(0, 1));
    box.clearSelection();
    EXPECT_FALSE(box.isSelected(0, 2));
}

TEST(TextBoxView, ColorForNewText)
{
    NoAssertions guard;
    RowsProbe<TextBox> box(4, 10);
    box.setRows({"ab\n", "cd\n"}, {"\x05\x06\x07", "\x08\x09\x0a"});
    box.setCursor(0, 1);
    box.setColor(0);
    // With colour 0, the colour for new text comes from the cell at the cursor: (0, 1) is 'b',
    // coloured 6.
    EXPECT_EQ(box.getColorAtCursor(), 6);
    box.insertChar('x');
    EXPECT_EQ(box.getColorAt(0, 1), 6);
    // After the insert, row 0 is "axb\n" with codes 5, 6, 6, 7, so column 3 is the break, coloured
    // 7.
    box.setCursor(0, 3);
    box.setColor(0); // at a row's end: its break's code
    box.insertChar('y');
    EXPECT_EQ(box.getColorAt(0, 3), 7);
    box.setCursor(1, 2);
    box.setColor(0);
    box.insertChar('z');
    // (1, 2) is the break of "cd\n", coloured 0x0a.
    EXPECT_EQ(box.getColorAt(1, 2), 10);
    // A row past the text or a negative column answers 0.
    EXPECT_EQ(box.getColorAt(5, 0), 0);
    EXPECT_EQ(box.getColorAt(0, -1), 0);

    TextBox empty(4, 10);
    empty.setColor(0); // past the last cell
    empty.insertChar('q');
    // An empty box has no cell to copy, so colour 0 gives new text the code 1.
    EXPECT_EQ(empty.getColorAt(0, 0), 1);
}

TEST(TextBoxView, ScreenRowsWithSelection)
{
    NoAssertions guard;
    const char savedBit = TextBoxPeer::getSelectionColorBit();
    // The selection bit is shared by the whole process; it is saved here and restored at the end.
    TextBoxPeer::setSelectionColorBit(16);
    RowsProbe<TextBox> box(3, 6);
    // Each row's colour string covers its break cell too: 4 cells for "abc\n" and 6 for "defgh\n".
    box.setRows({"abc\n", "defgh\n"}, {std::string(4, 15), std::string(6, 3)});
    box.setCursor(0, 1);
    box.setSelectionAnchor(1, 1);
    EXPECT_EQ(box.getScreenRow(0), "abc   ");
    EXPECT_EQ(box.getScreenRow(1), "defgh ");
    EXPECT_EQ(box.getScreenRow(2), "      ");
    // Selected cells carry the bit; past the row's end (the break's column on) the
    // padding code 1 shows, selected up to the window's edge.
    EXPECT_EQ(box.getScreenRowColors(0), std::string("\x0f\x1f\x1f\x11\x11\x11"));
    // In row 1, only 'd' is selected (3 + 16 = 0x13). The break column shows the padding code 1,
    // not its stored 3, and has no bit, because the selection ended at (1, 1).
    EXPECT_EQ(box.getScreenRowColors(1), std::string("\x13\x03\x03\x03\x03\x01"));
    EXPECT_EQ(box.getScreenRowColors(2), std::string(6, 1));
    box.scrollColumns(2);
    // The longest row, 5 characters, fits in 6 columns, so the scroll is refused.
    EXPECT_EQ(box.getLeftColumn(), 0); // longest 5 fits in 6 columns
    box.setVisibleColumns(2);
    box.scrollColumns(2);
    // With two columns and the left column at 2, row 1 shows columns 2 and 3 of "defgh".
    EXPECT_EQ(box.getScreenRow(1), "fg");
    // Column 2 is the selected 'c' (0x1f); column 3 is row 0's break column, showing selected
    // padding (1 + 16 = 0x11).
    EXPECT_EQ(box.getScreenRowColors(0), std::string("\x1f\x11"));
    TextBoxPeer::setSelectionColorBit(savedBit);
}

// A window left below the text still answers visible-columns codes, padded with 1.
TEST(TextBoxView, WindowBelowTheTextPadsBothRows)
{
    NoAssertions guard;
    TextBox box(4, 5);
    box.setText("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    box.setCursor(9, 0);
    // Cursor row 9 in a window four rows high puts the top at 9 - 4 + 1 = 6.
    EXPECT_EQ(box.getTopRow(), 6);
    // Screen rows 4 to 7 now stand for text rows 10 to 13, which do not exist.
    box.setVisibleRows(8); // rows 10 to 13 of the window hold no text
    for (int s = 4; s < 8; ++s) {
        EXPECT_EQ(box.getScreenRow(s), "     ");
        EXPECT_EQ(box.getScreenRowColors(s), std::string(5, 1));
    }
    box.setSelectionAnchor(0, 0);
    // Deleting from (0, 0) to the cursor at (9, 0) leaves only "9\n". deleteSelection does not
    // pull the window back up, so it shows nothing.
    box.deleteSelection(); // one row left, the window still at row 6
    EXPECT_EQ(box.getRowCount(), 1);
    EXPECT_EQ(box.getTopRow(), 6);
    EXPECT_EQ(box.getScreenRow(0), "     ");
    EXPECT_EQ(box.getScreenRowColors(0), std::string(5, 1));
}

TEST(TextBoxView, ReportsRowsWithoutABreak)
{
    RowsProbe<TextBox> box(4, 10);
    // The hook lambda captures nothing, so it can only reach storage like this function-level
    // static.
    static std::vector<std::string> reports;
    reports.clear();
    ErrorLog::setSuspendHook([](const char*, int, const char* text) { reports.push_back(text); });
    box.setRows({"broken"});
    // With no break, the last cell, 'n', is taken as the break, so the row's length is 5 and it
    // shows "broke".
    EXPECT_EQ(box.getRowLength(0), 5); // reported, answered all the same
    EXPECT_EQ(box.getScreenRow(0), "broke     ");
    ErrorLog::setSuspendHook(defaultSuspendHook);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), "c == '\\n' || c == '\\r'");
}

TEST(TextBoxView, HugeMovesAndScrollsStopAtTheText)
{
    // Widgets hand script coordinates on unchecked: the sums saturate instead of wrapping.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    for (int rows : {1, 3}) {
        for (bool wrapped : {false, true}) {
            // The box is built with 1, then 3, visible rows and four columns, both unwrapped and
            // wrapped.
            TextBoxPeer peer(rows, 4, wrapped);
            peer.setText("abcdef\nxy");
            // The second move starts from a non-zero position, so an overflowing sum would surface
            // there if it were not saturated.
            peer.moveCursor(kMax, kMax);
            peer.moveCursor(kMax, kMax);
            int row = -1;
            int column = -1;
            peer.getCursor(&row, &column);
            // With one row the end is expected at (0, 6); otherwise it is the last row, ending
            // after "xy" at column 2.
            const int last = rows == 1 ? 0 : peer.getRowCount() - 1; // the end of the text
            EXPECT_EQ(row, last) << rows << wrapped;
            EXPECT_EQ(column, rows == 1 ? 6 : 2) << rows << wrapped;
            peer.scrollColumns(kMax);
            peer.scrollRows(kMax);
            // Huge window-relative coordinates must also stay inside the text before the moves
            // back.
            peer.setCursorOnScreen(kMax, kMax);
            peer.moveCursor(kMin, kMin);
            peer.moveCursor(kMin, kMin);
            peer.getCursor(&row, &column);
            EXPECT_EQ(row, 0) << rows << wrapped;
            EXPECT_EQ(column, 0) << rows << wrapped;
            peer.scrollColumns(kMin);
            peer.scrollRows(kMin);
            // Scrolling by the minimum int stops at column 0 and row 0.
            EXPECT_EQ(peer.getLeftColumn(), 0);
            EXPECT_EQ(peer.getTopRow(), 0);
        }
    }
}

} // namespace
