/*
 * Provides the game's placement links, which forward each call to the match maker, the
 * dragged-tile carrier or the physical bricks' static drag functions. A file-wide pointer names
 * the installed links and starts at the game's. set() swaps it, and get() returns whatever it
 * points at.
 */
#include "consoleox/PlacementLinks.h"

#include "attachgrid/PhysicalProxy.h"
#include "consoleox/DraggedTileCarrier.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/PhysCompBrick.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/VisibleGrid.h"

namespace {

// The workshop: the match maker's current slot, the dragged-tile carrier and the physical
// bricks' drag.
class WorkshopPlacementLinks : public PlacementLinks {
public:
    CSSWiringState* currentState() override { return MatchMaker::getInstance()->getCurrentCSSWS(); }
    bool isComponentDrag(const event::Event& dragEvent) override { return DraggedTileCarrier::isDragEvent(dragEvent); }
    PhysicalProxy carriedProxy() override { return DraggedTileCarrier::getInstance().getProxy(); }
    void clearCarrier() override { DraggedTileCarrier::getInstance().clear(); }
    // The grid is a reference here, so the brick's null-grid check is never hit.
    void startPhysicalDrag(const PhysicalProxy& proxy, VisibleGrid& grid, ConsoleComponent& initiator) override
    {
        PhysCompBrick::startPhysicalDrag(proxy, &grid, initiator);
    }
    void rotateDraggedFacing() override { PhysCompBrick::rotateDraggedFacing(); }
    void clearPhysicalCursor() override { PhysCompBrick::clearPhysicalCursor(); }
};

WorkshopPlacementLinks gWorkshopLinks;
// Holds the links that get() returns; it is never null, because set() maps null back to the game's
// links.
PlacementLinks* gLinks = &gWorkshopLinks;

} // namespace

void PlacementLinks::fillComponentAddedEvent(const PhysicalProxy& proxy, event::Event& out)
{
    ::fillComponentAddedEvent(proxy, out);
}

void PlacementLinks::fillComponentRemovedEvent(const PhysicalProxy& proxy, event::Event& out)
{
    ::fillComponentRemovedEvent(proxy, out);
}

PlacementLinks& PlacementLinks::get() { return *gLinks; }

void PlacementLinks::set(PlacementLinks* links) { gLinks = links != nullptr ? links : &gWorkshopLinks; }
