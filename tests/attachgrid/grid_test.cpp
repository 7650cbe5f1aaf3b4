// Attach-point grids and the grid list: building, placement and snapping, selection,
// records and damaged records.
#include <cmath>

#include "DesignTestSupport.h"
#include "LogCapture.h"
#include "attachgrid/APGridList.h"
#include "attachgrid/ObsoleteCollector.h"
#include "util/ErrorLog.h"

using designtest::DesignTest;

namespace {

// Builds an attach-point set from its two widths and its centre; z is the height of the grid that
// the set joins.
AttachPointSet set(float xWidth, float yWidth, float x = 0.0f, float y = 0.0f, float z = 0.0f)
{
    return AttachPointSet(xWidth, yWidth, math::Point(x, y, z));
}

// A proxy with a footprint of `columns` x `rows` cells.
PhysicalProxy footprint(int columns, int rows, char facing = 'n')
{
    PhysicalProxy proxy;
    proxy.setClassName("Engine");
    // A cell is 0.05 wide, so the widths are 0.05 times the cell counts.
    proxy.setAttachPointSet(set(0.05f * static_cast<float>(columns), 0.05f * static_cast<float>(rows)));
    proxy.setFacing(facing);
    return proxy;
}

} // namespace

// Derives from DesignTest so the fake catalogue is installed while grids read component records.
class GridTest : public DesignTest {};

TEST_F(GridTest, BuildsTheArrayFromItsSets)
{
    // A 0.2 x 0.1 set gives 4 x 2 cells, the origin lies at minus half of each width, and every
    // cell starts as a free attach point (0).
    const APGrid grid({set(0.2f, 0.1f)});
    EXPECT_EQ(grid.getArrayWidth(), 4);
    EXPECT_EQ(grid.getArrayHeight(), 2);
    EXPECT_FLOAT_EQ(grid.originX(), -0.1f);
    EXPECT_FLOAT_EQ(grid.originY(), -0.05f);
    for (const APGrid::Cell& cell : grid.getCells())
        EXPECT_EQ(cell.value, 0);

    // Two patches with a gap: the gap is no attach point.
    const APGrid two({set(0.1f, 0.05f, -0.1f), set(0.1f, 0.05f, 0.1f)});
    // Patches centred at -0.1 and 0.1, each 0.1 wide, span -0.15 to 0.15, or 6 columns; the two
    // middle columns hold -1.
    EXPECT_EQ(two.getArrayWidth(), 6);
    EXPECT_EQ(two.valueAt(-0.1f, 0.0f), 0);
    EXPECT_EQ(two.valueAt(0.0f, 0.0f), -1);
    EXPECT_EQ(two.valueAt(0.5f, 0.0f), -1); // outside
    // A grid built from no sets answers -1 at every point.
    EXPECT_EQ(APGrid().valueAt(0.0f, 0.0f), -1);
}

TEST_F(GridTest, PlacementSnapsToTheRaster)
{
    // The set's z of 0.3 becomes the height of each component placed on this grid.
    APGrid grid({set(0.2f, 0.1f, 0.0f, 0.0f, 0.3f)});
    PhysicalProxy north = footprint(2, 1);
    // A 2 x 1 footprint at (0.01, 0.02) snaps x to the border 0 between two columns and y to the
    // row centre 0.025; the new component gets key 1 and becomes the selection.
    ASSERT_TRUE(grid.addComponent(0.01f, 0.02f, north));
    EXPECT_EQ(north.getX(), 0.0f);
    EXPECT_FLOAT_EQ(north.getY(), 0.025f);
    EXPECT_FLOAT_EQ(north.getHeight(), 0.3f);
    EXPECT_EQ(grid.getSelected(), 1);
    // The footprint covers x from -0.05 to 0.05, so -0.01 and 0.03 hold key 1 and 0.08 is still
    // free.
    EXPECT_EQ(grid.valueAt(-0.01f, 0.02f), 1);
    EXPECT_EQ(grid.valueAt(0.03f, 0.02f), 1);
    EXPECT_EQ(grid.valueAt(0.08f, 0.02f), 0);

    // Facing east the footprint spans 1 x 2.
    APGrid east({set(0.2f, 0.1f)});
    // Facing 'e' turns the 2 x 1 footprint into 1 x 2; at -0.07 it takes the column centred at
    // -0.075 and both rows.
    PhysicalProxy turned = footprint(2, 1, 'e');
    ASSERT_TRUE(east.addComponent(-0.07f, 0.0f, turned));
    EXPECT_EQ(east.valueAt(-0.07f, 0.02f), 1);
    EXPECT_EQ(east.valueAt(-0.07f, -0.02f), 1);
    EXPECT_EQ(east.valueAt(-0.03f, 0.02f), 0);
    EXPECT_FLOAT_EQ(turned.getX(), -0.075f);
    EXPECT_EQ(turned.getY(), 0.0f); // even span along y: half a cell toward the point, then 0

    // A footprint cell outside the array fails, also when the rest is free.
    PhysicalProxy wide = footprint(3, 1);
    // At 0.08 the point lies in the column centred at 0.075, so three columns would run from 0.025
    // to 0.125, past the edge at 0.1.
    EXPECT_FALSE(east.canPlace(0.08f, -0.02f, wide));
    // A footprint of no cells is refused.
    EXPECT_FALSE(east.canPlace(0.08f, -0.02f, footprint(0, 1)));
    // A failed placement takes no key, so the master key stays at 1.
    EXPECT_FALSE(east.addComponent(0.08f, -0.02f, wide));
    EXPECT_EQ(east.getMaster(), 1);
}

TEST_F(GridTest, AFootprintOnACellBorderOrCentreCoversAdjacentCellsAroundItsPosition)
{
    // Points on cell borders (as the mouse gives when a cell is a whole number of pixels)
    // and on cell centres: the footprint's cells are counted from one rounding, never two in
    // one cell with a gap, and lie evenly around the snapped position.
    for (const int columns : {3, 2})
        for (const float x : {-0.1f, -0.15f, -0.35f, 0.05f, -0.125f, 0.025f}) {
            // The set spans x from -0.5 to 0.3, so every test position keeps the whole footprint
            // inside the array.
            APGrid grid({set(0.8f, 0.4f, -0.1f, 0.0f)});
            PhysicalProxy engine = footprint(columns, 1);
            grid.mask(x, 0.0f, engine);
            int masked = 0;
            for (const APGrid::Cell& cell : grid.getCells())
                masked += cell.mark != 0 ? 1 : 0;
            EXPECT_EQ(masked, columns) << columns << " at " << x;
            ASSERT_TRUE(grid.addComponent(x, 0.0f, engine)) << columns << " at " << x;
            // first is the centre of the footprint's first column, half the span left of the
            // snapped x; for 3 columns that is x - 0.05.
            const float first = engine.getX() - 0.05f * static_cast<float>(columns - 1) / 2;
            // Cells -1 and columns lie just outside the footprint and must be free, and every cell
            // in between must hold the key.
            for (int n = -1; n <= columns; ++n)
                EXPECT_EQ(grid.valueAt(first + 0.05f * static_cast<float>(n), engine.getY()),
                          n < 0 || n == columns ? 0 : 1)
                    << columns << " at " << x << ", cell " << n;
        }
}

TEST_F(GridTest, KeysSelectionAndDeletion)
{
    APGrid grid({set(0.2f, 0.1f)});
    // Three 1 x 1 footprints fill the first three columns of the top row with keys 1, 2 and 3.
    PhysicalProxy a = footprint(1, 1), b = footprint(1, 1), c = footprint(1, 1);
    ASSERT_TRUE(grid.addComponent(-0.075f, 0.025f, a));
    ASSERT_TRUE(grid.addComponent(-0.025f, 0.025f, b));
    ASSERT_TRUE(grid.addComponent(0.025f, 0.025f, c));
    PhysicalProxy over = footprint(1, 1);
    EXPECT_FALSE(grid.addComponent(0.025f, 0.025f, over)); // occupied
    EXPECT_EQ(grid.getMaster(), 3);

    // selectAt on a free cell keeps the selection.
    EXPECT_FALSE(grid.selectAt(0.075f, -0.025f));
    EXPECT_EQ(grid.getSelected(), 3);
    ASSERT_TRUE(grid.selectAt(-0.025f, 0.025f));
    EXPECT_TRUE(grid.isSelectedAt(-0.025f, 0.025f));
    EXPECT_EQ(grid.getSelectedComponent()->getId(), b.getId());
    // Deleting frees the cell and clears the selection, so a second delete answers false.
    ASSERT_TRUE(grid.deleteSelected());
    EXPECT_EQ(grid.valueAt(-0.025f, 0.025f), 0);
    EXPECT_FALSE(grid.hasSelection());
    EXPECT_FALSE(grid.deleteSelected());
    PhysicalProxy d = footprint(1, 1);
    // Keys are not reused: the next component gets 4 even though key 2 is gone.
    ASSERT_TRUE(grid.addComponent(-0.025f, 0.025f, d));
    EXPECT_EQ(grid.getSelected(), 4);

    PhysicalProxy removed;
    // The removed component is copied into the out parameter, and a second removal at the now free
    // point answers false.
    EXPECT_TRUE(grid.removeGridComponent(-0.075f, 0.025f, removed));
    EXPECT_EQ(removed.getId(), a.getId());
    EXPECT_FALSE(grid.removeGridComponent(-0.075f, 0.025f, removed));
    EXPECT_EQ(grid.getNumComponents(), 2);
    EXPECT_EQ(grid.getComponentAt(0)->getId(), c.getId()); // key order: 3, 4
    // An index past the last component answers nullptr.
    EXPECT_EQ(grid.getComponentAt(2), nullptr);
    EXPECT_EQ(grid.findComponentById(d.getId())->getId(), d.getId());

    // mask only marks the footprint's cells and places nothing; clearMarks removes every mark.
    grid.mask(0.075f, -0.025f, footprint(1, 1));
    EXPECT_TRUE(grid.isMaskedAt(0.075f, -0.025f));
    grid.clearMarks();
    EXPECT_FALSE(grid.isMaskedAt(0.075f, -0.025f));

    // clear turns every cell into a free attach point.
    APGrid gap({set(0.1f, 0.05f, -0.1f), set(0.1f, 0.05f, 0.1f)});
    gap.clear();
    EXPECT_EQ(gap.valueAt(0.0f, 0.0f), 0);
    EXPECT_EQ(gap.getMaster(), 0);
}

TEST_F(GridTest, ListKeepsOneGridPerHeight)
{
    APGridList list;
    // A set at a new height makes a new grid, and addAttachPointSet then answers false.
    EXPECT_FALSE(list.addAttachPointSet(set(0.2f, 0.1f, 0.0f, 0.0f, 0.1f)));
    EXPECT_FALSE(list.addAttachPointSet(set(0.2f, 0.1f, 0.0f, 0.0f, 0.3f)));
    EXPECT_EQ(list.getNumGrids(), 2);
    PhysicalProxy engine = footprint(1, 1);
    ASSERT_TRUE(list.addComponent(0.025f, 0.025f, engine));
    EXPECT_EQ(list.getNumComponents(), 1);
    // A set at an existing height joins that grid, answers true and empties it of components; the
    // widened grid runs from -0.1 to 1.1, or 24 columns.
    EXPECT_TRUE(list.addAttachPointSet(set(0.2f, 0.1f, 1.0f, 0.0f, 0.1f))); // joins and empties it
    EXPECT_EQ(list.getNumGrids(), 2);
    EXPECT_EQ(list.getNumComponents(), 0);
    EXPECT_EQ(list.getGrid(0)->getArrayWidth(), 24);
    EXPECT_EQ(list.getGrid(2), nullptr);
    EXPECT_EQ(list.findGridByHeight(0.3f), list.getGrid(1));
    // The height lookup needs an exact match, so 0.30001 finds no grid.
    EXPECT_EQ(list.findGridByHeight(0.30001f), nullptr);

    // The first grid with an attach point under the point takes point operations.
    PhysicalProxy second = footprint(1, 1);
    ASSERT_TRUE(list.addComponent(1.025f, 0.025f, second));
    PhysicalProxy first = footprint(1, 1);
    ASSERT_TRUE(list.addComponent(0.025f, 0.025f, first));
    // Both grids cover 0.025, but the first one, at height 0.1, takes the component.
    EXPECT_FLOAT_EQ(first.getHeight(), 0.1f);
    EXPECT_TRUE(list.selectAt(1.025f, 0.025f));
    EXPECT_EQ(list.getSelectedComponent()->getId(), second.getId());
    // The list numbers components across all its grids; second was placed first and comes at index
    // 0.
    EXPECT_EQ(list.getPhysicalProxy(1)->getId(), first.getId());
    EXPECT_EQ(list.getPhysicalProxy(2), nullptr);
    EXPECT_EQ(list.findProxyById(first.getId())->getId(), first.getId());
    EXPECT_TRUE(list.deleteSelectedComponent());
    EXPECT_EQ(list.getNumComponents(), 1);
    list.maskAt(0.075f, 0.025f, footprint(1, 1));
    EXPECT_TRUE(list.getGrid(0)->isMaskedAt(0.075f, 0.025f));
    EXPECT_FALSE(list.selectAt(5.0f, 5.0f));

    EXPECT_EQ(list.getFirstAttachPointSet().getXWidth(), 0.2f);
    LogCapture capture;
    // A list with no sets logs a line and answers a set of 0 units.
    EXPECT_EQ(APGridList().getFirstAttachPointSet().getXUnits(), 0);
    EXPECT_TRUE(capture.contains("APGridList::getFirstAttachPointSet: the list has no attach-point set"));
}

TEST_F(GridTest, RecordsReadBackEqual)
{
    APGridList list;
    list.addAttachPointSet(set(0.2f, 0.1f, 0.0f, 0.0f, 0.1f));
    list.addAttachPointSet(set(0.1f, 0.1f, 0.5f, 0.0f, 0.25f));
    PhysicalProxy engine = engineProxy("left");
    engine.setFacing('e');
    engine.setPanelPosition(10.0f, 20.0f); // components read back placed
    ASSERT_TRUE(list.addComponent(-0.05f, 0.0f, engine));
    PhysicalProxy other = engineProxy("right");
    other.setPanelPosition(-10.0f, 0.5f);
    ASSERT_TRUE(list.addComponent(0.5f, 0.0f, other));

    // The list is written to a file and read back, so equal list texts show that grids,
    // components, facings and panel positions all survive.
    const Zumbrelo::List record = designtest::roundTrip(list.toList());
    APGridList read;
    ObsoleteCollector obsolete;
    read.fromList(record, obsolete);
    EXPECT_TRUE(obsolete.isEmpty());
    EXPECT_EQ(designtest::listText(read.toList()), designtest::listText(list.toList()));
    // Each grid holds one component, so after reading the master key of the first grid is 1.
    EXPECT_EQ(read.getGrid(0)->getMaster(), 1);
}

namespace {

// The head of a grid record: its widths and counts.
Zumbrelo::List gridRecord(int32_t arrayWidth, int32_t arrayHeight, float gridWidth, float gridHeight)
{
    Zumbrelo::List record;
    record.addFloat("gridwidth", gridWidth);
    record.addFloat("gridheight", gridHeight);
    record.addInt("arraywidth", arrayWidth);
    record.addInt("arrayheight", arrayHeight);
    return record;
}

} // namespace

TEST_F(GridTest, SetRecordsBeyondTheBoundAreCutWithALine)
{
    // Each case gives the units and widths in a record and the values the set keeps after reading
    // it.
    struct Case {
        int32_t xUnits, yUnits;
        float xWidth, yWidth;
        int32_t keptX, keptY;
        float keptXWidth;
    };
    // Units above 1000 are cut to 1000, a width of 1e30 is cut to 50 (1000 cells of 0.05), and a
    // NaN width becomes 0.
    const Case cases[] = {
        {4, 2, 0.2f, 0.1f, 4, 2, 0.2f},
        {2000000000, 2, 0.2f, 0.1f, 1000, 2, 0.2f},
        {4, 1001, 0.2f, 0.1f, 4, 1000, 0.2f},
        {4, 2, 1e30f, 0.1f, 4, 2, 50.0f},
        {4, 2, std::nanf(""), 0.1f, 4, 2, 0.0f},
    };
    for (const Case& c : cases) {
        Zumbrelo::List record;
        record.addFloat("xWidth", c.xWidth);
        record.addFloat("yWidth", c.yWidth);
        record.addInt("xUnits", c.xUnits);
        record.addInt("yUnits", c.yUnits);
        LogCapture capture;
        const AttachPointSet read(record);
        EXPECT_EQ(read.getXUnits(), c.keptX) << c.xUnits;
        EXPECT_EQ(read.getYUnits(), c.keptY) << c.yUnits;
        EXPECT_FLOAT_EQ(read.getXWidth(), c.keptXWidth) << c.xWidth;
        // The cut line is expected whenever a kept value differs from the record; NaN never equals
        // 0, so the NaN case expects the line too.
        EXPECT_EQ(capture.contains("is cut to at most 1000 cells a side"), c.keptX != c.xUnits || c.keptY != c.yUnits ||
                                                                              c.keptXWidth != c.xWidth)
            << c.xUnits << " x " << c.yUnits;
    }
}

TEST_F(GridTest, DamagedGridRecordsAreDroppedWithALine)
{
    struct Case {
        int32_t aw, ah;
        float gw, gh;
        bool kept;
    };
    // The array width is checked against gridwidth / 0.05: 4 for 0.2 matches and 5 is allowed,
    // while 6, negative sizes and 2000 x 1000 beyond the bound are dropped; all zeros are kept.
    const Case cases[] = {
        {4, 2, 0.2f, 0.1f, true},       {5, 2, 0.2f, 0.1f, true}, // one cell off is tolerated
        {6, 2, 0.2f, 0.1f, false},      {-4, 2, -0.2f, 0.1f, false},
        {2000, 1000, 100.0f, 50.0f, false}, {1000, 1000, 50.0f, 50.0f, true},
        {0, 0, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        Zumbrelo::List list;
        list.addList("apgrid", gridRecord(c.aw, c.ah, c.gw, c.gh));
        APGridList grids;
        ObsoleteCollector obsolete;
        LogCapture capture;
        grids.fromList(list, obsolete);
        EXPECT_EQ(grids.getNumGrids(), c.kept ? 1 : 0) << c.aw << " x " << c.ah;
        EXPECT_EQ(capture.contains("dropped"), !c.kept) << c.aw << " x " << c.ah;
    }
}

TEST_F(GridTest, DamagedComponentsAndCells)
{
    // A 4 x 2 grid whose record claims master key 1 but refers to keys up to 9.
    Zumbrelo::List record = gridRecord(4, 2, 0.2f, 0.1f);
    record.addInt("master", 1);
    Zumbrelo::List cells;
    for (int32_t value : {0, 5, 5, 7, 9, -1}) // two cells missing; key 9 has no component
        cells.addInt("id", value);
    record.addList("grid", cells);
    Zumbrelo::List components;
    // Key 5 names a class in the catalogue, "Removed" names none, and keys 0 and -3 are out of
    // range.
    for (const auto& [key, className] : {std::pair{5, "Engine"}, {7, "Removed"}, {0, "Engine"}, {-3, "Engine"}}) {
        PhysicalProxy proxy = engineProxy();
        proxy.setClassName(className);
        Zumbrelo::List component = proxy.toList();
        component.addInt("CompID", key);
        components.addList("comp", component);
    }
    record.addList("complist", components);

    ObsoleteCollector obsolete;
    LogCapture capture;
    APGrid grid(record, obsolete);
    EXPECT_EQ(grid.getNumComponents(), 1);
    // The unknown class is collected as obsolete and marked as not existing.
    EXPECT_FALSE(obsolete.find("Removed")->exists);
    EXPECT_TRUE(capture.contains("APGrid: component with CompID 0 skipped"));
    EXPECT_TRUE(capture.contains("APGrid: component with CompID -3 skipped"));
    const std::vector<APGrid::Cell>& read = grid.getCells();
    // Cells naming keys 7 and 9, which have no component, become free, and the two missing cells
    // become -1.
    const int32_t expected[] = {0, 5, 5, 0, 0, -1, -1, -1};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(read[i].value, expected[i]) << i;
    // The master key is raised to the highest surviving key, so the next placement gets 6.
    EXPECT_EQ(grid.getMaster(), 5); // a new key never overwrites component 5
    PhysicalProxy one = footprint(1, 1);
    ASSERT_TRUE(grid.addComponent(0.075f, -0.025f, one));
    EXPECT_EQ(grid.getSelected(), 6);
}
