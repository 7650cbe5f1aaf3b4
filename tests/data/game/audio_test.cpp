// The shipped sounds and music for real: the sound map over QSound on OpenAL Soft (with
// ALSOFT_DRIVERS=null) and every MIDI file of the default list played to its end in
// FluidSynth with the General MIDI SoundFont and no audio driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "GameFolder.h"
#include "LogCapture.h"
#include "event/EventQueue.h"
#include "platforms/FluidMusicCommands.h"
#include "platforms/OutputGains.h"
#include "sound/QSound.h"
#include "sound/SoundFX.h"
#include "util/commands/CommandTestSupport.h"
#include "util/StringUtil.h"

namespace {

TEST(GameAudio, SoundMapAndWorldSoundsLoadOverOpenAL)
{
    gamefolder::useAsProgramDirectory();
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    ScopedLogFilter filter("e");
    QSound sound;
    ASSERT_TRUE(sound.init(16, 22050)); // logs that it started, in the error class
    LogCapture log;
    int playLines = 0;
    {
        SoundFX fx("sounds/sounds.map", &sound);
        std::vector<std::string> lines;
        splitLines(gamefolder::fileText("sounds/sounds.map"), lines, false);
        for (const std::string& line : lines) {
            std::vector<std::string> tokens;
            tokenize(line, "=, \t\r\n", tokens);
            if (tokens.size() >= 3 && tokens[0][0] != '\''
                && (tokens[1] == "play" || tokens[1] == "play1" || tokens[1] == "loop"))
                ++playLines;
        }
        int sounds = 0;
        for (const auto& [type, action] : fx.actions())
            if (action.kind == SoundFX::Play || action.kind == SoundFX::PlayOnce) {
                EXPECT_GT(action.soundId, 0) << type;
                ++sounds;
            }
        EXPECT_EQ(sounds, playLines);
    }
    EXPECT_GT(playLines, 0);
    // The sounds the game's classes play in the arena: engines, bumps, rockets.
    for (const char* name : {"sounds/engine.wav", "sounds/bump.wav", "sounds/launch.wav", "sounds/explosion.wav"})
        EXPECT_GT(sound.loadSound(name), 0) << name;
    EXPECT_EQ(log.text(), "");
    EventQueue::clear();
}

// Every tune plays to its end, and at the options screen's starting music volume (80) it
// peaks where a player hears it beside the effects: between -12 and -1 dBFS.
TEST(GameAudio, EveryMusicFilePlaysToItsEndInFluidSynthAtALevelThatIsHeard)
{
    gamefolder::useAsProgramDirectory();
    setOutputGain(OutputLine::Music, 0.8f);
    for (const char* name : {"sounds/OxQel2.mid", "sounds/OXDemo.mid", "sounds/race2b.mid"}) {
        SCOPED_TRACE(name);
        FluidMusicCommands commands(false);
        int32_t id = 0;
        ASSERT_EQ(commands.openSequencer((gamefolder::path() / name).string(), id), 0u);
        ASSERT_EQ(commands.play(id, false, 0, 0), 0u);
        int32_t rendered = 0;
        const int32_t limit = 44100 * 600; // ten minutes of sound
        std::vector<float> left(4410), right(4410);
        float peak = 0.0f;
        while (!commands.isDone(id) && rendered < limit) {
            float* out[2] = {left.data(), right.data()};
            ASSERT_EQ(commands.renderInto(4410, 0, nullptr, 2, out), 0);
            for (std::size_t i = 0; i < left.size(); ++i)
                peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
            rendered += 4410;
        }
        EXPECT_TRUE(commands.isDone(id));
        EXPECT_GT(rendered, 44100 * 10); // our tunes last longer than ten seconds
        const float dbfs = 20.0f * std::log10(std::max(peak, 1e-6f));
        std::printf("[ music    ] %s peaks at %.1f dBFS at volume 80\n", name, dbfs);
        EXPECT_GT(dbfs, -12.0f);
        EXPECT_LT(dbfs, -1.0f);
        EXPECT_EQ(commands.close(id), 0u);
    }
    setOutputGain(OutputLine::Music, 1.0f);
}

} // namespace
