// Queued world sounds over QSound on the recording sound device: the three copies played in
// turn, the point recorded after the play, records per exact name, and what loads nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "RecordingSoundDevice.h"
#include "sound/QSound.h"
#include "sound/QueuedSoundList.h"

namespace {

// Sources for whether sound is on, installed through the list's static setter.
bool soundOn() { return true; }
bool soundOff() { return false; }

class QueuedSoundListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sound.init(8, 22050));
        QueuedSoundList::setSoundEnabledSource(soundOn);
        // Init's calls are cleared so the tests count only their own.
        device.calls.clear();
    }
    // The static source is reset so that later tests do not inherit it. As tested below, a null
    // source counts as sound off.
    void TearDown() override { QueuedSoundList::setSoundEnabledSource(nullptr); }

    // The device calls of one kind, in order ("play(channel, wave, loops)", ...).
    std::vector<std::string> callsOf(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& c : device.calls)
            if (c.rfind(prefix, 0) == 0)
                out.push_back(c);
        return out;
    }
    std::vector<std::string> plays() const { return callsOf("play("); }
    std::vector<std::string> positions() const { return callsOf("setSourcePosition("); }

    RecordingSoundDevice device;
    QSound sound{device};
};

// Each name gets three copies played in turn. The fourth play comes back to copy 0 (wave 100 on
// channel 0), which is restarted where it plays. After four plays the offset is 4 mod 3 = 1.
TEST_F(QueuedSoundListTest, CopiesPlayInTurnAndTheFourthRestartsTheFirstOnItsChannel)
{
    QueuedSoundList list(sound);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(list.playSound("sounds/boom.wav"));
    // One record, three loads of the same file (waves 100, 101, 102 as sound ids 1, 2, 3).
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(device.count("openWave(sounds/boom.wav)"), 3);
    EXPECT_EQ(plays(), (std::vector<std::string>{"play(0, 100, 0)", "play(1, 101, 0)", "play(2, 102, 0)",
                                                 "play(0, 100, 0)"}));
    EXPECT_EQ(list.findOrCreate("sounds/boom.wav").lruOffset, 1);
}

// A copy plays at the point recorded on its previous turn, then stores the new point for its next
// turn.
TEST_F(QueuedSoundListTest, FirstPlayAtAPointIsUnpositionedAndRecordsThePoint)
{
    QueuedSoundList list(sound);
    const math::Point first(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(list.playSoundAtPosition("sounds/boom.wav", first));
    // A fresh copy plays as a plain sound: at the listener, centred.
    EXPECT_EQ(positions(), (std::vector<std::string>{"setSourcePosition(0, 0 0 0)"}));
    EXPECT_TRUE(device.has("setPolarPosition(0, 0, 1, 0)"));
    const int32_t id = list.findOrCreate("sounds/boom.wav").miniSoundList[0]->getSoundID();
    EXPECT_EQ(sound.getSoundProperties(id).getPlaybackType(), 2);
    ASSERT_TRUE(sound.getSoundProperties(id).getPosition().has_value());
    EXPECT_EQ(*sound.getSoundProperties(id).getPosition(), first);

    // The fourth call plays that copy at the first point, then records the new one.
    list.playSoundAtPosition("sounds/boom.wav", math::Point(0, 0, 0));
    // The second and third calls use copies 1 and 2, so the next call returns to copy 0.
    list.playSoundAtPosition("sounds/boom.wav", math::Point(0, 0, 0));
    device.calls.clear();
    EXPECT_TRUE(list.playSoundAtPosition("sounds/boom.wav", math::Point(7.0f, 8.0f, 9.0f)));
    EXPECT_EQ(positions(), (std::vector<std::string>{"setSourcePosition(0, 1 2 3)"}));
    EXPECT_EQ(*sound.getSoundProperties(id).getPosition(), math::Point(7.0f, 8.0f, 9.0f));
}

// Records are keyed by the exact name, so the two spellings keep separate copies and offsets: one
// play leaves offset 1, two leave offset 2. Each record loads its three copies when it is created.
TEST_F(QueuedSoundListTest, NamesDifferingInCaseAreSeparateRecordsWithOwnOffsets)
{
    QueuedSoundList list(sound);
    list.playSound("sounds/Boom.wav");
    list.playSound("sounds/boom.wav");
    list.playSound("sounds/boom.wav");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(device.count("openWave(sounds/Boom.wav)"), 3);
    EXPECT_EQ(device.count("openWave(sounds/boom.wav)"), 3);
    EXPECT_EQ(list.findOrCreate("sounds/Boom.wav").lruOffset, 1);
    EXPECT_EQ(list.findOrCreate("sounds/boom.wav").lruOffset, 2);
}

// Neither an empty name nor sound switched off creates a record or opens a wave, and both give
// false.
TEST_F(QueuedSoundListTest, SoundOffOrAnEmptyNameLoadsNothing)
{
    QueuedSoundList list(sound);
    EXPECT_FALSE(list.playSound(""));
    EXPECT_FALSE(list.playSoundAtPosition("", math::Point(1, 1, 1)));
    QueuedSoundList::setSoundEnabledSource(soundOff);
    EXPECT_FALSE(list.playSound("sounds/boom.wav"));
    // With a null source, sound counts as off.
    QueuedSoundList::setSoundEnabledSource(nullptr);
    EXPECT_FALSE(list.playSoundAtPosition("sounds/boom.wav", math::Point(1, 1, 1)));
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(device.count("openWave("), 0);
}

// The copy fails to load when the record is made and then plays with an invalid id. The turn still
// moves on, to offset 1.
TEST_F(QueuedSoundListTest, AFileThatFailsToLoadLogsOnEveryPlayAndStillAdvances)
{
    device.missing.insert("sounds/none.wav");
    QueuedSoundList list(sound);
    LogCapture log;
    EXPECT_FALSE(list.playSound("sounds/none.wav"));
    EXPECT_TRUE(log.contains("SoundEntry::SoundEntry(sounds/none.wav): Couldn't load sound."));
    EXPECT_TRUE(log.contains("Invalid sound ID, couldn't play sound."));
    EXPECT_EQ(list.findOrCreate("sounds/none.wav").lruOffset, 1);
    EXPECT_EQ(plays().size(), 0u);
}

TEST_F(QueuedSoundListTest, ReleasingTheListFreesEveryCopy)
{
    {
        QueuedSoundList list(sound);
        list.playSound("sounds/boom.wav");
        device.calls.clear();
    }
    // Destroying the list frees all three copies of the one record.
    EXPECT_EQ(device.count("freeWave("), 3);
}

} // namespace
