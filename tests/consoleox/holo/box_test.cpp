// The holo box over fixture component classes: filling, legality, selection, scrolling and
// its events.

#include "TestBoxes.h"

namespace holotest {
namespace {

// Each test starts with a box of the five physical fixtures added to the tree and filled, and the
// queue drained, so a test sees only the events it causes itself.
class BoxTest : public HoloTest {
protected:
    void SetUp() override
    {
        HoloTest::SetUp();
        box = RCPtr<FixtureBox>(new FixtureBox("Physical", physicalFixtures()));
        add(box);
        box->populate("");
        drain();
    }
    // Selects a cell and answers the selection events it sent.
    std::vector<std::string> selectionEvents()
    {
        // Returns only select and unselect notifications, each as a line of type, sender, brick
        // name and column,row.
        return drainLines({event::HoloSelectNotify, event::HoloUnselectNotify});
    }
    RCPtr<FixtureBox> box;
};

TEST_F(BoxTest, FillingSortsBricksIntoCategoryRows)
{
    LogCapture log;
    // Four of the five paths show up: Broken is in no row, and the rows come as Drive, Misc,
    // Weapons.
    EXPECT_EQ(rowsOf(box->getDisplayedRows()),
              (std::vector<std::string>{"Drive: PhysicalBrick.FixDrive PhysicalBrick.FixDriveToo",
                                        "Misc: PhysicalBrick.FixBlank", "Weapons: PhysicalBrick.FixWeapon"}));
    // With no scenario rules in force every row is displayed, so the full and displayed rows list
    // alike.
    EXPECT_EQ(rowsOf(box->getAllRows()), rowsOf(box->getDisplayedRows()));
    for (int32_t r = 0; r < box->getAllRows().Count(); ++r)
        for (const RCPtr<HoloBoxBrick>& brick : box->getAllRows()[r]) {
            // Each brick is one cell, matching the box's 800-unit height.
            EXPECT_EQ(brick->getWidth(), 800.0f);
            EXPECT_EQ(brick->getHeight(), 800.0f);
        }
    std::vector<std::string> rows;
    for (auto it = box->rowsBegin(); it != box->rowsEnd(); ++it)
        rows.push_back(*it);
    EXPECT_EQ(rows, (std::vector<std::string>{"Drive", "Misc", "Weapons"}));
    // Dereferencing the end iterator gives an empty name rather than a row.
    EXPECT_EQ(*box->rowsEnd(), "");
    // The navigator holds the brick count of each displayed row: Drive 2, Misc 1, Weapons 1.
    EXPECT_EQ(box->getNavigator().getRowLengths(), (std::vector<int32_t>{2, 1, 1}));
    // The tree finds by lowercase name the same brick object the box holds under its mixed-case
    // name.
    EXPECT_EQ(tree->componentWithName("physicalbrick.fixweapon"), box->findBrickInAllRows("PhysicalBrick.FixWeapon").get());
}

TEST_F(BoxTest, FillingSendsOneContentChangeFromTheBox)
{
    // SetUp has already drained the first fill, so both expected lines come from this one
    // populate, each from TestHolo with no text and 0,0.
    box->populate("");
    EXPECT_EQ(drainLines({event::ContentChange}),
              (std::vector<std::string>{"ContentChange TestHolo  0,0", "ContentChange TestHolo  0,0"}));
}

TEST_F(BoxTest, ScenarioRulesHideForbiddenRows)
{
    // Posting ScenarioSelected makes the box apply the rules: Misc, whose only brick is FixBlank,
    // drops out of the displayed rows.
    ScenarioScreenManager::getInstance()->setIllegalComponents("FixBlank");
    event::EventQueue::post(event::Event(event::ScenarioSelected));
    drain();
    EXPECT_EQ(rowsOf(box->getDisplayedRows()),
              (std::vector<std::string>{"Drive: PhysicalBrick.FixDrive PhysicalBrick.FixDriveToo",
                                        "Weapons: PhysicalBrick.FixWeapon"}));
    // Filtering hides rows from display but keeps all three in the full set.
    EXPECT_EQ(box->getAllRows().Count(), 3);
    // The selection lands on FixDrive, the first brick of the first row still displayed.
    EXPECT_EQ(box->getSelectionName(), "PhysicalBrick.FixDrive");
    // A legal list that names none of them empties the box.
    ScenarioScreenManager::getInstance()->setLegalComponents("HoverL");
    box->filterLegalItems();
    // With nothing displayed the navigator has no rows, and asking for the name at (0, 0) gives an
    // empty string.
    EXPECT_TRUE(rowsOf(box->getDisplayedRows()).empty());
    EXPECT_TRUE(box->getNavigator().getRowLengths().empty());
    EXPECT_EQ(box->getNameForIndex(0, 0), "");
}

TEST_F(BoxTest, SelectingACellSendsUnselectBeforeSelect)
{
    // With nothing selected before, only a select is sent; the trailing numbers are column,row.
    box->selectCell(1, 0, false);
    EXPECT_EQ(selectionEvents(), (std::vector<std::string>{"HoloSelectNotify TestHolo PhysicalBrick.FixDriveToo 1,0"}));
    box->selectCell(0, 2, false);
    // The old brick's unselect comes before the new brick's select; the unselect line carries 0,0
    // rather than the old cell 1,0.
    EXPECT_EQ(selectionEvents(),
              (std::vector<std::string>{"HoloUnselectNotify TestHolo PhysicalBrick.FixDriveToo 0,0",
                                        "HoloSelectNotify TestHolo PhysicalBrick.FixWeapon 0,2"}));
    box->selectCell(0, 2, false);
    EXPECT_TRUE(selectionEvents().empty()); // the selected cell again
    box->selectCell(0, 7, false);          // no such row: the selection stays
    EXPECT_EQ(box->getSelectionName(), "PhysicalBrick.FixWeapon");
    box->selectByName("physicalbrick.fixdrive", false); // found ignoring case
    EXPECT_EQ(box->getSelectionName(), "PhysicalBrick.FixDrive");
    EXPECT_TRUE(box->isSelectionBelowFirstRow() == false);
    box->selectByName("Nothing", false);
    EXPECT_EQ(box->getSelectionName(), "");
    // After a failed name lookup the selection is cleared and the navigator reports -1, -1 as its
    // cell.
    int32_t c = 0, r = 0;
    box->getNavigator().getSelectedCell(c, r);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(r, -1);
}

TEST_F(BoxTest, SelectionEdgeCases)
{
    struct Case {
        const char* what;
        std::function<void(HoloBox&)> act;
        int32_t column, row;
    };
    // With i 0 the x, y pair names a cell outright; with i 1 it is a step from the current
    // selection, as the cases' expected cells show.
    auto scroll = [](int32_t i, int32_t x, int32_t y) {
        return [=](HoloBox&) {
            event::EventQueue::post(event::Event(event::DoHoloScroll, {}, "TestHolo", x, y, 0, i));
        };
    };
    // The cases run in order on one box: (1, 0) is the last cell of the two-cell Drive row, so
    // stepping right stays there; stepping down lands on column 0 of the one-cell row 1; column 5
    // in row 0 clamps to 1.
    const Case cases[] = {
        {"address (1, 0)", scroll(0, 1, 0), 1, 0},
        {"step right at the row's end", scroll(1, 1, 0), 1, 0},
        {"step down", scroll(1, 0, 1), 0, 1},
        {"(5, 0) in a row of 2", [](HoloBox& b) { b.selectCell(5, 0, false); }, 1, 0},
        {"third row", scroll(0, 0, 2), 0, 2},
    };
    for (const Case& c : cases) {
        box->draw(); // frames bring the glide to its end
        c.act(*box);
        drain();
        int32_t column = 0, row = 0;
        box->getNavigator().getSelectedCell(column, row);
        EXPECT_EQ(column, c.column) << c.what;
        EXPECT_EQ(row, c.row) << c.what;
        // Moving the fake clock on 10 s lets any glide this case started end at the next case's
        // draw.
        timer() += 10000;
    }
}

TEST_F(BoxTest, ScrollRequestsAreIgnoredWhileTheWindowGlides)
{
    // Addressing row 2 starts a glide, so the navigator is not at rest afterwards.
    event::EventQueue::post(event::Event(event::DoHoloScroll, {}, "TestHolo", 0, 2, 0, 0));
    drain();
    ASSERT_FALSE(box->getNavigator().isAtRest());
    event::EventQueue::post(event::Event(event::DoHoloScroll, {}, "TestHolo", 0, 0, 0, 0));
    // A scroll request during the glide is dropped: no HoloScrollUI is sent and the selected row
    // stays 2.
    EXPECT_TRUE(drainLines({event::HoloScrollUI}).empty());
    EXPECT_EQ(box->getSelectedRow(), 2);
    setNow(2000);
    box->draw(); // the frame that ends the glide
    event::EventQueue::post(event::Event(event::DoHoloScroll, {}, "TestHolo", 0, 0, 0, 0));
    // Once the glide has ended the same request is taken: one HoloScrollUI, and row 0 is selected.
    EXPECT_EQ(drainLines({event::HoloScrollUI}).size(), 1u);
    EXPECT_EQ(box->getSelectedRow(), 0);
}

TEST_F(BoxTest, ClickingBetweenBricksClearsTheSelection)
{
    box->selectCell(0, 0, false);
    drain();
    // Cell (2, 0) holds no brick: the hit test names the box itself.
    EXPECT_EQ(box->componentNameAt(2000.0f, 400.0f), "TestHolo");
    // x 1200 lies in cell 1 (800 to 1600) of row 0, while x 9000 is past the box's 7200-unit
    // width, so no component is named there.
    EXPECT_EQ(box->componentNameAt(1200.0f, 400.0f), "PhysicalBrick.FixDriveToo");
    EXPECT_EQ(box->componentNameAt(9000.0f, 400.0f), "");
    // A left click whose s names the box unselects and selects nothing; one naming a brick selects
    // that brick.
    event::Event click(event::MouseDownLeftNotify);
    click.s = "TestHolo";
    event::EventQueue::post(click);
    EXPECT_EQ(drainLines({event::HoloUnselectNotify, event::HoloSelectNotify}),
              (std::vector<std::string>{"HoloUnselectNotify TestHolo PhysicalBrick.FixDrive 0,0"}));
    EXPECT_EQ(box->getSelectionName(), "");
    click.s = "PhysicalBrick.FixDriveToo";
    event::EventQueue::post(click);
    drain();
    EXPECT_EQ(box->getSelectionName(), "PhysicalBrick.FixDriveToo");
}

TEST_F(BoxTest, EdgeEventsComeOncePerChange)
{
    const std::set<int32_t> edges = {event::HoloHitLeftEdge,  event::HoloHitRightEdge,    event::HoloHitTopEdge,
                                     event::HoloHitBottomEdge, event::HoloLeaveLeftEdge,  event::HoloLeaveRightEdge,
                                     event::HoloLeaveTopEdge,  event::HoloLeaveBottomEdge};
    box->selectCell(0, 0, false);
    drain();
    box->draw();
    // Cell (0, 0) is at both the left and the top edge, and each is reported once at the next
    // draw.
    EXPECT_EQ(drainLines(edges), (std::vector<std::string>{"HoloHitLeftEdge TestHolo  0,0",
                                                           "HoloHitTopEdge TestHolo  0,0"}));
    // A draw with nothing changed reports no edge events.
    box->draw();
    EXPECT_TRUE(drainLines(edges).empty());
    box->selectCell(1, 0, false);
    drain();
    box->draw();
    // Cell (1, 0) ends the two-cell Drive row, so the box leaves the left edge and hits the right
    // one.
    EXPECT_EQ(drainLines(edges), (std::vector<std::string>{"HoloLeaveLeftEdge TestHolo  0,0",
                                                           "HoloHitRightEdge TestHolo  0,0"}));
    box->selectCell(0, 2, false);
    drain();
    box->draw();
    // Row 2 has one cell at the left of the last row: it hits left again, leaves top and hits
    // bottom.
    EXPECT_EQ(drainLines(edges), (std::vector<std::string>{"HoloHitLeftEdge TestHolo  0,0",
                                                           "HoloLeaveTopEdge TestHolo  0,0",
                                                           "HoloHitBottomEdge TestHolo  0,0"}));
}

TEST_F(BoxTest, RightDragScrollsAndSnapsBack)
{
    Mouse* mouse = Mouse::getInstance();
    mouse->setX(400);
    mouse->setY(40);
    event::Event press(event::MouseDownRightNotify);
    press.s = "TestHolo";
    event::EventQueue::post(press);
    // A right press on the box starts a scroll: one HoloScrollStartUI, the box scrolling and the
    // cursor hidden.
    EXPECT_EQ(drainLines({event::HoloScrollStartUI}).size(), 1u);
    ASSERT_TRUE(box->isScrolling());
    EXPECT_FALSE(MouseCursor::getInstance().isVisible());
    mouse->setX(300); // 100 px = 1000 console units = 1.25 cells to the left
    event::EventQueue::post(event::Event(event::MouseMove));
    drain();
    float x = 0.0f, y = 0.0f;
    box->getNavigator().getScrollPosition(x, y);
    EXPECT_FLOAT_EQ(x, 0.0f); // the first row (2 bricks) is shorter than the window
    event::EventQueue::post(event::Event(event::MouseUpRight));
    EXPECT_EQ(drainLines({event::HoloScrollCompletedUI}).size(), 1u);
    EXPECT_FALSE(box->isScrolling());
    EXPECT_TRUE(MouseCursor::getInstance().isVisible());
    // The release ends the scroll, shows the cursor again and puts the mouse back at its press x
    // of 400 after the move to 300.
    EXPECT_EQ(mouse->getX(), 400);
}

TEST_F(BoxTest, AZeroSizedBoxNeitherScrollsNorMapsPoints)
{
    box->setSize(0.0f, 0.0f);
    // With zero size the hit test at the origin gives the box's own name rather than a brick.
    EXPECT_EQ(box->componentNameAt(0.0f, 0.0f), "TestHolo");
    event::Event press(event::MouseDownRightNotify);
    press.s = "TestHolo";
    event::EventQueue::post(press);
    drain();
    Mouse::getInstance()->setX(100);
    event::EventQueue::post(event::Event(event::MouseMove));
    drain();
    float x = 1.0f, y = 1.0f;
    box->getNavigator().getScrollPosition(x, y);
    // The drag leaves the scroll position at 0, overwriting the 1.0 that x started with.
    EXPECT_EQ(x, 0.0f);
    box->draw(); // no cell size: nothing divides by zero
}

} // namespace
} // namespace holotest
