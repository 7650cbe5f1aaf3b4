// Writes the game's sound effects as 16-bit PCM mono 22050 Hz wave files into
// <folder>/sounds/. Every sound is synthesised here from tones, envelopes and noise of a
// fixed seed, so the same recipe always gives the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A small fixed-seed generator: the same noise on every machine and library.
class Noise {
public:
    explicit Noise(uint32_t seed) : mState(seed) {}
    // A value in [-1, 1).
    double next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<double>(mState) / 2147483648.0 - 1.0;
    }

private:
    uint32_t mState;
};

using Samples = std::vector<double>;

int32_t frames(double seconds)
{
    return static_cast<int32_t>(seconds * kRate);
}

// Grows the sound with silence to hold `end` frames.
void makeRoom(Samples& out, int32_t end)
{
    if (out.size() < static_cast<size_t>(end))
        out.resize(static_cast<size_t>(end), 0.0);
}

// Adds a sine tone gliding from `from` to `to` Hz, with a quick attack and an exponential decay.
void addTone(Samples& out, double start, double length, double from, double to, double level, double decay)
{
    const int32_t first = frames(start);
    const int32_t count = frames(length);
    makeRoom(out, first + count);
    double phase = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double frequency = from + (to - from) * i / count;
        phase += 2.0 * kPi * frequency / kRate;
        const double attack = std::min(1.0, t / 0.005);
        const double release = std::min(1.0, static_cast<double>(count - i) / frames(0.01));
        out[static_cast<size_t>(first + i)] += level * attack * release * std::exp(-decay * t) * std::sin(phase);
    }
}

// Adds low-passed noise of a fixed seed with an exponential decay.
void addNoise(Samples& out, double start, double length, double level, double decay, double smoothing, uint32_t seed)
{
    Noise noise(seed);
    const int32_t first = frames(start);
    const int32_t count = frames(length);
    makeRoom(out, first + count);
    double filtered = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        filtered += (noise.next() - filtered) * smoothing;
        out[static_cast<size_t>(first + i)] += level * std::exp(-decay * t) * filtered;
    }
}

Samples click()
{
    Samples s;
    addNoise(s, 0.0, 0.04, 0.6, 120.0, 0.7, 0x1234567u);
    addTone(s, 0.0, 0.04, 2400.0, 1800.0, 0.4, 90.0);
    return s;
}

Samples connect()
{
    Samples s;
    addTone(s, 0.0, 0.08, 660.0, 660.0, 0.5, 20.0);
    addTone(s, 0.07, 0.12, 990.0, 990.0, 0.5, 18.0);
    addNoise(s, 0.0, 0.02, 0.3, 200.0, 0.5, 0x2468aceu);
    return s;
}

// A steady hum of whole cycles, so that it loops without a click.
Samples hum()
{
    Samples s(static_cast<size_t>(kRate), 0.0); // one second: 60 and 120 Hz fit whole
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = 0.35 * std::sin(2.0 * kPi * 60.0 * t) + 0.2 * std::sin(2.0 * kPi * 120.0 * t) +
               0.08 * std::sin(2.0 * kPi * 180.0 * t) * (0.75 + 0.25 * std::sin(2.0 * kPi * 2.0 * t));
    }
    return s;
}

Samples win()
{
    Samples s;
    const double notes[] = {523.25, 659.25, 783.99, 1046.5}; // C E G C rising
    for (int n = 0; n < 4; ++n)
        addTone(s, 0.12 * n, n == 3 ? 0.6 : 0.16, notes[n], notes[n], 0.4, n == 3 ? 4.0 : 8.0);
    return s;
}

Samples lose()
{
    Samples s;
    const double notes[] = {392.0, 349.23, 311.13, 261.63}; // G F Eb C falling
    for (int n = 0; n < 4; ++n)
        addTone(s, 0.18 * n, n == 3 ? 0.7 : 0.2, notes[n], n == 3 ? 220.0 : notes[n], 0.4, n == 3 ? 3.0 : 6.0);
    return s;
}

Samples draw()
{
    Samples s;
    addTone(s, 0.0, 0.25, 440.0, 440.0, 0.4, 6.0);
    addTone(s, 0.22, 0.4, 440.0, 440.0, 0.4, 5.0);
    return s;
}

// The world's sounds. A running engine: a rough motor tone of whole cycles with a little
// rumble, played again and again while its throttle is on.
Samples engine()
{
    Samples s(static_cast<size_t>(kRate / 2), 0.0); // half a second: 50 and 100 Hz fit whole
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double pulse = 0.6 + 0.4 * std::sin(2.0 * kPi * 20.0 * t);
        s[i] = pulse * (0.3 * std::sin(2.0 * kPi * 50.0 * t) + 0.18 * std::sin(2.0 * kPi * 100.0 * t) +
                        0.08 * std::sin(2.0 * kPi * 150.0 * t));
    }
    addNoise(s, 0.0, 0.5, 0.12, 0.0, 0.08, 0x51a7e11u);
    return s;
}

// A vehicle bumping into a wall or another vehicle: a dull knock.
Samples bump()
{
    Samples s;
    addTone(s, 0.0, 0.25, 140.0, 70.0, 0.6, 18.0);
    addNoise(s, 0.0, 0.2, 0.5, 25.0, 0.15, 0x0b0a0b0u);
    return s;
}

// A rocket leaving its launcher: a rising hiss.
Samples launch()
{
    Samples s;
    addNoise(s, 0.0, 0.6, 0.55, 3.0, 0.45, 0x1a0c4e7u);
    addTone(s, 0.0, 0.5, 300.0, 900.0, 0.25, 4.0);
    return s;
}

// A rocket's explosion: a deep boom with a long rumbling tail.
Samples explosion()
{
    Samples s;
    addNoise(s, 0.0, 1.4, 0.8, 3.0, 0.06, 0xb00b5u);
    addNoise(s, 0.0, 0.15, 0.5, 25.0, 0.6, 0xc4a5e1u);
    addTone(s, 0.0, 0.8, 90.0, 40.0, 0.5, 4.5);
    return s;
}

void put16(std::string& out, uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, uint32_t value)
{
    put16(out, static_cast<uint16_t>(value & 0xFFFF));
    put16(out, static_cast<uint16_t>(value >> 16));
}

bool writeWave(const std::filesystem::path& path, const Samples& samples)
{
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    put32(bytes, 36 + dataSize);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, 1); // mono
    put32(bytes, kRate);
    put32(bytes, kRate * 2);
    put16(bytes, 2);
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, dataSize);
    for (double sample : samples) {
        const double clamped = std::max(-1.0, std::min(1.0, sample));
        put16(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0))));
    }
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wavgen <game folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "sounds";
    std::filesystem::create_directories(folder);
    const struct {
        const char* name;
        Samples (*recipe)();
    } sounds[] = {{"click.wav", click}, {"connect.wav", connect}, {"hum.wav", hum},
                  {"win.wav", win},     {"lose.wav", lose},       {"draw.wav", draw},
                  {"engine.wav", engine}, {"bump.wav", bump},     {"launch.wav", launch},
                  {"explosion.wav", explosion}};
    for (const auto& sound : sounds) {
        if (!writeWave(folder / sound.name, sound.recipe())) {
            std::fprintf(stderr, "wavgen: cannot write %s\n", (folder / sound.name).c_str());
            return 1;
        }
    }
    return 0;
}
