#pragma once
// Designs the workshop benchmarks draw: logical components laid out on the wiring panel
// and wires among them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "util/RCObject.h"
#include "wiring/WiringState.h"

// A design of `wires` wires among 40 logical components laid out in an 8 x 5 grid of tiles.
inline RCPtr<WiringState> makeBenchDesign(int wires)
{
    RCPtr<WiringState> design(new WiringState);
    LogicalProxy part;
    part.setClassName("Timer");
    part.setName("Timer");
    part.setEventsFromString("expired");
    part.setPropertiesFromString("delay/f/s/1/0.1/10 start/n/n");
    std::vector<int32_t> ids;
    for (int i = 0; i < 40; ++i) {
        part.assignNewId();
        LogicalProxy& stored = design->addLogicalProxy(part);
        stored.setPanelPosition(static_cast<float>(i % 8) * 500.0f - 2000.0f,
                                static_cast<float>(i / 8) * 500.0f - 1250.0f);
        ids.push_back(stored.getId());
    }
    for (int w = 0; w < wires; ++w) {
        LogicalWire& wire = design->newWire(ids[static_cast<std::size_t>(w * 7 % 40)],
                                            ids[static_cast<std::size_t>((w * 13 + 5) % 40)], 's');
        wire.setPanelOffsets(125.0f, 125.0f, 125.0f, 125.0f);
        wire.setCtime(w * 97);
    }
    return design;
}
