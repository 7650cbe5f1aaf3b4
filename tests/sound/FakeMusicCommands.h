/*
 * Each command is appended to calls as text, and count tallies the entries starting with a prefix,
 * so tests can check both what was sent and in what order. CD drives exist for indexes below
 * cdDevices and get ids 100 + index. Status answers only for those ids, and it reports
 * track5Length for track 5 of the drive at gameDiscDrive and another fixed length otherwise.
 * Sequencer ids come from a counter that starts at 10 and is never reset. Device id 0 makes play,
 * stop, pause, resume and close fail with MCIERR_INVALID_DEVICE_ID, which is what a caller gets
 * when it plays a sequencer that never opened.
 */
#pragma once
// A music command layer for tests: every command is recorded as "name(args)"; sequencers
// open for any file not in `missing` with ids counting from 10; `cdDevices` CD drives
// exist, the one at `gameDiscDrive` holding a disc whose track 5 has `track5Length`.

#include <set>
#include <string>
#include <vector>

#include "platforms/MusicCommands.h"

class FakeMusicCommands : public MusicCommands {
public:
    // 0 means there is no drive at all, and with the default gameDiscDrive of -1 no drive holds
    // the game disc.
    int32_t cdDevices = 0;
    int32_t gameDiscDrive = -1;
    uint32_t track5Length = 0x00340403;
    uint32_t cdTracks = 12;
    std::set<std::string> missing;
    // Returned by play for any device id other than 0.
    uint32_t playResult = 0;
    std::vector<std::string> calls;

    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    uint32_t openCdAudio(int32_t index, int32_t& deviceId) override
    {
        calls.push_back("openCdAudio(" + std::to_string(index) + ")");
        if (index >= cdDevices)
            return MCIERR_INVALID_DEVICE_NAME;
        deviceId = 100 + index;
        return 0;
    }
    uint32_t setTimeFormatTmsf(int32_t deviceId) override
    {
        calls.push_back("setTimeFormatTmsf(" + std::to_string(deviceId) + ")");
        return 0;
    }
    uint32_t openSequencer(const std::string& file, int32_t& deviceId) override
    {
        calls.push_back("openSequencer(" + file + ")");
        if (missing.count(file) != 0)
            return MCIERR_FILE_NOT_FOUND;
        // Five opens in a row get ids 10 to 14.
        deviceId = mNextId++;
        return 0;
    }
    uint32_t play(int32_t deviceId, bool notify, int32_t from, int32_t to) override
    {
        calls.push_back("play(" + std::to_string(deviceId) + ", " + (notify ? "notify" : "quiet") + ", " +
                        std::to_string(from) + ", " + std::to_string(to) + ")");
        return deviceId == 0 ? MCIERR_INVALID_DEVICE_ID : playResult;
    }
    uint32_t stop(int32_t deviceId) override { return record("stop", deviceId); }
    uint32_t pause(int32_t deviceId) override { return record("pause", deviceId); }
    uint32_t resume(int32_t deviceId) override { return record("resume", deviceId); }
    uint32_t close(int32_t deviceId) override { return record("close", deviceId); }
    uint32_t status(int32_t deviceId, MusicStatusItem item, int32_t track, uint32_t& value) override
    {
        calls.push_back("status(" + std::to_string(deviceId) + ", " + std::to_string(static_cast<int>(item)) + ", " +
                        std::to_string(track) + ")");
        // Sequencer ids are below 100 and fail here, so status works only as a CD query.
        if (deviceId < 100 || deviceId >= 100 + cdDevices)
            return MCIERR_INVALID_DEVICE_ID;
        switch (item) {
        case MusicStatusItem::Ready:
            value = 1;
            break;
        case MusicStatusItem::NumberOfTracks:
            value = cdTracks;
            break;
        case MusicStatusItem::Length:
            value = track == 5 && deviceId == 100 + gameDiscDrive ? track5Length : 0x00010203;
            break;
        }
        return 0;
    }
    uint32_t countCdAudioDevices(uint32_t& value) override
    {
        calls.push_back("countCdAudioDevices()");
        value = static_cast<uint32_t>(cdDevices);
        return 0;
    }
    std::string errorText(uint32_t error) override { return musicErrorText(error); }

private:
    uint32_t record(const char* name, int32_t deviceId)
    {
        calls.push_back(std::string(name) + "(" + std::to_string(deviceId) + ")");
        return deviceId == 0 ? MCIERR_INVALID_DEVICE_ID : 0;
    }
    int32_t mNextId = 10;
};
