/*
 * Killers remove particles through killWhere, which walks the pool and hands each index that fails
 * a test to killParticle.
 */
#include "effects/ParticleKillers.h"

#include "effects/DescriptionMatcher.h"
#include "effects/ParticleSystem.h"
#include "util/ErrorLog.h"

namespace {

// Removes every particle the test names; a removal moves the last particle into the freed
// place, which is tested next.
template <class Dies>
void killWhere(ParticleKiller& killer, ParticleSystem& system, Dies dies)
{
    int count = 0;
    Particle* particles = system.getParticles(count);
    // After a kill the index stays put, since the moved-in particle must be tested too, and the
    // local count drops to match the shrunk pool.
    for (int i = 0; i < count;) {
        if (dies(particles[i])) {
            killer.killParticle(system, i);
            --count;
        } else {
            ++i;
        }
    }
}

} // namespace

std::unique_ptr<ParticleKiller> TimeKiller::clone() const { return std::make_unique<TimeKiller>(*this); }

void TimeKiller::kill(ParticleSystem& system, float now)
{
    // Both tests are strict: a particle exactly at the maximum age or exactly at height 0 survives
    // this pass.
    killWhere(*this, system,
              [this, now](const Particle& p) { return now - p.birthTime > mMaxAge || p.position.z < 0.0f; });
}

void TimeKiller::buildFromString(const std::string& description)
{
    if (effects::matchDescription(description, "TimeKiller %f", {&mMaxAge}) != 1)
        ErrorLog::error("TimeKiller::buildFromString(%s): Invalid string specified.\n", description.c_str());
}

std::unique_ptr<ParticleKiller> FloorKiller::clone() const { return std::make_unique<FloorKiller>(*this); }

void FloorKiller::kill(ParticleSystem& system, float)
{
    killWhere(*this, system, [this](const Particle& p) { return p.position.z < mFloorHeight; });
}

void FloorKiller::buildFromString(const std::string& description)
{
    float floor = 0.0f;
    // The number is read into a local so the floor changes only when it is found.
    if (effects::matchDescription(description, "FloorKiller %f ", {&floor}) != 1) {
        ErrorLog::error("FloorKiller::buildFromString(%s): Error reading string, ignoring.\n", description.c_str());
        return;
    }
    mFloorHeight = floor;
}
