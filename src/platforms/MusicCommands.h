#pragma once
// The command layer of the music devices, in the shape of the classic media control
// commands: open a CD audio device or a MIDI sequencer, play (notifying at the end), stop,
// pause, resume, close, status queries, and texts for the error codes every command
// answers (0 is success). Each open gives a new device id. Notices go to the main loop
// through MusicNotices.h.
//
// The game's layer (gameMusicCommands) has no CD audio device (there is no CD drive), so
// the callers' no-CD paths run; its sequencer is FluidSynth with the General MIDI
// SoundFont of Debian's fluid-soundfont-gm package.

#include <cstdint>
#include <string>

inline constexpr uint32_t MCIERR_INVALID_DEVICE_ID = 257;
inline constexpr uint32_t MCIERR_INVALID_DEVICE_NAME = 263;
inline constexpr uint32_t MCIERR_CANNOT_LOAD_DRIVER = 266;
inline constexpr uint32_t MCIERR_UNSUPPORTED_FUNCTION = 274;
inline constexpr uint32_t MCIERR_FILE_NOT_FOUND = 275;
inline constexpr uint32_t MCIERR_INVALID_FILE = 304;

// The device id that addresses every open device.
inline constexpr int32_t MCI_ALL_DEVICE_ID = -1;

enum class MusicStatusItem { NumberOfTracks, Length, Ready };

class MusicCommands {
public:
    virtual ~MusicCommands() = default;

    // The index-th CD audio device (0 the first).
    virtual uint32_t openCdAudio(int32_t index, int32_t& deviceId) = 0;
    // Positions in tracks/minutes/seconds/frames from now on.
    virtual uint32_t setTimeFormatTmsf(int32_t deviceId) = 0;
    // A sequencer for the MIDI file at a disk path ("\" and letter case are resolved).
    virtual uint32_t openSequencer(const std::string& file, int32_t& deviceId) = 0;
    // Plays from track `from` to track `to` (0: from the start, to the end); with `notify`
    // a notice (MCI_NOTIFY_SUCCESSFUL, device id) is posted when the end is reached.
    virtual uint32_t play(int32_t deviceId, bool notify, int32_t from, int32_t to) = 0;
    virtual uint32_t stop(int32_t deviceId) = 0;
    virtual uint32_t pause(int32_t deviceId) = 0;
    virtual uint32_t resume(int32_t deviceId) = 0;
    virtual uint32_t close(int32_t deviceId) = 0;
    // `track` 0 asks about the whole medium.
    virtual uint32_t status(int32_t deviceId, MusicStatusItem item, int32_t track, uint32_t& value) = 0;
    virtual uint32_t countCdAudioDevices(uint32_t& count) = 0;
    virtual std::string errorText(uint32_t error) = 0;
};

// The text of one of the error codes above ("Unknown error" for others).
std::string musicErrorText(uint32_t error);

// The game's layer, process-wide: FluidSynth playing through its own audio output.
MusicCommands& gameMusicCommands();
