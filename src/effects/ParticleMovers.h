#pragma once
// Movers advance every live particle; a velocity change comes before the position step,
// which uses the new velocity.

#include "effects/ParticleComponents.h"

class DefaultMover : public ParticleMover {
public:
    std::unique_ptr<ParticleMover> clone() const override;
    void move(ParticleSystem& system, float elapsed) override;
    // The text is not read.
    void buildFromString(const std::string&) override {}
};

class GravityMover : public ParticleMover {
public:
    explicit GravityMover(float gravity = 0.0f) : mGravity(gravity) {}
    std::unique_ptr<ParticleMover> clone() const override;
    void move(ParticleSystem& system, float elapsed) override;
    // "GravityMover %f ".
    void buildFromString(const std::string& description) override;
    float getGravity() const { return mGravity; }

private:
    float mGravity;
};

class GravityAirMover : public ParticleMover {
public:
    // A default-built mover slows nothing: its terminal speed is the largest float.
    explicit GravityAirMover(float gravity = 0.0f, float terminalSpeed = 3.4028235e38f)
        : mGravity(gravity), mTerminalSpeed(terminalSpeed)
    {
    }
    std::unique_ptr<ParticleMover> clone() const override;
    void move(ParticleSystem& system, float elapsed) override;
    // "GravityAirMover %f %f".
    void buildFromString(const std::string& description) override;
    float getGravity() const { return mGravity; }
    float getTerminalSpeed() const { return mTerminalSpeed; }

private:
    float mGravity;
    float mTerminalSpeed;
};

class JitterMover : public ParticleMover {
public:
    explicit JitterMover(float jitter = 0.0f) : mJitter(jitter) {}
    std::unique_ptr<ParticleMover> clone() const override;
    void move(ParticleSystem& system, float elapsed) override;
    // "JitterMover %f ".
    void buildFromString(const std::string& description) override;
    float getJitter() const { return mJitter; }

private:
    float mJitter;
};
