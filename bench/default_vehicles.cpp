// DemoBot's handlers per physics tick, from the built game folder with the real natives:
// the vehicle alone in room TG (its radar sweeps an empty hall), its update handlers and
// timers run each tick. Counters: instructions per tick of the classes DemoBot runs
// (counted per class code); time is µs per tick.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "consoleox/PointWeightManager.h"
#include "system/SystemObject.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/RCObject.h"
#include "util/assets/AssetTree.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"
#include "world/Arena.h"
#include "world/ObjectPool.h"
#include "world/TimerHandlerList.h"
#include "world/WorldFunctors.h"

namespace {

constexpr float kTick = 0.25f;

// DemoBot, its parts and the bases they extend.
const char* const kClasses[] = {"DemoBot",     "BaseVehicle", "Component",  "PhysicalComponent", "LogicalComponent",
                                "MediumEngine", "Steering",   "RocketLauncher", "MediumRadar",   "Filter_IFF",
                                "LoopTimer",   "VehicleBus",  "EventBinding", "WireLink"};

void BM_DemoBotHandlersPerTick(benchmark::State& state)
{
    ErrorLog::setFilter("");
    // Settings of a throw-away folder; classes, models and vehicles of the built game.
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "ombrix_bench_settings";
    std::filesystem::create_directories(settings);
    ::setenv("OMBRIX_SETTINGS_DIR", settings.c_str(), 1);
    GameVariables::setString("homeDirectory", OMBRIX_GAME_DIR);
    AssetTree::getInstance();
    VmCodeManager::getInstance()->setNativeRegistry(SystemObject::getInstance());
    PointWeightManager::getInstance()->setLimits(0, 0);
    ObjectPool::cleanup();
    TimerHandlerList::getInstance().clear();

    Arena arena;
    arena.loadRoom("models/room_tg.cob", "TG");
    const int32_t demo = arena.loadVehicle("Scenarios/Vehicles/DemoBot.vmf", 1, 0);
    if (demo == 0) {
        state.SkipWithError("the default vehicles do not load (build the default_vehicles target)");
        return;
    }
    const math::Vector up(0, 0, 1);
    ObjectPool::getMoving(demo).setCoordFrame(CoordFrame(-4.0f, 0.0f, 0.3f, math::Vector(1, 0, 0), up));

    const auto instructions = [] {
        int64_t sum = 0;
        for (const char* name : kClasses)
            if (RCPtr<VmCode> code = VmCodeManager::getInstance()->getCode(name))
                sum += code->getTotalInstructions();
        return sum;
    };
    const int64_t before = instructions();
    for (auto _ : state) {
        UpdateVMsFunctor update(kTick);
        ObjectPool::forEachThinking(update);
        TimerHandlerList::getInstance().tick(kTick);
    }
    const double ticks = static_cast<double>(state.iterations());
    state.counters["instructions"] = static_cast<double>(instructions() - before) / ticks;
    state.SetItemsProcessed(state.iterations());
    ObjectPool::cleanup();
    TimerHandlerList::getInstance().clear();
}

} // namespace

BENCHMARK(BM_DemoBotHandlersPerTick)->Unit(benchmark::kMicrosecond);
