// The game tick of a running scenario: the bench's own scenario (bench/qel/BenchArena.qel,
// compiled into the bench's copy of the game folder) loads the four default vehicles with
// loadScenarioVehicle into room AR, and each iteration runs one physics tick of 0.05 s as
// the main loop does in game mode: script update handlers and timers, motion, matrices and
// boxes, collisions, projectile deletions, expiry, kinematics and the clock; no drawing.
// Counters: simulated seconds per wall second (sim_per_s, one core; aim 200) and script
// instructions per tick over every class of the folder; time is µs per tick. BENCH_LOG=1
// writes the game's log (ombrix.log beside the program) for a run that does not start.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/LiveWorld.h"
#include "consoleox/PointWeightManager.h"
#include "system/SystemObject.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/RCObject.h"
#include "util/assets/AssetTree.h"
#include "util/console/SlowableClock.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"
#include "world/ObjectPool.h"
#include "world/ProjectileManager.h"
#include "world/World.h"
#include "world/WorldLinks.h"

namespace {

namespace fs = std::filesystem;

constexpr float kPhysicsRate = 20.0f; // the game's default: 0.05 s a tick

// Every class file of the bench folder, by class name.
std::vector<std::string> classNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(OMBRIX_BENCH_GAME_DIR))
        if (entry.path().extension() == ".vmf")
            names.push_back(entry.path().stem().string());
    return names;
}

// The game's links and arenas (room codes through "text/RoomCodes.txt"), with the game
// mode kept here: the bench has no window, input or screens to switch.
class BenchLinks : public app::AppWorldLinks {
public:
    int32_t getGameMode() override { return mMode; }
    void setGameMode(int32_t mode) override { mMode = mode; }

private:
    int32_t mMode = InConsole;
};

int64_t instructionsSoFar(const std::vector<std::string>& names)
{
    int64_t sum = 0;
    for (const std::string& name : names)
        if (RCPtr<VmCode> code = VmCodeManager::getInstance()->getCode(name))
            sum += code->getTotalInstructions();
    return sum;
}

void BM_ScenarioGameTick(benchmark::State& state)
{
    ErrorLog::setFilter(std::getenv("BENCH_LOG") ? "ewi" : "");
    // As the tests run: Mesa's offscreen driver, sound off, settings of a throw-away folder.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    const fs::path settings = fs::temp_directory_path() / "ombrix_bench_scenario_settings";
    fs::create_directories(settings);
    ::setenv("OMBRIX_SETTINGS_DIR", settings.c_str(), 1);
    GameVariables::setString("homeDirectory", OMBRIX_BENCH_GAME_DIR);
    AssetTree::getInstance();
    VmCodeManager::getInstance()->setNativeRegistry(SystemObject::getInstance());
    PointWeightManager::getInstance()->init(0, 0);

    BenchLinks links;
    WorldLinks* previous = installWorldLinks(&links);
    World::ArenaFactory previousFactory = World::setArenaFactory([] { return std::make_unique<app::GameArena>(); });
    uint32_t now = 0;
    // Time moves only as the loop ticks, and the throttle never waits.
    SlowableClock clock([&now] { return now += 50; }, ClockSettings{kPhysicsRate, 1.0e6f});
    World& world = *World::getInstance();
    world.setClock(&clock);
    if (!world.loadScenario("Scenarios/BenchArena.vmf") || !world.startScenario()) {
        state.SkipWithError("the bench scenario does not start (build bench_scenario_game)");
        World::Free();
        World::setArenaFactory(std::move(previousFactory));
        installWorldLinks(previous);
        return;
    }
    world.resumeClock();

    const std::vector<std::string> names = classNames();
    const int64_t before = instructionsSoFar(names);
    const float simulatedBefore = clock.getRealTime();
    for (auto _ : state) {
        links.advanceCollisionFrame();
        world.updateVMs();
        world.projectMotion();
        world.genVisibleMatrices();
        world.genVisibleBoxes();
        world.collideObjects();
        ProjectileManager::getInstance().flushDeletions();
        world.expireObjects();
        world.finalizeKinematics();
        world.tickClock();
        world.checkTimeout();
    }
    const double ticks = static_cast<double>(state.iterations());
    state.counters["instructions"] = static_cast<double>(instructionsSoFar(names) - before) / ticks;
    state.counters["sim_per_s"] =
        benchmark::Counter(static_cast<double>(clock.getRealTime() - simulatedBefore), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations());
    World::Free();
    World::setArenaFactory(std::move(previousFactory));
    installWorldLinks(previous);
}

} // namespace

BENCHMARK(BM_ScenarioGameTick)->Unit(benchmark::kMicrosecond);
