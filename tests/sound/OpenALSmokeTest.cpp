// OpenAL Soft for real (ALSOFT_DRIVERS=null in the tests): a session opens, a wave written
// here loads by a path spelled with "\" and the wrong letter case, plays, loops and stops;
// broken waves are refused. Also the factory's choice of the silent output.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "SoundTestSupport.h"
#include "platforms/OutputGains.h"
#include "sound/NullSoundInterface.h"
#include "sound/QSound.h"

namespace {

// Drives a real OpenAL session, so each step asserts before the next: a failed init or load stops
// the test instead of going on to play id 0.
TEST(OpenALSmoke, PlaysLoopsAndStopsAWaveWeWrote)
{
    soundtest::TempFolder folder;
    // The file is written as "Sounds/Beep.wav", but it is loaded below by a different spelling.
    // The load succeeds only if QSound finds the file regardless of separator and letter case.
    soundtest::writeFile(folder.path() + "/Sounds/Beep.wav", soundtest::makeWave(22050, 22050));
    soundtest::writeFile(folder.path() + "/Sounds/cut.wav", soundtest::makeWave(22050, 100, 51));
    // A header followed by junk instead of proper chunks, so this file must be refused as a wave.
    soundtest::writeFile(folder.path() + "/Sounds/noise.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk");

    QSound sound;
    ASSERT_TRUE(sound.init(16, 22050));
    const int32_t id = sound.loadSound(folder.path() + "\\SOUNDS\\beep.WAV");
    // The first sound loaded in a session gets id 1.
    ASSERT_EQ(id, 1);
    ASSERT_TRUE(sound.playSound(id));
    EXPECT_TRUE(sound.isSoundPlaying(id));
    ASSERT_TRUE(sound.stopSound(id));
    EXPECT_FALSE(sound.isSoundPlaying(id));

    // The properties are read back, changed and written again, so only the loop type and frequency
    // change and every other field keeps its value.
    SoundProperties looping = sound.getSoundProperties(id);
    looping.setPlaybackType(SoundProperties::PlainLooping);
    looping.setFrequency(44100);
    sound.setSoundProperties(id, looping);
    ASSERT_TRUE(sound.playSound(id));
    EXPECT_TRUE(sound.isSoundPlaying(id));
    setOutputGain(OutputLine::Sound, 0.5f); // the mixer's sound line while a session is open
    ASSERT_TRUE(sound.stopSound(id));
    EXPECT_FALSE(sound.isSoundPlaying(id));
    setOutputGain(OutputLine::Sound, 1.0f);

    // Capture starts after the successful plays, so the lines checked below come only from these
    // three failed loads.
    LogCapture log;
    EXPECT_EQ(sound.loadSound(folder.path() + "/Sounds/cut.wav"), 0);
    EXPECT_EQ(sound.loadSound(folder.path() + "/Sounds/noise.wav"), 0);
    // This file was never written, so a missing file also gives id 0.
    EXPECT_EQ(sound.loadSound(folder.path() + "/Sounds/none.wav"), 0);
    EXPECT_TRUE(log.contains("/Sounds/cut.wav): Load failed."));
    // The truncation message is checked apart from the file name, as it is a separate log line.
    EXPECT_TRUE(log.contains("chunk 'data' is truncated"));
    sound.close();
}

// The same file is loaded three times, giving three ids. The third play fails because both
// channels of the two-channel pool are still busy.
TEST(OpenALSmoke, ThePoolHasExactlyTheChannelsAskedFor)
{
    soundtest::TempFolder folder;
    soundtest::writeFile(folder.path() + "/a.wav", soundtest::makeWave(22050, 22050));
    QSound sound;
    ASSERT_TRUE(sound.init(2, 22050));
    const int32_t a = sound.loadSound(folder.path() + "/a.wav");
    const int32_t b = sound.loadSound(folder.path() + "/a.wav");
    const int32_t c = sound.loadSound(folder.path() + "/a.wav");
    EXPECT_TRUE(sound.playSound(a));
    EXPECT_TRUE(sound.playSound(b));
    EXPECT_FALSE(sound.playSound(c));
}

TEST(SoundInterfaceFactory, NoSoundSettingGivesTheSilentOutput)
{
    // The setting holds only while noSound is in scope.
    soundtest::ScopedSetting noSound("user/audio/noSound", "1");
    LogCapture log;
    SoundInterface* sound = SoundInterface::getInstance();
    ASSERT_NE(dynamic_cast<NullSoundInterface*>(sound), nullptr);
    EXPECT_TRUE(log.contains("user/audio/noSound was set, so no sound effects will be used."));
    // The silent output accepts anything: any name loads as 1 and any id counts as playing.
    EXPECT_EQ(sound->loadSound("anything"), 1);
    EXPECT_TRUE(sound->isSoundPlaying(5));
    // A second call returns the same pointer, so the instance is made once and then reused.
    EXPECT_EQ(SoundInterface::getInstance(), sound);
}

} // namespace
