#pragma once
// The mixer lines that volume controls read and set: a small mixer interface in the shape
// of the classic system mixer (open, find a source line by component type, find its volume
// control, get and set the control's value), with its result codes. The game's own mixer
// (gameMixer) has three lines over the game's output gains: line 0 the sound effects
// (the OpenAL listener gain), lines 1 (compact disc) and 2 (synthesizer) the music (the
// FluidSynth gain). Their volume controls run from 0 to 65535.

#include <cstdint>

inline constexpr int32_t MMSYSERR_NOERROR = 0;
inline constexpr int32_t MMSYSERR_BADDEVICEID = 2;
inline constexpr int32_t MMSYSERR_INVALHANDLE = 5;
inline constexpr int32_t MMSYSERR_NODRIVER = 6;
inline constexpr int32_t MMSYSERR_INVALFLAG = 10;
inline constexpr int32_t MMSYSERR_INVALPARAM = 11;
inline constexpr int32_t MIXERR_INVALLINE = 1024;
inline constexpr int32_t MIXERR_INVALCONTROL = 1025;

// Component types of the source lines.
inline constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER = 0x1004;
inline constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC = 0x1005;
inline constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT = 0x1008;

struct MixerControl {
    uint32_t controlId = 0;
    uint32_t minimum = 0;
    uint32_t maximum = 0;
};

class MixerBackend {
public:
    virtual ~MixerBackend() = default;
    virtual int32_t open() = 0;
    virtual int32_t getLineInfo(uint32_t componentType, uint32_t& lineId) = 0;
    virtual int32_t getVolumeControl(uint32_t lineId, MixerControl& control) = 0;
    virtual int32_t setControlValue(uint32_t controlId, uint32_t value) = 0;
    virtual int32_t getControlValue(uint32_t controlId, uint32_t& value) = 0;
    virtual void close() = 0;
};

// The game's own mixer, process-wide.
MixerBackend& gameMixer();
