// The shipped sounds and music for real: the sound map over QSound on OpenAL Soft (with
// ALSOFT_DRIVERS=null) and every MIDI file of the default list played to its end in
// FluidSynth with the General MIDI SoundFont and no audio driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameFolder.h"
#include "LogCapture.h"
#include "event/EventQueue.h"
#include "platforms/FluidMusicCommands.h"
#include "sound/QSound.h"
#include "sound/SoundFX.h"
#include "util/commands/CommandTestSupport.h"
#include "util/StringUtil.h"

namespace {

TEST(GameAudio, SoundMapLoadsEverySoundOverOpenAL)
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
    EXPECT_EQ(log.text(), "");
    EventQueue::clear();
}

TEST(GameAudio, EveryMusicFilePlaysToItsEndInFluidSynth)
{
    gamefolder::useAsProgramDirectory();
    for (const char* name : {"sounds/OxQel2.mid", "sounds/OXDemo.mid", "sounds/race2b.mid"}) {
        SCOPED_TRACE(name);
        FluidMusicCommands commands(false);
        int32_t id = 0;
        ASSERT_EQ(commands.openSequencer((gamefolder::path() / name).string(), id), 0u);
        ASSERT_EQ(commands.play(id, false, 0, 0), 0u);
        int32_t rendered = 0;
        const int32_t limit = 44100 * 600; // ten minutes of sound
        while (!commands.isDone(id) && rendered < limit) {
            ASSERT_TRUE(commands.render(44100));
            rendered += 44100;
        }
        EXPECT_TRUE(commands.isDone(id));
        EXPECT_GT(rendered, 44100 * 10); // our tunes last longer than ten seconds
        EXPECT_EQ(commands.close(id), 0u);
    }
}

} // namespace
