/*
 * Emits a single burst. The first generate call with a positive elapsed time releases mCount
 * particles at the source, each with a random direction and speed and with each colour channel
 * varied about a centre colour. The count is then set to 0, so later calls emit nothing until a
 * description or constructor sets a new count.
 */
#include "effects/FlashGenerator.h"

#include <algorithm>

#include "effects/DescriptionMatcher.h"
#include "effects/GeneratorSupport.h"
#include "effects/ParticleSystem.h"
#include "util/ErrorLog.h"

namespace {

// (u - 0.5) x 2 x variation + centre, truncated toward zero, clamped to a byte.
int varyChannel(int centre, int variation)
{
    // Example: centre 128, variation 20 and u = 0.75 give 0.25 x 2 x 20 + 128 = 138. Results below
    // 0 or above 255 are clamped.
    const float value = (effects::drawUnit() - 0.5f) * 2.0f * static_cast<float>(variation) + static_cast<float>(centre);
    return static_cast<int>(std::clamp(value, 0.0f, 255.0f));
}

} // namespace

FlashGenerator::FlashGenerator(const math::Point& point, int count, float speed, float speedVariation, float size,
                               const Color& centerColor, const Color& colorVariation)
    : mCount(count),
      mSpeed(speed),
      mSpeedVariation(speedVariation),
      mSize(size),
      mCenterColor(centerColor),
      mColorVariation(colorVariation)
{
    setSourcePosition(CoordFrame(point, math::X_AXIS, math::Z_AXIS));
}

std::unique_ptr<ParticleGenerator> FlashGenerator::clone() const { return std::make_unique<FlashGenerator>(*this); }

void FlashGenerator::buildFromString(const std::string& description)
{
    int32_t count = 0;
    float speed = 0, variation = 0, size = 0;
    float centre[4] = {}, spread[4] = {};
    const int read = effects::matchDescription(
        description, "FlashGenerator %d %f %f %f (%f %f %f %f) (%f %f %f %f)",
        {&count, &speed, &variation, &size, &centre[0], &centre[1], &centre[2], &centre[3], &spread[0], &spread[1],
         &spread[2], &spread[3]});
    // Reading 5 to 11 values means the colours stopped partway, and that is refused just like
    // fewer than 4.
    if (read != 4 && read != 12) {
        ErrorLog::error("FlashGenerator::buildFromString(%s): Malformatted string found, ignoring.\n",
                        description.c_str());
        return;
    }
    const Color centreColor = read == 4 ? Color(255, 255, 255, 255) : effects::colorFromFractions(centre);
    const Color variationColor = read == 4 ? Color(0, 0, 0, 0) : effects::colorFromFractions(spread);
    *this = FlashGenerator(math::Point(), count, speed, variation, size, centreColor, variationColor);
}

void FlashGenerator::generate(ParticleSystem& system, float elapsed)
{
    if (!(elapsed > 0.0f))
        return;
    const math::Point source = getSourcePosition().position;
    for (int i = 0; i < mCount; ++i) {
        Particle* p = newParticle(system);
        if (p == nullptr) {
            ErrorLog::error("FlashGenerator::generate: Max particles reached, generate terminated early.\n");
            // Breaking rather than returning still reaches the reset below, so a burst cut short
            // by a full system is not tried again.
            break;
        }
        p->position = source;
        math::Vector direction;
        // Each component is uniform on -1 to 1, so directions fill a cube rather than a sphere
        // before the length is set.
        direction.z = 2.0f * effects::drawUnit() - 1.0f;
        direction.y = 2.0f * effects::drawUnit() - 1.0f;
        direction.x = 2.0f * effects::drawUnit() - 1.0f;
        float speed = mSpeed;
        // The speed becomes uniform on mSpeed - variation to mSpeed + variation.
        if (mSpeedVariation != 0.0f)
            speed += (2.0f * effects::drawUnit() - 1.0f) * mSpeedVariation;
        p->velocity = direction.setLength(speed);
        const int red = varyChannel(mCenterColor.getRed(), mColorVariation.getRed());
        const int green = varyChannel(mCenterColor.getGreen(), mColorVariation.getGreen());
        const int blue = varyChannel(mCenterColor.getBlue(), mColorVariation.getBlue());
        const int alpha = varyChannel(mCenterColor.getAlpha(), mColorVariation.getAlpha());
        p->color = Color(red, green, blue, alpha);
        p->size = mSize;
    }
    mCount = 0;
}
