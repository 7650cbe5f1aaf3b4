/*
 * Parses a RIFF wave held in memory: after the 12-byte header it walks the chunks in order, reads
 * the PCM format from the format chunk and copies the data chunk's whole frames into WaveData. The
 * walk stops at the first data chunk, which must come after a format chunk; other chunks are
 * skipped by their size. readWaveFile only loads the file's bytes and hands them to parseWave.
 */
#include "platforms/WaveFile.h"

#include <fstream>
#include <iterator>

namespace {

// Little-endian reads; the caller must already have checked that the four (or two) bytes at `at`
// exist.
uint32_t u32(std::string_view b, std::size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t u16(std::string_view b, std::size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

} // namespace

bool parseWave(std::string_view bytes, WaveData& out, std::string& error)
{
    // Cleared first, so a failed parse never leaves fields of an earlier wave behind.
    out = WaveData();
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF wave file";
        return false;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    // The subtraction cannot underflow: `at` stays at or below the size, because the check after
    // the padding step breaks out once it passes the end.
    while (bytes.size() - at >= 8) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = u32(bytes, at + 4);
        at += 8;
        // Compared with the bytes left instead of adding to `at`, so a huge declared size cannot
        // overflow the sum.
        if (size > bytes.size() - at) {
            error = "chunk '" + std::string(id) + "' is truncated";
            return false;
        }
        if (id == "fmt ") {
            if (size < 16) {
                error = "format chunk too short";
                return false;
            }
            if (u16(bytes, at) != 1) {
                error = "not PCM";
                return false;
            }
            out.channels = u16(bytes, at + 2);
            // The top bit is masked off so the rate fits a non-negative int32; a resulting 0 is
            // rejected just below.
            out.sampleRate = static_cast<int32_t>(u32(bytes, at + 4) & 0x7FFFFFFF);
            out.bitsPerSample = u16(bytes, at + 14);
            if ((out.channels != 1 && out.channels != 2) || out.sampleRate <= 0 ||
                (out.bitsPerSample != 8 && out.bitsPerSample != 16)) {
                error = "unsupported channels, rate or sample size";
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "data before format";
                return false;
            }
            // Frame size in bytes: stereo 16-bit is 2 × 2 = 4, so a 4003-byte data chunk keeps
            // 4000 bytes (1000 frames).
            const std::size_t frame = static_cast<std::size_t>(out.channels) * (out.bitsPerSample / 8);
            const std::size_t whole = size / frame * frame;
            if (whole == 0) {
                error = "no samples";
                return false;
            }
            out.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at + whole));
            return true;
        }
        at += size + (size & 1); // chunks are padded to even sizes
        if (at > bytes.size())
            break;
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

bool readWaveFile(const std::string& path, WaveData& out, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "can't open the file";
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseWave(bytes, out, error);
}
