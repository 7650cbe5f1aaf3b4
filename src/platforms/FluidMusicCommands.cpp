/*
 * Plays MIDI sequencer files for the game's music commands through one FluidSynth synthesizer, and
 * reports CD audio as absent. openSequencer makes the synthesizer on first use (ensureSynth),
 * starts the SoundFont load on a thread of its own, adds one player per device id and, when asked
 * for, starts FluidSynth's audio driver, whose thread calls renderInto; without a driver the
 * caller calls render. Both rendering paths wait for the SoundFont, render under mLock and then
 * post end notices (noticeEnds). The main thread's commands take the same lock, so no player
 * changes in the middle of a render.
 */
#include "platforms/FluidMusicCommands.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <future>
#include <vector>

#include "platforms/MusicNotices.h"
#include "platforms/OutputGains.h"
#include "util/ErrorLog.h"
#include "util/assets/DiskPath.h"

namespace {

// The synthesizer's gain at full music volume; the music line scales it. FluidSynth's own
// default (0.2) left the General MIDI SoundFont's tunes some 20 dB under the effects; at
// this gain the loudest peaks about 5 dB below full scale at the starting volume of 80.
constexpr float BaseGain = 1.1f;

// The SoundFonts tried in order when the caller gives none; the first regular file among them is
// used.
std::vector<std::string> systemSoundFonts()
{
    return {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"};
}

// True only for an existing regular file, so a directory or a missing path of that name is
// skipped.
bool isFile(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The audio driver's C callback: openSequencer passes `this` as the data pointer, and each buffer
// request goes on to renderInto.
int driverCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[])
{
    return static_cast<FluidMusicCommands*>(data)->renderInto(len, nfx, fx, nout, out);
}

} // namespace

struct FluidMusicCommands::Impl {
    // One open sequencer: its player, whether its end should post a notice, and whether pause
    // stopped it, so that resume restarts it and noticeEnds does not take that stop for its end.
    struct Sequence {
        fluid_player_t* player = nullptr;
        bool notify = false;
        bool paused = false;
    };

    bool useDriver = false;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    // These two flags keep a failed synthesizer or driver setup from being tried again on every
    // open.
    bool synthFailed = false;
    bool driverFailed = false;
    bool presetsSet = false;
    std::vector<std::string> soundFonts;
    // The SoundFont loads on a thread of its own while the game goes on starting: rendering
    // waits for it, and the main thread reports a failure once (reportSoundFont).
    std::shared_future<bool> soundFontLoad;
    std::string soundFont;
    bool soundFontReported = false;
    std::map<int32_t, Sequence> sequences;
    // Ids count up from 1 and are not handed out again, so the id of a closed sequencer stays
    // invalid.
    int32_t nextId = 1;

    // Renders into the buffers, the General MIDI defaults set on every channel first time.
    int process(int len, int nfx, float* fx[], int nout, float* out[])
    {
        // Both callers wait for the SoundFont load first, so the reset finds the loaded presets.
        if (!presetsSet) {
            fluid_synth_program_reset(synth);
            presetsSet = true;
        }
        return fluid_synth_process(synth, len, nfx, fx, nout, out);
    }

    // The pointer stays valid until that id is erased; every caller uses it under mLock.
    Sequence* find(int32_t id)
    {
        const auto found = sequences.find(id);
        return found == sequences.end() ? nullptr : &found->second;
    }
};

FluidMusicCommands::FluidMusicCommands(bool useAudioDriver) : FluidMusicCommands(useAudioDriver, systemSoundFonts()) {}

FluidMusicCommands::FluidMusicCommands(bool useAudioDriver, std::vector<std::string> soundFonts)
    : mImpl(std::make_unique<Impl>())
{
    mImpl->useDriver = useAudioDriver;
    mImpl->soundFonts = std::move(soundFonts);
}

FluidMusicCommands::~FluidMusicCommands()
{
    Impl& s = *mImpl;
    if (s.driver != nullptr)
        delete_fluid_audio_driver(s.driver); // the output thread ends before anything else goes
    // The load thread still uses the synthesizer, so it must end (this waits) before the
    // synthesizer is freed below.
    reportSoundFont(true);
    const std::lock_guard<std::mutex> guard(mLock);
    if (s.synth != nullptr)
        setOutputGainApplier(OutputLine::Music, nullptr, nullptr);
    // Players go before the synthesizer they play on.
    for (auto& [id, sequence] : s.sequences) {
        fluid_player_stop(sequence.player);
        delete_fluid_player(sequence.player);
    }
    s.sequences.clear();
    if (s.synth != nullptr)
        delete_fluid_synth(s.synth);
    if (s.settings != nullptr)
        delete_fluid_settings(s.settings);
}

bool FluidMusicCommands::ensureSynth()
{
    Impl& s = *mImpl;
    if (s.synth != nullptr)
        return true;
    if (s.synthFailed)
        return false;
    s.synthFailed = true; // set up once: a failure is not retried on every track
    // The first candidate that exists as a file wins; later ones are not checked.
    const std::string* soundFont = nullptr;
    for (const std::string& candidate : s.soundFonts)
        if (isFile(candidate)) {
            soundFont = &candidate;
            break;
        }
    if (soundFont == nullptr) {
        ErrorLog::error("FluidMusicCommands: no General MIDI SoundFont found (package fluid-soundfont-gm).\n");
        return false;
    }
    s.settings = new_fluid_settings();
    if (s.settings == nullptr)
        return false;
    fluid_settings_setnum(s.settings, "synth.sample-rate", 44100.0);
    // The gain starts at the music line's current volume; later volume changes come through the
    // applier set below.
    fluid_settings_setnum(s.settings, "synth.gain", BaseGain * outputGain(OutputLine::Music));
    // Samples load only when a preset is used, which keeps the background load short.
    fluid_settings_setint(s.settings, "synth.dynamic-sample-loading", 1);
    // The players advance with the rendered samples, on whichever thread renders.
    fluid_settings_setstr(s.settings, "player.timing-source", "sample");
    s.synth = new_fluid_synth(s.settings);
    if (s.synth == nullptr) {
        ErrorLog::error("FluidMusicCommands: couldn't set up the synthesizer with %s.\n", soundFont->c_str());
        return false;
    }
    // Reading the SoundFont would hold up the game's start, so a thread of its own does it.
    // The channels' presets are set by the first rendering (presetsSet), not now: that loads
    // the samples of the default instruments.
    s.soundFont = *soundFont;
    // The lambda copies the synthesizer pointer and the path, so the thread does not touch Impl;
    // the future is shared so that the driver thread and the main thread can both wait on it.
    s.soundFontLoad = std::async(std::launch::async, [synth = s.synth, path = s.soundFont] {
                          return fluid_synth_sfload(synth, path.c_str(), 0) != FLUID_FAILED;
                      }).share();
    // Volume changes call this with the synthesizer as data, so BaseGain stays the full-volume
    // gain: a line gain of 0.5 gives a synthesizer gain of 0.55.
    setOutputGainApplier(
        OutputLine::Music,
        [](void* synth, float gain) { fluid_synth_set_gain(static_cast<fluid_synth_t*>(synth), BaseGain * gain); },
        s.synth);
    // Reached only on success; every early return above leaves synthFailed set.
    s.synthFailed = false;
    return true;
}

void FluidMusicCommands::awaitSoundFont()
{
    // Set before the first rendering can start (the driver's thread starts after it) and
    // never again; waiting on a shared future from several threads is safe.
    if (mImpl->soundFontLoad.valid())
        mImpl->soundFontLoad.wait();
}

void FluidMusicCommands::reportSoundFont(bool wait)
{
    Impl& s = *mImpl;
    if (s.soundFontReported || !s.soundFontLoad.valid())
        return;
    // Without wait a zero-length wait_for only polls, so a command on the main thread never stalls
    // on the load; the report waits for a later command.
    if (!wait && s.soundFontLoad.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    s.soundFontReported = true;
    if (!s.soundFontLoad.get())
        ErrorLog::error("FluidMusicCommands: couldn't set up the synthesizer with %s.\n", s.soundFont.c_str());
}

// No CD audio device exists here: every open fails with this code, and countCdAudioDevices reports
// 0.
uint32_t FluidMusicCommands::openCdAudio(int32_t, int32_t&) { return MCIERR_INVALID_DEVICE_NAME; }

uint32_t FluidMusicCommands::setTimeFormatTmsf(int32_t deviceId)
{
    const std::lock_guard<std::mutex> guard(mLock);
    // A MIDI sequencer has no time format to set; this only checks that the id is open.
    return mImpl->find(deviceId) != nullptr ? 0 : MCIERR_INVALID_DEVICE_ID;
}

uint32_t FluidMusicCommands::openSequencer(const std::string& file, int32_t& deviceId)
{
    reportSoundFont(false);
    const std::string path = assets::resolveNoCase(file);
    // Checked before the lock, so a missing file neither takes the lock nor sets up FluidSynth.
    if (!isFile(path))
        return MCIERR_FILE_NOT_FOUND;
    {
        const std::lock_guard<std::mutex> guard(mLock);
        Impl& s = *mImpl;
        if (!ensureSynth())
            return MCIERR_CANNOT_LOAD_DRIVER;
        fluid_player_t* player = new_fluid_player(s.synth);
        if (player == nullptr)
            return MCIERR_CANNOT_LOAD_DRIVER;
        // A file the player will not take frees the player and uses no id.
        if (fluid_player_add(player, path.c_str()) != FLUID_OK) {
            delete_fluid_player(player);
            return MCIERR_INVALID_FILE;
        }
        // The id is taken only once the player is ready, so failed opens use none.
        deviceId = s.nextId++;
        // operator[] adds the entry with notify and paused false.
        s.sequences[deviceId].player = player;
    }
    // The output starts outside the lock: its thread takes the lock to render.
    Impl& s = *mImpl;
    // The driver starts at the first successful open, once the synthesizer and its settings exist;
    // a failure is logged once and not retried.
    if (s.useDriver && s.driver == nullptr && !s.driverFailed) {
        // The driver calls back with `this`, so the object must outlive the driver; the destructor
        // deletes it first.
        s.driver = new_fluid_audio_driver2(s.settings, driverCallback, this);
        if (s.driver == nullptr) {
            s.driverFailed = true;
            ErrorLog::error("FluidMusicCommands: no audio output for the music.\n");
        }
    }
    return 0;
}

uint32_t FluidMusicCommands::play(int32_t deviceId, bool notify, int32_t, int32_t)
{
    reportSoundFont(false);
    const std::lock_guard<std::mutex> guard(mLock);
    Impl::Sequence* sequence = mImpl->find(deviceId);
    if (sequence == nullptr)
        return MCIERR_INVALID_DEVICE_ID;
    // notify is set anew on each play; stop clears it, so a stopped track posts nothing.
    sequence->notify = notify;
    sequence->paused = false;
    return fluid_player_play(sequence->player) == FLUID_OK ? 0 : MCIERR_INVALID_FILE;
}

template <class Action>
uint32_t FluidMusicCommands::forEachSequence(int32_t deviceId, bool silence, Action action)
{
    const std::lock_guard<std::mutex> guard(mLock);
    Impl& s = *mImpl;
    bool found = false;
    for (auto& [id, sequence] : s.sequences) {
        if (deviceId == MCI_ALL_DEVICE_ID || id == deviceId) {
            found = true;
            action(sequence.player, sequence.notify, sequence.paused);
        }
    }
    // Notes are silenced only when some player was acted on, so that no note a stopped player
    // started keeps sounding.
    if (found && silence && s.synth != nullptr)
        fluid_synth_all_notes_off(s.synth, -1);
    // The all-devices id succeeds even with no sequencer open; an unknown single id fails.
    return found || deviceId == MCI_ALL_DEVICE_ID ? 0 : MCIERR_INVALID_DEVICE_ID;
}

uint32_t FluidMusicCommands::stop(int32_t deviceId)
{
    return forEachSequence(deviceId, true, [](fluid_player_t* player, bool& notify, bool&) {
        notify = false;
        fluid_player_stop(player);
    });
}

uint32_t FluidMusicCommands::pause(int32_t deviceId)
{
    return forEachSequence(deviceId, true, [](fluid_player_t* player, bool&, bool& paused) {
        // Only a playing player is marked paused, so resume does not restart one that had finished
        // or was stopped.
        if (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING) {
            paused = true; // the player stops where it is; its end is not reached
            fluid_player_stop(player);
        }
    });
}

uint32_t FluidMusicCommands::resume(int32_t deviceId)
{
    // Resuming plays new notes, so nothing is silenced.
    return forEachSequence(deviceId, false, [](fluid_player_t* player, bool&, bool& paused) {
        if (paused) {
            paused = false;
            fluid_player_play(player);
        }
    });
}

uint32_t FluidMusicCommands::close(int32_t deviceId)
{
    const std::lock_guard<std::mutex> guard(mLock);
    Impl& s = *mImpl;
    const auto found = s.sequences.find(deviceId);
    if (found == s.sequences.end())
        return MCIERR_INVALID_DEVICE_ID;
    fluid_player_stop(found->second.player);
    delete_fluid_player(found->second.player);
    s.sequences.erase(found);
    if (s.synth != nullptr)
        fluid_synth_all_sounds_off(s.synth, -1);
    return 0;
}

uint32_t FluidMusicCommands::status(int32_t deviceId, MusicStatusItem item, int32_t, uint32_t& value)
{
    const std::lock_guard<std::mutex> guard(mLock);
    if (mImpl->find(deviceId) == nullptr)
        return MCIERR_INVALID_DEVICE_ID;
    switch (item) {
    // Each sequencer counts as one track and is ready once open; every other item is unsupported.
    case MusicStatusItem::NumberOfTracks:
    case MusicStatusItem::Ready:
        value = 1;
        return 0;
    default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

uint32_t FluidMusicCommands::countCdAudioDevices(uint32_t& count)
{
    count = 0;
    return 0;
}

bool FluidMusicCommands::render(int32_t frames)
{
    if (frames <= 0)
        return false;
    // Both steps run before the lock is taken: the font is fully loaded before any rendering, and
    // a failed load is logged here.
    awaitSoundFont();
    reportSoundFont(true);
    // The samples go to scratch buffers and are dropped; this path only moves the players on and
    // posts notices, e.g. at 44100 Hz render(44100) advances playback one second.
    std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
    float* out[2] = {left.data(), right.data()};
    const std::lock_guard<std::mutex> guard(mLock);
    if (mImpl->synth == nullptr)
        return false;
    mImpl->process(frames, 0, nullptr, 2, out);
    noticeEnds();
    return true;
}

int FluidMusicCommands::renderInto(int len, int nfx, float* fx[], int nout, float* out[])
{
    // FluidSynth adds into the buffers.
    for (int i = 0; i < nfx; ++i)
        std::memset(fx[i], 0, sizeof(float) * static_cast<std::size_t>(len));
    for (int i = 0; i < nout; ++i)
        std::memset(out[i], 0, sizeof(float) * static_cast<std::size_t>(len));
    // Waiting without the lock keeps the main thread's commands from blocking behind the load.
    awaitSoundFont();
    const std::lock_guard<std::mutex> guard(mLock);
    // Before the synthesizer exists the zeroed buffers play as silence.
    if (mImpl->synth == nullptr)
        return FLUID_OK;
    const int result = mImpl->process(len, nfx, fx, nout, out);
    noticeEnds();
    return result;
}

bool FluidMusicCommands::isDone(int32_t deviceId)
{
    const std::lock_guard<std::mutex> guard(mLock);
    Impl::Sequence* sequence = mImpl->find(deviceId);
    // An unknown id reads as not done rather than an error.
    return sequence != nullptr && fluid_player_get_status(sequence->player) == FLUID_PLAYER_DONE;
}

void FluidMusicCommands::noticeEnds()
{
    for (auto& [id, sequence] : mImpl->sequences) {
        // Clearing notify first means each ended play posts a single notice, though this runs
        // after every rendered buffer.
        if (sequence.notify && !sequence.paused && fluid_player_get_status(sequence.player) == FLUID_PLAYER_DONE) {
            sequence.notify = false;
            postMusicNotice(MCI_NOTIFY_SUCCESSFUL, id);
        }
    }
}

std::string musicErrorText(uint32_t error)
{
    switch (error) {
    case 0:
        return "The command succeeded.";
    case MCIERR_INVALID_DEVICE_ID:
        return "The device id does not name an open music device.";
    case MCIERR_INVALID_DEVICE_NAME:
        return "There is no such music device (no CD audio drive is present).";
    case MCIERR_CANNOT_LOAD_DRIVER:
        return "The MIDI synthesizer could not be set up.";
    case MCIERR_UNSUPPORTED_FUNCTION:
        return "The music device does not support this command.";
    case MCIERR_FILE_NOT_FOUND:
        return "The music file could not be found.";
    case MCIERR_INVALID_FILE:
        return "The music file could not be played.";
    default:
        // Any code this class does not return is named by its number.
        return "Unknown error " + std::to_string(error) + ".";
    }
}

MusicCommands& gameMusicCommands()
{
    // A function-local static: made on the first call, with the audio driver on, and destroyed at
    // program exit.
    static FluidMusicCommands commands(true);
    return commands;
}
