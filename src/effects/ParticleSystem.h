#pragma once
// One particle effect: a pool of particles and the five components that emit, move, kill,
// recolour and draw them. The pool is one contiguous array that only grows, by doubling
// from 16, cut at the size limit and at MAX_POOL_SIZE; live particles are its first numParticles elements and
// their order carries no meaning (removal moves the last one into the freed place).

#include <cstdint>
#include <memory>

#include "effects/Particle.h"
#include "effects/ParticleComponents.h"
#include "effects/ParticleGenerator.h"

class ParticleSystem {
public:
    static constexpr int INITIAL_CAPACITY = 16;
    // The most particles a system holds, whatever its size limit: emission rates and sizes
    // come from scripts and descriptions, and the game's effects stay far below it.
    static constexpr int MAX_POOL_SIZE = 10000;

    // The physics time of the world's clock, in seconds.
    static float physicsTime();

    // Stores a clone of each component.
    ParticleSystem(const ParticleMover& mover, const ParticleKiller& killer, const ParticleGenerator& generator,
                   const ParticleDrawer& drawer, const ParticleForger& forger);
    virtual ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Generate, move, kill, forge, draw (the last four only while particles live).
    void update();
    bool isFinished() const { return mTemporary && mNumParticles == 0 && mHasRun; }
    // Emission off; the system goes once its remaining particles are gone.
    void stop();
    void turnOn() { mOn = true; }
    void turnOff() { mOn = false; }
    bool isOn() const { return mOn; }
    void setTemporary(bool temporary) { mTemporary = temporary; }
    bool isTemporary() const { return mTemporary; }
    void setLifetime(float seconds);
    bool hasLifetime() const { return mHasLifetime; }
    float getLifetime() const { return mLifetime; }
    // Negative: no limit. The pool is never shrunk.
    void setMaxParticles(int n) { mMaxParticles = n < 0 ? -1 : n; }
    int getMaxParticles() const { return mMaxParticles; }
    int getCapacity() const { return mCapacity; }
    int getNumParticles() const { return mNumParticles; }
    int getId() const { return mId; }

    void setSourcePosition(const CoordFrame& frame) { mGenerator->setSourcePosition(frame); }
    void attachToObject(int32_t objectID) { mGenerator->attachToObject(objectID); }
    void attachToObjectWithOffset(int32_t objectID, const CoordFrame& offset)
    {
        mGenerator->attachToObjectWithOffset(objectID, offset);
    }
    void attachToObjectAndPreserveOffset(int32_t objectID) { mGenerator->attachToObjectAndPreserveOffset(objectID); }

    void setMover(const ParticleMover& mover) { mMover = mover.clone(); }
    void setKiller(const ParticleKiller& killer) { mKiller = killer.clone(); }
    void setGenerator(const ParticleGenerator& generator) { mGenerator = generator.clone(); }
    void setDrawer(const ParticleDrawer& drawer) { mDrawer = drawer.clone(); }
    void setForger(const ParticleForger& forger) { mForger = forger.clone(); }
    ParticleMover& getMover() { return *mMover; }
    ParticleKiller& getKiller() { return *mKiller; }
    ParticleGenerator& getGenerator() { return *mGenerator; }
    ParticleDrawer& getDrawer() { return *mDrawer; }
    ParticleForger& getForger() { return *mForger; }

    // A particle with only its birth time set, or null when the pool is at its size limit
    // (logged) or cannot grow.
    Particle* getNewParticle();
    // Moves the last live particle into `index`; returns the new count.
    int removeParticle(int index);
    Particle* getParticles(int& count)
    {
        count = mNumParticles;
        return mParticles.get();
    }

private:
    std::unique_ptr<ParticleMover> mMover;
    std::unique_ptr<ParticleKiller> mKiller;
    std::unique_ptr<ParticleGenerator> mGenerator;
    std::unique_ptr<ParticleDrawer> mDrawer;
    std::unique_ptr<ParticleForger> mForger;
    std::unique_ptr<Particle[]> mParticles;
    int mNumParticles = 0;
    int mCapacity = INITIAL_CAPACITY;
    int mMaxParticles = -1;
    int mId;
    bool mHasRun = false;
    bool mTemporary = false;
    bool mOn = true;
    float mLifetime = 0.0f;
    bool mHasLifetime = false;
    bool mBoundLogged = false; // MAX_POOL_SIZE was reached (logged once)
    float mLastUpdateTime;
};
