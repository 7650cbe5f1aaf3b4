// The options screen over the game's mixer lines (the output gains), a music device on the
// fake command layer and a display manager on the fake display backend.
#include <gtest/gtest.h>

#include "PeriphTestSupport.h"
#include "consoleox/OptionsScreenManager.h"
#include "consoleox/UserRecord.h"
#include "consoleui/Slider.h"
#include "platforms/FakeDisplayBackend.h"
#include "platforms/FluidMusicCommands.h"
#include "platforms/GLDisplayManagerWin.h"
#include "platforms/OutputGains.h"
#include "platforms/RendererLibrary.h"
#include "sound/CDAudio.h"
#include "sound/FakeMusicCommands.h"
#include "sound/MixerVolume.h"
#include "util/RegistryMap.h"

namespace {

// A loader that finds nothing: every open and symbol lookup yields null and every close reports
// success, so the renderer library built on it gets no library handle or symbol from it.
class NoLibraries : public LibraryLoader {
public:
    void* open(const std::string&) override { return nullptr; }
    void* symbol(void*, const char*) override { return nullptr; }
    bool close(void*) override { return true; }
};

// Each test starts with both output gains at full and a music device on the fake commands playing
// track 1. Three sliders are placed under OptionsLayout before the options screen manager is
// built. The manager is built over that music device, a wave-out mixer volume and a display
// manager that owns the fake backend.
class OptionsTest : public treetest::TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        // Full gains first, so each test's expectations on outputGain start from 1.0 and not from
        // what an earlier test left behind.
        setOutputGain(OutputLine::Sound, 1.0f);
        setOutputGain(OutputLine::Music, 1.0f);
        // Volumes reach a music device that plays.
        music.open(1, 0);
        ASSERT_TRUE(music.playTrack(1, true));
        // Each slider runs from 0 to max and starts at 0; the last two arguments are max/10 and
        // max/1000, that is 10 and 0.1 for the volume sliders.
        const auto add = [this](const char* name, vcSlider*& slider, float max) {
            slider = new vcSlider(0.0f, max, 0.0f, max / 10.0f, max / 1000.0f);
            periphtest::addToRoot(*tree, "OptionsLayout", name, RCPtr<ConsoleComponent>(slider));
        };
        // The volume sliders are in percent, so a value of 30 becomes a gain of 0.3 in the tests
        // below; gamma runs from 0 to 2.
        add("CDVolumeSlider", cd, 100.0f);
        add("FXVolumeSlider", fx, 100.0f);
        add("GammaSlider", gamma, 2.0f);
        auto fake = std::make_unique<FakeDisplayBackend>();
        // The raw pointer is taken before the backend moves into the display manager, so tests can
        // still read its ramp and switch gammaSettable afterwards.
        backend = fake.get();
        display = std::make_unique<GLDisplayManager_WIN>(std::move(fake), renderer);
        options = std::make_unique<OptionsScreenManager>(music, std::make_unique<MixerVolume>(MixerWaveOut),
                                                         display.get());
        // An empty name leaves no user's records current when a test begins.
        UserRecord::getInstance()->setCurrentUser("");
    }
    void TearDown() override
    {
        // The manager is destroyed before the tree fixture tears down.
        options.reset();
        UserRecord::getInstance()->setCurrentUser("");
        // Blanks the stored gamma, so a value written by the gamma test doesn't reach later tests.
        util::RegistryMap::instance()->get("user/daruzeviv/world/gamma").setString("");
        TreeTest::TearDown();
    }
    // Sends an event from the named sender with the value in the float field; the manager must
    // never consume it, so handleEvent has to return false.
    void change(int32_t type, const char* sender, float value)
    {
        EXPECT_FALSE(options->handleEvent(event::Event(type, sender, {}, 0, 0, 0, 0, value)));
    }
    // Drains the queued events and counts those whose text begins with SliderVolumeAdjustUI; rfind
    // from position 0 works as a prefix test.
    int volumeNotices()
    {
        int n = 0;
        for (const std::string& e : drain())
            n += e.rfind("SliderVolumeAdjustUI", 0) == 0 ? 1 : 0;
        return n;
    }

    FakeMusicCommands commands;
    // Declared after commands, so commands is constructed first and exists when the device is
    // built on it.
    MIDIAudio music{commands, gameMixer()};
    NoLibraries loader;
    GLFunctionTable unusedTable;
    // Likewise built from loader and unusedTable, which are declared above it.
    RendererLibrary renderer{loader, unusedTable};
    FakeDisplayBackend* backend = nullptr;
    std::unique_ptr<GLDisplayManager_WIN> display;
    std::unique_ptr<OptionsScreenManager> options;
    vcSlider* cd = nullptr;
    vcSlider* fx = nullptr;
    vcSlider* gamma = nullptr;
};

TEST_F(OptionsTest, SlidersSetTheDevicesAndTheUsersRecords)
{
    // With a named user current, the slider changes are written into that user's records.
    UserRecord::getInstance()->setCurrentUser("OptionsSlider");
    // 30 on a 0..100 slider gives a music gain of 0.3.
    change(event::MinorChange, "CDVolumeSlider", 30.0f);
    EXPECT_NEAR(outputGain(OutputLine::Music), 0.3f, 0.001f);
    // Only the last value sticks: 20 and then 60 leave a sound gain of 0.6 and 60 in the record.
    change(event::MinorChange, "FXVolumeSlider", 20.0f);
    change(event::MajorChange, "FXVolumeSlider", 60.0f);
    EXPECT_NEAR(outputGain(OutputLine::Sound), 0.6f, 0.001f);
    EXPECT_EQ(volumeNotices(), 2); // one per change, minor and major
    float stored = 0.0f;
    ASSERT_TRUE(UserRecord::getInstance()->getFloat("DefaultCDVolumePercentage", stored));
    EXPECT_FLOAT_EQ(stored, 30.0f);
    ASSERT_TRUE(UserRecord::getInstance()->getFloat("DefaultFXVolumePercentage", stored));
    EXPECT_FLOAT_EQ(stored, 60.0f);
    // An unknown sender changes no gain and posts no notice.
    change(event::MajorChange, "SomethingElse", 5.0f);
    EXPECT_NEAR(outputGain(OutputLine::Sound), 0.6f, 0.001f);
    EXPECT_EQ(volumeNotices(), 0);
}

TEST_F(OptionsTest, ALoginRestoresTheUsersVolumesOrKeepsTheDevices)
{
    UserRecord& users = *UserRecord::getInstance();
    users.setCurrentUser("OptionsForty");
    users.setFloat("DefaultCDVolumePercentage", 40.0f);
    users.setFloat("DefaultFXVolumePercentage", 70.0f);
    // The display's gamma is set first, so that the login can show 1.5 on the gamma slider.
    ASSERT_TRUE(display->setGamma(1.5f));
    // The login turns the user's records of 40 and 70 percent into gains of 0.4 and 0.7 and into
    // slider values.
    change(event::LoginUserChanged, "", 0.0f);
    EXPECT_NEAR(outputGain(OutputLine::Music), 0.4f, 0.001f);
    EXPECT_NEAR(outputGain(OutputLine::Sound), 0.7f, 0.001f);
    EXPECT_NEAR(cd->getValue(), 40.0f, 0.01f);
    EXPECT_NEAR(fx->getValue(), 70.0f, 0.01f);
    EXPECT_NEAR(gamma->getValue(), 1.5f, 0.01f);

    // A user without volume records keeps the device volumes, shown on the sliders.
    setOutputGain(OutputLine::Music, 0.25f);
    // Device gains of 0.25 and 0.5 are shown on the sliders as 25 and 50.
    setOutputGain(OutputLine::Sound, 0.5f);
    users.setCurrentUser("OptionsNone");
    change(event::LoginUserChanged, "", 0.0f);
    EXPECT_NEAR(outputGain(OutputLine::Music), 0.25f, 0.001f);
    EXPECT_NEAR(outputGain(OutputLine::Sound), 0.5f, 0.001f);
    EXPECT_NEAR(cd->getValue(), 25.0f, 0.1f);
    EXPECT_NEAR(fx->getValue(), 50.0f, 0.1f);
}

TEST_F(OptionsTest, TheSlidersShowWhatPlaysFromTheStart)
{
    // The layout starts the sliders at its own values; before anyone logs in they show
    // the devices' volumes, as a login without volume records later does.
    cd->setValue(80.0f);
    fx->setValue(80.0f);
    setOutputGain(OutputLine::Music, 1.0f);
    setOutputGain(OutputLine::Sound, 1.0f);
    // Even a mouse move makes the manager show the devices' gains. Full gain moves both sliders
    // from 80 to 100, and the gain itself stays at 1.0.
    change(event::MouseMove, "", 0.0f);
    EXPECT_NEAR(cd->getValue(), 100.0f, 0.1f);
    EXPECT_NEAR(fx->getValue(), 100.0f, 0.1f);
    EXPECT_NEAR(outputGain(OutputLine::Music), 1.0f, 0.001f);
}

TEST_F(OptionsTest, OnlyAnAcceptedGammaIsStored)
{
    // An accepted gamma of 1.25 sets the backend's ramp and is stored with three decimals as
    // "1.250".
    change(event::MajorChange, "GammaSlider", 1.25f);
    EXPECT_EQ(backend->ramp, gammaRampFor(1.25f));
    EXPECT_EQ(util::RegEntry("user/daruzeviv/world/gamma").getString(), "1.250");
    change(event::MajorChange, "GammaSlider", 2.0f); // refused by the display
    EXPECT_EQ(util::RegEntry("user/daruzeviv/world/gamma").getString(), "1.250");
    // With gammaSettable off the backend refuses every gamma, so 0.8 is not stored either and
    // "1.250" remains.
    backend->gammaSettable = false;
    change(event::MajorChange, "GammaSlider", 0.8f);
    EXPECT_EQ(util::RegEntry("user/daruzeviv/world/gamma").getString(), "1.250");

}

TEST_F(OptionsTest, MissingSlidersAreLoggedAndTheRestStillWorks)
{
    event::EventQueue::clear(); // the tree leaves the handler chain with it
    // A fresh tree without the OptionsLayout sliders; the watcher is registered again so that
    // drain() still sees posted events.
    ComponentTree::reset();
    event::EventQueue::registerHandler(&watcher, 0);
    tree = &ComponentTree::getInstance();
    OptionsScreenManager bare(music, nullptr, display.get());
    LogCapture log;
    // A login with the sliders missing logs each missing name, and the event is still not
    // consumed.
    EXPECT_FALSE(bare.handleEvent(event::Event(event::LoginUserChanged)));
    EXPECT_TRUE(log.contains("Couldn't find component of correct type with name: [GammaSlider]"));
    // An FX change still posts one volume notice even though its slider is missing.
    EXPECT_FALSE(bare.handleEvent(event::Event(event::MajorChange, "FXVolumeSlider", {}, 0, 0, 0, 0, 10.0f)));
    EXPECT_EQ(volumeNotices(), 1);
}

// FluidSynth for real (the General MIDI SoundFont, no audio driver): the music slider sets
// the gain of the synthesizer that plays.
TEST_F(OptionsTest, TheMusicSliderDrivesFluidSynth)
{
    const std::string track = std::string("\x00\xC0\x00", 3) + std::string("\x00\x90\x3C\x64", 4) +
                              std::string("\x30\x80\x3C\x00", 4) + std::string("\x00\xFF\x2F\x00", 4);
    std::string midi = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk";
    // The track chunk's length is three zero bytes followed by the track size as a single char, so
    // this holds only for tracks shorter than 256 bytes.
    midi += std::string("\x00\x00\x00", 3) + static_cast<char>(track.size()) + track;
    periphtest::writeGameFile("sounds/optionsnote.mid", midi);
    const util::RegEntry& tracks = util::RegistryMap::instance()->get("user/audio/midiTracks");
    // Points the user's MIDI track list at the written file, so that the synthesizer below has it
    // to play.
    tracks.setString(consoletest::programDirectory() + "/sounds/optionsnote.mid");

    FluidMusicCommands fluid(false);
    MIDIAudio synth(fluid, gameMixer());
    synth.open(1, 0);
    ASSERT_TRUE(synth.playTrack(1, false));
    OptionsScreenManager fluidOptions(synth, nullptr, display.get());
    // 40 on the music slider reaches both the output gain (0.4) and the synthesizer's own volume
    // (40).
    EXPECT_FALSE(fluidOptions.handleEvent(event::Event(event::MajorChange, "CDVolumeSlider", {}, 0, 0, 0, 0, 40.0f)));
    EXPECT_NEAR(outputGain(OutputLine::Music), 0.4f, 0.001f);
    EXPECT_NEAR(synth.getVolume(), 40.0f, 0.01f);
    // Rendering 4410 frames must still succeed after the volume change.
    EXPECT_TRUE(fluid.render(4410));
    synth.close();
    // Gone again, so that the default track list serves the other tests.
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(std::getenv("OMBRIX_SETTINGS_DIR")) / "user", ignored);
    periphtest::removeGameFile("sounds/optionsnote.mid");
}

} // namespace
