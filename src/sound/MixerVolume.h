#pragma once
// The volume of one mixer source line as a percentage. The line's volume when the object
// was made is put back when it is destroyed (unless that first read failed).

#include <cstdint>

#include "platforms/MixerLines.h"

enum MixerType : int32_t {
    MixerWaveOut = 0,     // the sound effects
    MixerCompactDisc = 1, // the music device opened with `open`
    MixerSynthesizer = 2, // the music device set up with `init`
};

class MixerVolume {
public:
    // On the game's own mixer.
    explicit MixerVolume(MixerType type);
    // On the given mixer, which must outlive this object.
    MixerVolume(MixerType type, MixerBackend& mixer);
    virtual ~MixerVolume();
    MixerVolume(const MixerVolume&) = delete;
    MixerVolume& operator=(const MixerVolume&) = delete;

    void setVolumePercentage(float percent);
    // 0..100, or -1 when the line cannot be read.
    float getVolumePercentage();
    int32_t getLastResult() const { return mLastResult; }

private:
    MixerBackend& mMixer;
    float mSavedVolume = -1.0f;
    int32_t mLastResult = MMSYSERR_NOERROR;
    uint32_t mLineId = 0;
    MixerControl mControl;
};
