// Costs of the 2D collision step: one collision pass of 8 movers among 200 visibles
// (reported as pair tests per second) and segment intersections per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "collide/CollisionArea.h"
#include "collide/CollisionData.h"
#include "collide/LineSegmentList.h"
#include "util/ErrorLog.h"
#include "world/Colliders.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"

namespace {

void addBox(Visible& object, float x, float y)
{
    object.addColPrimitive(CollisionBox2D(math::Point(x - 0.5f, y - 0.5f, -0.5f), math::Point(x + 0.5f, y + 0.5f, 0.5f)), nullptr);
    object.genMatrices();
}

// Movers and visibles on a grid two units apart: every pair is tested, none collides.
void BM_MoversAmongVisibles(benchmark::State& state)
{
    ErrorLog::setFilter("");
    ObjectPool::cleanup();
    constexpr int MOVERS = 8;
    constexpr int VISIBLES = 200;
    for (int k = 0; k < VISIBLES; ++k) {
        auto* object = new Visible();
        ObjectPool::Register(*object);
        addBox(*object, static_cast<float>(k % 20) * 2.0f, static_cast<float>(k / 20) * 2.0f);
    }
    for (int k = 0; k < MOVERS; ++k) {
        auto* mover = new Moving();
        ObjectPool::Register(static_cast<Moving&>(*mover));
        ObjectPool::Register(static_cast<Visible&>(*mover));
        addBox(*mover, static_cast<float>(k) * 2.0f, -10.0f);
    }
    for (auto _ : state)
        collideWorldObjects();
    // Each mover against every visible other than itself.
    state.SetItemsProcessed(state.iterations() * MOVERS * (VISIBLES + MOVERS - 1));
    ObjectPool::cleanup();
}
BENCHMARK(BM_MoversAmongVisibles);

void BM_SegmentIntersections(benchmark::State& state)
{
    std::vector<LineSegment> segments;
    for (int k = 0; k < 64; ++k) {
        const float f = static_cast<float>(k);
        segments.emplace_back(f * 0.37f, -f * 0.11f, 10.0f - f * 0.29f, f * 0.23f + 1.0f);
    }
    CollisionData out;
    int64_t hits = 0;
    for (auto _ : state) {
        for (const LineSegment& a : segments)
            for (const LineSegment& b : segments)
                hits += a.intersect(b, out) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_SegmentIntersections);

} // namespace
