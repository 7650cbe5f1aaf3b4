// The text component: font chosen once to fit the requested grid, the visible window
// following later sizes, the cell under the mouse and the last row.

#include <limits>

#include "FrameAt.h"
#include "ConsoleTestSupport.h"
#include "LogCapture.h"
#include "consoleui/TextComponent.h"

using consoletest::ConsoleTest;

namespace {

class TextBoxComponent : public TextComponent {
public:
    RCOBJECT_DELETE_SELF()
    using TextComponent::TextComponent;
    void drawSelf() override {}
};

// An 800 x 600 window: one pixel is ten console units each way.
class TextComponentTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        display.setSize(800, 600);
    }
    static int visibleColumns(TextComponent& c) { return static_cast<int>(c.getPeer().getScreenRow(0).size()); }
};

using consoletest::at;

} // namespace

TEST_F(TextComponentTest, FontIsChosenOnceAndTheWindowFollowsTheSize)
{
    // Ten Large columns are 12 + 9 * 9 = 93 pixels, 930 units; two 15-pixel rows fit 320.
    RCPtr<TextBoxComponent> c(new TextBoxComponent(930.0f, 320.0f, 10, 2, false));
    EXPECT_EQ(c->getFontSize(), Alphabet::Large);
    EXPECT_EQ(visibleColumns(*c), 10);
    EXPECT_EQ(c->getPeer().getVisibleRows(), 2);

    c->setSize(929.0f, 320.0f);
    EXPECT_EQ(c->getFontSize(), Alphabet::Large);
    EXPECT_EQ(visibleColumns(*c), 9);

    // Larger: more cells in the same font, not a larger font.
    c->setSize(2000.0f, 1000.0f);
    EXPECT_EQ(c->getFontSize(), Alphabet::Large);
    EXPECT_EQ(visibleColumns(*c), 21); // 12 + 9 * 20 = 192 pixels
    EXPECT_EQ(c->getPeer().getVisibleRows(), 6);

    // Narrower than one glyph (12 pixels): no columns, no rows under one row's height.
    c->setSize(119.0f, 149.0f);
    EXPECT_EQ(visibleColumns(*c), 0);
    EXPECT_EQ(c->getPeer().getVisibleRows(), 0);
}

TEST_F(TextComponentTest, SmallerBoxesGetSmallerFonts)
{
    struct Case {
        float width, height;
        int columns, rows;
        Alphabet::FONTSIZE font;
        int visibleColumns, visibleRows;
    };
    const Case cases[] = {
        {929.0f, 320.0f, 10, 2, Alphabet::Medium, 12, 2}, // 9 + 7 * 11 = 86 of 92.9 pixels
        {700.0f, 220.0f, 10, 2, Alphabet::Small, 11, 2},  // Medium needs 72 pixels; Small 8 + 6 * 10 = 68
        {5000.0f, 299.0f, 10, 2, Alphabet::Medium, 71, 2}, // two Large rows need 300
    };
    for (const Case& k : cases) {
        RCPtr<TextBoxComponent> c(new TextBoxComponent(k.width, k.height, k.columns, k.rows, true));
        EXPECT_EQ(c->getFontSize(), k.font) << k.width << " x " << k.height;
        EXPECT_EQ(visibleColumns(*c), k.visibleColumns) << k.width << " x " << k.height;
        EXPECT_EQ(c->getPeer().getVisibleRows(), k.visibleRows) << k.width << " x " << k.height;
    }
}

TEST_F(TextComponentTest, GridThatFitsNoFontIsLoggedAndShownSmall)
{
    LogCapture log;
    RCPtr<TextBoxComponent> c(new TextBoxComponent(300.0f, 50.0f, 10, 2, false));
    EXPECT_TRUE(log.contains("can't put 10x2 chars into 300x50 space"));
    EXPECT_EQ(c->getFontSize(), Alphabet::Small);
    EXPECT_EQ(visibleColumns(*c), 4); // 8 + 6 * 3 = 26 pixels of 30
    EXPECT_EQ(c->getPeer().getVisibleRows(), 0);
}

TEST_F(TextComponentTest, SingleRowMakesAField)
{
    RCPtr<TextBoxComponent> c(new TextBoxComponent(930.0f, 160.0f, 10, 1, true));
    c->getPeer().setText("one\ntwo\n");
    EXPECT_EQ(c->getPeer().getText(), "one");
    EXPECT_EQ(c->getLastRow(), 0);
    c->moveCursorToEnd();
    int row = -1, column = -1;
    c->getPeer().getCursor(&row, &column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 3);
    EXPECT_TRUE(c->acceptsFocus());
}

TEST_F(TextComponentTest, LastRowAndCursorAtTheEnd)
{
    RCPtr<TextBoxComponent> c(new TextBoxComponent(930.0f, 320.0f, 10, 2, false));
    int row = -1, column = -1;
    EXPECT_EQ(c->getPeer().getRowCount(), 0);
    EXPECT_EQ(c->getLastRow(), 0);
    c->moveCursorToEnd();
    c->getPeer().getCursor(&row, &column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);

    c->getPeer().setText("alpha\nbeta\ngamma and delta\n");
    EXPECT_EQ(c->getLastRow(), 2);
    c->moveCursorToEnd();
    c->getPeer().getCursor(&row, &column);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 15);
    // Scrolled into view: two rows shown, the last one at the bottom, its end in sight.
    EXPECT_EQ(c->getPeer().getTopRow(), 1);
    EXPECT_GT(c->getPeer().getLeftColumn(), 0);
}

TEST_F(TextComponentTest, PointToCellAnswersWindowCells)
{
    RCPtr<TextBoxComponent> c(new TextBoxComponent(930.0f, 450.0f, 10, 3, false));
    c->setPosition(at(1000.0f, 500.0f));
    c->getPeer().setText("0\n1\n2\n3\n4\n5\n6\n7\n");
    c->getPeer().setCursor(7, 0); // scrolls the window down

    struct Case {
        int x, y;
        int row, column;
    };
    // Large cells: 90 units across, 150 down; the component's corner is pixel (100, 50).
    const Case cases[] = {
        {100, 50, 0, 0},  {108, 64, 0, 0},   {109, 65, 1, 1},  {127, 94, 2, 3},
        {200, 140, 6, 11}, // outside the window, answered anyway
        {80, 20, -2, -2},  // left of and above it
        {95, 45, 0, 0},    // truncated towards zero
    };
    for (const Case& k : cases) {
        int row = -9, column = -9;
        c->pointToCell(row, column, k.x, k.y);
        EXPECT_EQ(row, k.row) << k.x << ", " << k.y;
        EXPECT_EQ(column, k.column) << k.x << ", " << k.y;
    }
    EXPECT_GT(c->getPeer().getTopRow(), 0);

    // Glyphs keep their pixel size: on a 1600 x 1200 window the corner is pixel (200, 100)
    // and a cell is still 9 x 15 pixels.
    display.setSize(1600, 1200);
    int row = -9, column = -9;
    c->pointToCell(row, column, 229, 132);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 3);
}

TEST_F(TextComponentTest, AbsurdSizesAreHeldToABoundedWindow)
{
    RCPtr<TextBoxComponent> c(new TextBoxComponent(930.0f, 320.0f, 10, 2, false));
    c->setSize(std::numeric_limits<float>::infinity(), 1e30f);
    EXPECT_EQ(visibleColumns(*c), 4096);
    EXPECT_EQ(c->getPeer().getVisibleRows(), 4096);
    c->setSize(std::numeric_limits<float>::quiet_NaN(), -500.0f);
    EXPECT_EQ(visibleColumns(*c), 0);
    EXPECT_EQ(c->getPeer().getVisibleRows(), 0);
}
