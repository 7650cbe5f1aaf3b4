/*
 * Turns every SoundDevice call into a text line in calls, so tests can compare exact sequences or
 * look up single entries with has and count. Public fields script the outcomes: sessionOpens and
 * openResult for session setup, missing for waves that fail to open. openSession stores the
 * channel count that bounds findFreeChannel. play and stopChannel keep busy up to date, and
 * findFreeChannel and channelStatus read it, so playing and stopping change which channel QSound
 * is offered next.
 */
#pragma once
// A sound device for tests: every call is recorded as "name(args)", in order. Waves open
// for any path not in `missing` (handles count up from 100); a channel plays from `play`
// until `stopChannel` without the when-done flag, or until a test sets it idle.

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platforms/SoundDevice.h"

class RecordingSoundDevice : public SoundDevice {
public:
    // Returned by openSession; set false to make the session fail to open.
    bool sessionOpens = true;
    // Returned by openChannels; QSound's init treats a non-zero value as failure.
    int32_t openResult = 0;
    // Zero until openSession runs, so findFreeChannel finds no channel before a session exists.
    int32_t channels = 0;
    std::set<std::string> missing;
    std::set<int32_t> busy; // channels that are playing
    std::vector<std::string> calls;

    // Exact match against any recorded call.
    bool has(const std::string& call) const
    {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }
    // Counts the calls that start with prefix.
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    bool openSession(int32_t sampleRate, int32_t count) override
    {
        record("openSession(" + std::to_string(sampleRate) + ", " + std::to_string(count) + ")");
        channels = count;
        return sessionOpens;
    }
    void closeSession() override { record("closeSession()"); }
    void enableChannels(int32_t mode) override { record("enableChannels(" + std::to_string(mode) + ")"); }
    void prioritizeChannels(const uint32_t (*pairs)[2], int32_t count) override
    {
        std::string text;
        // The loop runs to i <= count, so count + 1 pairs are read and printed. The caller's array
        // must end with an extra terminating pair.
        for (int32_t i = 0; i <= count; ++i)
            text += hex(pairs[i][0]) + ":" + std::to_string(pairs[i][1]) + (i < count ? " " : "");
        record("prioritizeChannels(" + text + ")");
    }
    void activate(bool active) override { record(std::string("activate(") + (active ? "1" : "0") + ")"); }
    int32_t openChannels() override
    {
        record("openChannels()");
        return openResult;
    }
    void setSessionOption(uint32_t mask, uint32_t bits) override
    {
        record("setSessionOption(" + std::to_string(mask) + ", " + std::to_string(bits) + ")");
    }
    uint32_t openWave(const std::string& path) override
    {
        record("openWave(" + path + ")");
        // A missing path returns 0 and uses no handle, so the next wave keeps the next number.
        return missing.count(path) != 0 ? 0 : mNextWave++;
    }
    void freeWave(uint32_t wave) override { record("freeWave(" + std::to_string(wave) + ")"); }
    // Lowest idle channel below the session's count, or -1 when all are busy.
    int32_t findFreeChannel() override
    {
        for (int32_t c = 0; c < channels; ++c)
            if (busy.count(c) == 0)
                return c;
        return -1;
    }
    uint32_t play(int32_t channel, uint32_t wave, int32_t loops) override
    {
        record("play(" + std::to_string(channel) + ", " + std::to_string(wave) + ", " + std::to_string(loops) + ")");
        busy.insert(channel);
        return 0;
    }
    void stopChannel(int32_t channel, uint32_t flags) override
    {
        record("stopChannel(" + std::to_string(channel) + ", " + hex(flags) + ")");
        // Only flags exactly 0 free the channel. Any other flag, such as 0x1000, leaves it busy.
        if (flags == 0)
            busy.erase(channel);
    }
    // A busy channel reports 0; any other channel reports StatusNotPlaying.
    int32_t channelStatus(int32_t channel) override { return busy.count(channel) != 0 ? 0 : StatusNotPlaying; }
    int32_t setVolume(int32_t channel, int32_t volume) override
    {
        record("setVolume(" + std::to_string(channel) + ", " + std::to_string(volume) + ")");
        return 0;
    }
    int32_t setPanRate(int32_t channel, int32_t rate) override
    {
        record("setPanRate(" + std::to_string(channel) + ", " + std::to_string(rate) + ")");
        return 0;
    }
    int32_t setFrequency(int32_t channel, int32_t hertz) override
    {
        record("setFrequency(" + std::to_string(channel) + ", " + std::to_string(hertz) + ")");
        // Refuses a frequency of 0 or less with 1.
        return hertz > 0 ? 0 : 1;
    }
    void setSourcePosition(int32_t channel, const math::Point& p) override
    {
        record("setSourcePosition(" + std::to_string(channel) + ", " + num(p.x) + " " + num(p.y) + " " + num(p.z) + ")");
    }
    void setPolarPosition(int32_t channel, float azimuth, float range, float elevation) override
    {
        record("setPolarPosition(" + std::to_string(channel) + ", " + num(azimuth) + ", " + num(range) + ", " +
               num(elevation) + ")");
    }
    void setDistanceMapping(int32_t channel, float minimum, float maximum, float scale) override
    {
        record("setDistanceMapping(" + std::to_string(channel) + ", " + num(minimum) + ", " + num(maximum) + ", " +
               num(scale) + ")");
    }
    void setListenerPosition(const math::Point& p) override
    {
        record("setListenerPosition(" + num(p.x) + " " + num(p.y) + " " + num(p.z) + ")");
    }
    void setListenerOrientation(const math::Vector& f, const math::Vector& u) override
    {
        record("setListenerOrientation(" + num(f.x) + " " + num(f.y) + " " + num(f.z) + ", " + num(u.x) + " " +
               num(u.y) + " " + num(u.z) + ")");
    }

    static std::string num(float v)
    {
        char text[32];
        // Negative zero compares equal to 0 and is printed as "0". %g keeps whole numbers short,
        // so 90.0 prints as "90".
        std::snprintf(text, sizeof text, "%g", v == 0.0f ? 0.0 : static_cast<double>(v));
        return text;
    }
    static std::string hex(uint32_t v)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%x", v);
        return text;
    }

private:
    void record(std::string call) { calls.push_back(std::move(call)); }
    // Wave handles count up from 100 for each wave opened, and are never reused.
    uint32_t mNextWave = 100;
};
