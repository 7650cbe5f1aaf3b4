/*
 * Runs one particle effect. Each update measures the real time elapsed since the previous update,
 * counts down an optional lifetime and lets the generator emit while the system is on. It then
 * moves, kills, forges and draws the live particles, in that order. The components call back into
 * getNewParticle and removeParticle, so the pool and its count are state that all five share
 * during a pass.
 */
#include "effects/ParticleSystem.h"

#include <algorithm>
#include <new>

#include "util/ErrorLog.h"
#include "util/console/SlowableClock.h"
#include "util/math/UniqueID.h"
#include "world/World.h"

// Birth times, elapsed times and the kill and forge times all come from this one clock reading, so
// they can be compared with each other.
float ParticleSystem::physicsTime() { return World::getInstance()->clock().getRealTime(); }

ParticleSystem::ParticleSystem(const ParticleMover& mover, const ParticleKiller& killer,
                               const ParticleGenerator& generator, const ParticleDrawer& drawer,
                               const ParticleForger& forger)
    : mMover(mover.clone()),
      mKiller(killer.clone()),
      mGenerator(generator.clone()),
      mDrawer(drawer.clone()),
      mForger(forger.clone()),
      mParticles(std::make_unique<Particle[]>(INITIAL_CAPACITY)),
      mId(getNextUniqueID()),
      mLastUpdateTime(physicsTime())
{
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::stop()
{
    // Setting mHasRun lets a system that is stopped before it ever held particles count as
    // finished at once. Setting mTemporary lets a permanent system be removed too.
    mHasRun = true;
    mOn = false;
    mTemporary = true;
}

void ParticleSystem::setLifetime(float seconds)
{
    mHasLifetime = true;
    mLifetime = seconds;
}

void ParticleSystem::update()
{
    OMBRIX_ASSERT(mCapacity > 0);
    const float now = physicsTime();
    // Elapsed time is measured from the previous update, or from construction. For example,
    // updates at 2.0 s and 2.5 s give an elapsed time of 0.5, which takes a lifetime of 0.3 down
    // to -0.2.
    const float elapsed = now - mLastUpdateTime;
    mLastUpdateTime = now;
    if (mHasLifetime)
        mLifetime -= elapsed;
    // A lifetime of exactly 0 still runs this pass; only a negative lifetime stops the system.
    if (!mGenerator->isSourceValid() || (mHasLifetime && mLifetime < 0.0f))
        stop();
    if (mOn)
        mGenerator->generate(*this, elapsed);
    // Particles emitted just above are moved with the same elapsed time in this pass.
    if (mNumParticles > 0) {
        mMover->move(*this, elapsed);
        mKiller->kill(*this, now);
        mForger->forge(*this, now);
        mDrawer->draw(*this);
        // This is set only when particles are alive, so a temporary system that never emitted is
        // not finished until stop is called.
        mHasRun = true;
    }
}

Particle* ParticleSystem::getNewParticle()
{
    if (mNumParticles == mCapacity) {
        // Growth example: a full pool of 16 grows to 32, or to 20 when the limit is 20. When 20
        // are then full, min(40, 20) = 20 is not more than the count, so the call returns null.
        int grown = std::min(mCapacity * 2, MAX_POOL_SIZE);
        if (mMaxParticles != -1)
            grown = std::min(grown, mMaxParticles);
        if (mNumParticles >= grown) {
            // A limit above MAX_POOL_SIZE means the hard bound was hit, so it is logged only once.
            // A limit that can be reached is logged on every refused call.
            if (mMaxParticles == -1 || mMaxParticles > MAX_POOL_SIZE) {
                if (!mBoundLogged)
                    ErrorLog::error("ParticleSystem::getNewParticle(): the bound of %d particles was reached.\n",
                                    MAX_POOL_SIZE);
                mBoundLogged = true;
            } else {
                ErrorLog::error(
                    "ParticleSystem::getNewParticle(): Couldn't get new particle, size limit of %d was reached!\n",
                    mMaxParticles);
            }
            return nullptr;
        }
        // The allocation is nothrow, so a failed grow returns null and leaves the old pool and
        // count unchanged.
        std::unique_ptr<Particle[]> pool(new (std::nothrow) Particle[static_cast<std::size_t>(grown)]);
        if (!pool)
            return nullptr;
        std::copy(mParticles.get(), mParticles.get() + mNumParticles, pool.get());
        // This frees the old array. Particle pointers returned by earlier calls no longer point
        // into the pool.
        mParticles = std::move(pool);
        mCapacity = static_cast<int>(grown);
    }
    Particle& p = mParticles[mNumParticles++];
    p.birthTime = physicsTime();
    return &p;
}

int ParticleSystem::removeParticle(int index)
{
    OMBRIX_ASSERT(index >= 0 && index < mNumParticles);
    // An index out of range changes nothing and returns the current count.
    if (index < 0 || index >= mNumParticles)
        return mNumParticles;
    // Example: removing index 2 of 5 copies particle 4 into slot 2 and returns 4, so a caller
    // walking forward must look at index 2 again.
    mParticles[index] = mParticles[mNumParticles - 1];
    return --mNumParticles;
}

void ParticleKiller::killParticle(ParticleSystem& system, int index) { system.removeParticle(index); }
