// Costs of the arena per frame and per tick: the portal visibility pass over a chain of
// rooms with 1,000 visibles, and the walls collision pass over the same visibles.
#include <benchmark/benchmark.h>

#include "collide/CollisionArea.h"
#include "graphics/Portal.h"
#include "graphics/Room.h"
#include "util/ErrorLog.h"
#include "world/Arena.h"
#include "world/Colliders.h"
#include "world/CollisionManager.h"
#include "world/ObjectPool.h"
#include "world/World.h"

namespace {

// One quad model over the given corners, in order.
graphics::Model quad(const std::string& name, const math::Point (&corners)[4])
{
    graphics::Model model(name);
    model.setVertexCount(4);
    for (int i = 0; i < 4; ++i)
        model.getVertices()[i] = corners[i];
    model.setQuadCount(1);
    for (int i = 0; i < 4; ++i)
        model.getQuads()[0].mIndices[i] = static_cast<uint32_t>(i);
    model.prepareGeometry();
    model.updateCollisionBox(false);
    return model;
}

graphics::Group part(const std::string& name, float x0)
{
    graphics::Group group(name);
    group.addModel(quad(name, {{x0, 0, 0}, {x0 + 10, 0, 0}, {x0 + 10, 10, 0}, {x0, 10, 0}}));
    return group;
}

// `rooms` rooms of 10 x 10 in a row along x, joined by portals in their shared walls.
Arena& buildChain(int rooms)
{
    auto* arena = new Arena;
    ObjectPool::Register(*arena);
    for (int r = 0; r < rooms; ++r) {
        const float x0 = 10.0f * static_cast<float>(r);
        graphics::Structure structure;
        structure.setName(std::to_string(r));
        structure.addModel(quad("floor", {{x0, 0, 0}, {x0 + 10, 0, 0}, {x0 + 10, 10, 0}, {x0, 10, 0}}));
        structure.addGroup(part("shadow", x0));
        structure.addGroup(part("boundary", x0));
        structure.updateCollisionBox(true);
        graphics::Room room(structure);
        room.setCode(std::to_string(r));
        arena->addRoom(room);
        if (r > 0)
            arena->addPortal(graphics::Portal(
                quad("P", {{x0, 0, 0}, {x0, 10, 0}, {x0, 10, 5}, {x0, 0, 5}}), r - 1, r));
    }
    return *arena;
}

void populate(int64_t count, int rooms)
{
    for (int64_t k = 0; k < count; ++k) {
        auto* v = new Visible;
        const float x = static_cast<float>(k % (rooms * 10)) + 0.5f;
        const float y = static_cast<float>(k % 9) + 0.5f;
        v->addColPrimitive(CollisionBox2D(math::Point(-0.4f, -0.4f, -0.4f), math::Point(0.4f, 0.4f, 0.4f)), nullptr);
        v->setCoordFrame(CoordFrame(math::Point(x, y, 1), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        v->genMatrices();
        ObjectPool::Register(*v);
    }
}

// A chain of `rooms` rooms with 1,000 visibles spread over them, seen from the first room.
Arena& scene(int rooms)
{
    ErrorLog::setFilter("");
    ObjectPool::cleanup();
    Arena& arena = buildChain(rooms);
    populate(1000, rooms);
    World::getInstance()->getCamera().frame =
        CoordFrame(math::Point(1, 5, 2.5f), math::Vector(1, 0, 0), math::Vector(0, 0, 1));
    return arena;
}

void BM_ComputeVisibility(benchmark::State& state)
{
    Arena& arena = scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        arena.computeVisibility();
    state.SetLabel("us per frame, 1000 visibles");
    ObjectPool::cleanup();
}
BENCHMARK(BM_ComputeVisibility)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_ArenaCollisionPass(benchmark::State& state)
{
    Arena& arena = scene(static_cast<int>(state.range(0)));
    arena.computeVisibility(); // files every object under its room
    for (auto _ : state) {
        VisibleArenaCollider walls(arena.getObjectID(), arena);
        ObjectPool::forEachVisible(walls);
    }
    state.SetLabel("us per tick, 1000 visibles");
    ObjectPool::cleanup();
}
BENCHMARK(BM_ArenaCollisionPass)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace
