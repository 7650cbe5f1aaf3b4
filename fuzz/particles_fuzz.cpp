// Particle-component description texts of arbitrary bytes, one per line (scripts and data
// pass them): each line configures the component its first word names, as the particle
// natives do; the five (defaults where no line names one) then run a few ticks of a system
// on the null GL table. The pool must stay within its limit.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "effects/FountainGenerator.h"
#include "effects/OpenGLDrawer.h"
#include "effects/ParticleComponentFactory.h"
#include "effects/ParticleForgers.h"
#include "effects/ParticleKillers.h"
#include "effects/ParticleMovers.h"
#include "effects/ParticleSystemManager.h"
#include "graphics/TextureManager.h"
#include "platforms/NullGL.h"
#include "util/RandomStd.h"
#include "util/console/SlowableClock.h"
#include "world/World.h"

namespace {

class FuzzClock : public SlowableClock {
public:
    FuzzClock() : SlowableClock([] { return 0u; }, ClockSettings{}) {}
    float getRealTime() override { return now; }
    float now = 0.0f;
};

constexpr int kLimit = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    static FuzzClock clock;
    World::getInstance()->setClock(&clock);
    installGLTable(&nullGLTable());
    util::stdSrand(1);

    std::unique_ptr<ParticleGenerator> generator = std::make_unique<FountainGenerator>();
    std::unique_ptr<ParticleMover> mover = std::make_unique<DefaultMover>();
    std::unique_ptr<ParticleKiller> killer = std::make_unique<TimeKiller>(2.0f);
    std::unique_ptr<ParticleForger> forger = std::make_unique<DefaultForger>();
    std::unique_ptr<ParticleDrawer> drawer = std::make_unique<OpenGLDrawer>();
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(lines, line)) {
        if (auto g = effects::buildGenerator(line))
            generator = std::move(g);
        else if (auto m = effects::buildMover(line))
            mover = std::move(m);
        else if (auto k = effects::buildKiller(line))
            killer = std::move(k);
        else if (auto f = effects::buildForger(line))
            forger = std::move(f);
        else if (auto d = effects::buildDrawer(line))
            drawer = std::move(d);
    }

    auto& manager = ParticleSystemManager::getInstance();
    ParticleSystem* system = manager.createSystem(*mover, *killer, *generator, *drawer, *forger);
    system->setMaxParticles(kLimit);
    ParticleSystem* copy = manager.cloneSystem(system->getId());
    copy->setMaxParticles(kLimit);
    for (int tick = 0; tick < 4; ++tick) {
        clock.now += 0.05f;
        manager.updateAll();
        for (ParticleSystem* s : {system, copy}) {
            if (s->getNumParticles() > kLimit || s->getNumParticles() > s->getCapacity()) {
                std::fprintf(stderr, "%d particles in a pool of %d\n", s->getNumParticles(), s->getCapacity());
                std::abort();
            }
        }
    }
    manager.deleteAllSystems();
    TextureManager::clear();
    installGLTable(nullptr);
    return 0;
}
