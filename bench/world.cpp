// Costs of the world tick: each pass over 1,000 and 10,000 objects (reported per object),
// the whole tick, and registration when the IDs in use are high.
#include <benchmark/benchmark.h>

#include "util/ErrorLog.h"
#include "util/console/SlowableClock.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/World.h"

namespace {

// A clock of 0.05 s steps that never waits.
SlowableClock& benchClock()
{
    static uint32_t now = 0;
    static SlowableClock clock([] { return now += 1000; }, ClockSettings{20.0f, 1000.0f});
    return clock;
}

// `count` objects, every third one moving; the clock running.
void populate(int64_t count)
{
    ErrorLog::setFilter("");
    ObjectPool::cleanup();
    for (int64_t k = 0; k < count; ++k) {
        if (k % 3 == 0) {
            auto* moving = new Moving;
            ObjectPool::RegisterVisible(ObjectPool::Register(static_cast<Moving&>(*moving)));
            ObjectPool::Register(static_cast<Visible&>(*moving));
        } else {
            ObjectPool::Register(*new Visible);
        }
    }
    World* world = World::getInstance();
    world->setClock(&benchClock());
    benchClock().setPaused(false);
}

template <void (World::*Pass)()>
void BM_Pass(benchmark::State& state)
{
    populate(state.range(0));
    World* world = World::getInstance();
    for (auto _ : state)
        (world->*Pass)();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    ObjectPool::cleanup();
}
BENCHMARK(BM_Pass<&World::genVisibleMatrices>)->Name("GenVisibleMatrices")->Arg(1000)->Arg(10000);
BENCHMARK(BM_Pass<&World::genVisibleBoxes>)->Name("GenVisibleBoxes")->Arg(1000)->Arg(10000);
BENCHMARK(BM_Pass<&World::expireObjects>)->Name("ExpireObjects")->Arg(1000)->Arg(10000);
BENCHMARK(BM_Pass<&World::projectMotion>)->Name("ProjectMotion")->Arg(1000)->Arg(10000);
BENCHMARK(BM_Pass<&World::updateVMs>)->Name("UpdateVMs")->Arg(1000)->Arg(10000);

void BM_WholeTick(benchmark::State& state)
{
    populate(state.range(0));
    World* world = World::getInstance();
    for (auto _ : state) {
        world->updateVMs();
        world->projectMotion();
        world->genVisibleMatrices();
        world->genVisibleBoxes();
        world->collideObjects();
        world->expireObjects();
        world->finalizeKinematics();
        world->outputVisibles();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    ObjectPool::cleanup();
}
BENCHMARK(BM_WholeTick)->Arg(1000)->Arg(10000);

// Registering and deleting one object while `range` objects with the highest IDs are alive.
void BM_RegisterAtHighIds(benchmark::State& state)
{
    ErrorLog::setFilter("");
    ObjectPool::cleanup();
    for (int32_t k = 0; k < ObjectPool::MAX_ID - 2; ++k) {
        const int32_t id = ObjectPool::Register(*new Visible);
        if (k < ObjectPool::MAX_ID - 2 - state.range(0))
            ObjectPool::DeleteObject(id);
    }
    for (auto _ : state) {
        const int32_t id = ObjectPool::Register(*new Visible);
        ObjectPool::DeleteObject(id);
    }
    state.SetItemsProcessed(state.iterations());
    ObjectPool::cleanup();
}
BENCHMARK(BM_RegisterAtHighIds)->Arg(100)->Arg(10000);

} // namespace
