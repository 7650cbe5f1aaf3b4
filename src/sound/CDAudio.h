#pragma once
// The music devices. CDAudio plays the tracks of an audio CD through the music command
// layer's CD audio device, with notices to the main loop, status queries, mixer volume and
// a check for the game's own music disc. MIDIAudio keeps its device handling but plays
// numbered tracks as MIDI files: track n is the n-th entry (from 1) of the MIDI track
// list. The game's one music device is MIDIAudio::getInstance(); with no CD drive the CD
// paths only ever meet a failed open.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platforms/MixerLines.h"
#include "platforms/MusicCommands.h"
#include "sound/MixerVolume.h"

class CDAudio {
public:
    // The window that receives the notices (the game's one window: any non-zero value).
    using Window = uintptr_t;

    CDAudio(MusicCommands& commands, MixerBackend& mixer);
    virtual ~CDAudio();
    CDAudio(const CDAudio&) = delete;
    CDAudio& operator=(const CDAudio&) = delete;

    // The index of the drive holding the game disc, else minus the device count.
    virtual int32_t openDiscDrive(Window window);
    virtual int32_t getNumDevices();
    // True also when the device could not be opened (so a search goes on).
    virtual bool open(Window window, int32_t index);
    virtual bool close();
    virtual bool playTrack(int32_t track, bool loop);
    virtual bool stop();
    virtual bool pause();
    virtual bool resume();
    virtual bool isPlaying() { return mPlaying; }
    virtual bool isOpen() { return mOpen; }
    virtual bool isGameDisc();
    virtual int32_t getNumTracks();
    virtual int32_t getLength();
    virtual int32_t getTrackLength(int32_t track);
    virtual bool isMediaPresent();
    virtual void reportError();
    virtual void logError();
    // True when a looping track ended: the next track should be played.
    virtual bool mciNotify(int32_t flags, int32_t deviceId);
    virtual void setVolume(float percent);
    virtual float getVolume();
    virtual void internalInit();

    int32_t getDeviceId() const { return mDeviceId; }
    int32_t getLoopingTrack() const { return mLoopingTrack; }
    uint32_t getLastError() const { return mLastError; }

protected:
    // Stores the result of a command as the last error; true on success.
    bool command(uint32_t result);
    // Creates the mixer of the given line unless "user/audio/noMixer" says not to.
    void createMixer(MixerType type);

    MusicCommands& mCommands;
    MixerBackend& mMixerBackend;
    bool mOpen = false;
    bool mPlaying = false;
    std::string mErrorText;
    uint32_t mLastError = 0;
    int32_t mDeviceId = -1;
    Window mNotifyWindow = 0;
    int32_t mLoopingTrack = -1;
    int32_t mTrackCount = 0;
    int32_t mDiscLength = 0;
    std::unique_ptr<MixerVolume> mMixer;
};

class MIDIAudio : public CDAudio {
public:
    // The game's music device, made on first use over FluidSynth and the game's mixer.
    static MIDIAudio* getInstance();

    // Construction runs only CDAudio's reset: the track list stays empty until `open` or
    // `init`.
    MIDIAudio(MusicCommands& commands, MixerBackend& mixer);

    bool close() override;
    bool playTrack(int32_t track, bool loop) override;
    bool stop() override;
    bool isGameDisc() override { return true; }
    int32_t getNumTracks() override;
    int32_t getLength() override { return 1000; }
    int32_t getTrackLength(int32_t) override { return 1000; }
    void internalInit() override;
    virtual bool init(Window window);

    const std::vector<std::string>& getTrackList() const { return mTrackList; }

private:
    std::vector<std::string> mTrackList;
    bool mSequencerHeld = false; // a sequencer is open, whether or not its play worked
};
