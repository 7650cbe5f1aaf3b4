// Mixer volume on a fake line: percentages to control values and back, clamping, the
// restore on destruction, and the log lines of failing mixer calls. Also the game's own
// mixer over the output gains.
#include <gtest/gtest.h>

#include <limits>

#include "FakeMixer.h"
#include "LogCapture.h"
#include "platforms/OutputGains.h"
#include "sound/MixerVolume.h"

namespace {

TEST(MixerVolume, PercentagesBecomeControlValues)
{
    struct Case {
        uint32_t minimum, maximum;
        float percent;
        uint32_t value;
    };
    // The expected values put 100 % one below the maximum (65534) and 50 % of 100..1100 at 599,
    // one below its midpoint; negative, above-100 and NaN percentages go to the ends.
    const Case cases[] = {
        {0, 65535, 50.0f, 32767}, {0, 65535, 100.0f, 65534}, {100, 1100, 50.0f, 599},
        {0, 65535, -5.0f, 0},     {0, 65535, 250.0f, 65534}, {0, 65535, std::numeric_limits<float>::quiet_NaN(), 0},
        {100, 1100, 0.0f, 100},
    };
    for (const Case& c : cases) {
        FakeMixer mixer;
        mixer.minimum = c.minimum;
        mixer.maximum = c.maximum;
        mixer.value = c.minimum;
        MixerVolume volume(MixerCompactDisc, mixer);
        volume.setVolumePercentage(c.percent);
        EXPECT_EQ(mixer.value, c.value) << c.percent << "% of " << c.minimum << ".." << c.maximum;
    }
}

TEST(MixerVolume, ReadsBackAndRestoresOnDestruction)
{
    FakeMixer mixer;
    mixer.minimum = 100;
    mixer.maximum = 1100;
    // 850 in 100..1100 reads as (850 - 100) / 1000 = 75 %, the volume that gets put back on
    // destruction.
    mixer.value = 850;
    {
        MixerVolume volume(MixerSynthesizer, mixer);
        EXPECT_EQ(mixer.askedComponent, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER);
        volume.setVolumePercentage(50.0f);
        // 50 % sets 599, which reads back as (599 - 100) / 1000 = 49.9 %.
        EXPECT_FLOAT_EQ(volume.getVolumePercentage(), 49.9f);
    }
    // The saved 75 % goes back through the same truncating arithmetic.
    EXPECT_EQ(mixer.sets.size(), 2u);
    // Two sets in all, the 50 % and the restore, and the restore lands at 849 rather than the 850
    // it was read from.
    EXPECT_EQ(mixer.value, 849u);
    EXPECT_TRUE(mixer.closed);
}

TEST(MixerVolume, AFailedFirstReadIsNotRestored)
{
    FakeMixer mixer;
    mixer.value = 40000;
    mixer.getResult = MMSYSERR_INVALHANDLE;
    LogCapture log;
    {
        MixerVolume volume(MixerWaveOut, mixer);
        // A failed read reports -1, and a failed first read leaves nothing to restore.
        EXPECT_EQ(volume.getVolumePercentage(), -1.0f);
    }
    EXPECT_TRUE(log.contains("MixerVolume::getVolumePercentage(): mixerGetControlDetails failed."));
    EXPECT_TRUE(mixer.sets.empty()); // not muted
    // The value set before construction survives the destruction untouched.
    EXPECT_EQ(mixer.value, 40000u);
}

TEST(MixerVolume, FailingCallsAreLoggedByCode)
{
    FakeMixer mixer;
    mixer.openResult = MMSYSERR_NODRIVER;
    mixer.lineResult = MIXERR_INVALLINE;
    mixer.controlsResult = MIXERR_INVALCONTROL;
    LogCapture log;
    {
        // 9 is outside the MixerType values used elsewhere; askedComponent stays at its starting 0
        // and the constructor logs the invalid enum.
        MixerVolume volume(static_cast<MixerType>(9), mixer);
        EXPECT_EQ(mixer.askedComponent, 0u);
        mixer.setResult = MMSYSERR_INVALPARAM;
        volume.setVolumePercentage(10.0f);
        // getLastResult holds the code of the latest mixer call, here the failed set.
        EXPECT_EQ(volume.getLastResult(), MMSYSERR_INVALPARAM);
        mixer.setResult = MIXERR_INVALLINE; // no line of its own when setting
        volume.setVolumePercentage(10.0f);
    }
    for (const char* line :
         {"MixerVolume::MixerVolume(MixerType): Couldn't open the Windows mixer.",
          "MixerVolume::MixerVolume(MixerType): Invalid enum passed to constructor, sound mixing will fail.",
          "MixerVolume::MixerVolume(MixerType): mixerGetLineInfo failed.",
          "MixerVolume::MixerVolume(MixerType): mixerGetLineControls: The control reference is invalid.",
          "MixerVolume::MixerVolume(MixerType): mixerGetLineControls failed.",
          "MixerVolume::setVolumePercentage(): mixerSetControlDetails: One or more parameters are invalid."})
        EXPECT_TRUE(log.contains(line)) << line;
    // The second set's MIXERR_INVALLINE code does not produce this text.
    EXPECT_FALSE(log.contains("mixerSetControlDetails: The audio line reference is invalid."));
}

TEST(GameMixer, LinesDriveTheOutputGains)
{
    // Both gains start at full, the value the destroyed volumes are expected to put back.
    setOutputGain(OutputLine::Sound, 1.0f);
    setOutputGain(OutputLine::Music, 1.0f);
    {
        // Built without a backend, these volumes act on the game's output gains rather than on a
        // mixer line.
        MixerVolume effects(MixerWaveOut);
        MixerVolume music(MixerCompactDisc);
        EXPECT_FLOAT_EQ(effects.getVolumePercentage(), 100.0f);
        effects.setVolumePercentage(25.0f);
        music.setVolumePercentage(50.0f);
        EXPECT_NEAR(outputGain(OutputLine::Sound), 0.25f, 0.001f);
        EXPECT_NEAR(outputGain(OutputLine::Music), 0.5f, 0.001f);
        MixerVolume synth(MixerSynthesizer);
        // The synthesizer reads the Music gain that was set through the CD line, so it sees 50 %.
        EXPECT_NEAR(synth.getVolumePercentage(), 50.0f, 0.01f);
    }
    EXPECT_NEAR(outputGain(OutputLine::Sound), 1.0f, 0.001f);
    EXPECT_NEAR(outputGain(OutputLine::Music), 1.0f, 0.001f);
}

} // namespace
