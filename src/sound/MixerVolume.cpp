/*
 * Controls one mixer line's volume as a percentage through MixerBackend. The constructor opens the
 * mixer, finds the line for the chosen type and its volume control, and saves the current
 * percentage; the destructor writes that back and then closes the mixer. Each step stores its
 * result in mLastResult and logs a failure but carries on, so later calls work with whatever the
 * failed steps left.
 */
#include "sound/MixerVolume.h"

#include "util/ErrorLog.h"

namespace {

// The text of a result code of mixerGetLineControls and mixerSetControlDetails; null for
// one without a text of its own.
const char* resultText(int32_t result, bool gettingControls)
{
    switch (result) {
    case MMSYSERR_BADDEVICEID:
        return "The hmxobj parameter specifies an invalid device identifier.";
    case MMSYSERR_INVALHANDLE:
        return "The hmxobj parameter specifies an invalid handle.";
    case MMSYSERR_NODRIVER:
        return "No mixer device is available for the object specified by hmxobj.";
    case MMSYSERR_INVALFLAG:
        return "One or more flags are invalid.";
    case MMSYSERR_INVALPARAM:
        return "One or more parameters are invalid.";
    case MIXERR_INVALLINE:
        // Setting a control gets no text for this code, so setVolumePercentage logs nothing for
        // it.
        return gettingControls ? "The audio line reference is invalid." : nullptr;
    case MIXERR_INVALCONTROL:
        return "The control reference is invalid.";
    default:
        return nullptr;
    }
}

} // namespace

MixerVolume::MixerVolume(MixerType type) : MixerVolume(type, gameMixer()) {}

MixerVolume::MixerVolume(MixerType type, MixerBackend& mixer) : mMixer(mixer)
{
    mLastResult = mMixer.open();
    if (mLastResult != MMSYSERR_NOERROR)
        ErrorLog::error("MixerVolume::MixerVolume(MixerType): Couldn't open the Windows mixer.\n");

    uint32_t componentType = 0;
    switch (type) {
    case MixerWaveOut:
        componentType = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
        break;
    case MixerCompactDisc:
        componentType = MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC;
        break;
    case MixerSynthesizer:
        componentType = MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER;
        break;
    // An unknown type leaves componentType at 0, which is still passed on to getLineInfo.
    default:
        ErrorLog::error("MixerVolume::MixerVolume(MixerType): Invalid enum passed to constructor, sound mixing "
                        "will fail.\n");
        break;
    }
    mLastResult = mMixer.getLineInfo(componentType, mLineId);
    if (mLastResult != MMSYSERR_NOERROR)
        ErrorLog::error("MixerVolume::MixerVolume(MixerType): mixerGetLineInfo failed.\n");

    mLastResult = mMixer.getVolumeControl(mLineId, mControl);
    if (mLastResult != MMSYSERR_NOERROR) {
        if (const char* text = resultText(mLastResult, true))
            ErrorLog::error("MixerVolume::MixerVolume(MixerType): mixerGetLineControls: %s\n", text);
        ErrorLog::error("MixerVolume::MixerVolume(MixerType): mixerGetLineControls failed.\n");
    }
    // Read once the control is known; -1 here marks a failed read.
    mSavedVolume = getVolumePercentage();
}

MixerVolume::~MixerVolume()
{
    // A failed first read left -1: putting that back would mute the line.
    if (mSavedVolume >= 0.0f)
        setVolumePercentage(mSavedVolume);
    // Closed after the restore, which needs the mixer still open.
    mMixer.close();
}

void MixerVolume::setVolumePercentage(float percent)
{
    // A negated test, so NaN also becomes 0.
    if (!(percent >= 0.0f))
        percent = 0.0f;
    if (percent > 100.0f)
        percent = 100.0f;
    // The product is taken at double precision, so that 100 % of 0..65535 falls just short
    // of the maximum (the single-precision factor 0.01 is below a hundredth).
    const double range = static_cast<double>(mControl.maximum) - static_cast<double>(mControl.minimum);
    // On 0..65535, 50 % gives 65535 × 0.4999999888 ≈ 32767.4993, truncated to 32767; 100 % gives
    // about 65534.9985, truncated to 65534.
    const double scaled = range * (static_cast<double>(percent) * static_cast<double>(0.01f));
    // The cast truncates toward zero; a negative product, which only a maximum below the minimum
    // can give, is held at 0 so the value stays at the minimum.
    const uint32_t value = mControl.minimum + static_cast<uint32_t>(scaled > 0.0 ? scaled : 0.0);
    mLastResult = mMixer.setControlValue(mControl.controlId, value);
    if (mLastResult != MMSYSERR_NOERROR) {
        if (const char* text = resultText(mLastResult, false))
            ErrorLog::error("MixerVolume::setVolumePercentage(): mixerSetControlDetails: %s\n", text);
    }
}

float MixerVolume::getVolumePercentage()
{
    uint32_t value = 0;
    mLastResult = mMixer.getControlValue(mControl.controlId, value);
    if (mLastResult != MMSYSERR_NOERROR) {
        ErrorLog::error("MixerVolume::getVolumePercentage(): mixerGetControlDetails failed.\n");
        // -1 marks a failed read; the destructor uses it to skip the restore.
        return -1.0f;
    }
    // An empty or reversed range reads as 0 instead of dividing by zero or going negative.
    if (mControl.maximum <= mControl.minimum)
        return 0.0f;
    const double range = static_cast<double>(mControl.maximum) - static_cast<double>(mControl.minimum);
    // A value of 32767 on 0..65535 reads as about 49.999 %.
    return static_cast<float>((static_cast<double>(value) - mControl.minimum) / range * 100.0);
}
