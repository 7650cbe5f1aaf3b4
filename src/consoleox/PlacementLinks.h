#pragma once
// What the vehicle preview and its placement grid need of the rest of the workshop: the
// design of the current vehicle slot (placement side), the physical component carried by
// a drag, the drag of a component picked up from the grid, and the component cost events.
// The game's links are the match maker, the dragged-tile carrier and the physical bricks;
// tests install their own.

#include <string>

#include "event/Event.h"

class ConsoleComponent;
class CSSWiringState;
class PhysicalProxy;
class VisibleGrid;

class PlacementLinks {
public:
    virtual ~PlacementLinks() = default;

    // The current slot's design; null when none is current (or its slot is parked).
    virtual CSSWiringState* currentState() = 0;

    // Whether a drag event carries a physical component.
    virtual bool isComponentDrag(const event::Event& dragEvent) = 0;
    // A copy of the carried component.
    virtual PhysicalProxy carriedProxy() = 0;
    // Forgets the carried component and its cursor.
    virtual void clearCarrier() = 0;

    // Starts dragging a component with the grid's cursor; the initiator's name goes to the
    // drag helper.
    virtual void startPhysicalDrag(const PhysicalProxy& proxy, VisibleGrid& grid, ConsoleComponent& initiator) = 0;
    // Turns the dragged component a quarter.
    virtual void rotateDraggedFacing() = 0;
    // Releases the cursor of a physical drag.
    virtual void clearPhysicalCursor() = 0;

    // The cost event of a component added to or removed from the current vehicle.
    virtual void fillComponentAddedEvent(const PhysicalProxy& proxy, event::Event& out);
    virtual void fillComponentRemovedEvent(const PhysicalProxy& proxy, event::Event& out);

    // The installed links (the game's when none is installed).
    static PlacementLinks& get();
    // Installs links (not owned); null puts the game's back.
    static void set(PlacementLinks* links);
};
