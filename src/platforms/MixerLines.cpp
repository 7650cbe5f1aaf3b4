#include "platforms/MixerLines.h"

#include <cmath>

#include "platforms/OutputGains.h"

namespace {

constexpr uint32_t MaximumValue = 65535;

class GameMixer : public MixerBackend {
public:
    int32_t open() override { return MMSYSERR_NOERROR; }
    // Only the three source types have lines; any other type answers MIXERR_INVALLINE and leaves
    // lineId as it was.
    int32_t getLineInfo(uint32_t componentType, uint32_t& lineId) override
    {
        switch (componentType) {
        case MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT:
            lineId = 0;
            return MMSYSERR_NOERROR;
        case MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC:
            lineId = 1;
            return MMSYSERR_NOERROR;
        case MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER:
            lineId = 2;
            return MMSYSERR_NOERROR;
        default:
            return MIXERR_INVALLINE;
        }
    }
    int32_t getVolumeControl(uint32_t lineId, MixerControl& control) override
    {
        if (lineId > 2)
            return MIXERR_INVALLINE;
        // The control id is the line id itself, with a range of 0 to MaximumValue.
        control = {lineId, 0, MaximumValue};
        return MMSYSERR_NOERROR;
    }
    int32_t setControlValue(uint32_t controlId, uint32_t value) override
    {
        if (controlId > 2)
            return MIXERR_INVALCONTROL;
        // For example, 32768 gives a gain of 32768/65535, about 0.50001.
        setOutputGain(line(controlId), static_cast<float>(value) / MaximumValue);
        return MMSYSERR_NOERROR;
    }
    int32_t getControlValue(uint32_t controlId, uint32_t& value) override
    {
        if (controlId > 2)
            return MIXERR_INVALCONTROL;
        // The value is rounded to the nearest step, so a gain of 0.5 reads back as
        // lround(32767.5), which is 32768.
        value = static_cast<uint32_t>(std::lround(outputGain(line(controlId)) * MaximumValue));
        return MMSYSERR_NOERROR;
    }
    void close() override {}

private:
    static OutputLine line(uint32_t id) { return id == 0 ? OutputLine::Sound : OutputLine::Music; }
};

} // namespace

MixerBackend& gameMixer()
{
    static GameMixer mixer;
    return mixer;
}
