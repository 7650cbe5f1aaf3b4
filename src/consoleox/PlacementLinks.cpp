#include "consoleox/PlacementLinks.h"

#include "attachgrid/PhysicalProxy.h"

namespace {

// No workshop yet: nothing is current, carried or dragged.
class NoPlacementLinks : public PlacementLinks {
public:
    CSSWiringState* currentState() override { return nullptr; }
    bool isComponentDrag(const event::Event&) override { return false; }
    PhysicalProxy carriedProxy() override { return PhysicalProxy(); }
    void clearCarrier() override {}
    void startPhysicalDrag(const PhysicalProxy&, VisibleGrid&, ConsoleComponent&) override {}
    void rotateDraggedFacing() override {}
    void clearPhysicalCursor() override {}
    void fillComponentAddedEvent(const PhysicalProxy& proxy, event::Event& out) override { fill(proxy, out, true); }
    void fillComponentRemovedEvent(const PhysicalProxy& proxy, event::Event& out) override
    {
        fill(proxy, out, false);
    }

private:
    static void fill(const PhysicalProxy& proxy, event::Event& out, bool added)
    {
        out.type = added ? proxy.getAddedEventType() : proxy.getRemovedEventType();
        out.s = proxy.getName() + " " + proxy.getClassName();
        out.i = proxy.getPointCost();
        out.f = static_cast<float>(proxy.getWeight());
    }
};

NoPlacementLinks gNoLinks;
PlacementLinks* gLinks = &gNoLinks;

} // namespace

PlacementLinks& PlacementLinks::get() { return *gLinks; }

void PlacementLinks::set(PlacementLinks* links) { gLinks = links != nullptr ? links : &gNoLinks; }
