// The wiring panel driven by events through the real queue and component tree: selection
// requests and their confirmation, zoom, hit tests, deleting, moving tiles and new wires.
#include "WiringTestSupport.h"

namespace {

using wiringtest::Ref;
using wiringtest::WiringTest;
using wiringtest::occurrences;
using Names = std::vector<std::string>;

class WiringPanelTest : public WiringTest {};

TEST_F(WiringPanelTest, TileNamesGiveTheirId)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"WiringPanelComponentID#12ab", 12},
        {"wiringpanelcomponentid#7", 7},
        {"WiringPanelComponentID#123456789", 12345678}, // at most 8 digits
        {"WiringPanelComponentID12", -1},
        {"WiringPanel", -1},
        {"", -1},
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ(WiringPanel::idFromTileName(name), id) << name;
}

TEST_F(WiringPanelTest, ZoomStaysWithinItsLimits)
{
    panel->setZoom(0.5625f);
    panel->zoomIn();
    EXPECT_FLOAT_EQ(panel->getZoom(), 0.53f);
    panel->setZoom(1.3f);
    panel->zoomOut();
    EXPECT_FLOAT_EQ(panel->getZoom(), 1.4f);

    // Zoom mode turns clicks into zoom steps and consumes nothing else.
    panel->setZoom(1.0f);
    inject(event::Event(event::StartWiringZoom));
    aimed(event::MouseClickRight, "WiringPanel", 0, 0);
    EXPECT_FLOAT_EQ(panel->getZoom(), 1.3333334f);
    aimed(event::MouseClickLeft, "WiringPanel", 0, 0);
    EXPECT_FLOAT_EQ(panel->getZoom(), 1.0f);
    inject(event::Event(event::StopWiringZoom));
    EXPECT_EQ(aimed(event::MouseClickLeft, "WiringPanel", 0, 0),
              (Names{"RequestChangeWiringSelection", "WiringSelectionClearedNotify"}));
}

TEST_F(WiringPanelTest, ZoomToFitFramesEveryTileAndPlacesTheUnplaced)
{
    dropLogical("Timer", 0, 0);
    dropLogical("Timer", 4750, 0);
    const Ref unplaced = dropLogical("Timer", 0, 0);
    unplaced->clearPlaced();
    inject(event::Event(event::WiringZoomToFit));
    EXPECT_TRUE(unplaced->isPlaced());
    EXPECT_FLOAT_EQ(unplaced->getPanelX(), 0.0f); // a logical component lands at the origin
    // Box [-125, 5125] x [-125, 375]: 5250 wide over a 4000-unit panel.
    EXPECT_FLOAT_EQ(panel->getZoom(), 1.3125f);
    EXPECT_FLOAT_EQ(panel->getPanX(), -2500.0f);
    EXPECT_FLOAT_EQ(panel->getPanY(), -125.0f);
}

TEST_F(WiringPanelTest, ClicksSelectAsRequestedAndConfirmed)
{
    const Ref a = dropLogical("Timer", 0, 0);
    const Ref b = dropLogical("Timer", 500, 0);
    const Ref c = dropLogical("Timer", 1000, 0);
    const auto selected = [&] {
        return std::string(a->isSelected() ? "a" : "") + (b->isSelected() ? "b" : "") + (c->isSelected() ? "c" : "");
    };
    struct Step {
        Ref tile;
        int32_t mod;
        const char* expected;
    };
    const Step steps[] = {
        {a, 0, "a"},
        {b, event::ModShift, "ab"},
        {c, event::ModShift, "abc"},
        {b, event::ModCtrl, "ac"}, // ctrl on a selected tile deselects it
        {b, event::ModCtrl, "abc"},
        {c, 0, "c"}, // a plain click on one of several selected leaves it alone
    };
    for (const Step& step : steps) {
        const std::string name = tile(step.tile);
        aimed(event::MouseDownLeft, name, step.tile->getPanelX() + 10, 10, step.mod);
        aimed(event::MouseClickLeft, name, step.tile->getPanelX() + 10, 10, step.mod);
        EXPECT_EQ(selected(), step.expected);
    }
    EXPECT_EQ(aimed(event::MouseClickLeft, "WiringPanel", 1500, 1000),
              (Names{"RequestChangeWiringSelection", "WiringSelectionClearedNotify"}));
    EXPECT_EQ(selected(), "");

    // The notification lists physical ids, logical ids and wire names.
    aimed(event::MouseDownLeft, tile(a), 10, 10);
    EXPECT_EQ(watcher.seen.back().s, ": : " + std::to_string(a->getId()) + " : ");
}

TEST_F(WiringPanelTest, RequestsNamingNobodyAndRepeatedConfirmationsChangeNothing)
{
    const Ref a = dropLogical("Timer", 0, 0);
    const Ref b = dropLogical("Timer", 1000, 0);
    a->setSelected(true);
    const int32_t wireId = design->newWire(a.id, b.id, 's').getId();
    const std::string tag = WiringPanel::tileName(wireId);
    LogCapture log;
    // The wire goes away between the click on its tag and the confirmation.
    panel->handleEvent(event::Event(event::MouseDownLeft, {}, tag, pixelX(500), pixelY(125)));
    design->deleteWire(*design->getWire(0));
    inject(event::Event(event::Nop));
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(log.contains("WiringPanel: check failed: link != NULL"));
    // A second confirmation of the same request only logs.
    panel->confirmSelectionChange();
    EXPECT_EQ(occurrences(log.text(), "called with no desired selection"), 1);
    EXPECT_TRUE(a->isSelected());
}

TEST_F(WiringPanelTest, RubberBandSelectsOnlyTilesWhollyInside)
{
    const Ref inside = dropLogical("Timer", 0, 0);
    const Ref partly = dropLogical("Timer", 400, 0);
    EXPECT_EQ(drag("WiringPanel", -100, -100, "WiringPanel", 500, 400),
              (Names{"WiringStartRubberBandDragUI", "WiringRubberBandDragUI", "RequestChangeWiringSelection", "WiringFinishRubberBandDragUI",
                     "WiringSelectionNotify s=: : " + std::to_string(inside->getId()) + " : "}));
    EXPECT_TRUE(inside->isSelected());
    EXPECT_FALSE(partly->isSelected());

    // With ctrl the band toggles what lies wholly inside.
    aimed(event::MouseDragLeftStart, "WiringPanel", -100, -100, event::ModCtrl);
    aimed(event::MouseDragLeftQueryDrop, "WiringPanel", 900, 400, event::ModCtrl, event::WiringPanelDrag);
    aimed(event::MouseDragLeftComplete, "WiringPanel", 900, 400, event::ModCtrl, event::WiringPanelDrag);
    EXPECT_FALSE(inside->isSelected());
    EXPECT_TRUE(partly->isSelected());
}

TEST_F(WiringPanelTest, HitTestTakesTagsFirstThenTheTopTile)
{
    const Ref timer = dropLogical("Timer", 0, 0);
    const Ref upper = dropLogical("Timer", 100, 0); // drawn over the first
    const Ref engine = placePhysical("MediumEngine", 2000, 0);
    LogicalWire& wire = design->newWire(timer.id, engine.id, 's');
    wire.setPanelOffsets(125, 125, 125, 125); // tag at (1125, 125)
    // Console point of a panel point: console = panel + centre (3000, 2000) at zoom 1.
    EXPECT_EQ(panel->componentNameAt(3000 + 50, 2000 + 50), tile(timer));
    EXPECT_EQ(panel->componentNameAt(3000 + 150, 2000 + 50), tile(upper));
    EXPECT_EQ(panel->componentNameAt(3000 + 1125, 2000 + 200), WiringPanel::tileName(wire.getId()));
    EXPECT_EQ(panel->getHelpText(), wire.getDescription());
    // A wire hidden by the current colour has no tag to hit.
    wire.setWireColor(3);
    panel->setCurrentWireColor(2);
    EXPECT_EQ(panel->componentNameAt(3000 + 1125, 2000 + 200), "WiringPanel");
    EXPECT_EQ(panel->componentNameAt(3000 + 100, 2000 + 250), "WiringPanel"); // the edge is outside
    EXPECT_EQ(panel->componentNameAt(900, 2000), "");                         // left of the panel
}

TEST_F(WiringPanelTest, DeleteRemovesLogicalComponentsButNeverPhysicalOnes)
{
    const Ref engine = placePhysical("MediumEngine", 1000, 0);
    const Ref timer = dropLogical("Timer", 0, 0);
    design->newWire(timer.id, engine.id, 's');
    const event::Event deleteKey(event::KeyPress, {}, "WiringPanel", 0, 0, 0, 211);

    engine->setSelected(true);
    timer->setSelected(true);
    EXPECT_EQ(inject(deleteKey), Names{}); // only with the focus
    panel->takeFocus();
    EXPECT_EQ(inject(deleteKey), (Names{"RequestChangeWiringSelection", "WiringDeletedCompsUI",
                                        "GoManagerChangeNotify",
                                        "WiringSelectionNotify s=: " + std::to_string(engine->getId()) + " : " +
                                            std::to_string(timer->getId()) + " : "}));
    EXPECT_EQ(design->getNumProxies(), 2);

    engine->setSelected(false);
    const std::string removed = "LogicalComponentRemoved s=" + timer->getName() + " Timer i=2";
    EXPECT_EQ(inject(deleteKey), (Names{"RequestChangeWiringSelection", removed, "WiringDeletedCompsUI",
                                        "GoManagerChangeNotify", "WiringSelectionClearedNotify"}));
    EXPECT_EQ(design->getNumLogicalProxies(), 0);
    EXPECT_EQ(design->getNumWires(), 0);
}

TEST_F(WiringPanelTest, DraggingMovesTheSelectedTilesUnlessItEndsOnAnotherTile)
{
    const Ref a = dropLogical("Timer", 0, 0);
    const Ref b = dropLogical("Timer", 1000, 0);
    a->setSelected(true);
    b->setSelected(true);
    // Released on the start tile or on the empty panel: a move of both.
    drag(tile(a), 10, 10, tile(a), 110, 60);
    EXPECT_FLOAT_EQ(a->getPanelX(), 100.0f);
    EXPECT_FLOAT_EQ(b->getPanelY(), 50.0f);
    const Names moved = drag(tile(a), 110, 60, "WiringPanel", 210, 60);
    EXPECT_EQ(moved.back(), "WiringCompletedTileMoveUI 210,60");
    EXPECT_FLOAT_EQ(b->getPanelX(), 1200.0f);
    // Two selected: no wire.
    const Names failed = drag(tile(a), 210, 60, tile(b), 1250, 100);
    EXPECT_EQ(failed.back(), "WiringFailedTileDragUI");
    EXPECT_EQ(design->getNumWires(), 0);
}

} // namespace
