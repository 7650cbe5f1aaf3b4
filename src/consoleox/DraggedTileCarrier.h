#pragma once
// What is being dragged out of a holo box or a vehicle slot: the functor that draws the
// dragged tile at the mouse, and for physical components the proxy being placed. The
// console draws the carrier every frame; the placement grid takes the proxy on the drop.

#include <string>

#include "attachgrid/PhysicalProxy.h"
#include "util/RCObject.h"

namespace event {
class Event;
}
class ConsoleComponent;

// Draws a dragged item centred at the mouse, given in console units.
class DrawCursorFunctor : public RCObject {
public:
    ~DrawCursorFunctor() override = default;
    virtual void drawCursor(float x, float y) = 0;
};

class DraggedTileCarrier {
public:
    // The process-wide carrier, kept until exit.
    static DraggedTileCarrier& getInstance();

    void setCursorFunctor(const RCPtr<DrawCursorFunctor>& functor) { mCursorFunctor = functor; }
    const RCPtr<DrawCursorFunctor>& getCursorFunctor() const { return mCursorFunctor; }
    void setProxy(const PhysicalProxy& proxy) { mProxy = proxy; }
    PhysicalProxy getProxy() const { return mProxy; }
    // Marks a drag event as one that carries the proxy.
    static void makeDragEvent(event::Event& event, const ConsoleComponent& component);
    static bool isDragEvent(const event::Event& event);
    // Draws the functor at the mouse; nothing when none is set.
    void drawCursor();
    // Nothing dragged: no functor and a default proxy.
    void clear();

private:
    DraggedTileCarrier() = default;

    RCPtr<DrawCursorFunctor> mCursorFunctor;
    PhysicalProxy mProxy;
};
