// The data the build tools write into the game folder: every file the game names is there
// and reads back in the format the game expects.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ShippedData.h"
#include "platforms/WaveFile.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes. A missing or unreadable file gives an empty string, so the size
// checks in the callers are where a missing file fails.
std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GeneratedData, SplashTexturesAreUncompressedTrueColourTargas)
{
    const fs::path textures = shipped::gameFolder() / "textures";
    const struct {
        const char* name;
        uint32_t width, height;
    } pictures[] = {{"ombrix.tga", 256, 64}, {"trelmoor.tga", 128, 32}, {"splasha.tga", 128, 128},
                    {"splashb.tga", 128, 128}, {"numbers.tga", 64, 64}};
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const std::string bytes = fileBytes(textures / picture.name);
        ASSERT_GE(bytes.size(), 18u);
        EXPECT_EQ(bytes[2], 2); // uncompressed true colour
        // The TGA header stores width and height little-endian, so bytes 0x00, 0x01 at 12 and 13
        // read as 256.
        EXPECT_EQ(static_cast<uint8_t>(bytes[12]) | static_cast<uint8_t>(bytes[13]) << 8, picture.width);
        EXPECT_EQ(static_cast<uint8_t>(bytes[14]) | static_cast<uint8_t>(bytes[15]) << 8, picture.height);
        EXPECT_EQ(bytes[16], 24);
        EXPECT_EQ(bytes[17] & 0x30, 0); // first row at the bottom, left to right
        // This assumes no image ID and no colour map: for 256 x 64 that is 18 + 256 * 64 * 3 =
        // 49170 bytes.
        EXPECT_EQ(bytes.size(), 18u + picture.width * picture.height * 3u);
    }
}

// Generated data is written by the build into the game folder, never committed: git must
// track no binary file below data/.
TEST(GeneratedData, GitTracksNoBinaryUnderData)
{
    const fs::path source = shipped::dataDirectory().parent_path();
    if (!fs::exists(source / ".git"))
        GTEST_SKIP() << "not a git checkout: " << source;
    // With -z each name ends with a NUL byte, so names holding blanks or newlines come through
    // whole.
    const std::string command = "git -C '" + source.string() + "' ls-files -z data";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        listing.append(buffer, n);
    // pclose returns git's exit status, so a failing ls-files fails the test instead of giving an
    // empty listing.
    ASSERT_EQ(::pclose(pipe), 0);
    size_t tracked = 0;
    // Each name ends at the next NUL. Text after the last NUL would be dropped, but -z ends every
    // name with one.
    for (size_t start = 0, end; (end = listing.find('\0', start)) != std::string::npos; start = end + 1) {
        const std::string name = listing.substr(start, end - start);
        ++tracked;
        const std::string extension = fs::path(name).extension().string();
        for (const char* generated : {".tga", ".wav", ".mid", ".cob", ".anim"})
            EXPECT_NE(extension, generated) << name;
        // A file counts as binary when it holds any NUL byte.
        EXPECT_EQ(fileBytes(source / name).find('\0'), std::string::npos) << name << " is binary";
    }
    // Without this, a listing that is empty for any reason would pass.
    EXPECT_GT(tracked, 0u);
}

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
        // At 22050 Hz, 1000 samples last about 0.045 seconds.
        EXPECT_GT(wave.samples.size(), 1000u); // a few hundredths of a second or more
    }
}

// Reads size bytes starting at at, most significant first: 00 00 00 06 gives 6. It does no bounds
// check, so callers check the size first.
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
    // 22 bytes is the 14-byte MThd chunk plus the 8-byte MTrk chunk header, and the MThd length
    // field must be 6.
    if (b.size() < 22 || b.compare(0, 4, "MThd") != 0 || bigEndian(b, 4, 4) != 6)
        return "no MThd header";
    if (bigEndian(b, 8, 2) != 0 || bigEndian(b, 10, 2) != 1)
        return "not format 0 with one track";
    // A set top bit in the division field means SMPTE timing rather than ticks per beat, so it is
    // rejected like zero.
    if (bigEndian(b, 12, 2) == 0 || (bigEndian(b, 12, 2) & 0x8000) != 0)
        return "no ticks per beat";
    // The track length at 18 must end the chunk exactly at the end of the file, which rules out
    // trailing chunks or bytes.
    if (b.compare(14, 4, "MTrk") != 0 || 22 + bigEndian(b, 18, 4) != b.size())
        return "track chunk does not fill the file";
    size_t at = 22;
    uint8_t status = 0;
    // Reads a variable-length quantity of up to four bytes, seven bits each, where a set high bit
    // means more follow: 0x81 0x00 gives 128. It returns false when the data runs out or a fourth
    // byte still has its high bit set.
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
        // Running status: a data byte reuses the previous status. Because status starts at 0, a
        // first event without a status byte reads as kind 0 and is rejected below.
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
            // The end-of-track meta event (0x2F) must be the file's last bytes.
            if (type == 0x2F)
                return at == b.size() ? "" : "data after the end of the track";
            continue;
        }
        const uint8_t kind = status & 0xF0;
        if (kind < 0x80 || kind == 0xF0)
            return "unknown event";
        // Program change and channel pressure carry one data byte; the other channel events carry
        // two.
        const size_t size = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (at + size > b.size())
            return "cut channel event";
        // A note-on with velocity 0 acts as a note-off, so it is not counted.
        if (kind == 0x90 && b[at + 1] != 0)
            ++noteStarts;
        at += size;
    }
    // Reached when the data ends without an end-of-track event.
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
    // Byte 9 is the low byte of the format field, so this turns the file into format 1.
    formatOne[9] = 1;
    EXPECT_NE(checkFormatZero(formatOne, notes), "");
    // Dropping the last byte makes the track length disagree with the file size.
    EXPECT_NE(checkFormatZero(good.substr(0, good.size() - 1), notes), "");
}

} // namespace
