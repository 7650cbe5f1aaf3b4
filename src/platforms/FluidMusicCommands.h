#pragma once
// The music command layer over FluidSynth. One synthesizer, made at the first sequencer
// open, plays every sequencer's MIDI player; its SoundFont loads on a thread of its own,
// which the first rendering waits for, so that reading it does not hold up the caller. With an audio driver
// FluidSynth's own output thread renders; without one (tests, headless) the caller renders
// with `render`. Either way the rendering thread notices a player that reached its end and
// posts the notice; a mutex guards the players against the main thread's commands.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platforms/MusicCommands.h"

class FluidMusicCommands : public MusicCommands {
public:
    explicit FluidMusicCommands(bool useAudioDriver);
    // With the SoundFonts to try in order in place of the system's General MIDI ones.
    FluidMusicCommands(bool useAudioDriver, std::vector<std::string> soundFonts);
    ~FluidMusicCommands() override;
    FluidMusicCommands(const FluidMusicCommands&) = delete;
    FluidMusicCommands& operator=(const FluidMusicCommands&) = delete;

    uint32_t openCdAudio(int32_t index, int32_t& deviceId) override;
    uint32_t setTimeFormatTmsf(int32_t deviceId) override;
    uint32_t openSequencer(const std::string& file, int32_t& deviceId) override;
    uint32_t play(int32_t deviceId, bool notify, int32_t from, int32_t to) override;
    uint32_t stop(int32_t deviceId) override;
    uint32_t pause(int32_t deviceId) override;
    uint32_t resume(int32_t deviceId) override;
    uint32_t close(int32_t deviceId) override;
    uint32_t status(int32_t deviceId, MusicStatusItem item, int32_t track, uint32_t& value) override;
    uint32_t countCdAudioDevices(uint32_t& count) override;
    std::string errorText(uint32_t error) override { return musicErrorText(error); }

    // Renders `frames` stereo frames without an audio driver; false when no synthesizer
    // exists. Posts the notices of players that ended.
    bool render(int32_t frames);
    // Whether the sequencer's player has reached its end (false for an unknown id).
    bool isDone(int32_t deviceId);

    // Called by the audio driver's thread.
    int renderInto(int len, int nfx, float* fx[], int nout, float* out[]);

private:
    struct Impl;
    bool ensureSynth();
    // Waits until the SoundFont has loaded (any thread, the lock not held).
    void awaitSoundFont();
    // Main thread: logs a failed SoundFont load once, when it has ended (or waits for it).
    void reportSoundFont(bool wait);
    void noticeEnds(); // the lock held
    // Runs action(player, notify, paused) on the sequence of the id (or every one for
    // MCI_ALL_DEVICE_ID) under the lock; silences the synthesizer after when asked.
    template <class Action>
    uint32_t forEachSequence(int32_t deviceId, bool silence, Action action);

    std::mutex mLock;
    std::unique_ptr<Impl> mImpl;
};
