// Writes the game's three music pieces as Standard MIDI Files of format 0 (one track) with
// General MIDI programs into <folder>/sounds/. The tunes are short loops of our own, written
// down here as notes, so the same recipe always gives the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kTicksPerBeat = 480;

struct Event {
    int32_t tick;
    int order; // at one tick: tempo and programs first, then note ends, then note starts
    std::string bytes;
};

// One voice: a channel, its General MIDI program and its notes as (key, beats) pairs;
// key 0 is a rest.
struct Voice {
    uint8_t channel;
    int program; // -1: the percussion channel, no program change
    uint8_t velocity;
    std::vector<std::pair<int, double>> notes;
    int repeats;
};

struct Tune {
    const char* name;
    int beatsPerMinute;
    std::vector<Voice> voices;
};

std::string bytesOf(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

std::vector<Event> eventsOf(const Tune& tune)
{
    std::vector<Event> events;
    const uint32_t microseconds = 60000000u / static_cast<uint32_t>(tune.beatsPerMinute);
    events.push_back({0, 0, bytesOf({0xFF, 0x51, 0x03, static_cast<int>(microseconds >> 16),
                                     static_cast<int>((microseconds >> 8) & 0xFF),
                                     static_cast<int>(microseconds & 0xFF)})});
    for (const Voice& voice : tune.voices) {
        if (voice.program >= 0)
            events.push_back({0, 0, bytesOf({0xC0 | voice.channel, voice.program})});
        int32_t tick = 0;
        for (int r = 0; r < voice.repeats; ++r) {
            for (const auto& [key, beats] : voice.notes) {
                const int32_t length = static_cast<int32_t>(beats * kTicksPerBeat);
                if (key > 0) {
                    events.push_back({tick, 2, bytesOf({0x90 | voice.channel, key, voice.velocity})});
                    // Notes end a little early so that repeated keys sound apart.
                    events.push_back({tick + length - length / 8, 1, bytesOf({0x80 | voice.channel, key, 0})});
                }
                tick += length;
            }
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    return events;
}

void putVariable(std::string& out, uint32_t value)
{
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count-- > 0)
        out += static_cast<char>(groups[count] | (count > 0 ? 0x80 : 0));
}

void putBig(std::string& out, uint32_t value, int size)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

std::string standardMidiFile(const Tune& tune)
{
    std::string track;
    int32_t last = 0;
    for (const Event& event : eventsOf(tune)) {
        putVariable(track, static_cast<uint32_t>(event.tick - last));
        track += event.bytes;
        last = event.tick;
    }
    putVariable(track, static_cast<uint32_t>(kTicksPerBeat)); // let the last notes ring
    track += bytesOf({0xFF, 0x2F, 0x00});

    std::string file = "MThd";
    putBig(file, 6, 4);
    putBig(file, 0, 2); // format 0
    putBig(file, 1, 2); // one track
    putBig(file, kTicksPerBeat, 2);
    file += "MTrk";
    putBig(file, static_cast<uint32_t>(track.size()), 4);
    return file + track;
}

// General MIDI programs (numbered from 0) and percussion keys.
enum Program { Piano = 0, Vibraphone = 11, OverdrivenGuitar = 29, FingeredBass = 33, SynthBass = 38,
               Strings = 48, SquareLead = 80, WarmPad = 89 };
enum Drum { Kick = 36, Snare = 38, ClosedHat = 42 };

std::vector<Tune> tunes()
{
    // The console's theme: a calm vibraphone line over strings and bass.
    Tune theme{"OxQel2.mid", 96, {}};
    theme.voices.push_back({0, Vibraphone, 90,
                            {{64, 1}, {67, 1}, {72, 2}, {71, 1}, {67, 1}, {69, 2},
                             {65, 1}, {69, 1}, {72, 1}, {74, 1}, {71, 3}, {0, 1}},
                            2});
    theme.voices.push_back({1, Strings, 60, {{48, 4}, {45, 4}, {41, 4}, {43, 4}}, 2});
    theme.voices.push_back({2, FingeredBass, 80,
                            {{36, 2}, {43, 2}, {33, 2}, {40, 2}, {29, 2}, {36, 2}, {31, 2}, {38, 2}},
                            2});

    // The demo: a square lead and a synth bass over a steady beat.
    Tune demo{"OXDemo.mid", 112, {}};
    demo.voices.push_back({0, SquareLead, 85,
                           {{69, 0.5}, {72, 0.5}, {76, 1}, {74, 0.5}, {72, 0.5}, {69, 1},
                            {67, 0.5}, {69, 0.5}, {72, 1}, {71, 2}},
                           4});
    demo.voices.push_back({1, SynthBass, 90, {{45, 1}, {45, 1}, {41, 1}, {41, 1}, {43, 1}, {43, 1}, {40, 2}}, 4});
    demo.voices.push_back({3, WarmPad, 50, {{57, 4}, {55, 4}}, 4});
    demo.voices.push_back({9, -1, 100, {{Kick, 1}, {Snare, 1}, {Kick, 1}, {Snare, 1}}, 8});

    // The race: fast guitar riffs, driving bass and drums.
    Tune race{"race2b.mid", 152, {}};
    race.voices.push_back({0, OverdrivenGuitar, 95,
                           {{52, 0.5}, {52, 0.5}, {55, 0.5}, {57, 0.5}, {59, 1}, {57, 0.5}, {55, 0.5},
                            {52, 0.5}, {52, 0.5}, {50, 0.5}, {52, 0.5}, {55, 2}},
                           4});
    race.voices.push_back({1, FingeredBass, 100, {{28, 0.5}, {28, 0.5}, {40, 0.5}, {28, 0.5}}, 16});
    race.voices.push_back({2, Piano, 70, {{64, 2}, {67, 2}, {62, 2}, {59, 2}}, 4});
    race.voices.push_back({9, -1, 100,
                           {{Kick, 0.5}, {ClosedHat, 0.5}, {Snare, 0.5}, {ClosedHat, 0.5}},
                           16});
    return {theme, demo, race};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: midgen <game folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "sounds";
    std::filesystem::create_directories(folder);
    for (const Tune& tune : tunes()) {
        const std::string bytes = standardMidiFile(tune);
        std::ofstream out(folder / tune.name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "midgen: cannot write %s\n", (folder / tune.name).c_str());
            return 1;
        }
    }
    return 0;
}
