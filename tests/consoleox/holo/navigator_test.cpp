// The eased motion and the holo box navigator against a fake millisecond clock.

#include <gtest/gtest.h>

#include <memory>

#include "consoleox/EasedVectorMotion.h"
#include "consoleox/HoloBoxNavigator.h"
#include "event/EventQueue.h"
#include "util/GameVariables.h"
#include "util/console/SlowableClock.h"

namespace {

// The fake millisecond source shared by every test; it starts at 5000 and setNow counts from that
// base.
uint32_t& timer()
{
    static uint32_t ms = 5000;
    return ms;
}

class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        timer() = 5000;
        // The clock reads timer() through the lambda, so setting timer() moves the clock with no
        // real wait.
        clock = std::make_unique<SlowableClock>([] { return timer(); }, ClockSettings{});
        // The event queue uses this clock for the test; TearDown points it back to null.
        event::EventQueue::setClock(clock.get());
        setNow(1000); // the motions treat clock time 0 as "no motion"
        // Later tests turn the flag off, so each test starts with it on.
        GameVariables::setBool("useGLScissor", true);
    }
    void TearDown() override { event::EventQueue::setClock(nullptr); }
    // setNow(1000) puts the raw clock at 6000 ms.
    static void setNow(int32_t ms) { timer() = 5000 + static_cast<uint32_t>(ms); }

    std::unique_ptr<SlowableClock> clock;
};

TEST_F(NavigatorTest, MotionEasesInAndOutAndCompletesAtItsEnd)
{
    EasedVectorMotion motion;
    motion.moveBy(3.0f, 0.0f, 0.0f, 0.4f);
    // Moving 3 over 0.4 s: at 100 ms, t = 0.25 gives 3 x 2 x 0.25 x 0.25 = 0.375, and 2.625 at 300
    // ms mirrors it about 1.5 at the midpoint, easing at both ends.
    const std::pair<int32_t, float> expected[] = {{100, 0.375f}, {200, 1.5f}, {300, 2.625f}, {400, 3.0f}};
    for (const auto& [dt, offset] : expected) {
        setNow(1000 + dt);
        motion.update();
        EXPECT_NEAR(motion.getPosition().x, offset, 1e-4f) << dt << " ms";
    }
    EXPECT_TRUE(motion.isAtRest());
    // Updates after the end leave the position at its target of 3.
    setNow(2000);
    motion.update();
    EXPECT_NEAR(motion.getPosition().x, 3.0f, 1e-4f);
}

TEST_F(NavigatorTest, SecondMotionStartsFromTheWholeFirstDisplacement)
{
    EasedVectorMotion motion;
    motion.moveBy(2.0f, 0.0f, 0.0f, 0.4f);
    setNow(1100);
    // The second move starts at 100 ms into the first: x jumps to the whole 2, and z eases from 0
    // over 0.2 s, reaching half of 1 at 100 ms.
    motion.moveBy(0.0f, 0.0f, 1.0f, 0.2f);
    EXPECT_NEAR(motion.getPosition().x, 2.0f, 1e-4f);
    setNow(1200);
    motion.update();
    EXPECT_NEAR(motion.getPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(motion.getPosition().z, 0.5f, 1e-4f);
    setNow(1300);
    motion.update();
    EXPECT_NEAR(motion.getPosition().z, 1.0f, 1e-4f);
    EXPECT_TRUE(motion.isAtRest());
}

TEST_F(NavigatorTest, MotionStartedAtClockZeroIsNone)
{
    // A motion begun at clock time 0 counts as none, so the later update leaves it at 0.
    setNow(0);
    EasedVectorMotion motion;
    motion.moveBy(3.0f, 0.0f, 0.0f, 0.4f);
    setNow(200);
    motion.update();
    EXPECT_FLOAT_EQ(motion.getPosition().x, 0.0f);
}

TEST_F(NavigatorTest, DraggingClampsToTheGrid)
{
    HoloBoxNavigator empty;
    empty.setVisibleSize(9.0f, 1.0f);
    // A navigator with no rows clamps any scroll to 0, 0.
    empty.scrollBy(3.0f, 2.0f);
    float x = 1.0f, y = 1.0f;
    empty.getScrollPosition(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);

    HoloBoxNavigator nav;
    nav.setRowLengths({20, 4});
    nav.setVisibleSize(9.0f, 1.0f);
    nav.scrollBy(15.0f, 0.0f);
    nav.getScrollPosition(x, y);
    EXPECT_EQ(x, 11.0f); // 20 - 9
    nav.scrollBy(0.0f, 0.7f); // nearest row is the short one
    nav.getScrollPosition(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.7f);
    // The large downward step clamps y to the last row, 1, and x stays 0 since that row's 4 cells
    // are fewer than the window's 9.
    nav.scrollBy(-3.0f, 5.0f);
    nav.getScrollPosition(x, y);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(NavigatorTest, MovingTheSelectionStaysInsideTheRow)
{
    HoloBoxNavigator nav;
    nav.setRowLengths({3, 6});
    nav.setVisibleSize(9.0f, 1.0f);
    nav.setSelectedCell(0, 0);
    // Column 5 is past row 0's last index 2, so it clamps to 2.
    nav.moveSelection(5, 0, false, false);
    int32_t c = 0, r = 0;
    nav.getSelectedCell(c, r);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 0);
    nav.moveSelection(-5, 0, false, false);
    nav.getSelectedCell(c, r);
    EXPECT_EQ(c, 2); // a negative column leaves it
    nav.moveSelection(0, 7, false, false);
    nav.getSelectedCell(c, r);
    EXPECT_EQ(r, 0); // no such row
    // (2, 0) moved by (3, 1) gives (5, 1), which fits row 1's six cells.
    nav.moveSelection(3, 1, false, false);
    nav.getSelectedCell(c, r);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(r, 1);
}

TEST_F(NavigatorTest, MovingTheSelectionScrollsItIntoViewOverTime)
{
    HoloBoxNavigator nav;
    nav.setRowLengths({20});
    nav.setVisibleSize(9.0f, 1.0f);
    nav.setSelectedCell(0, 0);
    // With a 9-wide window, column 12 as the last visible column puts scroll x at 12 - 9 + 1 = 4;
    // it is reached and at rest 600 ms after the move.
    nav.moveSelection(12, 0, true, true);
    EXPECT_FALSE(nav.isAtRest());
    setNow(1600);
    float x = 0.0f, y = 0.0f;
    nav.getScrollPosition(x, y);
    EXPECT_NEAR(x, 4.0f, 1e-4f); // column 12 becomes the window's last
    EXPECT_TRUE(nav.isAtRest());
    // Column 2 lies left of a window starting at 4, so scroll x becomes 2, making it the first
    // visible column.
    nav.moveSelection(-10, 0, true, true); // to column 2, left of the window
    setNow(2200);
    nav.getScrollPosition(x, y);
    EXPECT_NEAR(x, 2.0f, 1e-4f);
}

TEST_F(NavigatorTest, NoSelectionIsNotSnappedBeforeAMove)
{
    HoloBoxNavigator nav;
    nav.setRowLengths({20});
    nav.setVisibleSize(9.0f, 1.0f);
    nav.scrollBy(2.4f, 0.0f);
    // With no cell selected the snapping move leaves the scroll at 2.4; once (0, 0) is selected
    // the same call rounds it to the whole cell 2.
    nav.moveSelection(0, 0, false, true);
    float x = 0.0f, y = 0.0f;
    nav.getScrollPosition(x, y);
    EXPECT_FLOAT_EQ(x, 2.4f);
    nav.setSelectedCell(0, 0);
    nav.moveSelection(0, 0, false, true);
    nav.getScrollPosition(x, y);
    EXPECT_FLOAT_EQ(x, 2.0f);
}

TEST_F(NavigatorTest, SelectionOutsideTheWindowStepsBackTowardsIt)
{
    struct Case {
        float scrollX, scrollY;
        int32_t column, row;
        bool outside;
        int32_t dx, dy;
    };
    // A cell counts by its centre, so column 9's centre 9.5 is past the right edge 9 and dx is -1.
    // When outside, dx and dy point one step back towards the window; when inside, both become 0
    // and the starting 7s are overwritten.
    const Case cases[] = {
        {0.0f, 0.0f, 4, 0, false, 0, 0},
        {3.0f, 0.0f, 2, 0, true, 1, 0},  // left of the window
        {3.0f, 0.0f, 2, 1, true, 1, -1}, // below, stepping up a row
        {0.0f, 0.0f, 9, 0, true, -1, 0}, // centre 9.5 beyond 9
        {0.0f, 1.0f, 0, 0, true, 0, 1},  // above the window
        {3.0f, 1.0f, 0, 0, true, 0, 1},  // row 1 is too short for a column step
    };
    for (const Case& c : cases) {
        HoloBoxNavigator nav;
        nav.setRowLengths({20, 1});
        nav.setVisibleSize(9.0f, 1.0f);
        nav.scrollBy(c.scrollX, c.scrollY);
        nav.setSelectedCell(c.column, c.row);
        int32_t dx = 7, dy = 7;
        EXPECT_EQ(nav.selectionOutsideView(dx, dy), c.outside) << c.column << "," << c.row;
        EXPECT_EQ(dx, c.dx) << c.column << "," << c.row;
        EXPECT_EQ(dy, c.dy) << c.column << "," << c.row;
    }
}

TEST_F(NavigatorTest, VisibleCellsFollowTheScissorSetting)
{
    HoloBoxNavigator nav;
    nav.setRowLengths({12, 3});
    nav.setVisibleSize(9.0f, 1.0f);
    // Scrolled 1.5 across, with the scissor on, the navigator lists 13 cells: columns 1 to 11 of
    // row 0 and 1 to 2 of row 1.
    nav.scrollBy(1.5f, 0.0f);
    auto cells = nav.visibleCells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), HoloBoxNavigator::Cell(1, 0));
    EXPECT_EQ(cells.back(), HoloBoxNavigator::Cell(2, 1)); // partial cells, row 1 ends at 2
    EXPECT_EQ(cells.size(), 11u + 2u); // columns 1..11 and 1..2

    GameVariables::setBool("useGLScissor", false);
    cells = nav.visibleCells();
    ASSERT_EQ(cells.size(), 8u); // whole cells 2..9 of row 0
    EXPECT_EQ(cells.front(), HoloBoxNavigator::Cell(2, 0));
    // While the snap to whole cells runs no cells are listed; 100 ms later the scroll rests at
    // column 2 and nine whole cells of row 0 show.
    nav.snapToCells(true);
    EXPECT_TRUE(nav.visibleCells().empty()); // while the snap runs
    setNow(1100);
    cells = nav.visibleCells();
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells.front(), HoloBoxNavigator::Cell(2, 0));
}

} // namespace
