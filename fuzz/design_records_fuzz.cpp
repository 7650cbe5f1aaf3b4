// Vehicle design records of arbitrary bytes: list text holding grid records ("grids"), a
// logical component record ("logical") and a wire record ("wire"), read against a catalogue
// that knows one physical and one logical class and a design without components; then a
// component is placed on every grid read, and the wire is judged.

#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "attachgrid/APGridList.h"
#include "attachgrid/LogicalProxy.h"
#include "attachgrid/ProxyFinder.h"
#include "event/EventQueue.h"
#include "macro/List.h"
#include "wiring/LogicalWire.h"
#include "wiring/Obsolete.h"
#include "wiring/WireMatchers.h"
#include "wiring/WireOwner.h"

namespace {

class Catalogue : public ProxyFinder {
public:
    Catalogue()
    {
        mEngine.setClassName("Engine");
        mEngine.setPropertiesFromString("speed/f/s/0/0/5 fire/n/n label/s/t/hello");
        mEngine.setEventsFromString("start stop");
        mEngine.setAttachPointSet(AttachPointSet(0.1f, 0.05f, math::Point()));
        mTimer.setClassName("Timer");
        mTimer.setPropertiesFromString("a/i/s/1/0/10 b/i/s/2/0/10");
        mTimer.setEventsFromString("tick");
    }
    const ComponentProxy* findProxy(const std::string& name) override
    {
        // Engine is returned both as a component proxy and as a physical proxy, Timer only as a
        // component proxy, and any other name gives null.
        return name == "Engine" ? static_cast<const ComponentProxy*>(&mEngine) : name == "Timer" ? &mTimer : nullptr;
    }
    const PhysicalProxy* findPhysicalProxy(const std::string& name) override
    {
        return name == "Engine" ? &mEngine : nullptr;
    }

private:
    PhysicalProxy mEngine;
    LogicalProxy mTimer;
};

// A wire owner with no components: every ID look-up gives null and no wire satisfies any
// predicate, so the wire record is judged against an empty design.
class EmptyDesign : public WireOwner {
public:
    const ComponentProxy* getProxyByID(int32_t) const override { return nullptr; }
    bool anyWire(const WirePredicate&) const override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    // Both are built once per process and kept across inputs, but they are registered again on
    // each input because the end of the function sets both globals back to null.
    static Catalogue catalogue;
    static EmptyDesign design;
    ProxyFinder::setInstance(&catalogue);
    WireOwner::setCurrent(&design);

    const std::string path = fuzz::workDirectory() + "/design.wst";
    fuzz::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    Zumbrelo::List record;
    std::ostringstream messages;
    // The grid, logical and wire parts are examined only when the whole file reads; the reader's
    // messages are collected and dropped.
    if (record.readFile(path, messages)) {
        Obsolete obsolete;
        Zumbrelo::List part;
        record.getList("grids", part);
        APGridList grids;
        grids.fromList(part, obsolete);
        for (int32_t g = 0; g < grids.getNumGrids(); ++g) {
            APGrid* grid = grids.getGrid(g);
            // The catalogue always knows "Engine", so this dereference holds; each grid gets its
            // own copy of the proxy.
            PhysicalProxy probe(*catalogue.findPhysicalProxy("Engine"));
            grid->addComponent(grid->getCenter().x, grid->getCenter().y, probe);
            grid->deleteSelected();
        }
        record.getList("logical", part);
        // A bad logical record may throw InvalidComponent, which is an expected outcome here; any
        // other exception still escapes.
        try {
            const LogicalProxy proxy(part, obsolete);
            (void)proxy.getDescriptionText();
        } catch (const InvalidComponent&) {
        }
        record.getList("wire", part);
        // The wire is built without a try, and the same Obsolete that read the grids and the
        // logical part then judges it.
        const LogicalWire wire(part);
        obsolete.keepWire(wire);
        (void)wire.toList();
    }
    // Clears queued events and both global registrations so the next input starts from nothing.
    EventQueue::clear();
    WireOwner::setCurrent(nullptr);
    ProxyFinder::setInstance(nullptr);
    return 0;
}
