// Music track lists per scenario category, seeded: weighted draws, malformed and empty
// settings, music off, the same category twice, and the opening track.
#include <gtest/gtest.h>

#include <map>

#include "FakeMixer.h"
#include "FakeMusicCommands.h"
#include "LogCapture.h"
#include "SoundTestSupport.h"
#include "sound/CDAudio.h"
#include "sound/CDManager.h"
#include "util/RandomStd.h"

namespace {

// A music device that records the tracks asked for.
class TrackRecorder : public CDAudio {
public:
    // The recorder stands in for a music device: playTrack never reaches the command layer, it
    // only appends the track and reports success.
    TrackRecorder() : CDAudio(mCommands, mMixer) {}
    bool playTrack(int32_t track, bool loop) override
    {
        played.push_back(track);
        // Stays true only while every call so far asked for looping, so one non-looping play turns
        // it false for good.
        loops = loops && loop;
        return true;
    }
    std::vector<int32_t> played;
    bool loops = true;

private:
    FakeMusicCommands mCommands;
    FakeMixer mMixer;
};

class CDManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        soundtest::programDirectory();
        // A fixed seed makes the weighted draws and the repeat count below the same from run to
        // run.
        util::stdSrand(1234);
    }
    TrackRecorder device;
};

TEST_F(CDManagerTest, BattleDrawsByWeight)
{
    CDTrackCategory battle;
    ASSERT_TRUE(battle.load("Battle"));
    EXPECT_EQ(battle.getTotalWeight(), 14);
    std::map<int32_t, int> counts;
    const int draws = 14000;
    for (int i = 0; i < draws; ++i)
        ++counts[battle.pickTrack()];
    // Each track's expected count is draws * weight / 14, e.g. track 3 expects 14000 * 4 / 14 =
    // 4000 within 14000 / 50 = 280; these weights add up to the 14 checked above.
    const std::map<int32_t, int> weights = {{3, 4}, {4, 2}, {8, 3}, {6, 4}, {7, 1}};
    // Equal sizes mean no track outside this list was ever drawn.
    EXPECT_EQ(counts.size(), weights.size());
    for (const auto& [track, weight] : weights)
        EXPECT_NEAR(counts[track], draws * weight / 14, draws / 50) << "track " << track;
}

TEST_F(CDManagerTest, SelectingACategoryPlaysItsTracksLooping)
{
    CDManager manager(device, true);
    EXPECT_EQ(manager.getOpeningTrack(), 2);
    EXPECT_TRUE(manager.playNextTrack()); // no category yet: the opening track
    EXPECT_EQ(device.played, (std::vector<int32_t>{2}));
    EXPECT_TRUE(manager.selectCategory("Race"));
    // Selecting the category that is already playing returns false, and so does a name that
    // differs only in case.
    EXPECT_FALSE(manager.selectCategory("Race"));
    EXPECT_FALSE(manager.selectCategory("race"));
    // The opening track plus one Race track, played at once when the category is selected.
    ASSERT_EQ(device.played.size(), 2u);
    for (int i = 0; i < 50; ++i) {
        manager.playNextTrack();
        EXPECT_EQ(manager.getLastTrack(), device.played.back());
    }
    EXPECT_TRUE(device.loops);
    int repeats = 0;
    for (std::size_t i = 2; i < device.played.size(); ++i)
        repeats += device.played[i] == device.played[i - 1] ? 1 : 0;
    EXPECT_LE(repeats, 1); // six draws rarely all hit the last track
}

TEST_F(CDManagerTest, SettingsReplaceTheDefaults)
{
    struct Case {
        const char* value;
        std::vector<int32_t> tracks; // of the entries
        int32_t played;
        bool logged;
    };
    // Each case sets the Sports list and gives the tracks of the entries kept, the track played on
    // selection (-1 when unchecked) and whether the bare 7 is logged as unparsable; an empty list
    // and one whose weights are 0 and -2 both play track 1.
    const Case cases[] = {
        {"9,1", {9}, 9, false},
        {"5,2 7 4,1,1 6,3", {5, 2, 2, 6}, -1, true},
        {"   ", {}, 1, false},
        {"x,1", {0}, 0, false},
        {"3,0 4,-2", {3, 4}, 1, false},
    };
    for (const Case& c : cases) {
        soundtest::ScopedSetting setting("user/audio/SportsCategory", c.value);
        LogCapture log;
        TrackRecorder recorder;
        CDManager manager(recorder, true);
        const CDTrackCategory* sports = manager.findCategory("Sports");
        ASSERT_NE(sports, nullptr);
        std::vector<int32_t> tracks;
        for (const CDTrackEntry& entry : sports->getEntries())
            tracks.push_back(entry.track);
        EXPECT_EQ(tracks, c.tracks) << c.value;
        EXPECT_TRUE(manager.selectCategory("Sports"));
        ASSERT_EQ(recorder.played.size(), 1u);
        // -1 skips this check where the draw among several entries is not pinned down.
        if (c.played >= 0) {
            EXPECT_EQ(recorder.played[0], c.played) << c.value;
        }
        EXPECT_EQ(log.contains("CDTrackEntry::CDTrackEntry(): Couldn't build track entry from input string: 7 "
                               "(skipping)"),
                  c.logged)
            << c.value;
    }
}

TEST_F(CDManagerTest, MusicOffPlaysNothing)
{
    CDManager manager(device, false);
    EXPECT_FALSE(manager.selectCategory("Battle"));
    EXPECT_FALSE(manager.playNextTrack());
    EXPECT_FALSE(manager.playOpeningTrack());
    // With music off nothing reaches the device, not even the opening track.
    EXPECT_TRUE(device.played.empty());
}

TEST_F(CDManagerTest, OpeningTrackSettingAndATrackWithoutAnEntry)
{
    soundtest::ScopedSetting opening("user/audio/openingTrack", "0.9");
    FakeMusicCommands commands;
    FakeMixer mixer;
    MIDIAudio midi(commands, mixer);
    midi.open(1, 0);
    CDManager manager(midi, true);
    // The setting 0.9 yields opening track 0, which has no entry in the default MIDI list.
    EXPECT_EQ(manager.getOpeningTrack(), 0);
    // Only the calls made by playOpeningTrack remain, so an empty list shows that no command was
    // sent for track 0.
    commands.calls.clear();
    LogCapture log;
    EXPECT_FALSE(manager.playOpeningTrack());
    EXPECT_TRUE(commands.calls.empty());
    EXPECT_TRUE(log.contains("MIDIAudio::playTrack(0): no such track"));
}

} // namespace
