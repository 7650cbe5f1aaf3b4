// The sound natives called on a machine's stack over a recording sound output, the silent
// output and a music device on fake commands: the playback type map, the volume and
// frequency checks, apply after every write, queued sounds and tracks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "system/NativeCallSupport.h"
#include "RecordFixture.h"
#include "sound/CDAudio.h"
#include "sound/FakeMixer.h"
#include "sound/FakeMusicCommands.h"
#include "sound/NullSoundInterface.h"
#include "platforms/FluidMusicCommands.h"
#include "sound/QSound.h"
#include "sound/QueuedSoundList.h"
#include "sound/SoundTestSupport.h"
#include "system/SystemSound.h"

namespace {

// The silent output that keeps one property record per ID and records the calls that
// change or apply it; `writeFails` makes every property write answer false.
class RecordingOutput : public NullSoundInterface {
public:
    // The call is recorded and the record is stored even when writeFails is set. Only the answer
    // reflects the failure.
    bool setSoundProperties(int32_t id, const SoundProperties& p) override
    {
        calls.push_back("set " + std::to_string(id));
        stored[id] = p;
        return !writeFails;
    }
    // std::map's operator[] default-constructs a record for an unseen ID, so a read never fails.
    SoundProperties getSoundProperties(int32_t id) override { return stored[id]; }
    bool applySoundProperties(int32_t id) override
    {
        calls.push_back("apply " + std::to_string(id));
        return true;
    }
    // Always answers false, so a test can see whether an apply still follows it.
    bool attachSoundToObject(int32_t id, int32_t object) override
    {
        calls.push_back("attach " + std::to_string(id) + " " + std::to_string(object));
        return false;
    }
    bool attachSoundToPoint(int32_t id, const math::Point& p) override
    {
        calls.push_back("attachPoint " + std::to_string(id) + " " + std::to_string(static_cast<int>(p.x)));
        return true;
    }
    // Answers false as well, so a test can show that apply follows the mapping anyway.
    bool setSoundMapping(int32_t id, float, float, float) override
    {
        calls.push_back("mapping " + std::to_string(id));
        return false;
    }
    bool isSoundPlaying(int32_t) override { return playing; }

    // Records are keyed by sound ID. calls keeps the order of arrival, so tests compare whole
    // sequences.
    std::map<int32_t, SoundProperties> stored;
    std::vector<std::string> calls;
    bool writeFails = false;
    bool playing = false;
};

class SoundNativesTest : public RecordTest {
protected:
    // The recording output is installed for every test. TearDown clears it and the music device
    // before the machine goes, so no pointer to a test's local device or output stays installed.
    void SetUp() override
    {
        RecordTest::SetUp();
        vm = recordMachine();
        SystemSound::setSoundOutput(&out);
    }
    void TearDown() override
    {
        SystemSound::setSoundOutput(nullptr);
        SystemSound::setMusicDevice(nullptr);
        vm.reset();
        RecordTest::TearDown();
    }
    StackOps& stack() { return vm->getStackOps(); }
    // Pushes the integer arguments last first, then `this`; calls the native.
    template <class... Args>
    void call(SystemFunction::Handler native, Args... args)
    {
        // pushArgs pushes the last argument first, and 0 then stands for `this`. The handler runs
        // directly on the machine, with no script in between.
        nativetest::pushArgs(stack(), args...);
        stack().pushInt(0);
        native(*vm);
    }
    // Natives that answer leave one bool above whatever was below their arguments.
    bool answer() { return stack().popBool(); }

    std::unique_ptr<VirtualMachine> vm;
    RecordingOutput out;
};

} // namespace

TEST_F(SoundNativesTest, SetSoundTypeMapsTheTypeAndAlwaysAnswersFalse)
{
    // Given types 1, 2, 3 and 4 are stored as 0, 1, 2 and 3. Both 5 and -1 fall to 2.
    const std::pair<int32_t, int32_t> cases[] = {{1, 0}, {2, 1}, {4, 3}, {3, 2}, {5, 2}, {-1, 2}};
    for (const auto& [given, stored] : cases) {
        // Calls are cleared for each case, so each comparison covers exactly one write.
        out.calls.clear();
        call(SystemSound::sys_setSoundType, 7, given);
        EXPECT_FALSE(answer()) << given;
        EXPECT_EQ(out.stored[7].getPlaybackType(), stored) << given;
        // Written, not applied.
        EXPECT_EQ(out.calls, (std::vector<std::string>{"set 7"})) << given;
    }
    EXPECT_EQ(stack().size(), 0u);
}

TEST_F(SoundNativesTest, VolumeAndFrequencyMustNotBeNegative)
{
    LogCapture log;
    // A volume of 2.5 is stored as 1.0 and still answers true, and the write is followed by an
    // apply.
    call(SystemSound::sys_setSoundVolume, 3, 2.5f);
    EXPECT_TRUE(answer());
    EXPECT_EQ(out.stored[3].getVolume(), 1.0f);
    EXPECT_EQ(out.calls, (std::vector<std::string>{"set 3", "apply 3"}));
    call(SystemSound::sys_setSoundVolume, 3, 0.0f);
    EXPECT_TRUE(answer());
    EXPECT_EQ(out.stored[3].getVolume(), 0.0f);

    out.calls.clear();
    // Negative values are rejected before any write, so calls stays empty and each native logs its
    // own line.
    call(SystemSound::sys_setSoundVolume, 3, -0.1f);
    EXPECT_FALSE(answer());
    call(SystemSound::sys_setSoundFrequency, 3, -1);
    EXPECT_FALSE(answer());
    EXPECT_TRUE(out.calls.empty());
    EXPECT_TRUE(log.contains("SystemSound::sys_setSoundVolume(): Must pass a non-negative number for volume."));
    EXPECT_TRUE(log.contains("SystemSound::sys_setSoundFrequency(): Must pass a non-negative frequency."));

    // Zero is accepted for frequency, as it was for volume.
    call(SystemSound::sys_setSoundFrequency, 3, 0);
    EXPECT_TRUE(answer());
    call(SystemSound::sys_setSoundFrequency, 3, 22050);
    EXPECT_TRUE(answer());
    EXPECT_EQ(out.stored[3].getFrequency(), 22050);
}

TEST_F(SoundNativesTest, ApplyFollowsTheWriteEvenWhenItFailed)
{
    // Every write now answers false. The natives pass that answer on, but an apply still follows
    // each set.
    out.writeFails = true;
    // A panning of -3.0 is stored as -1.0, as the check below shows.
    call(SystemSound::sys_setSoundPanning, 4, -3.0f);
    EXPECT_FALSE(answer());
    call(SystemSound::sys_setSoundVolume, 4, 0.5f);
    EXPECT_FALSE(answer());
    EXPECT_EQ(out.calls, (std::vector<std::string>{"set 4", "apply 4", "set 4", "apply 4"}));
    EXPECT_EQ(out.stored[4].getPanning(), -1.0f);

    // The mapping and the point attach apply too; the object attach does not.
    out.calls.clear();
    call(SystemSound::sys_setSoundMapping, 4, 1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(answer());
    call(SystemSound::sys_attachSoundToObject, 4, 99);
    EXPECT_FALSE(answer());
    // The Point is pushed before call(), so it becomes the last argument and lies below the ID.
    // The recorded x is truncated to 12.
    StackOpsX(stack()).pushPoint(12.0f, 0.0f, 5.0f);
    call(SystemSound::sys_attachSoundToPoint, 4);
    EXPECT_TRUE(answer());
    EXPECT_EQ(out.calls,
              (std::vector<std::string>{"mapping 4", "apply 4", "attach 4 99", "attachPoint 4 12", "apply 4"}));
}

TEST_F(SoundNativesTest, PriorityIsNotImplementedAndLeavesOnlyItsAnswer)
{
    LogCapture log;
    // The native must take its two arguments and `this` and leave only its false answer above the
    // 42.
    stack().pushInt(42); // something of the caller's below
    call(SystemSound::sys_setSoundPriority, 1, 5);
    EXPECT_FALSE(answer());
    EXPECT_EQ(stack().popInt(), 42);
    EXPECT_EQ(stack().size(), 0u);
    EXPECT_TRUE(log.contains("SystemSound::sys_setSoundPriority(): Function is not implemented."));
}

TEST_F(SoundNativesTest, TheSilentOutputSucceedsEverywhere)
{
    NullSoundInterface silent;
    // The silent output replaces the recording one. loadSound yields ID 1, and each of the four
    // natives answers true for it.
    SystemSound::setSoundOutput(&silent);
    call(SystemSound::sys_loadSound, "sounds/boom.wav");
    EXPECT_EQ(stack().popInt(), 1);
    for (SystemFunction::Handler native : {SystemSound::sys_playSound, SystemSound::sys_stopSound,
                                           SystemSound::sys_stopSoundWhenDone, SystemSound::sys_isSoundPlaying}) {
        call(native, 1);
        EXPECT_TRUE(answer());
    }
    // freeSound and resetSoundSystem leave no answer, as the final size check confirms.
    call(SystemSound::sys_freeSound, 1);
    call(SystemSound::sys_resetSoundSystem);
    EXPECT_EQ(stack().size(), 0u);
}

TEST_F(SoundNativesTest, QueuedSoundsNeedAName)
{
    // An empty name is rejected and nothing is queued.
    call(SystemSound::sys_playQueuedSound, "");
    EXPECT_FALSE(answer());
    EXPECT_EQ(QueuedSoundList::getInstance()->size(), 0u);
    // The Point pushed first lies below the name as the second argument. The at-point variant
    // rejects the empty name too.
    StackOpsX(stack()).pushPoint(1.0f, 2.0f, 3.0f);
    call(SystemSound::sys_playQueuedSoundAtPoint, "");
    EXPECT_FALSE(answer());
}

TEST_F(SoundNativesTest, TracksPlayOnceOrLoopAndPastTheLastPlayTheLast)
{
    FakeMusicCommands commands;
    FakeMixer mixer;
    // The device runs on fake commands. Track 9 is past the last track, so loopTrack plays the
    // last one.
    MIDIAudio midi(commands, mixer);
    ASSERT_TRUE(midi.open(1, 0));
    SystemSound::setMusicDevice(&midi);
    call(SystemSound::sys_loopTrack, 9);
    std::string opened;
    // Each match overwrites opened, so the check sees the last openSequencer command recorded.
    for (const std::string& c : commands.calls)
        if (c.rfind("openSequencer(", 0) == 0)
            opened = c;
    EXPECT_EQ(opened, "openSequencer(sounds\\race2b.mid)");
    call(SystemSound::sys_playTrack, 1);
    EXPECT_TRUE(midi.isPlaying());
    EXPECT_EQ(stack().size(), 0u);
}

TEST_F(SoundNativesTest, NativesDriveQSoundOnOpenALSoft)
{
    // The real sound output plays a wave file written into a temporary folder.
    soundtest::TempFolder folder;
    soundtest::writeFile(folder.path() + "/Sounds/Beep.wav", soundtest::makeWave(22050, 22050));
    QSound sound;
    ASSERT_TRUE(sound.init(8, 22050));
    SystemSound::setSoundOutput(&sound);
    const std::string path = folder.path() + "/Sounds/Beep.wav";
    call(SystemSound::sys_loadSound, path.c_str());
    const int32_t id = stack().popInt();
    ASSERT_GT(id, 0);
    // setSoundType answers false here too. The stored type is read back from QSound itself.
    call(SystemSound::sys_setSoundType, id, 2);
    EXPECT_FALSE(answer());
    EXPECT_EQ(sound.getSoundProperties(id).getPlaybackType(), SoundProperties::PlainLooping);
    call(SystemSound::sys_setSoundVolume, id, 2.5f);
    EXPECT_TRUE(answer());
    EXPECT_EQ(sound.getSoundProperties(id).getVolume(), 1.0f);
    call(SystemSound::sys_playSound, id);
    EXPECT_TRUE(answer());
    call(SystemSound::sys_isSoundPlaying, id);
    EXPECT_TRUE(answer());
    call(SystemSound::sys_stopSound, id);
    EXPECT_TRUE(answer());
    call(SystemSound::sys_isSoundPlaying, id);
    EXPECT_FALSE(answer());
    // A freed sound is no longer there to play.
    call(SystemSound::sys_freeSound, id);
    // Once freed, the ID plays no more, so the native answers false.
    call(SystemSound::sys_playSound, id);
    EXPECT_FALSE(answer());
    call(SystemSound::sys_resetSoundSystem);
    EXPECT_EQ(stack().size(), 0u);
    // The recording output is installed again before close(), so no native can reach the closed
    // output.
    SystemSound::setSoundOutput(&out);
    sound.close();
}

TEST_F(SoundNativesTest, LoopTrackPastTheLastPlaysTheLastThroughFluidSynth)
{
    // One note of piano: the last of two tracks; the first names no file.
    const std::string track = std::string("\x00\xC0\x00", 3) + std::string("\x00\x90\x3C\x64", 4) +
                              std::string("\x30\x80\x3C\x00", 4) + std::string("\x00\xFF\x2F\x00", 4);
    // The track chunk's length is three zero bytes followed by track.size() as one char, so the
    // track must stay below 256 bytes.
    std::string midiFile = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk";
    midiFile += std::string("\x00\x00\x00", 3) + static_cast<char>(track.size()) + track;
    soundtest::TempFolder folder;
    soundtest::writeFile(folder.path() + "/Music/Note.mid", midiFile);
    // The setting is read when the device opens; no other test here opens one.
    util::RegEntry& tracks = util::RegistryMap::instance()->get("user/audio/midiTracks");
    // The setting lists two paths separated by ';', a missing file and Note.mid, and the device
    // counts both as tracks.
    tracks.setString(folder.path() + "/Music/Missing.mid;" + folder.path() + "/Music/Note.mid");
    FluidMusicCommands commands(false);
    FakeMixer mixer;
    MIDIAudio midi(commands, mixer);
    midi.open(1, 0);
    ASSERT_EQ(midi.getNumTracks(), 2);
    SystemSound::setMusicDevice(&midi);
    call(SystemSound::sys_loopTrack, 9);
    EXPECT_TRUE(midi.isPlaying());
    EXPECT_GT(midi.getDeviceId(), 0);
    // render(4410) must succeed with the chosen track loaded.
    EXPECT_TRUE(commands.render(4410));
    SystemSound::setMusicDevice(nullptr);
    midi.close();
    // The setting is emptied after the device has closed, so no later opening reads these paths.
    tracks.setString("");
    EXPECT_EQ(stack().size(), 0u);
}
