/*
 * Drives a CD audio device through MusicCommands: each command's result passes through `command`,
 * which stores it in mLastError so logError and reportError can turn it into text. open resets the
 * state, opens the drive and sets the time format; playTrack, stop, pause and resume then act on
 * mDeviceId, and status queries read the track count, lengths and readiness. openDiscDrive walks
 * drive indices until isGameDisc matches a known track 5 length. Volume goes through a MixerVolume
 * built at open for the CD line.
 */
#include "sound/CDAudio.h"

#include "util/ErrorLog.h"
#include "util/RegistryMap.h"

namespace {

// Lengths of track 5 on the game's own music disc, as the drive reports them in the
// tracks/minutes/seconds/frames format.
constexpr int32_t GameDiscTrack5Lengths[] = {0x00340403, 0x00340503, 0x00350403};

bool settingIsSet(const char* path)
{
    const util::RegEntry& entry = util::RegistryMap::instance()->get(path);
    // A setting counts as set only when present and its numeric value is non-zero.
    return entry.exists() && entry.getFloat() != 0.0;
}

} // namespace

CDAudio::CDAudio(MusicCommands& commands, MixerBackend& mixer) : mCommands(commands), mMixerBackend(mixer)
{
    // Inside a constructor only this class's version runs; a subclass's reset runs later, when
    // open or init calls it.
    CDAudio::internalInit();
}

CDAudio::~CDAudio() = default;

bool CDAudio::command(uint32_t result)
{
    mLastError = result;
    return result == 0;
}

void CDAudio::createMixer(MixerType type)
{
    if (!settingIsSet("user/audio/noMixer"))
        mMixer = std::make_unique<MixerVolume>(type, mMixerBackend);
}

void CDAudio::internalInit()
{
    mDeviceId = -1;
    mLoopingTrack = -1;
    mOpen = false;
    mPlaying = false;
    mLastError = 0;
    mMixer.reset();
    mTrackCount = 0;
    mErrorText.clear();
}

bool CDAudio::open(Window window, int32_t index)
{
    mMixer.reset();
    internalInit();
    mNotifyWindow = window;
    int32_t id = 0;
    // `id` is used only on success; a failed open logs and still answers true, leaving mOpen false
    // so the commands that check it do nothing.
    if (!command(mCommands.openCdAudio(index, id))) {
        logError();
        // The music volume works without a CD device too: the sequencer plays on this line.
        createMixer(MixerCompactDisc);
        return true;
    }
    mDeviceId = id;
    mOpen = true;
    const bool formatSet = command(mCommands.setTimeFormatTmsf(mDeviceId));
    // The format command's result is kept so that, after the mixer is built, logError reports that
    // command's error; the device stays open even when the format fails.
    const uint32_t formatResult = mLastError;
    createMixer(MixerCompactDisc);
    if (!formatSet) {
        mLastError = formatResult;
        logError();
        return false;
    }
    return true;
}

bool CDAudio::close()
{
    stop();
    if (mOpen && !command(mCommands.close(mDeviceId))) {
        logError();
        return false;
    }
    mMixer.reset();
    return true;
}

bool CDAudio::playTrack(int32_t track, bool loop)
{
    if (!mOpen)
        return false;
    stop();
    uint32_t result = 0;
    // getNumTracks refreshes mTrackCount, keeping the old count when its query fails. A track at
    // or past the count plays the last one with end 0: of 10 tracks, 12 becomes 10, while track 3
    // is sent as 3 to 4.
    if (track >= getNumTracks()) {
        track = mTrackCount;
        result = mCommands.play(mDeviceId, mNotifyWindow != 0, track, 0);
    } else {
        result = mCommands.play(mDeviceId, mNotifyWindow != 0, track, track + 1);
    }
    // Set before the result is checked, so it stays set even when play fails.
    mLoopingTrack = loop ? track : -1;
    if (!command(result)) {
        logError();
        return false;
    }
    mPlaying = true;
    return true;
}

bool CDAudio::stop()
{
    // Nothing to stop counts as success; a failed stop leaves mPlaying and the looping track as
    // they were.
    if (!mOpen || !mPlaying)
        return true;
    const bool stopped = command(mCommands.stop(mDeviceId));
    if (!stopped) {
        logError();
        return false;
    }
    mPlaying = false;
    mLoopingTrack = -1;
    return true;
}

bool CDAudio::pause()
{
    if (!command(mCommands.pause(mDeviceId))) {
        logError();
        return false;
    }
    return true;
}

bool CDAudio::resume()
{
    if (!command(mCommands.resume(mDeviceId))) {
        logError();
        return false;
    }
    return true;
}

int32_t CDAudio::getNumDevices()
{
    uint32_t count = 0;
    if (!command(mCommands.countCdAudioDevices(count))) {
        logError();
        return 0;
    }
    return static_cast<int32_t>(count);
}

int32_t CDAudio::openDiscDrive(Window window)
{
    int32_t devices = 0;
    // open answers true even when the drive did not open, so the count is normally read at index
    // 0; only a first open that fails on the time format leaves it 0, ending the loop there with
    // 0. With 3 devices and the disc in drive 1 the result is 1; with no disc it is -3.
    for (int32_t index = 0;; ++index) {
        if (open(window, index)) {
            if (devices == 0)
                devices = getNumDevices();
            if (isGameDisc())
                return index;
            close();
        }
        if (index + 1 >= devices)
            break;
    }
    return -devices;
}

bool CDAudio::isGameDisc()
{
    if (!isMediaPresent())
        return false;
    // A failed length query gives -1, which matches no known length.
    const int32_t length = getTrackLength(5);
    for (int32_t known : GameDiscTrack5Lengths)
        if (length == known)
            return true;
    // With log class '5' on, the length read from an unknown disc is written out.
    if (ErrorLog::isEnabled('5'))
        ErrorLog::writeLine("T5=" + std::to_string(length));
    return false;
}

int32_t CDAudio::getNumTracks()
{
    uint32_t value = 0;
    if (!command(mCommands.status(mDeviceId, MusicStatusItem::NumberOfTracks, 0, value)))
        logError();
    else
        mTrackCount = static_cast<int32_t>(value);
    return mTrackCount;
}

int32_t CDAudio::getLength()
{
    uint32_t value = 0;
    // A failed query returns the last length read, which internalInit does not reset (0 before any
    // read).
    if (!command(mCommands.status(mDeviceId, MusicStatusItem::Length, 0, value)))
        logError();
    else
        mDiscLength = static_cast<int32_t>(value);
    return mDiscLength;
}

int32_t CDAudio::getTrackLength(int32_t track)
{
    uint32_t value = 0;
    if (!command(mCommands.status(mDeviceId, MusicStatusItem::Length, track, value))) {
        logError();
        return -1;
    }
    return static_cast<int32_t>(value);
}

bool CDAudio::isMediaPresent()
{
    uint32_t value = 0;
    if (!command(mCommands.status(mDeviceId, MusicStatusItem::Ready, 0, value))) {
        logError();
        return false;
    }
    return value != 0;
}

void CDAudio::logError()
{
    if (mLastError == 0)
        return;
    // The device's text for the code is cut to 255 characters and kept in mErrorText.
    mErrorText = mCommands.errorText(mLastError).substr(0, 255);
    ErrorLog::error("CDAudio error: %s\n", mErrorText.c_str());
}

void CDAudio::reportError()
{
    if (mLastError == 0)
        return;
    mErrorText = mCommands.errorText(mLastError).substr(0, 255);
    showError("CDAudio error: %s", mErrorText.c_str());
    // Unlike logError, this shows the error and marks the device closed, so playTrack and the
    // volume calls do nothing until it is opened again.
    mOpen = false;
}

bool CDAudio::mciNotify(int32_t flags, int32_t deviceId)
{
    if (ErrorLog::isEnabled('s')) {
        switch (flags) {
        case 1:
            ErrorLog::writeLine("CDAudio::mciNotify(): The conditions initiating the callback function have been met.");
            break;
        case 2:
            ErrorLog::writeLine("CDAudio::mciNotify(): MCI_NOTIFY_SUPERSEDED: The device received another command "
                                "with the \u201cnotify\u201d flag set and the current conditions for initiating the "
                                "callback function have been superseded.");
            break;
        case 4:
            ErrorLog::writeLine("CDAudio::mciNotify(): MCI_NOTIFY_ABORTED: The device received a command that "
                                "prevented the current conditions for initiating the callback function from being "
                                "met. If a new command interrupts the current command and it also requests "
                                "notification, the device sends this message only and not MCI_NOTIFY_SUPERCEDED.");
            break;
        case 8:
            ErrorLog::writeLine("CDAudio::mciNotify(): MCI_NOTIFY_FAILURE: A device error occurred while the device "
                                "was executing the command.");
            break;
        default:
            ErrorLog::writeLine("CDAudio::mciNotify(): Unknown case.");
            break;
        }
    }
    // True only for a notice with bit 1 set, from this device, while a looping track is recorded;
    // flags 5 logs as unknown yet still counts.
    return mLoopingTrack != -1 && (flags & 1) != 0 && deviceId == mDeviceId;
}

void CDAudio::setVolume(float percent)
{
    // Volume acts only on an open device with a mixer; getVolume reports 0 otherwise.
    if (mOpen && mMixer)
        mMixer->setVolumePercentage(percent);
}

float CDAudio::getVolume()
{
    if (mOpen && mMixer)
        return mMixer->getVolumePercentage();
    return 0.0f;
}
