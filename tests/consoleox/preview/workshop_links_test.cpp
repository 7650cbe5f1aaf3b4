// The preview with the game's links: the match maker's current slot holds the design, the
// dragged-tile carrier the component, and the physical bricks' drag functions move it.

#include "PreviewTestSupport.h"

#include "consoleox/DraggedTileCarrier.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/PhysCompBrick.h"
#include "platforms/RecordingGL.h"

using namespace previewtest;

namespace {

class WorkshopLinksTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        // The pointer is cleared before the slot is built, so these tests run with whatever the
        // preview does when no placement links are set.
        PlacementLinks::set(nullptr);
        MatchMaker& matchMaker = *MatchMaker::getInstance();
        // The slot list is emptied so it holds only the one editable record pushed below;
        // setCurrentSlot(1, 1) is given that record's team and slot. A failed ASSERT here stops
        // SetUp, and gtest then skips the test body.
        matchMaker.getSlots().clear();
        MatchSlot record;
        record.team = 1;
        record.slot = 1;
        record.editable = true;
        matchMaker.getSlots().push_back(record);
        ASSERT_TRUE(matchMaker.setCurrentSlot(1, 1));
        design = matchMaker.getCurrentCSSWS();
        ASSERT_NE(design, nullptr);
        // The design gets the chassis's grid list and model name so components dropped in the
        // tests have a grid to land on.
        design->setGridList(StructureBank::getInstance()->getPhysicsData(CHASSIS_MODEL)->getAPGridList());
        design->setChassisModelName(CHASSIS_MODEL);
    }
    void TearDown() override
    {
        // The carrier is a singleton, so a proxy left in it would reach the next test. The
        // suspended slot is dropped because AParkedSlotShowsAndTakesNothing parks the current
        // slot.
        DraggedTileCarrier::getInstance().clear();
        MatchMaker::getInstance()->dropSuspendedSlot();
        MatchMaker::getInstance()->getSlots().clear();
        PreviewTest::TearDown();
    }

    // Borrowed from the match maker's current slot; the fixture never frees it.
    CSSWiringState* design = nullptr;
};

} // namespace

TEST_F(WorkshopLinksTest, ABrickDropsOntoTheCurrentSlotsDesignThroughTheCarrier)
{
    // Dragging the brick puts an Engine proxy in the carrier with an id different from the brick's
    // own proxy, so each drop is a new component.
    dragBrickTo(0.0f, 0.0f);
    DraggedTileCarrier& carrier = DraggedTileCarrier::getInstance();
    EXPECT_EQ(carrier.getProxy().getClassName(), "Engine");
    EXPECT_NE(carrier.getProxy().getId(), brick->proxy.getId());
    ASSERT_TRUE(carrier.getCursorFunctor());
    {
        // The carrier's cursor is the grid's drawing of the component.
        RecordingGL gl;
        carrier.drawCursor();
        EXPECT_EQ(gl.count("glClear"), 1);
    }
    // Releasing at the drag point drops the component. `only` keeps the PhysicalComponentAdded
    // lines, and the design then holds one proxy. The carrier is emptied: no class name and no
    // cursor functor.
    const std::vector<std::string> seen = mouseAt(event::MouseUpLeft, 0.0f, 0.0f);
    EXPECT_EQ(only(seen, "PhysicalComponentAdded"),
              (std::vector<std::string>{"PhysicalComponentAdded 0,0 VisibleGrid-> s=Engine1 Engine f=50 i=10"}));
    ASSERT_EQ(design->getNumPhysicalProxies(), 1);
    EXPECT_EQ(carrier.getProxy().getClassName(), "");
    EXPECT_FALSE(carrier.getCursorFunctor());
}

TEST_F(WorkshopLinksTest, APickedUpComponentKeepsItsIdAndTurnsWithARightClick)
{
    // The engine is placed directly and its id is kept so the test can check that picking it up
    // reuses that id rather than issuing a new one as a brick drop does.
    PhysicalProxy engine = engineProxy();
    ASSERT_TRUE(design->addGridComponent(0.0f, 0.0f, engine));
    const int32_t id = design->getPhysicalProxy(0)->getId();
    // The press alone does not start a drag; the move that follows does, as isDraggingComponent
    // confirms.
    mouseAt(event::MouseDownLeft, 0.0f, 0.0f);
    mouseAt(event::MouseMove, -0.06f, 0.0f);
    ASSERT_TRUE(preview->getGrid().isDraggingComponent());
    EXPECT_EQ(DraggedTileCarrier::getInstance().getProxy().getId(), id);
    // A right click during the drag turns the carried proxy, from its placed facing to 'w'.
    mouseAt(event::MouseDownRight, -0.1f, 0.0f);
    EXPECT_EQ(DraggedTileCarrier::getInstance().getProxy().getFacing(), 'w');
    // The release places the carried proxy again. The count stays 1 (moved, not copied), with the
    // same id and the new facing.
    mouseAt(event::MouseMove, -0.1f, -0.025f);
    mouseAt(event::MouseUpLeft, -0.1f, -0.025f);
    ASSERT_EQ(design->getNumPhysicalProxies(), 1);
    EXPECT_EQ(design->getPhysicalProxy(0)->getId(), id);
    EXPECT_EQ(design->getPhysicalProxy(0)->getFacing(), 'w');
    EXPECT_FALSE(DraggedTileCarrier::getInstance().getCursorFunctor());
}

TEST_F(WorkshopLinksTest, AParkedSlotShowsAndTakesNothing)
{
    // With the slot suspended, hit-testing at the grid origin's pixel finds no component. Drawing
    // issues neither glDrawArrays nor glScalef.
    MatchMaker::getInstance()->suspendCurrentSlot();
    const auto [x, y] = pixelOf(0.0f, 0.0f);
    EXPECT_EQ(tree->componentNamesAt(x * 10.0f, y * 10.0f), "");
    RecordingGL gl;
    preview->draw();
    EXPECT_EQ(gl.count("glDrawArrays"), 0);
    EXPECT_EQ(gl.count("glScalef"), 0);
}
