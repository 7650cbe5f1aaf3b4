// The music devices on the fake command layer and a fake mixer: the MIDI track list,
// notices, stop and close, volume, traces, the CD paths, and the mended edges.
#include <gtest/gtest.h>

#include "FakeMixer.h"
#include "FakeMusicCommands.h"
#include "LogCapture.h"
#include "SoundTestSupport.h"
#include "sound/CDAudio.h"

namespace {

class MusicDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { soundtest::programDirectory(); }

    // The file the sequencer was last opened on.
    std::string lastFile() const
    {
        // Searching from the end finds the latest open; substr drops the 14-character
        // openSequencer( prefix and the closing parenthesis, e.g. openSequencer(a.mid), 20
        // characters long, gives substr(14, 5) = a.mid.
        for (auto it = commands.calls.rbegin(); it != commands.calls.rend(); ++it)
            if (it->rfind("openSequencer(", 0) == 0)
                return it->substr(14, it->size() - 15);
        return {};
    }

    soundtest::ScopedLogFilter filter{"ews"};
    // Each test gets fresh commands and mixer; cdDevices defaults to 0, so open fails on the CD
    // side.
    FakeMusicCommands commands;
    FakeMixer mixer;
};

TEST_F(MusicDeviceTest, TracksOfTheDefaultList)
{
    MIDIAudio midi(commands, mixer);
    EXPECT_TRUE(midi.getTrackList().empty()); // until open
    EXPECT_TRUE(midi.open(1, 0));
    // Tracks 1 and 2 share a file, and track 9 plays the same file as track 4.
    const std::pair<int32_t, const char*> cases[] = {{1, "sounds\\OxQel2.mid"}, {2, "sounds\\OxQel2.mid"},
                                                     {3, "sounds\\OXDemo.mid"}, {4, "sounds\\race2b.mid"},
                                                     {9, "sounds\\race2b.mid"}};
    for (const auto& [track, file] : cases) {
        ASSERT_TRUE(midi.playTrack(track, true)) << track;
        EXPECT_EQ(lastFile(), file) << track;
    }
    // Five successful opens used sequencer ids 10 to 14, so the last looping play is on 14 with
    // notify.
    EXPECT_EQ(commands.calls.back(), "play(14, notify, 0, 0)");
}

TEST_F(MusicDeviceTest, TheSettingListsTheTracks)
{
    // Both ; and , separate names, which gives three tracks.
    soundtest::ScopedSetting tracks("user/audio/midiTracks", "a.mid;b.mid,c.mid");
    MIDIAudio midi(commands, mixer);
    midi.open(1, 0);
    EXPECT_EQ(midi.getNumTracks(), 3);
    // Track 7 lies past the three entries, yet it plays c.mid, the last one.
    ASSERT_TRUE(midi.playTrack(7, false));
    EXPECT_EQ(lastFile(), "c.mid");
}

TEST_F(MusicDeviceTest, OnlyTheEndOfTheCurrentLoopingTrackAsksForTheNext)
{
    MIDIAudio midi(commands, mixer);
    midi.open(1, 0);
    ASSERT_TRUE(midi.playTrack(1, true));
    const int32_t id = midi.getDeviceId();
    // Only flag 1 from the device playing a looping track asks for the next track; another flag or
    // another id does not.
    EXPECT_TRUE(midi.mciNotify(1, id));
    EXPECT_FALSE(midi.mciNotify(4, id));
    EXPECT_FALSE(midi.mciNotify(1, id + 1));
    ASSERT_TRUE(midi.stop());
    // stop closes the sequencer, and after that its end no longer counts.
    EXPECT_EQ(commands.calls.back(), "close(" + std::to_string(id) + ")");
    EXPECT_FALSE(midi.mciNotify(1, id));
    ASSERT_TRUE(midi.playTrack(2, false));
    // The end of a non-looping track returns false.
    EXPECT_FALSE(midi.mciNotify(1, midi.getDeviceId()));
    EXPECT_TRUE(midi.isPlaying()); // a non-looping track simply ends
    EXPECT_TRUE(midi.close());
    EXPECT_FALSE(midi.isPlaying());
}

TEST_F(MusicDeviceTest, NotifyLinesByFlags)
{
    MIDIAudio midi(commands, mixer);
    LogCapture log;
    // Flags 1, 2, 4 and 8 each have their own line; 3 combines two flags and falls to the unknown
    // case.
    for (int32_t flags : {1, 2, 4, 8, 3})
        midi.mciNotify(flags, 0);
    for (const char* line :
         {"CDAudio::mciNotify(): The conditions initiating the callback function have been met.",
          "CDAudio::mciNotify(): MCI_NOTIFY_SUPERSEDED: The device received another command with the \u201cnotify\u201d",
          "CDAudio::mciNotify(): MCI_NOTIFY_ABORTED: The device received a command that prevented",
          "CDAudio::mciNotify(): MCI_NOTIFY_FAILURE: A device error occurred while the device was executing the "
          "command.",
          "CDAudio::mciNotify(): Unknown case."})
        EXPECT_TRUE(log.contains(line)) << line;
}

TEST_F(MusicDeviceTest, TracesEnterAndLeaveInClassS)
{
    MIDIAudio midi(commands, mixer);
    LogCapture log;
    midi.init(1);
    midi.playTrack(1, true);
    const std::string text = log.text();
    for (const char* name : {"MIDI::init", "MIDI::internalInit", "MIDI::playTrack", "MIDI::stop"}) {
        EXPECT_NE(text.find(std::string("Audio: Entering ") + name), std::string::npos) << name;
        EXPECT_NE(text.find(std::string("Audio: Leaving ") + name), std::string::npos) << name;
    }
    // playTrack stops whatever was playing first, so its entry comes before the entry for stop.
    EXPECT_LT(text.find("Audio: Entering MIDI::playTrack"), text.find("Audio: Entering MIDI::stop"));
}

TEST_F(MusicDeviceTest, VolumeGoesToTheMixerOnceOpen)
{
    MIDIAudio midi(commands, mixer);
    midi.open(1, 0); // no CD device: the open fails, the mixer is still made
    EXPECT_FALSE(midi.isOpen());
    // Before anything plays, the volume reads 0.
    EXPECT_EQ(midi.getVolume(), 0.0f);
    ASSERT_TRUE(midi.playTrack(1, true));
    midi.setVolume(50.0f);
    // 50 % of the fake's 0..65535 range is 32767, as in the mixer tests.
    EXPECT_EQ(mixer.value, 32767u);
    EXPECT_NEAR(midi.getVolume(), 50.0f, 0.01f);
}

TEST_F(MusicDeviceTest, NoMixerSettingLeavesTheVolumeAlone)
{
    // With noMixer set, volume calls neither write to the mixer nor read from it.
    soundtest::ScopedSetting noMixer("user/audio/noMixer", "1");
    mixer.value = 1234;
    MIDIAudio midi(commands, mixer);
    midi.open(1, 0);
    midi.playTrack(1, true);
    midi.setVolume(80.0f);
    EXPECT_EQ(midi.getVolume(), 0.0f);
    EXPECT_EQ(mixer.value, 1234u);
}

TEST_F(MusicDeviceTest, TracksWithoutAnEntryAreRefusedWithoutADeviceCall)
{
    LogCapture log;
    {
        MIDIAudio midi(commands, mixer);
        midi.open(1, 0);
        commands.calls.clear();
        // Track numbers below 1 have no entry and are refused before any command is sent.
        EXPECT_FALSE(midi.playTrack(0, true));
        EXPECT_FALSE(midi.playTrack(-3, true));
        EXPECT_TRUE(commands.calls.empty());
    }
    // A list made only of separators leaves track 1 without a usable entry as well.
    soundtest::ScopedSetting empty("user/audio/midiTracks", ";,;");
    MIDIAudio midi(commands, mixer);
    midi.open(1, 0);
    commands.calls.clear();
    EXPECT_FALSE(midi.playTrack(1, true));
    EXPECT_TRUE(commands.calls.empty());
    // The capture spans both blocks, so this line may come from either refusal.
    EXPECT_TRUE(log.contains("MIDIAudio::playTrack(0): no such track in a list of 4."));
}

TEST_F(MusicDeviceTest, AFailedPlayStillClosesItsSequencerAndAMissingFileIsLogged)
{
    MIDIAudio midi(commands, mixer);
    midi.open(1, 0);
    // The open succeeds but the play fails, which leaves the sequencer held.
    commands.playResult = MCIERR_INVALID_FILE;
    LogCapture log;
    EXPECT_FALSE(midi.playTrack(1, true));
    EXPECT_TRUE(log.contains("CDAudio error: The music file could not be played."));
    const int32_t held = midi.getDeviceId();
    // stop still has to close the sequencer that the failed play left open.
    EXPECT_TRUE(midi.stop());
    EXPECT_EQ(commands.calls.back(), "close(" + std::to_string(held) + ")");

    commands.playResult = 0;
    commands.missing.insert("sounds\\OXDemo.mid");
    EXPECT_FALSE(midi.playTrack(3, true)); // nothing opened: the play of device 0 fails
    EXPECT_TRUE(log.contains("CDAudio error: The music file could not be found."));
    EXPECT_EQ(commands.calls.back(), "play(0, notify, 0, 0)");
    commands.calls.clear();
    // With nothing held, stop succeeds without sending a command.
    EXPECT_TRUE(midi.stop());
    EXPECT_TRUE(commands.calls.empty());
}

TEST_F(MusicDeviceTest, CDPathsOnAFakeDrive)
{
    commands.cdDevices = 3;
    commands.gameDiscDrive = 1;
    CDAudio cd(commands, mixer);
    // Drives 0 and 1 are opened, and the index of drive 1, which holds the game disc, is returned.
    EXPECT_EQ(cd.openDiscDrive(1), 1);
    EXPECT_EQ(commands.count("openCdAudio("), 2);
    EXPECT_TRUE(cd.isOpen());
    ASSERT_TRUE(cd.playTrack(3, true));
    // The CD track plays with from 3 and to 4, the next track, on drive 1's id 101.
    EXPECT_EQ(commands.calls.back(), "play(101, notify, 3, 4)");
    ASSERT_TRUE(cd.playTrack(40, false)); // beyond the disc: the last track to the end
    EXPECT_EQ(commands.calls.back(), "play(101, notify, 12, 0)");
    // The single stop comes from the second play stopping the first.
    EXPECT_EQ(commands.count("stop("), 1);
    EXPECT_TRUE(cd.close());

    FakeMusicCommands none;
    CDAudio noDrive(none, mixer);
    // With no drive at all the result is 0 and the device stays closed.
    EXPECT_EQ(noDrive.openDiscDrive(1), 0);
    EXPECT_FALSE(noDrive.isOpen());
    EXPECT_FALSE(noDrive.playTrack(1, true));
    EXPECT_FALSE(noDrive.isGameDisc());

    FakeMusicCommands other;
    other.cdDevices = 2;
    CDAudio wrongDisc(other, mixer);
    soundtest::ScopedLogFilter discCheck("e5");
    LogCapture log;
    // Two drives, neither holding the game disc because gameDiscDrive stays -1, give -2.
    EXPECT_EQ(wrongDisc.openDiscDrive(1), -2);
    // 66051 is the fake's other track length, 0x00010203, written in decimal.
    EXPECT_TRUE(log.contains("T5=66051"));
}

} // namespace
