// FluidSynth for real, with the General MIDI SoundFont and no audio driver: a one-note MIDI
// file written here plays as track 1, the test renders until the player ends, and one
// notice of that device reaches the main loop's message pump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FakeMixer.h"
#include "LogCapture.h"
#include "SoundTestSupport.h"
#include "platforms/FluidMusicCommands.h"
#include "platforms/MessagePump.h"
#include "platforms/MusicNotices.h"
#include "sound/CDAudio.h"

namespace {

std::string oneNoteMidi()
{
    const std::string track = std::string("\x00\xC0\x00", 3)         // piano
                              + std::string("\x00\x90\x3C\x64", 4)   // note on, middle C
                              + std::string("\x30\x80\x3C\x00", 4)   // off after 48 ticks
                              + std::string("\x00\xFF\x2F\x00", 4);  // end of track
    std::string file = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk";
    file += std::string("\x00\x00\x00", 3) + static_cast<char>(track.size());
    return file + track;
}

TEST(FluidSynthSmoke, AMidiFilePlaysToItsEndAndTheNoticeReachesThePump)
{
    soundtest::TempFolder folder;
    soundtest::writeFile(folder.path() + "/Music/Note.mid", oneNoteMidi());
    soundtest::ScopedSetting tracks("user/audio/midiTracks", folder.path() + "\\MUSIC\\note.MID");

    int32_t flags = 0, device = 0;
    while (takeMusicNotice(flags, device)) {
    } // none left over from other tests

    FluidMusicCommands commands(false);
    FakeMixer mixer;
    MIDIAudio midi(commands, mixer);
    EXPECT_TRUE(midi.open(1, 0)); // no CD drive: the open fails, and says so by going on
    ASSERT_TRUE(midi.playTrack(1, true));
    const int32_t id = midi.getDeviceId();
    EXPECT_GT(id, 0);

    int32_t rendered = 0;
    while (!commands.isDone(id) && rendered < 44100 * 10) {
        ASSERT_TRUE(commands.render(4410));
        rendered += 4410;
    }
    EXPECT_TRUE(commands.isDone(id));
    EXPECT_GT(rendered, 44100 / 8); // the note lasts a quarter of a second

    std::vector<WindowMessage> notices;
    setWindowProcedure([&](const WindowMessage& message) {
        if (message.type == WindowMessageType::MusicNotify)
            notices.push_back(message);
        return true;
    });
    EXPECT_TRUE(pumpMessages());
    commands.render(4410); // no second notice for the same end
    EXPECT_TRUE(pumpMessages());
    setWindowProcedure({});
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].notifyFlags, 1);
    EXPECT_EQ(notices[0].deviceId, id);
    EXPECT_TRUE(midi.mciNotify(notices[0].notifyFlags, notices[0].deviceId));
    EXPECT_TRUE(midi.stop());
}

// A file that names no programs plays on the General MIDI defaults: the piano on channel 1 and
// the drum kit on channel 10, which the player sets when the song starts.
TEST(FluidSynthSmoke, ChannelsWithoutAProgramChangePlayTheDefaults)
{
    const struct {
        const char* name;
        char channel;
    } cases[] = {{"piano", '\x00'}, {"drums", '\x09'}};
    for (const auto& c : cases) {
        soundtest::TempFolder folder;
        const std::string track = std::string("\x00", 1) + static_cast<char>('\x90' | c.channel) + "\x3C\x64" +
                                  std::string("\x60", 1) + static_cast<char>('\x80' | c.channel) + std::string("\x3C\x00", 2) +
                                  std::string("\x00\xFF\x2F\x00", 4);
        std::string file = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk";
        file += std::string("\x00\x00\x00", 3) + static_cast<char>(track.size()) + track;
        soundtest::writeFile(folder.path() + "/default.mid", file);

        FluidMusicCommands commands(false);
        int32_t id = 0;
        ASSERT_EQ(commands.openSequencer(folder.path() + "/default.mid", id), 0u) << c.name;
        ASSERT_EQ(commands.play(id, false, 0, 0), 0u);
        std::vector<float> left(4410), right(4410);
        float* out[2] = {left.data(), right.data()};
        float peak = 0.0f;
        for (int block = 0; block < 5; ++block) {
            commands.renderInto(4410, 0, nullptr, 2, out);
            for (const float sample : left)
                peak = std::max(peak, std::abs(sample));
        }
        EXPECT_GT(peak, 0.001f) << c.name;
    }
}

TEST(FluidSynthSmoke, MissingAndBrokenFilesAreRefused)
{
    soundtest::TempFolder folder;
    soundtest::writeFile(folder.path() + "/junk.mid", "MThd junk");
    FluidMusicCommands commands(false);
    int32_t id = 0;
    EXPECT_EQ(commands.openSequencer(folder.path() + "/none.mid", id), MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(commands.play(5, true, 0, 0), MCIERR_INVALID_DEVICE_ID);
    int32_t cd = 0;
    EXPECT_EQ(commands.openCdAudio(0, cd), MCIERR_INVALID_DEVICE_NAME);
    uint32_t count = 7;
    EXPECT_EQ(commands.countCdAudioDevices(count), 0u);
    EXPECT_EQ(count, 0u);
    const uint32_t junk = commands.openSequencer(folder.path() + "/junk.mid", id);
    if (junk == 0) { // FluidSynth reads files lazily: the broken one must then fail to play through
        commands.play(id, false, 0, 0);
        for (int i = 0; i < 10 && !commands.isDone(id); ++i)
            commands.render(4410);
        EXPECT_TRUE(commands.isDone(id));
        EXPECT_EQ(commands.close(id), 0u);
    } else {
        EXPECT_EQ(junk, MCIERR_INVALID_FILE);
    }
    EXPECT_EQ(commands.pause(MCI_ALL_DEVICE_ID), 0u);
}

// The SoundFont loads while the caller goes on: one that is no SoundFont leaves the music
// silent, its players still reach their ends, and the log says why once.
TEST(FluidSynthSmoke, ABrokenSoundFontIsLoggedAndTheMusicPlaysSilentlyToItsEnd)
{
    soundtest::TempFolder folder;
    soundtest::writeFile(folder.path() + "/broken.sf2", "RIFF junk, no SoundFont");
    soundtest::writeFile(folder.path() + "/note.mid", oneNoteMidi());
    LogCapture log;
    {
        FluidMusicCommands commands(false, {folder.path() + "/missing.sf2", folder.path() + "/broken.sf2"});
        int32_t id = 0;
        ASSERT_EQ(commands.openSequencer(folder.path() + "/note.mid", id), 0u);
        ASSERT_EQ(commands.play(id, false, 0, 0), 0u);
        std::vector<float> left(4410), right(4410);
        float* out[2] = {left.data(), right.data()};
        float peak = 0.0f;
        for (int block = 0; block < 20 && !commands.isDone(id); ++block) {
            commands.render(4410);
            commands.renderInto(4410, 0, nullptr, 2, out);
            for (const float sample : left)
                peak = std::max(peak, std::abs(sample));
        }
        EXPECT_TRUE(commands.isDone(id));
        EXPECT_EQ(peak, 0.0f);
    }
    const std::string line = "FluidMusicCommands: couldn't set up the synthesizer with " + folder.path() + "/broken.sf2.";
    const std::string text = log.text();
    EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_EQ(text.find(line), text.rfind(line)) << "reported once";

    // No SoundFont at all refuses the sequencer, as before.
    FluidMusicCommands none(false, {folder.path() + "/missing.sf2"});
    int32_t id = 0;
    EXPECT_EQ(none.openSequencer(folder.path() + "/note.mid", id), MCIERR_CANNOT_LOAD_DRIVER);
}

} // namespace
