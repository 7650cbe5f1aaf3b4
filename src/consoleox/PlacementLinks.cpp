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
};

// The payload the point and weight totals read: name and class, cost, weight.
void fill(const PhysicalProxy& proxy, event::Event& out, int32_t type)
{
    out.type = type;
    out.s = proxy.getName() + " " + proxy.getClassName();
    out.i = proxy.getPointCost();
    out.f = static_cast<float>(proxy.getWeight());
}

NoPlacementLinks gNoLinks;
PlacementLinks* gLinks = &gNoLinks;

} // namespace

void PlacementLinks::fillComponentAddedEvent(const PhysicalProxy& proxy, event::Event& out)
{
    fill(proxy, out, proxy.getAddedEventType());
}

void PlacementLinks::fillComponentRemovedEvent(const PhysicalProxy& proxy, event::Event& out)
{
    fill(proxy, out, proxy.getRemovedEventType());
}

PlacementLinks& PlacementLinks::get() { return *gLinks; }

void PlacementLinks::set(PlacementLinks* links) { gLinks = links != nullptr ? links : &gNoLinks; }
