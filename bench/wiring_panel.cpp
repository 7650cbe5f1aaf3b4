// The wiring panel: placing the tags of 50 and 200 wires, and one whole panel draw (wires,
// tags, tiles) on the null GL table, as microseconds per frame.

#include <benchmark/benchmark.h>

#include "BenchDesigns.h"
#include "ConsoleBench.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/WireTagPlacer.h"
#include "consoleox/WiringPanel.h"

namespace {

// The design is built once per argument, and every iteration re-places the tags of that same
// design. Reading wire 0's tag position keeps the placement from being optimised away.
void placeTags(benchmark::State& state)
{
    prepareConsoleBench("ombrix-bench-wiring", 1024, 768);
    RCPtr<WiringState> design = makeBenchDesign(static_cast<int>(state.range(0)));
    WireTagPlacer placer;
    for (auto _ : state) {
        placer.placeTags(*design);
        benchmark::DoNotOptimize(design->getWire(0)->getTagPosition());
    }
}
BENCHMARK(placeTags)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The panel is never handed the design directly. The design becomes the match maker's only slot,
// team 1 slot 1, and that slot is made current.
void drawPanel(benchmark::State& state)
{
    prepareConsoleBench("ombrix-bench-wiring", 1024, 768);
    RCPtr<WiringState> design = makeBenchDesign(static_cast<int>(state.range(0)));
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
    // One proxy and one wire are selected, so each timed draw also covers selected items.
    design->getLogicalProxy(3)->setSelected(true);
    design->getWire(1)->setSelected(true);
    for (auto _ : state)
        panel->drawSelf();
    // The slots are cleared so that the next argument starts from an empty match maker.
    maker.clearAllSlots();
}
BENCHMARK(drawPanel)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
