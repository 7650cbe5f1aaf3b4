#pragma once
// A flash: one burst of `count` particles from one point in random directions, armed by its
// description (or a clone into a new system) and disarmed by its first emission.

#include "effects/ParticleGenerator.h"
#include "util/Color.h"

class FlashGenerator : public ParticleGenerator {
public:
    // Count, speeds and size 0: a default-built flash emits nothing.
    FlashGenerator() = default;
    FlashGenerator(const math::Point& point, int count, float speed, float speedVariation, float size,
                   const Color& centerColor, const Color& colorVariation);

    std::unique_ptr<ParticleGenerator> clone() const override;
    // "FlashGenerator %d %f %f %f (%f %f %f %f) (%f %f %f %f)": 4 values (white, no
    // colour variation) or 12.
    void buildFromString(const std::string& description) override;
    void generate(ParticleSystem& system, float elapsed) override;

    int getCount() const { return mCount; }
    float getSpeed() const { return mSpeed; }
    float getSpeedVariation() const { return mSpeedVariation; }
    float getSize() const { return mSize; }
    Color getCenterColor() const { return mCenterColor; }
    Color getColorVariation() const { return mColorVariation; }

private:
    int mCount = 0;
    float mSpeed = 0.0f;
    float mSpeedVariation = 0.0f;
    float mSize = 0.0f;
    Color mCenterColor;
    Color mColorVariation;
};
