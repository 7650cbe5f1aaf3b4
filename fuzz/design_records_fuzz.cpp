// Fuzz harness of the vehicle design record readers: any bytes as list text holding grid
// records ("grids"), a logical component record ("logical") and a wire record ("wire").
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "attachgrid/APGridList.h"
#include "attachgrid/LogicalProxy.h"
#include "event/EventQueue.h"
#include "macro/List.h"
#include "util/ErrorLog.h"
#include "wiring/LogicalWire.h"
#include "wiring/Obsolete.h"
#include "wiring/WireMatchers.h"
#include "wiring/WireOwner.h"

namespace {

// A design with no components and no wires: every wire read is judged against it.
class EmptyDesign : public WireOwner {
public:
    const ComponentProxy* getProxyByID(int32_t) const override { return nullptr; }
    bool anyWire(const WirePredicate&) const override { return false; }
};

const std::string& scratchFile()
{
    static const std::string path = "/tmp/ombrix-design-fuzz-" + std::to_string(::getpid()) + ".wst";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EmptyDesign design;
    static const bool ready = [] {
        ErrorLog::setFilter(""); // bad records log lines; the log is not under test
        WireOwner::setCurrent(&design);
        return true;
    }();
    (void)ready;
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Zumbrelo::List record;
    std::ostringstream messages;
    if (record.readFile(scratchFile(), messages)) {
        Obsolete obsolete;
        Zumbrelo::List part;
        record.getList("grids", part);
        APGridList grids;
        grids.fromList(part, obsolete);
        PhysicalProxy probe;
        probe.setAttachPointSet(AttachPointSet(0.1f, 0.05f, math::Point()));
        grids.addComponent(0.0f, 0.0f, probe);
        record.getList("logical", part);
        try {
            LogicalProxy proxy(part, obsolete);
        } catch (const InvalidComponent&) {
        }
        record.getList("wire", part);
        const LogicalWire wire(part);
        obsolete.keepWire(wire);
    }
    EventQueue::clear();
    std::remove(scratchFile().c_str());
    return 0;
}
