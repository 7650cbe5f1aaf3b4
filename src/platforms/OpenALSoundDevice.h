#pragma once
// The sound device over OpenAL Soft: the session is a device and a context at the sample
// rate, the channels a fixed pool of sources made once when the session opens (never
// re-made in a loop), a wave a buffer. Looping and stop-when-done go through AL_LOOPING;
// the frequency sets the pitch as hertz over the wave's own rate; plain sounds are placed
// relative to the listener; distance mapping is the reference distance, the maximum
// distance and the roll-off factor. Modes, pan rate and priorities have no counterpart.
// Headless runs and tests set ALSOFT_DRIVERS=null.

#include <map>
#include <memory>
#include <vector>

#include "platforms/SoundDevice.h"

class OpenALSoundDevice : public SoundDevice {
public:
    OpenALSoundDevice();
    ~OpenALSoundDevice() override;
    OpenALSoundDevice(const OpenALSoundDevice&) = delete;
    OpenALSoundDevice& operator=(const OpenALSoundDevice&) = delete;

    bool openSession(int32_t sampleRate, int32_t channels) override;
    void closeSession() override;
    void enableChannels(int32_t) override {}
    void prioritizeChannels(const uint32_t (*)[2], int32_t) override {}
    void activate(bool active) override;
    int32_t openChannels() override;
    void setSessionOption(uint32_t, uint32_t) override {}

    uint32_t openWave(const std::string& path) override;
    void freeWave(uint32_t wave) override;

    int32_t findFreeChannel() override;
    uint32_t play(int32_t channel, uint32_t wave, int32_t loops) override;
    void stopChannel(int32_t channel, uint32_t flags) override;
    int32_t channelStatus(int32_t channel) override;

    int32_t setVolume(int32_t channel, int32_t volume) override;
    int32_t setPanRate(int32_t, int32_t) override { return 0; }
    int32_t setFrequency(int32_t channel, int32_t hertz) override;
    void setSourcePosition(int32_t channel, const math::Point& position) override;
    void setPolarPosition(int32_t channel, float azimuth, float range, float elevation) override;
    void setDistanceMapping(int32_t channel, float minimum, float maximum, float scale) override;

    void setListenerPosition(const math::Point& position) override;
    void setListenerOrientation(const math::Vector& forward, const math::Vector& up) override;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};
