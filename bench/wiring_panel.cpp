// The wiring panel: placing the tags of 50 and 200 wires, and one whole panel draw (wires,
// tags, tiles) on the null GL table, as microseconds per frame.

#include <benchmark/benchmark.h>

#include "ConsoleBench.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/WireTagPlacer.h"
#include "consoleox/WiringPanel.h"
#include "wiring/WiringState.h"

namespace {

// A design of `wires` wires among 40 logical components laid out in an 8 x 5 grid of tiles.
RCPtr<WiringState> makeDesign(int wires)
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

void placeTags(benchmark::State& state)
{
    prepareConsoleBench("ombrix-bench-wiring", 1024, 768);
    RCPtr<WiringState> design = makeDesign(static_cast<int>(state.range(0)));
    WireTagPlacer placer;
    for (auto _ : state) {
        placer.placeTags(*design);
        benchmark::DoNotOptimize(design->getWire(0)->getTagPosition());
    }
}
BENCHMARK(placeTags)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void drawPanel(benchmark::State& state)
{
    prepareConsoleBench("ombrix-bench-wiring", 1024, 768);
    RCPtr<WiringState> design = makeDesign(static_cast<int>(state.range(0)));
    MatchMaker& maker = *MatchMaker::getInstance();
    MatchSlot slot;
    slot.team = 1;
    slot.slot = 1;
    slot.wiringState = design;
    maker.getSlots().assign(1, slot);
    maker.setCurrentSlot(1, 1);
    RCPtr<WiringPanel> panel(new WiringPanel);
    panel->setSize(4000.0f, 3000.0f);
    panel->setAlpha(1.0f);
    design->getLogicalProxy(3)->setSelected(true);
    design->getWire(1)->setSelected(true);
    for (auto _ : state)
        panel->drawSelf();
    maker.clearAllSlots();
}
BENCHMARK(drawPanel)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
