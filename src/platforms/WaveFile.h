#pragma once
// Reads a RIFF wave file of 8- or 16-bit PCM samples, mono or stereo, from bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct WaveData {
    int32_t channels = 0;
    int32_t bitsPerSample = 0;
    int32_t sampleRate = 0;
    std::vector<uint8_t> samples; // whole frames only
};

// False, with the reason in `error`, for anything that is not such a file: a missing or
// short chunk, another format, zero channels or rate, or no whole sample frame.
bool parseWave(std::string_view bytes, WaveData& out, std::string& error);
// Reads the file at a disk path; false when it cannot be read or parsed.
bool readWaveFile(const std::string& path, WaveData& out, std::string& error);
