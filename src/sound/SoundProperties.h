#pragma once
// What the sound module offers: sound effects through the process-wide SoundInterface
// (QSound over the platform layer's sound device, or the silent NullSoundInterface), the
// sound event map SoundFX, mixer volumes, the music device and the music track lists.
// sound/ may use util, event and platforms.
//
// SoundProperties: how one sound id plays: playback type, volume, panning, frequency,
// fixed position and distance mapping. Copied by value.

#include <cstdint>
#include <optional>

#include "util/math/Vector.h"

class SoundProperties {
public:
    enum PlaybackType : int32_t { Plain = 0, PlainLooping = 1, Positional = 2, PositionalLooping = 3 };

    SoundProperties() = default;
    virtual ~SoundProperties() = default;
    SoundProperties(const SoundProperties&) = default;
    SoundProperties& operator=(const SoundProperties&) = default;

    // Values above 1 become 1 (there is no lower clamp).
    void setVolume(float volume);
    float getVolume() const { return mVolume; }
    // Clamped to -1..1; kept only for the plain types (0 and 1).
    void setPanning(float panning);
    // 0 for the positional types.
    float getPanning() const;
    void setFrequency(int32_t hertz) { mFrequency = hertz; }
    int32_t getFrequency() const { return mFrequency; }
    void setPosition(const math::Point& position);
    // None until a position was set.
    std::optional<math::Point> getPosition() const;
    void clearPosition() { mPositionSet = false; }
    void setDistanceMapping(float minimum, float maximum, float scale);
    bool hasDistanceMapping() const { return mDistanceMappingSet; }
    float getMinDistance() const { return mMinDistance; }
    float getMaxDistance() const { return mMaxDistance; }
    float getDistanceScale() const { return mDistanceScale; }
    int32_t getPlaybackType() const { return mPlaybackType; }
    void setPlaybackType(int32_t type) { mPlaybackType = type; }
    bool isLooping() const { return mPlaybackType == PlainLooping || mPlaybackType == PositionalLooping; }
    bool isPlain() const { return mPlaybackType == Plain || mPlaybackType == PlainLooping; }

private:
    int32_t mPlaybackType = Plain;
    float mVolume = 1.0f;
    float mPanning = 0.0f;
    int32_t mFrequency = 22050;
    math::Point mPosition;
    bool mPositionSet = false;
    bool mDistanceMappingSet = false;
    float mMinDistance = 0.0f;
    float mMaxDistance = 0.0f;
    float mDistanceScale = 1.0f;
};
