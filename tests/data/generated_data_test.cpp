// The data the build tools write into the game folder: every file the game names is there
// and reads back in the format the game expects.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ShippedData.h"
#include "platforms/WaveFile.h"

namespace {

namespace fs = std::filesystem;

TEST(GeneratedData, SoundEffectsAreSixteenBitMonoWaves)
{
    const fs::path sounds = shipped::gameFolder() / "sounds";
    for (const char* name : {"click.wav", "connect.wav", "hum.wav", "win.wav", "lose.wav", "draw.wav"}) {
        SCOPED_TRACE(name);
        WaveData wave;
        std::string error;
        ASSERT_TRUE(readWaveFile((sounds / name).string(), wave, error)) << error;
        EXPECT_EQ(wave.channels, 1);
        EXPECT_EQ(wave.bitsPerSample, 16);
        EXPECT_EQ(wave.sampleRate, 22050);
        EXPECT_GT(wave.samples.size(), 1000u); // a few hundredths of a second or more
    }
}

std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t bigEndian(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// Walks one format-0 Standard MIDI File; empty when it is well formed, else what is wrong.
// Counts the note starts.
std::string checkFormatZero(const std::string& b, int& noteStarts)
{
    noteStarts = 0;
    if (b.size() < 22 || b.compare(0, 4, "MThd") != 0 || bigEndian(b, 4, 4) != 6)
        return "no MThd header";
    if (bigEndian(b, 8, 2) != 0 || bigEndian(b, 10, 2) != 1)
        return "not format 0 with one track";
    if (bigEndian(b, 12, 2) == 0 || (bigEndian(b, 12, 2) & 0x8000) != 0)
        return "no ticks per beat";
    if (b.compare(14, 4, "MTrk") != 0 || 22 + bigEndian(b, 18, 4) != b.size())
        return "track chunk does not fill the file";
    size_t at = 22;
    uint8_t status = 0;
    auto variable = [&](uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4 && at < b.size(); ++i) {
            const uint8_t byte = static_cast<uint8_t>(b[at++]);
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    };
    while (at < b.size()) {
        uint32_t delta = 0;
        if (!variable(delta) || at >= b.size())
            return "cut delta time";
        if (static_cast<uint8_t>(b[at]) & 0x80)
            status = static_cast<uint8_t>(b[at++]);
        if (status == 0xFF) {
            if (at >= b.size())
                return "cut meta event";
            const uint8_t type = static_cast<uint8_t>(b[at++]);
            uint32_t length = 0;
            if (!variable(length) || at + length > b.size())
                return "cut meta event";
            at += length;
            if (type == 0x2F)
                return at == b.size() ? "" : "data after the end of the track";
            continue;
        }
        const uint8_t kind = status & 0xF0;
        if (kind < 0x80 || kind == 0xF0)
            return "unknown event";
        const size_t size = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (at + size > b.size())
            return "cut channel event";
        if (kind == 0x90 && b[at + 1] != 0)
            ++noteStarts;
        at += size;
    }
    return "no end of track";
}

TEST(GeneratedData, MusicIsStandardMidiFormatZero)
{
    const fs::path sounds = shipped::gameFolder() / "sounds";
    // The names of the default music list.
    for (const char* name : {"OxQel2.mid", "OXDemo.mid", "race2b.mid"}) {
        SCOPED_TRACE(name);
        int notes = 0;
        EXPECT_EQ(checkFormatZero(fileBytes(sounds / name), notes), "");
        EXPECT_GT(notes, 16);
    }
}

TEST(GeneratedData, MidiCheckRejectsBrokenFiles)
{
    const std::string good = fileBytes(shipped::gameFolder() / "sounds" / "OxQel2.mid");
    ASSERT_FALSE(good.empty());
    int notes = 0;
    std::string formatOne = good;
    formatOne[9] = 1;
    EXPECT_NE(checkFormatZero(formatOne, notes), "");
    EXPECT_NE(checkFormatZero(good.substr(0, good.size() - 1), notes), "");
}

} // namespace
