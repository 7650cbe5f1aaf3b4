#pragma once
// The process-wide owner of every particle system, in creation order, named by id. The game
// frame drawer updates (and so draws) them once per drawn game frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/ParticleSystem.h"

class ParticleSystemManager {
public:
    static ParticleSystemManager& getInstance();

    ParticleSystem* createSystem(const ParticleMover& mover, const ParticleKiller& killer,
                                 const ParticleGenerator& generator, const ParticleDrawer& drawer,
                                 const ParticleForger& forger);
    // A fresh system (new id, empty pool, no limit, no lifetime, permanent, on) from the
    // components of the system with that id; null when there is none.
    ParticleSystem* cloneSystem(int id);
    ParticleSystem* findSystem(int id);
    bool deleteSystem(int id);
    void deleteAllSystems();
    void stopSystemsAttachedTo(int32_t objectID);
    // Finished systems are deleted without an update; every other one is updated.
    void updateAll();

    std::size_t size() const { return mSystems.size(); }

private:
    std::vector<std::unique_ptr<ParticleSystem>> mSystems;
};
