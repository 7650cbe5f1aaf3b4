// QSound over the recording sound device: what init sends, ids, channels, loops,
// attachment, panning, following objects, and the errors' log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "LogCapture.h"
#include "RecordingSoundDevice.h"
#include "SoundTestSupport.h"
#include "sound/QSound.h"

namespace {

// Each test starts with a four-channel session. The device is declared before sound, so it is
// built first and outlives the QSound that refers to it.
class QSoundTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sound.init(4, 22050)); }

    // The id of a freshly loaded sound with the given playback type.
    int32_t load(const std::string& name, int32_t type = 0)
    {
        const int32_t id = sound.loadSound(name);
        // A freshly loaded id reads back default properties. The type is changed by
        // read-modify-write so nothing else is altered.
        SoundProperties p = sound.getSoundProperties(id);
        p.setPlaybackType(type);
        sound.setSoundProperties(id, p);
        return id;
    }

    RecordingSoundDevice device;
    QSound sound{device};
};

// Stands in for the object position source: an object is alive only while its id is a key in
// `alive`. Answering false for any other id is what makes update drop the sounds that follow it.
class Positions : public SoundPositionFunctor {
public:
    std::map<int32_t, math::Point> alive;
    bool getObjectPosition(int32_t objectId, math::Point& position) override
    {
        const auto found = alive.find(objectId);
        if (found == alive.end())
            return false;
        position = found->second;
        return true;
    }
};

TEST(QSoundInit, SendsTheSessionSetUpInOrder)
{
    RecordingSoundDevice device;
    QSound sound(device);
    LogCapture log;
    ASSERT_TRUE(sound.init(16, 22050));
    // The whole sequence is compared, so any reordered, missing or extra call fails. The last pair
    // of the priority list is the terminator that the device prints along with the others.
    EXPECT_EQ(device.calls, (std::vector<std::string>{
                                "openSession(22050, 16)", "enableChannels(8)",
                                "prioritizeChannels(0x2020000:16 0x2010000:16 0x1010000:16 0x0:0)", "activate(1)",
                                "openChannels()", "setVolume(-1, 32767)"}));
    EXPECT_TRUE(log.contains("QSound::init(): QMDX sound system initialized."));
}

TEST(QSoundInit, FailuresAndBadSettings)
{
    // One row gives the device's scripted behaviour (does the session open, what openChannels
    // returns) and init's expected result and log line.
    struct Case {
        int32_t channels, rate;
        bool sessionOpens;
        int32_t openResult;
        bool result;
        const char* open;
        const char* line;
    };
    // Rows in order: the session fails, so false; openChannels answers 3 (non-zero), so false; the
    // last two rows pass bad values that are replaced by 16 channels and 22050 Hz, and init still
    // succeeds.
    const Case cases[] = {
        {16, 22050, false, 0, false, "openSession(22050, 16)", "QSound::init(): QMDX_InitEx failed."},
        {16, 22050, true, 3, false, "openSession(22050, 16)", "QSound::init(): QMDX_OpenChannel failed."},
        {0, -5, true, 0, true, "openSession(22050, 16)", "channel count 0 is not positive; using 16"},
        {8, 0, true, 0, true, "openSession(22050, 8)", "sample rate 0 is not positive; using 22050"},
    };
    soundtest::ScopedLogFilter filter("ew");
    for (const Case& c : cases) {
        RecordingSoundDevice device;
        device.sessionOpens = c.sessionOpens;
        device.openResult = c.openResult;
        QSound sound(device);
        LogCapture log;
        EXPECT_EQ(sound.init(c.channels, c.rate), c.result) << c.line;
        // Only the first call is compared. It shows the values actually sent after the
        // replacements; with -5 as the rate, 22050 is sent too.
        EXPECT_EQ(device.calls.front(), c.open);
        EXPECT_TRUE(log.contains(c.line)) << c.line;
    }
}

TEST(QSoundInit, WithoutASessionEverythingFails)
{
    RecordingSoundDevice device;
    QSound sound(device);
    LogCapture log;
    EXPECT_EQ(sound.loadSound("a.wav"), 0);
    EXPECT_TRUE(log.contains("QSound::loadSound(a.wav): Load failed."));
    EXPECT_FALSE(sound.playSound(1));
    Positions none;
    EXPECT_FALSE(sound.update(none));
    EXPECT_EQ(sound.getSoundProperties(5).getFrequency(), 22050); // still a default record
    // Setters answer false and keep nothing, also for an id that has a record.
    SoundProperties quiet;
    quiet.setVolume(0.25f);
    EXPECT_FALSE(sound.setSoundProperties(5, quiet));
    EXPECT_FALSE(sound.attachSoundToPoint(5, math::Point(1, 2, 3)));
    EXPECT_FALSE(sound.setSoundMapping(5, 1.0f, 10.0f, 1.0f));
    EXPECT_FALSE(sound.attachSoundToObject(5, 7));
    EXPECT_FALSE(sound.detachSound(5));
    EXPECT_FALSE(sound.freeSound(5));
    const SoundProperties kept = sound.getSoundProperties(5);
    EXPECT_FLOAT_EQ(kept.getVolume(), 1.0f);
    EXPECT_FALSE(kept.getPosition().has_value());
    EXPECT_FALSE(kept.hasDistanceMapping());
    // No call reached the device at all: every refusal above happened inside QSound.
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(QSoundTest, IdsCountFromOnePerSession)
{
    // The first two loads of one path get ids 1 and 2, each with its own wave (100 and 101).
    EXPECT_EQ(sound.loadSound("sounds\\a.wav"), 1);
    EXPECT_EQ(sound.loadSound("sounds\\a.wav"), 2);
    // The path reaches the device unchanged, backslash included.
    EXPECT_TRUE(device.has("openWave(sounds\\a.wav)"));
    sound.resetSoundSystem();
    // Resetting frees both waves and restarts the id count at 1 for the next load.
    EXPECT_TRUE(device.has("freeWave(100)"));
    EXPECT_TRUE(device.has("freeWave(101)"));
    EXPECT_EQ(sound.loadSound("b.wav"), 1);
}

TEST_F(QSoundTest, AMissingWaveIsLoadFailedAndIdZero)
{
    device.missing.insert("gone.wav");
    LogCapture log;
    EXPECT_EQ(sound.loadSound("gone.wav"), 0);
    EXPECT_TRUE(log.contains("QSound::loadSound(gone.wav): Load failed."));
    // A failed load uses up no id, so the next load still gets 1.
    EXPECT_EQ(sound.loadSound("here.wav"), 1);
}

TEST_F(QSoundTest, ReplayRestartsOnItsChannelAndAFullPoolRefuses)
{
    // Five sounds for four channels.
    const int32_t a = load("a.wav"), b = load("b.wav"), c = load("c.wav"), d = load("d.wav"), e = load("e.wav");
    for (int32_t id : {a, b, c, d})
        ASSERT_TRUE(sound.playSound(id));
    // Channels are taken lowest first and waves were numbered by load order, so the fourth play is
    // channel 3 with wave 103.
    EXPECT_TRUE(device.has("play(3, 103, 0)"));
    ASSERT_TRUE(sound.playSound(b)); // still playing: restarted where it plays
    EXPECT_EQ(device.calls.back(), "play(1, 101, 0)");
    LogCapture log;
    EXPECT_FALSE(sound.playSound(e));
    EXPECT_TRUE(log.contains("QSound::playSound(5): Couldn't find channel for sound...too many sounds playing."));
    // Id 42 was never loaded.
    EXPECT_FALSE(sound.playSound(42));
    EXPECT_TRUE(log.contains("QSound::playSound(42): Invalid sound ID, couldn't play sound."));
    ASSERT_TRUE(sound.stopSound(a));
    // A plain stop sends flags 0, which frees the channel on the recording device.
    EXPECT_EQ(device.calls.back(), "stopChannel(0, 0x0)");
    EXPECT_FALSE(sound.isSoundPlaying(a));
    EXPECT_TRUE(sound.isSoundPlaying(b));
    EXPECT_TRUE(sound.playSound(e)); // the stopped channel is free again
    EXPECT_EQ(device.calls.back(), "play(0, 104, 0)");
    EXPECT_TRUE(sound.stopSoundWhenDone(e));
    // The when-done stop sends 0x1000, which leaves the channel busy on the recording device.
    EXPECT_EQ(device.calls.back(), "stopChannel(0, 0x1000)");
    // Id 99 was never loaded, so stopping it fails.
    EXPECT_FALSE(sound.stopSound(99));
}

TEST_F(QSoundTest, LoopingTypesLoopUntilStopped)
{
    // Pairs of playback type and the loop count expected in play: types 1 and 3 loop forever (-1);
    // types 0 and 2 play once (0).
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, -1}, {2, 0}, {3, -1}};
    for (const auto& [type, loops] : cases) {
        const int32_t id = load("x.wav", type);
        ASSERT_TRUE(sound.playSound(id));
        // Takes the text after the last comma plus two characters, i.e. the loop count with its
        // ")". For "play(0, 100, -1)" that gives "-1)".
        EXPECT_EQ(device.calls.back().substr(device.calls.back().rfind(',') + 2), std::to_string(loops) + ")")
            << "type " << type;
        // Stopping frees the channel, so each iteration plays on channel 0 again.
        sound.stopSound(id);
    }
}

TEST_F(QSoundTest, AttachingMakesPlainSoundsPositional)
{
    const int32_t plainLoop = load("a.wav", 1), positionalLoop = load("b.wav", 3);
    EXPECT_TRUE(sound.attachSoundToObject(plainLoop, 7));
    // Playback type 1 reads back as 2 once the sound is attached to an object.
    EXPECT_EQ(sound.getSoundProperties(plainLoop).getPlaybackType(), 2);
    EXPECT_TRUE(sound.attachSoundToPoint(positionalLoop, math::Point(1, 2, 3)));
    // Type 3 is already positional and stays 3, and it takes the point it was attached to.
    EXPECT_EQ(sound.getSoundProperties(positionalLoop).getPlaybackType(), 3);
    EXPECT_EQ(sound.getSoundProperties(positionalLoop).getPosition(), math::Point(1, 2, 3));
    EXPECT_FALSE(sound.attachSoundToObject(77, 7)); // never loaded
    // Attaching to an object needs a loaded id. Attaching to a point only needs a properties
    // record, which any id has.
    EXPECT_TRUE(sound.attachSoundToPoint(77, math::Point())); // properties of any id
    EXPECT_TRUE(sound.detachSound(plainLoop));
    // The second detach fails because nothing is attached any more.
    EXPECT_FALSE(sound.detachSound(plainLoop));
}

TEST(QSoundChannels, PropertiesPlaceAndScaleTheSound)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int32_t type;
        float volume, panning;
        std::vector<std::string> expected;
    };
    // Volume scales 0..1 to 0..32767 with the fraction dropped: 0.5 gives 16383. Panning maps
    // -1..1 to an azimuth of -90..90. Type 2 sends the stored point 4 5 6 and no polar position;
    // the plain types send 0 0 0 and then the polar position.
    const Case cases[] = {
        {0, 0.5f, 1.0f,
         {"setVolume(0, 16383)", "setPanRate(0, 33)", "setFrequency(0, 22050)", "setSourcePosition(0, 0 0 0)",
          "setPolarPosition(0, 90, 1, 0)", "play(0, 100, 0)"}},
        {2, 1.0f, 1.0f,
         {"setVolume(0, 32767)", "setPanRate(0, 33)", "setFrequency(0, 22050)", "setSourcePosition(0, 4 5 6)",
          "play(0, 100, 0)"}},
        // Script values that cannot be played: silent and centred, not a failed check.
        {0, nan, nan,
         {"setVolume(0, 0)", "setPanRate(0, 33)", "setFrequency(0, 22050)", "setSourcePosition(0, 0 0 0)",
          "setPolarPosition(0, 0, 1, 0)", "play(0, 100, 0)"}},
        {1, -3.0f, -1.0f,
         {"setVolume(0, 0)", "setPanRate(0, 33)", "setFrequency(0, 22050)", "setSourcePosition(0, 0 0 0)",
          "setPolarPosition(0, -90, 1, 0)", "play(0, 100, -1)"}},
    };
    for (const Case& c : cases) {
        // A fresh device per case, so every case sees channel 0 and wave 100.
        RecordingSoundDevice device;
        QSound sound(device);
        ASSERT_TRUE(sound.init(4, 22050));
        const int32_t id = sound.loadSound("a.wav");
        SoundProperties type;
        type.setPlaybackType(c.type);
        // The type is written first from a default record and then read back, so p below carries
        // it.
        sound.setSoundProperties(id, type);
        SoundProperties p = sound.getSoundProperties(id);
        p.setVolume(c.volume);
        p.setPanning(c.panning);
        p.setPosition(math::Point(4, 5, 6));
        sound.setSoundProperties(id, p);
        // Cleared just before playing, so only the calls made by that play are compared.
        device.calls.clear();
        ASSERT_TRUE(sound.playSound(id));
        EXPECT_EQ(device.calls, c.expected) << "type " << c.type << " volume " << c.volume;
    }
}

TEST_F(QSoundTest, AFrequencyTheDeviceRefusesIsLogged)
{
    const int32_t id = load("a.wav");
    SoundProperties p = sound.getSoundProperties(id);
    // The recording device refuses a frequency of 0 or less by returning 1.
    p.setFrequency(0);
    sound.setSoundProperties(id, p);
    LogCapture log;
    // A refused frequency is only logged; the play itself still succeeds.
    EXPECT_TRUE(sound.playSound(id));
    EXPECT_TRUE(log.contains("QSound::setChannelProperties(): QMDX_SetFrequency of 0 failed."));
}

TEST_F(QSoundTest, DistanceMappingIsAppliedEvenWhenInverted)
{
    const int32_t id = load("a.wav");
    EXPECT_FALSE(sound.setSoundMapping(50, 1, 2, 3)); // no properties entry
    // The minimum of 20 is above the maximum of 10. This is logged, and the values are still sent
    // as given.
    ASSERT_TRUE(sound.setSoundMapping(id, 20, 10, 1));
    ASSERT_TRUE(sound.playSound(id));
    LogCapture log;
    // Sends the properties again to the channel the sound is playing on, here channel 0.
    ASSERT_TRUE(sound.applySoundProperties(id));
    EXPECT_TRUE(log.contains("QSound::setDistanceMapping(20.000000, 10.000000, 1.000000): minDist is greater than "
                             "maxDist...do you know how this function works?"));
    EXPECT_EQ(device.calls.back(), "setDistanceMapping(0, 20, 10, 1)");
    // Id 99 has no sound, so applying fails.
    EXPECT_FALSE(sound.applySoundProperties(99));
}

TEST_F(QSoundTest, UpdateMovesFollowedSoundsAndDropsDeadOnes)
{
    const int32_t alive = load("a.wav"), dead = load("b.wav");
    sound.attachSoundToObject(alive, 1);
    sound.attachSoundToObject(dead, 2);
    ASSERT_TRUE(sound.playSound(alive));
    ASSERT_TRUE(sound.playSound(dead));
    Positions positions;
    // Only object 1 is alive. Object 2 is absent, so its sound is stopped, detached and loses its
    // position.
    positions.alive[1] = math::Point(7, 8, 9);
    LogCapture log;
    EXPECT_TRUE(sound.update(positions));
    EXPECT_TRUE(device.has("setSourcePosition(0, 7 8 9)"));
    EXPECT_EQ(sound.getSoundProperties(alive).getPosition(), math::Point(7, 8, 9));
    EXPECT_TRUE(log.contains("QSound::update: Removing sound with ID 2 from object list.  Sound will be stopped."));
    // The dead sound was on channel 1 and is stopped with flags 0, so that channel is freed.
    EXPECT_TRUE(device.has("stopChannel(1, 0x0)"));
    EXPECT_FALSE(sound.detachSound(dead));
    EXPECT_FALSE(sound.getSoundProperties(dead).getPosition().has_value());
}

TEST_F(QSoundTest, FreeSoundForgetsEverythingAboutTheId)
{
    const int32_t id = load("a.wav", 1);
    sound.attachSoundToObject(id, 3);
    ASSERT_TRUE(sound.playSound(id));
    // Freeing stops the channel and frees the wave, resets the properties to defaults (type 0) and
    // detaches the sound.
    ASSERT_TRUE(sound.freeSound(id));
    EXPECT_TRUE(device.has("stopChannel(0, 0x0)"));
    EXPECT_TRUE(device.has("freeWave(100)"));
    EXPECT_EQ(sound.getSoundProperties(id).getPlaybackType(), 0);
    EXPECT_FALSE(sound.detachSound(id));
    EXPECT_FALSE(sound.isSoundPlaying(id));
    EXPECT_FALSE(sound.freeSound(id));
}

TEST_F(QSoundTest, MixerOptionListenerAndActivation)
{
    device.calls.clear();
    sound.setMixerOption(false); // unchanged: nothing sent
    sound.setMixerOption(true);
    sound.setMixerOption(false);
    CoordFrame frame(1, 2, 3, math::Vector(0, 1, 0), math::Vector(0, 0, 1));
    sound.setListener(frame);
    sound.deactivate();
    sound.activate();
    // true sends option 8 with bits 8 and then enableChannels(2); false sends bits 0 and
    // enableChannels(16). The first false is missing from the list because it changed nothing. The
    // listener frame gives a position call followed by an orientation call.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"setSessionOption(8, 8)", "enableChannels(2)",
                                                      "setSessionOption(8, 0)", "enableChannels(16)",
                                                      "setListenerPosition(1 2 3)",
                                                      "setListenerOrientation(0 1 0, 0 0 1)", "activate(0)",
                                                      "activate(1)"}));
    device.calls.clear();
    sound.close();
    EXPECT_EQ(device.calls.back(), "closeSession()");
    // After close, loads fail with id 0.
    EXPECT_EQ(sound.loadSound("a.wav"), 0);
}

} // namespace
