// The placement grid driven by raw mouse events through the real tree, translator and drag
// helper: dropping components from a brick, picking placed ones up, moving, turning,
// selecting and deleting them, and the events each step sends.

#include "PreviewTestSupport.h"

#include "LogCapture.h"

using namespace previewtest;

namespace {

class PlacementGridTest : public PreviewTest {
protected:
    // Drags the brick onto the grid point and releases it there.
    std::vector<std::string> dropBrickAt(float gx, float gy)
    {
        std::vector<std::string> all = dragBrickTo(gx, gy);
        for (const std::string& s : mouseAt(UL, gx, gy))
            all.push_back(s);
        return all;
    }
    const APGrid& grid(int32_t i) { return *state->getGridList().getGrid(i); }
};

} // namespace

TEST_F(PlacementGridTest, ADroppedBrickIsMaskedWhileItFitsThenPlacedAndAnnounced)
{
    dragBrickTo(0.0f, 0.0f);
    EXPECT_EQ(links.calls, (std::vector<std::string>{"startPhysicalDrag PhysicalBrick.Engine"}));
    // The footprint's two cells show under the mouse; the grid accepts the drop.
    int masked = 0;
    for (const APGrid::Cell& cell : grid(0).getCells())
        masked += cell.mark != 0 ? 1 : 0;
    EXPECT_EQ(masked, 2);
    EXPECT_EQ(preview->getGrid().getHoverGrid(), 0);

    const std::vector<std::string> seen = mouseAt(UL, 0.0f, 0.0f);
    const auto [px, py] = pixelOf(0.0f, 0.0f);
    const std::string at = std::to_string(px) + "," + std::to_string(py);
    EXPECT_EQ(only(seen, "MouseDragLeftComplete"),
              (std::vector<std::string>{"MouseDragLeftComplete " + at + " DragHelper->PhysicalBrick.Engine s=" + DRAG_TAG,
                                        "MouseDragLeftComplete " + at +
                                            " PhysicalBrick.Engine->VisibleGrid s=" + DRAG_TAG}));
    // Selected where it landed, then added, then the go screen is told.
    std::vector<std::string> announced;
    for (const std::string& s : seen)
        if (s.rfind("Component", 0) == 0 || s.rfind("Physical", 0) == 0 || s.rfind("GoManager", 0) == 0 ||
            s.rfind("HelpSelection", 0) == 0)
            announced.push_back(s);
    EXPECT_EQ(announced, (std::vector<std::string>{"ComponentSelected 0,0 VisibleGrid-> s=Engine\nPushes f=50 i=10",
                                                   "PhysicalComponentAdded 0,0 VisibleGrid-> s=Engine1 Engine f=50 i=10",
                                                   "HelpSelection 0,0 Component-> s=Engine",
                                                   "GoManagerChangeNotify 0,0 VisibleGrid->"}));
    ASSERT_EQ(state->getNumPhysicalProxies(), 1);
    const PhysicalProxy& placed = *state->getPhysicalProxy(0);
    EXPECT_FLOAT_EQ(placed.getHeight(), 0.1f);
    EXPECT_FALSE(placed.isPlaced());
    EXPECT_NE(placed.getId(), brick->proxy.getId()); // the brick's fresh copy
    for (const APGrid::Cell& cell : grid(0).getCells())
        EXPECT_EQ(cell.mark, 0);
    EXPECT_EQ(preview->getGrid().getHoverGrid(), -1);
    EXPECT_EQ(links.carried.getClassName(), ""); // the carrier is cleared
}

TEST_F(PlacementGridTest, PlacedComponentsSnapToTheCellRaster)
{
    // Two drops a quarter cell apart in the same cells of the two grids land alike.
    const struct {
        float gx, gy;
    } points[] = {{0.01f, 0.01f}, {0.02f, 0.02f}};
    std::vector<std::pair<float, float>> positions;
    for (const auto& p : points) {
        state->clearGrids();
        state->setGridList(StructureBank::getInstance()->getPhysicsData(CHASSIS_MODEL)->getAPGridList());
        dropBrickAt(p.gx, p.gy);
        ASSERT_EQ(state->getNumPhysicalProxies(), 1);
        positions.emplace_back(state->getPhysicalProxy(0)->getX(), state->getPhysicalProxy(0)->getY());
    }
    EXPECT_EQ(positions[0], positions[1]);
}

TEST_F(PlacementGridTest, AFootprintThatDoesNotFitIsNeverAccepted)
{
    dropBrickAt(0.0f, 0.0f);
    ASSERT_EQ(state->getNumPhysicalProxies(), 1);
    links.calls.clear();
    // On the occupied cells: masked, but no drop target, so the release cancels the drag to
    // the brick, and nothing is placed.
    const std::vector<std::string> seen = dropBrickAt(0.0f, 0.0f);
    EXPECT_EQ(only(seen, "MouseDragLeftComplete"), std::vector<std::string>{});
    EXPECT_EQ(only(seen, "MouseDragLeftCancel").size(), 1u);
    EXPECT_EQ(only(seen, "PhysicalComponentAdded"), std::vector<std::string>{});
    EXPECT_EQ(state->getNumPhysicalProxies(), 1);
    EXPECT_EQ(links.calls, (std::vector<std::string>{"startPhysicalDrag PhysicalBrick.Engine", "clearPhysicalCursor"}));
}

TEST_F(PlacementGridTest, MovingAPlacedComponentKeepsItsWiresTurnsItAndLaysItOutAnew)
{
    dropBrickAt(0.0f, 0.0f);
    ASSERT_EQ(state->getNumPhysicalProxies(), 1);
    const int32_t id = state->getPhysicalProxy(0)->getId();
    state->getPhysicalProxy(0)->setPanelPosition(5.0f, 6.0f);
    LogicalProxy logic;
    logic.setClassName("Timer");
    logic.setName("Timer1");
    const int32_t logicId = state->addLogicalProxy(logic).getId();
    state->newWire(logicId, id, 'f');
    ASSERT_EQ(state->getNumWires(), 1);
    links.calls.clear();

    // Picked up: removed from the design with its wires parked, announced, dragged by the grid.
    std::vector<std::string> seen = mouseAt(DL, 0.0f, 0.0f);
    for (const std::string& s : mouseAt(MV, -0.06f, 0.0f))
        seen.push_back(s);
    EXPECT_EQ(only(seen, "PhysicalComponentRemoved"),
              (std::vector<std::string>{"PhysicalComponentRemoved 0,0 VisibleGrid-> s=Engine1 Engine f=50 i=10"}));
    EXPECT_EQ(state->getNumPhysicalProxies(), 0);
    EXPECT_EQ(state->getNumWires(), 0);
    EXPECT_TRUE(preview->getGrid().isDraggingComponent());

    // A right click turns it a quarter; the move ends on free cells of the same grid.
    mouseAt(DR, -0.1f, 0.0f);
    EXPECT_EQ(links.carried.getFacing(), 'w');
    seen = mouseAt(MV, -0.1f, -0.025f);
    seen = mouseAt(UL, -0.1f, -0.025f);
    EXPECT_EQ(only(seen, "MouseDragLeftComplete").size(), 2u);
    EXPECT_EQ(links.calls, (std::vector<std::string>{"startPhysicalDrag VisibleGrid", "rotateDraggedFacing",
                                                     "clearPhysicalCursor", "clearCarrier"}));
    ASSERT_EQ(state->getNumPhysicalProxies(), 1);
    const PhysicalProxy& moved = *state->getPhysicalProxy(0);
    EXPECT_EQ(moved.getId(), id);
    EXPECT_EQ(moved.getFacing(), 'w');
    EXPECT_FALSE(moved.isPlaced());
    EXPECT_EQ(state->getNumWires(), 1);
    EXPECT_FALSE(preview->getGrid().isDraggingComponent());
}

TEST_F(PlacementGridTest, AComponentDraggedOffTheChassisStaysRemoved)
{
    dropBrickAt(0.0f, 0.0f);
    links.calls.clear();
    mouseAt(DL, 0.0f, 0.0f);
    mouseAt(MV, 0.0f, 0.05f);
    mouse(MV, 100, 500);
    const std::vector<std::string> seen = mouse(UL, 100, 500);
    EXPECT_EQ(only(seen, "MouseDragLeftCancel"), (std::vector<std::string>{"MouseDragLeftCancel 100,500 VisibleGrid->VisibleGrid s=" +
                                                                           std::string(DRAG_TAG)}));
    EXPECT_EQ(only(seen, "HelpSelection"), (std::vector<std::string>{"HelpSelection 0,0 Error-> s=GridPlacement"}));
    EXPECT_EQ(only(seen, "GoManagerChangeNotify").size(), 1u);
    EXPECT_EQ(state->getNumPhysicalProxies(), 0);
    EXPECT_EQ(links.calls,
              (std::vector<std::string>{"startPhysicalDrag VisibleGrid", "clearCarrier", "clearPhysicalCursor"}));
    EXPECT_FALSE(preview->getGrid().isDraggingComponent());
}

TEST_F(PlacementGridTest, APlacementTheDesignRefusesEndsAsACancel)
{
    dropBrickAt(0.0f, 0.0f);
    links.calls.clear();
    // A completion for occupied cells, as when the design changed after the drop was accepted.
    links.carried = engineProxy();
    const auto [x, y] = pixelOf(0.0f, 0.0f);
    LogCapture log;
    event::EventQueue::post(event::Event(event::MouseDragLeftComplete, "PhysicalBrick.Engine", "VisibleGrid", x, y, 0,
                                         0, 0.0f, DRAG_TAG));
    const std::vector<std::string> seen = drain();
    EXPECT_TRUE(log.contains("VisibleGrid::handleComponentEvent(): couldn't place Engine1"));
    EXPECT_EQ(only(seen, "HelpSelection"), (std::vector<std::string>{"HelpSelection 0,0 Error-> s=GridPlacement"}));
    EXPECT_EQ(only(seen, "PhysicalComponentAdded"), std::vector<std::string>{});
    EXPECT_EQ(state->getNumPhysicalProxies(), 1);
    EXPECT_EQ(links.calls, (std::vector<std::string>{"clearCarrier"}));
}

TEST_F(PlacementGridTest, AClickSelectsAndDeleteRemovesTheSelection)
{
    dropBrickAt(0.0f, 0.0f);
    state->clearGridSelection();
    std::vector<std::string> seen = mouseAt(DL, 0.0f, 0.0f);
    seen = mouseAt(UL, 0.0f, 0.0f);
    // Nothing selected on a free cell: nothing is announced.
    seen = mouseAt(DL, -0.1f, -0.05f);
    EXPECT_EQ(only(seen, "ComponentSelected"), std::vector<std::string>{});
    mouseAt(UL, -0.1f, -0.05f);
    seen = mouseAt(DL, 0.0f, 0.0f);
    EXPECT_EQ(only(seen, "ComponentSelected"),
              (std::vector<std::string>{"ComponentSelected 0,0 VisibleGrid-> s=Engine\nPushes f=50 i=10"}));
    mouseAt(UL, 0.0f, 0.0f);

    event::EventQueue::post(event::Event(event::ComponentDeleteComponent));
    seen = drain();
    EXPECT_EQ(only(seen, "PhysicalComponentRemoved"),
              (std::vector<std::string>{"PhysicalComponentRemoved 0,0 VisibleGrid-> s=Engine1 Engine f=50 i=10"}));
    EXPECT_EQ(state->getNumPhysicalProxies(), 0);
    // With nothing selected a delete sends nothing.
    event::EventQueue::post(event::Event(event::ComponentDeleteComponent));
    EXPECT_EQ(only(drain(), "PhysicalComponentRemoved"), std::vector<std::string>{});
}

TEST_F(PlacementGridTest, TheHoverGridIsTheLastGridUnderTheMouse)
{
    const struct {
        float gx, gy;
        int32_t hover;
    } cases[] = {{0.0f, 0.0f, 0}, {0.25f, 0.0f, 1}, {0.38f, 0.0f, -1}, {-0.12f, 0.08f, 0}};
    for (const auto& c : cases) {
        mouseAt(MV, c.gx, c.gy);
        EXPECT_EQ(preview->getGrid().getHoverGrid(), c.hover) << c.gx << "," << c.gy;
    }
}

TEST_F(PlacementGridTest, WithoutADesignNothingIsHitOrPlaced)
{
    links.state = nullptr;
    const auto [x, y] = pixelOf(0.0f, 0.0f);
    EXPECT_EQ(tree->componentNamesAt(x * 10.0f, y * 10.0f), "");
    dropBrickAt(0.0f, 0.0f);
    EXPECT_EQ(state->getNumPhysicalProxies(), 0);
    EXPECT_EQ(preview->getGrid().getHoverGrid(), -1);
}
