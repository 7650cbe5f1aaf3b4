#pragma once
// The process-wide sound-effect output. Sounds are loaded from wave files and named by
// integer ids (from 1 in each session); each id carries SoundProperties; a sound can
// follow a world object (asked through a SoundPositionFunctor every pass) or stand at a
// point; the listener is the camera. getInstance picks QSound, or NullSoundInterface when
// "user/audio/noSound" is set.

#include <cstdint>
#include <string>

#include "sound/SoundProperties.h"
#include "util/math/CoordFrame.h"

// Where a followed world object is now; false when it no longer exists.
class SoundPositionFunctor {
public:
    virtual ~SoundPositionFunctor() = default;
    virtual bool getObjectPosition(int32_t objectId, math::Point& position) = 0;
};

class SoundInterface {
public:
    virtual ~SoundInterface() = default;

    static SoundInterface* getInstance();

    virtual bool init(int32_t maxChannels, int32_t sampleRate) = 0;
    // The new sound's id; 0 when the file could not be loaded.
    virtual int32_t loadSound(const std::string& fileName) = 0;
    virtual bool setSoundProperties(int32_t id, const SoundProperties& properties) = 0;
    virtual SoundProperties getSoundProperties(int32_t id) = 0;
    virtual bool attachSoundToObject(int32_t id, int32_t objectId) = 0;
    virtual bool attachSoundToPoint(int32_t id, const math::Point& point) = 0;
    virtual bool detachSound(int32_t id) = 0;
    virtual bool setSoundMapping(int32_t id, float minimum, float maximum, float scale) = 0;
    virtual bool freeSound(int32_t id) = 0;
    virtual void close() = 0;
    virtual bool playSound(int32_t id) = 0;
    virtual bool stopSound(int32_t id) = 0;
    virtual bool stopSoundWhenDone(int32_t id) = 0;
    virtual bool isSoundPlaying(int32_t id) = 0;
    virtual void setMixerOption(bool on) = 0;
    virtual bool applySoundProperties(int32_t id) = 0;
    virtual bool update(SoundPositionFunctor& positions) = 0;
    virtual void deactivate() = 0;
    virtual void activate() = 0;
    virtual void resetSoundSystem() = 0;
    virtual void setListener(const CoordFrame& frame) = 0;
};
