/*
 * Process-wide manager with per-weapon-class tables, keyed by the class name of the weapon's
 * VmData. registerSlowProjectile builds one prototype per class from the answers of the
 * description object's script methods. fireSlowProjectile clones that prototype, places the copy
 * at the host and registers it in the Visible and Moving pools, then attaches copies of the
 * class's projectile particle systems to it. An exploding projectile calls spawnExplosionEffects
 * and scheduleDeletion, and flushDeletions later deletes the scheduled IDs through ObjectPool.
 * reset empties every table.
 */
#include "world/ProjectileManager.h"

#include <cmath>

#include "util/ErrorLog.h"
#include "util/console/SlowableClock.h"
#include "util/math/Matrix.h"
#include "vm/Qelfunc.h"
#include "world/ObjectIDException.h"
#include "world/ObjectPool.h"
#include "world/World.h"
#include "world/WorldLinks.h"

namespace {

// Asks the description object for one value; false when the method is missing or failed.
template <class T>
bool ask(VirtualMachine* machine, const VmData& description, const char* method, T& value)
{
    VmData target = description;
    Qelfunc<T> call(machine, &target, method, value);
    if (!call.succeeded())
        return false;
    // The value is written only on success, so on failure the caller's starting value (0, empty,
    // default) stays in place.
    value = call.result();
    return true;
}

float realTime() { return World::getInstance()->clock().getRealTime(); }

} // namespace

ProjectileManager& ProjectileManager::getInstance()
{
    // Function-local static: made on first call and shared by every caller.
    static ProjectileManager manager;
    return manager;
}

void ProjectileManager::addProjectileParticles(const VmData& weapon, int32_t systemID)
{
    // The list is created on first use. The same system ID added twice is kept twice and attached
    // twice.
    mProjectileParticles[weapon.getClassName()].push_back(systemID);
}

void ProjectileManager::addExplosionParticles(const VmData& weapon, int32_t systemID)
{
    mExplosionParticles[weapon.getClassName()].push_back(systemID);
}

void ProjectileManager::addExplosionHandler(const VmData& weapon, const VmData& handler)
{
    mExplosionHandlers[weapon.getClassName()].addHandler(handler);
}

void ProjectileManager::registerSlowProjectile(VirtualMachine* machine, const VmData& weapon,
                                               const VmData& description)
{
    const std::string key = weapon.getClassName();
    // A class already registered returns without asking anything, so the first description stands
    // until reset.
    if (mProjectileTypes.count(key) != 0)
        return;
    // The class "MineLayer" gets a MineProjectile, and every other class gets a plain
    // SlowProjectile.
    std::unique_ptr<SlowProjectile> prototype =
        key == "MineLayer" ? std::make_unique<MineProjectile>() : std::make_unique<SlowProjectile>();
    prototype->setName(key + "SlowProjectile");
    const char* name = prototype->getName().c_str();

    std::string text;
    // Only the model and the explosion sound are logged when missing. Every other property keeps
    // the prototype's default.
    if (ask(machine, description, "getModelName", text))
        prototype->addModelWithCollision(text, nullptr, nullptr, nullptr);
    else
        ErrorLog::error("SystemWeapon::sys_registerSlowProjectile(): Couldn't find method called <getModelName> in "
                        "%s!\n",
                        name);
    text.clear();
    if (ask(machine, description, "getExplosionSound", text))
        prototype->setExplosionSound(text);
    else
        ErrorLog::error("SystemWeapon::sys_registerSlowProjectile(): Couldn't find method called <getExplosionSound> "
                        "in %s!\n",
                        name);
    math::Vector velocity;
    if (ask(machine, description, "getStartVel", velocity))
        prototype->setVelocity(velocity);
    int32_t weight = 0;
    if (ask(machine, description, "getWeight", weight))
        prototype->setWeight(static_cast<float>(weight) * 0.001f);
    float value = 0.0f;
    if (ask(machine, description, "getDamage", value))
        prototype->setDamage(value);
    math::Point offset;
    if (ask(machine, description, "getStartingOffset", offset))
        prototype->setStartingOffset(offset);
    text.clear();
    if (ask(machine, description, "getParentWeaponName", text))
        prototype->setParentWeaponName(text);
    value = 0.0f;
    if (ask(machine, description, "getArmingTime", value))
        prototype->setArmingTime(value);
    mProjectileTypes[key] = std::move(prototype);
}

void ProjectileManager::fireSlowProjectile(const VmData& weapon, int32_t startingID, float velocityMultiplier)
{
    const std::string key = weapon.getClassName();
    const auto type = mProjectileTypes.find(key);
    // A class with no registered prototype fires nothing and logs nothing.
    if (type == mProjectileTypes.end())
        return;
    std::unique_ptr<Visible> copy = type->second->clone();
    auto* projectile = dynamic_cast<SlowProjectile*>(copy.get());
    if (projectile == nullptr) {
        ErrorLog::suspend("world/ProjectileManager", 191, "slowProjectile");
        return;
    }
    // Until it is armed, the projectile answers isChildOf and getTopNode through this host.
    projectile->setParentID(startingID);
    projectile->setFireTime(realTime());
    bool placed = false;
    try {
        // Throws when startingID is not a valid Visible. The projectile is then still registered,
        // but unplaced.
        CoordFrame frame = ObjectPool::getVisible(startingID).getCoordFrame();
        // The offset is in world axes: the host's facing does not turn it.
        frame.position += projectile->getStartingOffset();
        projectile->setCoordFrame(frame);
        // The prototype's velocity is scaled, then turned by the host's orientation, so it is
        // given in the host's axes.
        math::Vector velocity = projectile->getVelocity() * velocityMultiplier;
        Matrix3(frame).transform(velocity);
        projectile->setVelocity(velocity);
        if (velocityMultiplier > 1.0f) {
            // Damage is divided by the multiplier and rounded down to a multiple of 5. With damage
            // 40 and multiplier 2: trunc(40 / 10) = 4, giving 20. With multiplier 3: trunc(40 /
            // 15) = 2, giving 10. A multiplier of 1 or less leaves the damage as it is.
            const float steps = std::trunc(projectile->getDamage() / (velocityMultiplier * 5.0f));
            projectile->setDamage(5.0f * steps);
        }
        placed = true;
    } catch (const ObjectIDException&) {
        ErrorLog::error("SystemWeapon::sys_fireSlowProjectile(): Invalid objectID passed...has host component been "
                        "built?\n");
    }
    // Registering as a Visible assigns the master ID. On 0, `copy` still owns the projectile and
    // frees it on return.
    const int32_t id = ObjectPool::Register(static_cast<Visible&>(*projectile));
    if (id == 0)
        return; // the pool is full (logged there)
    // Ownership is given up only after the pool accepted the object.
    copy.release(); // the pool owns world objects
    // This adds the same master ID to the Moving pool.
    ObjectPool::Register(static_cast<Moving&>(*projectile));
    if (placed) {
        // Committed once registered, with its launch point as its last place inside the
        // arena: a shot fired from outside explodes where it was fired, under its own ID.
        projectile->getKinematics().storeLastInsideFrame();
        projectile->setMotionTime(realTime());
        projectile->FinalizeKinematics();
    }
    // Particle copies follow the new ID, whether or not the projectile was placed.
    const auto particles = mProjectileParticles.find(key);
    if (particles == mProjectileParticles.end())
        return;
    for (int32_t systemID : particles->second)
        worldLinks().attachParticleSystemCopy(systemID, id);
}

bool ProjectileManager::spawnExplosionEffects(const std::string& weaponClassName, const math::Point& point)
{
    // The result reports handlers only. Particles alone leave it false.
    bool handled = false;
    const auto handlers = mExplosionHandlers.find(weaponClassName);
    if (handlers != mExplosionHandlers.end()) {
        handlers->second.invokeHandlers();
        handled = true;
    }
    const auto particles = mExplosionParticles.find(weaponClassName);
    if (particles != mExplosionParticles.end())
        for (int32_t systemID : particles->second)
            worldLinks().startParticleSystemCopyAt(systemID, point);
    return handled;
}

void ProjectileManager::flushDeletions()
{
    // Taken out first: a deletion that schedules another one leaves it for the next tick.
    std::set<int32_t> pending;
    // After the swap the member is empty, so scheduleDeletion calls made by the deletions fill it
    // for the next flush.
    pending.swap(mPendingDeletions);
    for (int32_t id : pending)
        ObjectPool::DeleteObject(id);
}

void ProjectileManager::reset()
{
    // Deletions are by ID: one left from the last run would take the object that gets
    // the ID next.
    mPendingDeletions.clear();
    mProjectileParticles.clear();
    mExplosionParticles.clear();
    // Prototypes are freed here, so a pointer from findPrototype must not be kept across reset.
    mProjectileTypes.clear();
    mExplosionHandlers.clear();
}

const SlowProjectile* ProjectileManager::findPrototype(const std::string& weaponClassName) const
{
    const auto found = mProjectileTypes.find(weaponClassName);
    return found == mProjectileTypes.end() ? nullptr : found->second.get();
}
