/*
 * Emits in bursts. Each emission the base generator reports as due releases mCount particles at
 * the source position. Each one takes the stored velocity turned by the source frame and then
 * swung to its own azimuth across the fan. A description rebuilds the whole generator from seven
 * floats, with the source frame reset.
 */
#include "effects/FanGenerator.h"

#include <algorithm>

#include "effects/DescriptionMatcher.h"
#include "effects/GeneratorSupport.h"
#include "effects/ParticleSystem.h"
#include "util/ErrorLog.h"
#include "util/math/Matrix.h"

FanGenerator::FanGenerator(const CoordFrame& source, float fanAngle, const math::Vector& velocity, float rate,
                           float count, float size)
    : mFanAngle(fanAngle), mVelocity(velocity), mSize(size)
{
    // 2147483520 is the largest float below 2^31.
    mCount = count == count ? static_cast<int>(std::clamp(count, -2147483520.0f, 2147483520.0f)) : 0;
    setRate(rate);
    setSourcePosition(source);
}

std::unique_ptr<ParticleGenerator> FanGenerator::clone() const { return std::make_unique<FanGenerator>(*this); }

void FanGenerator::buildFromString(const std::string& description)
{
    float rate = 0, count = 0, angle = 0, vx = 0, vy = 0, vz = 0, size = 0;
    // All seven values must be read; otherwise the fan keeps its current state.
    if (effects::matchDescription(description, "FanGenerator %f %f %f %f %f %f %f ",
                                  {&rate, &count, &angle, &vx, &vy, &vz, &size}) != 7) {
        ErrorLog::error("FanGenerator::buildFromString(%s): Malformatted string found, ignoring.\n",
                        description.c_str());
        return;
    }
    *this = FanGenerator(CoordFrame(), angle, math::Vector(vx, vy, vz), rate, count, size);
}

void FanGenerator::generate(ParticleSystem& system, float elapsed)
{
    // Without particles per burst there is nothing to do however many bursts are due.
    if (!(elapsed > 0.0f) || mCount <= 0)
        return;
    const CoordFrame source = getSourcePosition();
    const Matrix4 m(source);
    const int bursts = getEmissionCount(elapsed);
    for (int burst = 0; burst < bursts; ++burst) {
        for (int i = 0; i < mCount; ++i) {
            Particle* p = newParticle(system);
            if (p == nullptr) {
                ErrorLog::error("FanGenerator::generate: Max particles reached, generate terminated early.\n");
                return;
            }
            math::Vector v = mVelocity;
            m.rotateVector(v);
            // Particle i of n gets an offset of (i / (n - 1) - 0.5) times the fan angle. For n = 5
            // and a fan of 1 radian, the offsets are -0.5, -0.25, 0, 0.25 and 0.5. A single
            // particle keeps the turned velocity.
            if (mCount > 1)
                v.rotateAngles((static_cast<float>(i) / static_cast<float>(mCount - 1) - 0.5f) * mFanAngle, 0.0f);
            p->velocity = v;
            p->position = source.position;
            p->color = effects::white();
            p->size = mSize;
        }
    }
}
