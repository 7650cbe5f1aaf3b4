/*
 * Each call emits as many particles as the base generator says are due. Each particle lands at a
 * random point of an axis-aligned box, centred on the box centre offset by the source position,
 * and gets the generator's one velocity, its size and opaque white. A description rebuilds the
 * whole generator from rate, half extents, size and velocity.
 */
#include "effects/BoxGenerator.h"

#include "effects/DescriptionMatcher.h"
#include "effects/GeneratorSupport.h"
#include "effects/ParticleSystem.h"
#include "util/ErrorLog.h"

namespace {

// (r mod 512) / 512: 0 to 511/512.
float drawBoxFraction() { return static_cast<float>(util::stdRand() % 512) / 512.0f; }

} // namespace

// The source frame takes the point with fixed X and Z axes; generate reads only its position.
BoxGenerator::BoxGenerator(const math::Point& point, const OrientedBox& box, float rate, float size,
                           const math::Vector& velocity)
    : mBox(box), mSize(size), mVelocity(velocity)
{
    setRate(rate);
    setSourcePosition(CoordFrame(point, math::X_AXIS, math::Z_AXIS));
}

std::unique_ptr<ParticleGenerator> BoxGenerator::clone() const { return std::make_unique<BoxGenerator>(*this); }

void BoxGenerator::buildFromString(const std::string& description)
{
    float rate = 0, hx = 0, hy = 0, hz = 0, size = 0, vx = 0, vy = 0, vz = 0;
    // All eight values must be read. On fewer, the generator keeps its previous state, since the
    // values went only into locals.
    if (effects::matchDescription(description, "BoxGenerator %f %f %f %f %f (%f %f %f)",
                                  {&rate, &hx, &hy, &hz, &size, &vx, &vy, &vz}) != 8) {
        ErrorLog::error("BoxGenerator::buildFromString(%s): Malformatted string found, ignoring.\n",
                        description.c_str());
        return;
    }
    OrientedBox box;
    box.halfExtent0 = hx;
    box.halfExtent1 = hy;
    box.halfExtent2 = hz;
    // The radius follows the new half extents. The generator built next then replaces every
    // member, including the base part, with the source set to a default point.
    box.radius = box.computeRadius();
    *this = BoxGenerator(math::Point(), box, rate, size, math::Vector(vx, vy, vz));
}

void BoxGenerator::generate(ParticleSystem& system, float elapsed)
{
    // The negated test also turns away a NaN elapsed time.
    if (!(elapsed > 0.0f))
        return;
    const int n = getEmissionCount(elapsed);
    const math::Point source = getSourcePosition().position;
    for (int i = 0; i < n; ++i) {
        Particle* p = newParticle(system);
        // On a null particle the loop stops, and the particles already placed in this call remain.
        if (p == nullptr) {
            ErrorLog::error("BoxGenerator::generate: Max particles reached, generate terminated early.\n");
            return;
        }
        const float ux = drawBoxFraction();
        const float uy = drawBoxFraction();
        const float uz = drawBoxFraction();
        // The term 2uh - h maps u from 0 to 511/512 onto -h to 255h/256. For h = 2, u = 0 gives -2
        // and u = 511/512 gives 1.9921875, so the far faces are never quite reached.
        p->position = math::Point(mBox.centre.x + source.x + 2.0f * ux * mBox.halfExtent0 - mBox.halfExtent0,
                                  mBox.centre.y + source.y + 2.0f * uy * mBox.halfExtent1 - mBox.halfExtent1,
                                  mBox.centre.z + source.z + 2.0f * uz * mBox.halfExtent2 - mBox.halfExtent2);
        p->velocity = mVelocity;
        p->color = effects::white();
        p->size = mSize;
    }
}
