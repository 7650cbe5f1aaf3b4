/*
 * Setters and getters for one sound's playback settings; panning is kept only for the plain types,
 * and the position and distance mapping each set a flag that records whether they were given.
 */
#include "sound/SoundProperties.h"

#include <algorithm>

// Only the upper bound applies: 1.5 becomes 1, but -0.5 is stored unchanged.
void SoundProperties::setVolume(float volume) { mVolume = volume > 1.0f ? 1.0f : volume; }

void SoundProperties::setPanning(float panning)
{
    if (isPlain())
        mPanning = std::clamp(panning, -1.0f, 1.0f);
}

float SoundProperties::getPanning() const { return isPlain() ? mPanning : 0.0f; }

void SoundProperties::setPosition(const math::Point& position)
{
    mPosition = position;
    // The flag lets getPosition tell an unset position from a set default point.
    mPositionSet = true;
}

std::optional<math::Point> SoundProperties::getPosition() const
{
    if (!mPositionSet)
        return std::nullopt;
    return mPosition;
}

void SoundProperties::setDistanceMapping(float minimum, float maximum, float scale)
{
    mMinDistance = minimum;
    mMaxDistance = maximum;
    mDistanceScale = scale;
    mDistanceMappingSet = true;
}
