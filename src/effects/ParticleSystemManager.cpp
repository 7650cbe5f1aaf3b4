/*
 * Owns every system through unique_ptrs in one vector. Erasing an entry in deleteSystem,
 * deleteAllSystems or updateAll destroys the system, and any pointer handed out for it stops being
 * valid. Lookups by id scan the vector in order. stopSystemsAttachedTo only stops systems;
 * updateAll erases them on a later pass, once they are finished.
 */
#include "effects/ParticleSystemManager.h"

#include <algorithm>

ParticleSystemManager& ParticleSystemManager::getInstance()
{
    // The manager is built on the first call and lives until the program exits.
    static ParticleSystemManager manager;
    return manager;
}

ParticleSystem* ParticleSystemManager::createSystem(const ParticleMover& mover, const ParticleKiller& killer,
                                                    const ParticleGenerator& generator, const ParticleDrawer& drawer,
                                                    const ParticleForger& forger)
{
    mSystems.push_back(std::make_unique<ParticleSystem>(mover, killer, generator, drawer, forger));
    // The system is heap-allocated, so this pointer survives the vector reallocating.
    return mSystems.back().get();
}

ParticleSystem* ParticleSystemManager::cloneSystem(int id)
{
    ParticleSystem* source = findSystem(id);
    if (source == nullptr)
        return nullptr;
    // The constructor clones these components, so the copy shares no component object with the
    // source.
    return createSystem(source->getMover(), source->getKiller(), source->getGenerator(), source->getDrawer(),
                        source->getForger());
}

ParticleSystem* ParticleSystemManager::findSystem(int id)
{
    for (auto& system : mSystems)
        if (system->getId() == id)
            return system.get();
    return nullptr;
}

bool ParticleSystemManager::deleteSystem(int id)
{
    auto found = std::find_if(mSystems.begin(), mSystems.end(), [id](const auto& s) { return s->getId() == id; });
    if (found == mSystems.end())
        return false;
    // Erasing the entry destroys the system. An unknown id leaves the vector as it is and returns
    // false.
    mSystems.erase(found);
    return true;
}

void ParticleSystemManager::deleteAllSystems() { mSystems.clear(); }

void ParticleSystemManager::stopSystemsAttachedTo(int32_t objectID)
{
    for (auto& system : mSystems)
        if (system->getGenerator().getAttachedObject() == objectID)
            system->stop();
}

void ParticleSystemManager::updateAll()
{
    // Index walk: a drawer or generator never adds systems, but erasing shifts the rest.
    for (std::size_t i = 0; i < mSystems.size();) {
        // The finished check runs before the update, so a system that becomes finished during one
        // pass is erased on the next.
        if (mSystems[i]->isFinished()) {
            mSystems.erase(mSystems.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        mSystems[i]->update();
        ++i;
    }
}
