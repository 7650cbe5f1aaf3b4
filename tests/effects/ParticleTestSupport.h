#pragma once
// The particle tests' fixture: a world clock whose physics time the test sets, a seeded
// random generator, an empty manager, the recording GL table and a log capture.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "LogCapture.h"
#include "effects/OpenGLDrawer.h"
#include "effects/ParticleForgers.h"
#include "effects/ParticleKillers.h"
#include "effects/ParticleMovers.h"
#include "effects/ParticleSystemManager.h"
#include "graphics/GLStateCache.h"
#include "platforms/RecordingGL.h"
#include "util/RandomStd.h"
#include "util/console/SlowableClock.h"
#include "world/ObjectPool.h"
#include "world/World.h"

namespace fxtest {

class SetClock : public SlowableClock {
public:
    SetClock() : SlowableClock([] { return 0u; }, ClockSettings{}) {}
    float getRealTime() override { return now; }
    float now = 0.0f;
};

// A pool element whose fields a test sets.
inline Particle& put(ParticleSystem& system, const math::Point& position, const math::Vector& velocity,
                     float size = 1.0f)
{
    Particle* p = system.getNewParticle();
    p->position = position;
    p->velocity = velocity;
    p->size = size;
    p->color = Color(255, 255, 255, 255);
    return *p;
}

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest()
    {
        World::getInstance()->setClock(&clock);
        util::stdSrand(7);
        ParticleSystemManager::getInstance().deleteAllSystems();
        GLStateCache::reset();
    }
    ~ParticleTest() override
    {
        ParticleSystemManager::getInstance().deleteAllSystems();
        ObjectPool::cleanup();
        World::getInstance()->setClock(nullptr);
    }

    // A system of the given generator with plain other parts (no texture: draws nothing).
    ParticleSystem& makeSystem(const ParticleGenerator& generator)
    {
        return *ParticleSystemManager::getInstance().createSystem(DefaultMover(), FloorKiller(), generator,
                                                                  OpenGLDrawer(), DefaultForger());
    }
    // Moves the physics time on and updates the system.
    void step(ParticleSystem& system, float elapsed)
    {
        clock.now += elapsed;
        system.update();
    }

    SetClock clock;
    RecordingGL gl;
    LogCapture log;
};

inline float azimuthOf(const math::Vector& v) { return std::atan2(v.y, v.x); }

} // namespace fxtest
