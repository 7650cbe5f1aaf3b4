// Costs of the world-query natives: radar scans over 1,000 and 10,000 movers, and line
// tests among 1,000 visibles (calls per second).
#include <benchmark/benchmark.h>

#include "collide/CollisionPrimitive2D.h"
#include "system/Natives.h"
#include "util/ErrorLog.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"

namespace {

// Movers on a square grid two units apart around the origin.
void BM_ScanRadar(benchmark::State& state)
{
    ErrorLog::setFilter("");
    // Emptying the pool first leaves only the movers made below; the second cleanup at the end
    // removes them again.
    ObjectPool::cleanup();
    const int count = static_cast<int>(state.range(0));
    const int side = 100;
    for (int k = 0; k < count; ++k) {
        auto* mover = new Moving();
        // Column k % 100 and row k / 100, each shifted by 50 and doubled: k = 0 sits at (-100,
        // -100) and k = 9999 at (98, 98), while 1,000 movers fill rows only up to y = -82.
        mover->setCoordFrame(CoordFrame(static_cast<float>(k % side - side / 2) * 2.0f,
                                        static_cast<float>(k / side - side / 2) * 2.0f, 0.0f,
                                        math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        // Each mover is registered twice, once through its Visible base and once as a Moving.
        ObjectPool::Register(static_cast<Visible&>(*mover));
        ObjectPool::Register(*mover);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(SystemRadar::scan(math::Point(0, 0, 0), 30.0f, 40.0f, 60.0f, 0));
    state.SetItemsProcessed(state.iterations());
    ObjectPool::cleanup();
}
BENCHMARK(BM_ScanRadar)->Arg(1000)->Arg(10000);

void BM_LineCollisionTest(benchmark::State& state)
{
    ErrorLog::setFilter("");
    ObjectPool::cleanup();
    int32_t first = 0;
    for (int k = 0; k < 1000; ++k) {
        auto* object = new Visible();
        // Forty boxes per row, 3 units apart: k = 999 sits at (117, 72), and each box is a unit
        // square reaching from z 0 to 1.
        const float x = static_cast<float>(k % 40) * 3.0f, y = static_cast<float>(k / 40) * 3.0f;
        object->addColPrimitive(CollisionBox2D(math::Point(x - 0.5f, y - 0.5f, 0), math::Point(x + 0.5f, y + 0.5f, 1)),
                                nullptr);
        object->genMatrices();
        object->genBoxes();
        const int32_t id = ObjectPool::Register(*object);
        // first keeps the id returned for k = 0, provided that id is not 0.
        if (first == 0)
            first = id;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(SystemGameSystem::castLine(first, math::Point(1.5f, 1.5f, 0.5f), math::Point(100, 60, 0.5f)));
    state.SetItemsProcessed(state.iterations());
    ObjectPool::cleanup();
}
BENCHMARK(BM_LineCollisionTest);

} // namespace
