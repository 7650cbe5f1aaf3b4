// Costs of the event bus: posting and draining through the record pool with an installed
// event map and a short handler chain, as every main-loop pass does.
#include <benchmark/benchmark.h>

#include "event/EventHandler.h"
#include "event/EventMap.h"
#include "event/EventQueue.h"

namespace {

class CountingHandler : public event::EventHandler {
public:
    bool handleEvent(const Event& e) override
    {
        benchmark::DoNotOptimize(e.type);
        ++count;
        return false;
    }
    int64_t count = 0;
};

// A map with a binding for every key code, as a full event-map file would give.
event::EventMap keyMap()
{
    event::EventMap map;
    for (int32_t code = 1; code < 256; ++code)
        map.addBinding(Event(event::KeyPress, "", "", 0, 0, 0, code, 0.0f, "", 0),
                       {Event(event::DoSetValue, "", "", 0, 0, 0, code)});
    return map;
}

void BM_PostAndDrain(benchmark::State& state)
{
    EventQueue::clear();
    event::EventMap map = keyMap();
    EventQueue::setEventMap(&map);
    CountingHandler handlers[4];
    for (CountingHandler& h : handlers)
        EventQueue::registerHandler(&h, 2);
    const Event press(event::KeyPress, "", "", 0, 0, 0, 30, 0.0f, "a", -1, 0);
    const Event ui(event::MouseMove, "console", "", 100, 50, 0, 0, 0.0f, "", 0, 0);
    for (auto _ : state) {
        for (int k = 0; k < static_cast<int>(state.range(0)); ++k)
            EventQueue::post(k % 2 == 0 ? press : ui);
        EventQueue::processDueEvents();
        EventQueue::processDueEvents(); // the map's results
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    EventQueue::clear();
}
BENCHMARK(BM_PostAndDrain)->Arg(1)->Arg(16)->Arg(256);

void BM_MapLookup(benchmark::State& state)
{
    const event::EventMap map = keyMap();
    const Event press(event::KeyPress, "", "", 0, 0, 9, 200, 0.0f, "", -1);
    for (auto _ : state)
        benchmark::DoNotOptimize(map.bindings().find(press));
}
BENCHMARK(BM_MapLookup);

} // namespace
