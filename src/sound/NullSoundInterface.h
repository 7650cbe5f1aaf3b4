/*
 * Implements every sound operation as a no-op, so the game can run with sound turned off through
 * the same interface.
 */
#pragma once
// The silent sound output: every operation succeeds and does nothing.

#include "sound/SoundInterface.h"

class NullSoundInterface : public SoundInterface {
public:
    bool init(int32_t, int32_t) override { return true; }
    // Answers 1 rather than 0, so callers that treat 0 as a failed load see every load succeed.
    int32_t loadSound(const std::string&) override { return 1; }
    bool setSoundProperties(int32_t, const SoundProperties&) override { return true; }
    // A default-constructed record, whatever the id.
    SoundProperties getSoundProperties(int32_t) override { return {}; }
    bool attachSoundToObject(int32_t, int32_t) override { return true; }
    bool attachSoundToPoint(int32_t, const math::Point&) override { return true; }
    bool detachSound(int32_t) override { return true; }
    bool setSoundMapping(int32_t, float, float, float) override { return true; }
    bool freeSound(int32_t) override { return true; }
    void close() override {}
    bool playSound(int32_t) override { return true; }
    bool stopSound(int32_t) override { return true; }
    bool stopSoundWhenDone(int32_t) override { return true; }
    // Reports every sound as playing, just as the other queries answer success.
    bool isSoundPlaying(int32_t) override { return true; }
    void setMixerOption(bool) override {}
    bool applySoundProperties(int32_t) override { return true; }
    bool update(SoundPositionFunctor&) override { return true; }
    void deactivate() override {}
    void activate() override {}
    void resetSoundSystem() override {}
    void setListener(const CoordFrame&) override {}
};
