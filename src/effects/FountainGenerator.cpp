/*
 * A fountain emits a steady stream. For each due emission it draws a velocity along +Z scaled
 * about the speed and tilts it within the spread at a random azimuth. It then carries +Z onto the
 * stored direction with mRotation and turns the result by the source frame. The pulse fountain
 * keeps a phase that cycles through each on-plus-off period and passes calls on only during the on
 * part. Its description is its own head followed by a fountain description.
 */
#include "effects/FountainGenerator.h"

#include <cmath>

#include "effects/DescriptionMatcher.h"
#include "effects/GeneratorSupport.h"
#include "effects/ParticleSystem.h"
#include "util/ErrorLog.h"

FountainGenerator::FountainGenerator(const CoordFrame& source, float spread, const math::Vector& direction,
                                     float rate, float size)
    : mSpread(spread), mSize(size)
{
    setRate(rate);
    mSpeed = direction.length();
    // When x and y are both under 1e-5, the cross product with Z would be near zero, so mRotation
    // keeps its default-built value. A straight-down direction such as (0, 0, -5) also takes this
    // path.
    if (std::fabs(direction.x) >= 0.00001f || std::fabs(direction.y) >= 0.00001f) {
        // The rotation that carries +Z onto the direction about (0, 0, 1) x direction.
        const math::Vector axis = math::cross(math::Z_AXIS, direction);
        CoordFrame a;
        a.setForward(axis);
        a.setUp(math::Z_AXIS);
        CoordFrame b;
        b.setForward(axis);
        b.setUp(direction);
        mRotation = Matrix4(a);
        mRotation.invert();
        mRotation.preMultiply(Matrix4(b));
    }
    setSourcePosition(source);
}

std::unique_ptr<ParticleGenerator> FountainGenerator::clone() const
{
    return std::make_unique<FountainGenerator>(*this);
}

void FountainGenerator::buildFromString(const std::string& description)
{
    float rate = 0, spread = 0, x = 0, y = 0, z = 0, size = 0;
    if (effects::matchDescription(description, "FountainGenerator %f %f %f %f %f %f ",
                                  {&rate, &spread, &x, &y, &z, &size}) != 6) {
        ErrorLog::error("FountainGenerator::buildFromString(%s): Malformatted string found, ignoring.\n",
                        description.c_str());
        return;
    }
    // Rebuilt whole; only the fountain part of a derived generator is replaced.
    static_cast<FountainGenerator&>(*this) = FountainGenerator(CoordFrame(), spread, math::Vector(x, y, z), rate, size);
}

void FountainGenerator::generate(ParticleSystem& system, float elapsed)
{
    if (!(elapsed > 0.0f))
        return;
    const CoordFrame source = getSourcePosition();
    const Matrix4 m(source);
    const int n = getEmissionCount(elapsed);
    for (int i = 0; i < n; ++i) {
        Particle* p = newParticle(system);
        if (p == nullptr) {
            ErrorLog::error("FountainGenerator::generate: Max particles reached, generate terminated early.\n");
            return;
        }
        const float u1 = effects::drawUnit();
        // The factor runs from 0.9 to 1.1; speed 10 with u1 = 0 gives 9.
        math::Vector v(0.0f, 0.0f, mSpeed * (1.0f + 0.2f * (u1 - 0.5f)));
        const float u2 = effects::drawUnit();
        const float u3 = effects::drawUnit();
        v.rotateAngles(u3 * effects::TWO_PI, -(u2 * mSpread));
        // The order matters: mRotation acts on the +Z-based vector first, and the source frame
        // then turns the result.
        mRotation.rotateVector(v);
        m.rotateVector(v);
        p->velocity = v;
        const float u4 = effects::drawUnit();
        // Each particle starts a random fraction of this call's travel along its path, so
        // particles from one call do not all sit at the source.
        p->position = source.position + v * (elapsed * u4);
        p->color = effects::white();
        p->size = mSize;
    }
}

std::unique_ptr<ParticleGenerator> PulseFountainGenerator::clone() const
{
    return std::make_unique<PulseFountainGenerator>(*this);
}

void PulseFountainGenerator::buildFromString(const std::string& description)
{
    // substr(split + 1) starts at "FountainGenerator", which keeps the leading space out of the
    // fountain part.
    const std::size_t split = description.find(" FountainGenerator");
    const std::string head = description.substr(0, split);
    // The times are stored as they are read, even when the head turns out short.
    if (split == std::string::npos ||
        effects::matchDescription(head, "PulseFountainGenerator %f %f", {&mOnTime, &mOffTime}) != 2) {
        ErrorLog::error("PulseFountainGenerator::buildFromString(%s): Malformatted string received!\n",
                        description.c_str());
        return;
    }
    FountainGenerator::buildFromString(description.substr(split + 1));
}

void PulseFountainGenerator::generate(ParticleSystem& system, float elapsed)
{
    const float period = mOnTime + mOffTime;
    if (period == 0.0f)
        mPhase = 0.0f;
    else
        mPhase = std::fmod(mPhase + elapsed, period);
    // Example with on 1 and off 2: a phase of 0.5 emits and 1.5 does not. After 3.2 s in total the
    // phase wraps to 0.2 and emits again. With both times 0, the phase stays 0 and every call
    // emits.
    if (mPhase <= mOnTime)
        FountainGenerator::generate(system, elapsed);
}
