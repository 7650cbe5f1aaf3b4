/*
 * Holds the one drag in progress. The console calls drawCursor each frame to draw the dragged tile
 * at the mouse. Drag events are tagged with a marker string and the source component's name, so a
 * drop can be recognised and its proxy taken.
 */
#include "consoleox/DraggedTileCarrier.h"

#include "consoleui/Console2D.h"
#include "consoleui/ConsoleComponent.h"
#include "event/Event.h"
#include "platforms/Mouse.h"

namespace {
// Built on first call, so the marker exists whenever an event is first tagged or tested.
const std::string& dragMarker()
{
    static const std::string marker = "Event::DragComponentTile";
    return marker;
}
} // namespace

DraggedTileCarrier& DraggedTileCarrier::getInstance()
{
    static DraggedTileCarrier carrier;
    return carrier;
}

void DraggedTileCarrier::makeDragEvent(event::Event& event, const ConsoleComponent& component)
{
    event.s = dragMarker();
    event.sender = component.getName();
}

bool DraggedTileCarrier::isDragEvent(const event::Event& event) { return event.s == dragMarker(); }

void DraggedTileCarrier::drawCursor()
{
    if (!mCursorFunctor)
        return;
    const Mouse* mouse = Mouse::getInstance();
    float x = static_cast<float>(mouse->getX());
    float y = static_cast<float>(mouse->getY());
    pixelToConsole(x, y);
    // The functor may clear the carrier while it draws: keep it alive until it returns.
    RCPtr<DrawCursorFunctor> functor = mCursorFunctor;
    functor->drawCursor(x, y);
}

void DraggedTileCarrier::clear()
{
    mCursorFunctor = RCPtr<DrawCursorFunctor>();
    mProxy = PhysicalProxy();
}
