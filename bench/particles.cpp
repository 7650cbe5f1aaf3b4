// Cost of a drawn game frame's particle pass: ParticleSystemManager::updateAll over 50
// fountains of about 500 live particles each (emit, move under gravity, kill by age, forge
// by age, draw one quad per particle) on the no-op GL table, reported as particles per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "effects/FountainGenerator.h"
#include "effects/OpenGLDrawer.h"
#include "effects/ParticleForgers.h"
#include "effects/ParticleKillers.h"
#include "effects/ParticleMovers.h"
#include "effects/ParticleSystemManager.h"
#include "platforms/GLConstants.h"
#include "platforms/NullGL.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/RandomStd.h"
#include "util/console/SlowableClock.h"
#include "world/World.h"

namespace {

// Physics time moved by hand: one 0.05 s tick per frame.
class StepClock : public SlowableClock {
public:
    StepClock() : SlowableClock([] { return 0u; }, ClockSettings{}) {}
    float getRealTime() override { return now; }
    float now = 0.0f;
};

void BM_UpdateAll(benchmark::State& state)
{
    constexpr int kSystems = 50;
    ErrorLog::setFilter("");
    GameVariables::setString("homeDirectory", std::filesystem::temp_directory_path().string());
    installGLTable(&nullGLTable());
    util::stdSrand(1);
    StepClock clock;
    World::getInstance()->setClock(&clock);
    auto& manager = ParticleSystemManager::getInstance();
    manager.deleteAllSystems();

    // 500 particles a second, each living one second: about 500 live per system.
    FountainGenerator fountain;
    fountain.buildFromString("FountainGenerator 500 0.4 0 0 6 0.2");
    TimeForger forger;
    forger.buildFromString("TimeForger 0 1 (1 1 0 1) (1 0 0 0) 0.2 0.6");
    const OpenGLDrawer drawer("spark.tga", GL_SRC_ALPHA, GL_ONE);
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kSystems; ++i) {
        systems.push_back(manager.createSystem(GravityMover(-1.0f), TimeKiller(1.0f), fountain, drawer, forger));
        systems.back()->setSourcePosition(CoordFrame(math::Point(float(i), 0, 0), math::X_AXIS, math::Z_AXIS));
    }
    for (int frame = 0; frame < 40; ++frame) { // to the steady state
        clock.now += 0.05f;
        manager.updateAll();
    }

    for (auto _ : state) {
        clock.now += 0.05f;
        manager.updateAll();
    }
    int64_t live = 0;
    for (ParticleSystem* system : systems)
        live += system->getNumParticles();
    state.SetItemsProcessed(state.iterations() * live);
    state.counters["live"] = static_cast<double>(live);
    manager.deleteAllSystems();
    World::getInstance()->setClock(nullptr);
    installGLTable(nullptr);
}
BENCHMARK(BM_UpdateAll)->Name("UpdateAll/50x500")->Unit(benchmark::kMicrosecond);

} // namespace
