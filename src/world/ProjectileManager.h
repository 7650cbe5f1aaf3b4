#pragma once
// The weapons' projectiles, per weapon class (the class name of the weapon component's
// script object): the registered projectile prototype, the particle systems that follow
// every fired projectile and those of its explosions, and the scripts' explosion handlers.
// It fires copies of the prototype into the world, plays the explosion effects, and deletes
// exploded projectiles once per tick, right after the collision step. The weapon natives
// call it.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "util/math/Vector.h"
#include "vm/VmData.h"
#include "world/HandlerList.h"
#include "world/SlowProjectile.h"

class VirtualMachine;

class ProjectileManager {
public:
    static ProjectileManager& getInstance();

    ProjectileManager() = default;
    ProjectileManager(const ProjectileManager&) = delete;
    ProjectileManager& operator=(const ProjectileManager&) = delete;

    void addProjectileParticles(const VmData& weapon, int32_t systemID);
    void addExplosionParticles(const VmData& weapon, int32_t systemID);
    // The first registration of a weapon class holds for the whole scenario: the
    // description object's methods are asked once, on `machine`.
    void registerSlowProjectile(VirtualMachine* machine, const VmData& weapon, const VmData& description);
    void addExplosionHandler(const VmData& weapon, const VmData& handler);
    // A copy of the weapon class's prototype leaves the visible object `startingID`; a
    // multiplier above 1 makes it faster and its damage proportionally smaller.
    void fireSlowProjectile(const VmData& weapon, int32_t startingID, float velocityMultiplier);

    bool isNotPendingDeletion(int32_t objectID) const { return mPendingDeletions.count(objectID) == 0; }
    void scheduleDeletion(int32_t objectID) { mPendingDeletions.insert(objectID); }
    // Handlers and particles of the weapon class at the point; true when it has handlers.
    bool spawnExplosionEffects(const std::string& weaponClassName, const math::Point& point);
    // Deletes the projectiles that exploded in this tick.
    void flushDeletions();
    // Forgets every registration and pending deletion (a new scenario run).
    void reset();

    // The weapon class's prototype, or null.
    const SlowProjectile* findPrototype(const std::string& weaponClassName) const;

private:
    std::map<std::string, std::vector<int32_t>> mProjectileParticles;
    std::map<std::string, std::vector<int32_t>> mExplosionParticles;
    std::map<std::string, std::unique_ptr<SlowProjectile>> mProjectileTypes;
    std::map<std::string, HandlerList> mExplosionHandlers;
    std::set<int32_t> mPendingDeletions;
};
