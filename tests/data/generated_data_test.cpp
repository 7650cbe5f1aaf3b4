// The data the build tools write into the game folder: every file the game names is there
// and reads back in the format the game expects.
#include <gtest/gtest.h>

#include <filesystem>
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

} // namespace
