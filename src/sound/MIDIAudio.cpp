/*
 * Implements MIDIAudio on the CDAudio state: track numbers index a list of MIDI file paths that
 * internalInit reads from "user/audio/midiTracks" or a built-in list. playTrack opens a sequencer
 * on the chosen file and plays it through the same command layer, stop closes it, and AudioTrace
 * logs entry and exit of each operation when log class 's' is on.
 */
#include "sound/CDAudio.h"

#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

namespace {

// "Audio: Entering ..." and "Audio: Leaving ..." lines (class 's') around an operation.
class AudioTrace {
public:
    explicit AudioTrace(const char* name) : mName(name)
    {
        if (ErrorLog::isEnabled('s'))
            ErrorLog::writeLine(std::string("Audio: Entering ") + mName);
    }
    // Runs on every return path, so each entering line gets a matching leaving line.
    ~AudioTrace()
    {
        if (ErrorLog::isEnabled('s'))
            ErrorLog::writeLine(std::string("Audio: Leaving ") + mName);
    }
    AudioTrace(const AudioTrace&) = delete;
    AudioTrace& operator=(const AudioTrace&) = delete;

private:
    const char* mName;
};

} // namespace

MIDIAudio* MIDIAudio::getInstance()
{
    // Built once, on the first call, and kept until program exit.
    static MIDIAudio instance(gameMusicCommands(), gameMixer());
    return &instance;
}

MIDIAudio::MIDIAudio(MusicCommands& commands, MixerBackend& mixer) : CDAudio(commands, mixer) {}

void MIDIAudio::internalInit()
{
    AudioTrace trace("MIDI::internalInit");
    CDAudio::internalInit();
    mPlaying = false;
    mTrackList.clear();
    const util::RegEntry& tracks = util::RegistryMap::instance()->get("user/audio/midiTracks");
    if (tracks.exists())
        tokenize(tracks.getString(), ";,", mTrackList);
    else
        mTrackList = {"sounds\\OxQel2.mid", "sounds\\OxQel2.mid", "sounds\\OXDemo.mid", "sounds\\race2b.mid"};
}

bool MIDIAudio::init(Window window)
{
    AudioTrace trace("MIDI::init");
    internalInit();
    mNotifyWindow = window;
    mMixer.reset();
    // Always answers true; the mixer is made for the synthesizer line, not the CD line.
    createMixer(MixerSynthesizer);
    return true;
}

bool MIDIAudio::close()
{
    AudioTrace trace("MIDI::close");
    // Only stops: unlike the base close it sends no separate close and keeps the mixer.
    return stop();
}

int32_t MIDIAudio::getNumTracks()
{
    mTrackCount = static_cast<int32_t>(mTrackList.size());
    return mTrackCount;
}

bool MIDIAudio::playTrack(int32_t track, bool loop)
{
    AudioTrace trace("MIDI::playTrack");
    // No list entry to play: said so, and the music that plays goes on.
    if (track < 1 || mTrackList.empty()) {
        ErrorLog::error("MIDIAudio::playTrack(%d): no such track in a list of %d.\n", track,
                        static_cast<int32_t>(mTrackList.size()));
        return false;
    }
    stop();
    // Past-the-end numbers play the last file: with four entries, track 9 becomes 4 and opens
    // entry index 3.
    if (track >= getNumTracks())
        track = mTrackCount;
    int32_t id = 0;
    // A failed open is logged, yet play is still sent with whatever id came back, and the device
    // is marked open.
    if (command(mCommands.openSequencer(mTrackList[static_cast<std::size_t>(track - 1)], id)))
        mSequencerHeld = true;
    else
        logError();
    mDeviceId = id;
    mOpen = true;
    mLoopingTrack = loop ? track : -1;
    if (!command(mCommands.play(mDeviceId, mNotifyWindow != 0, 0, 0))) {
        logError();
        return false;
    }
    mPlaying = true;
    return true;
}

bool MIDIAudio::stop()
{
    AudioTrace trace("MIDI::stop");
    // A sequencer whose play failed is closed too, so none is left open.
    if (!mPlaying && !mSequencerHeld)
        return true;
    const bool closed = command(mCommands.close(mDeviceId));
    mPlaying = false;
    mSequencerHeld = false;
    // State is cleared even when the close fails, so a later stop does not try to close again.
    mDeviceId = 0;
    mLoopingTrack = -1;
    if (!closed) {
        logError();
        return false;
    }
    return true;
}
