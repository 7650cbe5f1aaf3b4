#pragma once
// The component interfaces of a particle system besides the generator (ParticleGenerator.h).
// Each concrete component is a small value class; clone returns a heap copy the caller owns.

#include <memory>
#include <string>

class ParticleSystem;

class ParticleMover {
public:
    virtual ~ParticleMover() = default;
    virtual std::unique_ptr<ParticleMover> clone() const = 0;
    // `elapsed`: physics seconds since the system's previous update.
    virtual void move(ParticleSystem& system, float elapsed) = 0;
    virtual void buildFromString(const std::string& description) = 0;
};

class ParticleKiller {
public:
    virtual ~ParticleKiller() = default;
    virtual std::unique_ptr<ParticleKiller> clone() const = 0;
    // `now`: the current physics time in seconds.
    virtual void kill(ParticleSystem& system, float now) = 0;
    virtual void buildFromString(const std::string& description) = 0;

    void killParticle(ParticleSystem& system, int index);
};

class ParticleForger {
public:
    virtual ~ParticleForger() = default;
    virtual std::unique_ptr<ParticleForger> clone() const = 0;
    virtual void buildFromString(const std::string& description) = 0;
    virtual void forge(ParticleSystem& system, float now) = 0;
};

class ParticleDrawer {
public:
    virtual ~ParticleDrawer() = default;
    virtual std::unique_ptr<ParticleDrawer> clone() const = 0;
    virtual void buildFromString(const std::string& description) = 0;
    virtual void draw(ParticleSystem& system) = 0;
};
