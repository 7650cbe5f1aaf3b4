// Wave files of arbitrary bytes: the reader either refuses them with a reason or gives a
// supported format with whole sample frames, never reading past the input.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platforms/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    WaveData wave;
    std::string error;
    if (!parseWave(bytes, wave, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const std::size_t frame = static_cast<std::size_t>(wave.channels) * (wave.bitsPerSample / 8);
    if (frame == 0 || wave.samples.empty() || wave.samples.size() % frame != 0 || wave.sampleRate <= 0 ||
        wave.samples.size() > size) {
        std::fprintf(stderr, "accepted a wave of %zu bytes with frames of %zu\n", wave.samples.size(), frame);
        std::abort();
    }
    return 0;
}
