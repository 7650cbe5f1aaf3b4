/*
 * Movers step every live particle forward by the elapsed time. Each buildFromString that takes
 * numbers reads them into locals and stores them only when all are found, keeping the old values
 * otherwise.
 */
#include "effects/ParticleMovers.h"

#include "effects/DescriptionMatcher.h"
#include "effects/GeneratorSupport.h"
#include "effects/ParticleSystem.h"
#include "util/ErrorLog.h"
#include "util/RandomStd.h"

namespace {

// Reads one number after the keyword; the field keeps its value on a rejected text.
void readOne(const std::string& description, const char* pattern, float& field, const char* className)
{
    float value = 0.0f;
    if (effects::matchDescription(description, pattern, {&value}) != 1) {
        ErrorLog::error("%s::buildFromString(%s): Malformatted string found, ignoring.\n", className,
                        description.c_str());
        return;
    }
    field = value;
}

} // namespace

std::unique_ptr<ParticleMover> DefaultMover::clone() const { return std::make_unique<DefaultMover>(*this); }

void DefaultMover::move(ParticleSystem& system, float elapsed)
{
    int count = 0;
    Particle* particles = system.getParticles(count);
    for (int i = 0; i < count; ++i)
        particles[i].position += particles[i].velocity * elapsed;
}

std::unique_ptr<ParticleMover> GravityMover::clone() const { return std::make_unique<GravityMover>(*this); }

void GravityMover::move(ParticleSystem& system, float elapsed)
{
    int count = 0;
    Particle* particles = system.getParticles(count);
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[i];
        // With gravity -9.8 and 0.1 seconds, vz drops by 0.98, and the position step already uses
        // the lowered speed.
        p.velocity.z += mGravity * elapsed;
        p.position += p.velocity * elapsed;
    }
}

void GravityMover::buildFromString(const std::string& description)
{
    readOne(description, "GravityMover %f ", mGravity, "GravityMover");
}

std::unique_ptr<ParticleMover> GravityAirMover::clone() const { return std::make_unique<GravityAirMover>(*this); }

void GravityAirMover::move(ParticleSystem& system, float elapsed)
{
    int count = 0;
    Particle* particles = system.getParticles(count);
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[i];
        p.velocity.z += mGravity * elapsed;
        // Speed is taken after gravity. With terminal speed 10 and speed 20, the velocity is
        // scaled to 17 / 20 of itself. The cut is per update, not scaled by elapsed, and speeds
        // within 0.05 of the terminal are left alone.
        const float speed = p.velocity.length();
        // Removes 30 % of the speed above the terminal speed per update.
        if (speed - mTerminalSpeed > 0.05f)
            p.velocity *= (speed - 0.3f * (speed - mTerminalSpeed)) / speed;
        p.position += p.velocity * elapsed;
    }
}

void GravityAirMover::buildFromString(const std::string& description)
{
    float gravity = 0.0f, terminal = 0.0f;
    if (effects::matchDescription(description, "GravityAirMover %f %f", {&gravity, &terminal}) != 2) {
        ErrorLog::error("GravityAirMover::buildFromString(%s): Malformatted string found, ignoring.\n",
                        description.c_str());
        return;
    }
    mGravity = gravity;
    mTerminalSpeed = terminal;
}

std::unique_ptr<ParticleMover> JitterMover::clone() const { return std::make_unique<JitterMover>(*this); }

void JitterMover::move(ParticleSystem& system, float elapsed)
{
    int count = 0;
    Particle* particles = system.getParticles(count);
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[i];
        // Three random draws, each offset by the same constant, give the jitter a random
        // direction. setLength then fixes its magnitude at mJitter, so only the direction varies.
        const float r1 = static_cast<float>(util::stdRand());
        const float r2 = static_cast<float>(util::stdRand());
        const float r3 = static_cast<float>(util::stdRand());
        math::Vector jitter(r3 - 16383.5f, r2 - 16383.5f, r1 - 16383.5f);
        jitter.setLength(mJitter);
        // The jitter is added only for this step and never stored, so the particle's velocity is
        // unchanged and the particle drifts mJitter x elapsed off its straight step.
        p.position += (p.velocity + jitter) * elapsed;
    }
}

void JitterMover::buildFromString(const std::string& description)
{
    readOne(description, "JitterMover %f ", mJitter, "JitterMover");
}
