#pragma once
// The small 3-D sound device that the sound interface drives: one session of a fixed
// number of channels, waves loaded from files, per-channel volume, frequency and 3-D
// placement, and a listener. OpenAL Soft backs it in the game (OpenALSoundDevice); tests
// use a recording fake. The calls mirror the classic mixer library's, so values that the
// backend does not use (modes, pan rate, priorities) are still passed through.

#include <cstdint>
#include <string>

#include "util/math/Vector.h"

class SoundDevice {
public:
    // Channel number that addresses every channel.
    static constexpr int32_t AllChannels = -1;
    // The stop flag that lets a channel finish its current wave.
    static constexpr uint32_t StopWhenDone = 0x1000;
    // Channel status of a channel that plays nothing.
    static constexpr int32_t StatusNotPlaying = 1;

    virtual ~SoundDevice() = default;

    // Opens the session; false when no output device could be opened.
    virtual bool openSession(int32_t sampleRate, int32_t channels) = 0;
    virtual void closeSession() = 0;
    virtual void enableChannels(int32_t mode) = 0;
    // Pairs of (priority code, channel count).
    virtual void prioritizeChannels(const uint32_t (*pairs)[2], int32_t count) = 0;
    virtual void activate(bool active) = 0;
    // 0 when every channel opened.
    virtual int32_t openChannels() = 0;
    // The session option bits under `mask` become `bits`.
    virtual void setSessionOption(uint32_t mask, uint32_t bits) = 0;

    // A wave read from the file at `path` (a disk path); 0 when it could not be read.
    virtual uint32_t openWave(const std::string& path) = 0;
    virtual void freeWave(uint32_t wave) = 0;

    // A channel that plays nothing; -1 when every channel is busy.
    virtual int32_t findFreeChannel() = 0;
    // Plays the wave on the channel `loops` more times (-1: until stopped); 0 on success.
    virtual uint32_t play(int32_t channel, uint32_t wave, int32_t loops) = 0;
    virtual void stopChannel(int32_t channel, uint32_t flags) = 0;
    virtual int32_t channelStatus(int32_t channel) = 0;

    // Each answers 0 on success. Volume 0..32767; frequency in hertz (the wave's own rate
    // plays it unchanged; 0 or less fails).
    virtual int32_t setVolume(int32_t channel, int32_t volume) = 0;
    virtual int32_t setPanRate(int32_t channel, int32_t rate) = 0;
    virtual int32_t setFrequency(int32_t channel, int32_t hertz) = 0;
    // World position, followed with the listener's frame.
    virtual void setSourcePosition(int32_t channel, const math::Point& position) = 0;
    // Around the listener: azimuth in degrees (90 is right), range, elevation in degrees.
    virtual void setPolarPosition(int32_t channel, float azimuth, float range, float elevation) = 0;
    virtual void setDistanceMapping(int32_t channel, float minimum, float maximum, float scale) = 0;

    virtual void setListenerPosition(const math::Point& position) = 0;
    virtual void setListenerOrientation(const math::Vector& forward, const math::Vector& up) = 0;
};
