/*
 * Drives a SoundDevice for the sound interface. init opens a session and its channels, loadSound
 * maps each new id to a device wave, and playSound binds the id to a channel and pushes its
 * properties there. Four maps keyed by id or by channel hold the state, and freeSound and
 * resetSoundSystem keep them in step through forgetSound. Most device calls are guarded by the
 * open-session flag, and update has to run each pass to move sounds that follow objects.
 */
#include "sound/QSound.h"

#include <cmath>
#include <vector>

#include "platforms/OpenALSoundDevice.h"
#include "util/ErrorLog.h"

namespace {

constexpr int32_t DefaultChannels = 16;
constexpr int32_t DefaultSampleRate = 22050;

} // namespace

// mOwnedDevice is declared before mDevice, so it is built first and mDevice binds to the object it
// owns.
QSound::QSound() : mOwnedDevice(std::make_unique<OpenALSoundDevice>()), mDevice(*mOwnedDevice) {}

QSound::QSound(SoundDevice& device) : mDevice(device) {}

QSound::~QSound()
{
    // Closes only an open session, so destroying an object whose init failed or never ran touches
    // no device.
    if (mSession)
        close();
}

bool QSound::init(int32_t maxChannels, int32_t sampleRate)
{
    // Both come from the settings: a bad value is a warning, not an assertion.
    if (maxChannels <= 0) {
        ErrorLog::warning("QSound::init(): channel count %d is not positive; using %d.\n", maxChannels,
                          DefaultChannels);
        maxChannels = DefaultChannels;
    }
    if (sampleRate <= 0) {
        ErrorLog::warning("QSound::init(): sample rate %d is not positive; using %d.\n", sampleRate,
                          DefaultSampleRate);
        sampleRate = DefaultSampleRate;
    }
    // Stored before the session opens, so getMaxChannels reports the corrected count even when
    // opening fails.
    mMaxChannels = maxChannels;
    if (!mDevice.openSession(sampleRate, maxChannels)) {
        ErrorLog::error("QSound::init(): QMDX_InitEx failed.\n");
        return false;
    }
    mSession = true;
    mDevice.enableChannels(8);
    const uint32_t count = static_cast<uint32_t>(maxChannels);
    const uint32_t priorities[4][2] = {{0x02020000, count}, {0x02010000, count}, {0x01010000, count}, {0, 0}};
    // Three rows of the table are passed, each allowing up to the full channel count.
    mDevice.prioritizeChannels(priorities, 3);
    mDevice.activate(true);
    const int32_t opened = mDevice.openChannels();
    // The full volume is set on all channels before the result is checked. The session stays open
    // even when opening the channels failed, so close still runs later.
    mDevice.setVolume(SoundDevice::AllChannels, 0x7fff);
    if (opened == 0)
        ErrorLog::error("QSound::init(): QMDX sound system initialized.\n");
    else
        ErrorLog::error("QSound::init(): QMDX_OpenChannel failed.\n");
    // Success means openChannels answered 0.
    return opened == 0;
}

int32_t QSound::loadSound(const std::string& fileName)
{
    // Without a session no wave is opened, and the load counts as failed.
    const uint32_t wave = mSession ? mDevice.openWave(fileName) : 0;
    if (wave == 0) {
        ErrorLog::error("QSound::loadSound(%s): Load failed.\n", fileName.c_str());
        return 0;
    }
    // Ids grow only on a successful load: after two loads and one failed load, the next id is 3.
    const int32_t id = ++mLastSoundId;
    mWaves[id] = wave;
    return id;
}

bool QSound::setSoundProperties(int32_t id, const SoundProperties& properties)
{
    if (!mSession)
        return false;
    // Stores the record even for an id that was never loaded. A playing channel keeps its old
    // settings until applySoundProperties or the next playSound.
    mProperties[id] = properties;
    return true;
}

SoundProperties QSound::getSoundProperties(int32_t id) { return getProperties(id); }

bool QSound::attachSoundToObject(int32_t id, int32_t objectId)
{
    // Needs a loaded id but no open session; a second call replaces the followed object.
    if (mWaves.count(id) == 0)
        return false;
    SoundProperties& properties = getProperties(id);
    // A plain sound becomes positional, so the device places it in space instead of panning it.
    if (properties.isPlain())
        properties.setPlaybackType(SoundProperties::Positional);
    mAttachments[id] = objectId;
    return true;
}

bool QSound::attachSoundToPoint(int32_t id, const math::Point& point)
{
    if (!mSession)
        return false;
    // Makes a properties entry even for an unloaded id. Only the stored record changes; the
    // channel gets the point the next time setChannelProperties runs.
    SoundProperties& properties = getProperties(id);
    properties.setPosition(point);
    if (properties.isPlain())
        properties.setPlaybackType(SoundProperties::Positional);
    return true;
}

// True only when the sound was attached to an object; a point set by attachSoundToPoint stays.
bool QSound::detachSound(int32_t id) { return mAttachments.erase(id) > 0; }

bool QSound::setSoundMapping(int32_t id, float minimum, float maximum, float scale)
{
    if (!mSession)
        return false;
    // Unlike the other setters, it needs an existing properties entry and does not make one.
    const auto found = mProperties.find(id);
    if (found == mProperties.end())
        return false;
    found->second.setDistanceMapping(minimum, maximum, scale);
    return true;
}

bool QSound::freeSound(int32_t id)
{
    // Stopped first, while its channel mapping still exists for findChannel.
    stopSound(id);
    const auto found = mWaves.find(id);
    if (found == mWaves.end())
        return false;
    mDevice.freeWave(found->second);
    mWaves.erase(found);
    // Drops its properties, its channel mapping and its object, so no map keeps the freed id.
    forgetSound(id);
    return true;
}

void QSound::close()
{
    if (!mSession)
        return;
    // Runs before the session closes, because freeSound needs the device to stop and free each
    // wave.
    resetSoundSystem();
    mDevice.closeSession();
    mSession = false;
}

bool QSound::playSound(int32_t id)
{
    if (!mSession)
        return false;
    const auto wave = mWaves.find(id);
    if (wave == mWaves.end()) {
        ErrorLog::error("QSound::playSound(%d): Invalid sound ID, couldn't play sound.\n", id);
        return false;
    }
    int32_t channel = findChannel(id); // a sound that played before restarts on its channel
    if (channel == -1)
        channel = mDevice.findFreeChannel();
    if (channel == -1) {
        ErrorLog::error("QSound::playSound(%d): Couldn't find channel for sound...too many sounds playing.\n", id);
        return false;
    }
    const SoundProperties& properties = getProperties(id);
    // -1 is passed for looping sounds and 0 for the rest.
    const int32_t loops = properties.isLooping() ? -1 : 0;
    setChannelProperties(channel, properties);
    // Recorded before play, so the channel belongs to this id even when the device call fails.
    // Because the map is keyed by channel, taking over another id's channel drops that id's
    // mapping.
    mChannels[channel] = id;
    const uint32_t result = mDevice.play(channel, wave->second, loops);
    if (result != 0) {
        ErrorLog::error("QSound::playSound(%d): QMDX_PlayEx failed, it returned %u.\n", id, result);
        return false;
    }
    return true;
}

bool QSound::stopChannelOf(int32_t id, uint32_t flags)
{
    const int32_t channel = findChannel(id);
    if (channel == -1)
        return false;
    // The mapping stays after the stop, so the next playSound restarts on the same channel.
    mDevice.stopChannel(channel, flags);
    return true;
}

bool QSound::stopSound(int32_t id) { return stopChannelOf(id, 0); }

bool QSound::stopSoundWhenDone(int32_t id) { return stopChannelOf(id, SoundDevice::StopWhenDone); }

bool QSound::isSoundPlaying(int32_t id)
{
    const int32_t channel = findChannel(id);
    // A sound that never got a channel is never playing.
    return channel != -1 && mDevice.channelStatus(channel) != SoundDevice::StatusNotPlaying;
}

void QSound::setMixerOption(bool on)
{
    // Skips calls made without a session and calls that repeat the current setting.
    if (!mSession || on == mMixerOption)
        return;
    mMixerOption = on;
    mDevice.setSessionOption(8, on ? 8 : 0);
    // On enables 2 channels and off enables 16, whatever channel count init used.
    mDevice.enableChannels(on ? 2 : 16);
}

bool QSound::applySoundProperties(int32_t id)
{
    // Properties are pushed only for a sound bound to a channel; otherwise the answer is false.
    const int32_t channel = findChannel(id);
    if (channel == -1)
        return false;
    setChannelProperties(channel, getProperties(id));
    return true;
}

bool QSound::update(SoundPositionFunctor& positions)
{
    if (!mSession)
        return false;
    for (auto it = mAttachments.begin(); it != mAttachments.end();) {
        // Advances before the body, so erasing current leaves the loop iterator valid.
        const auto current = it++;
        const int32_t id = current->first;
        math::Point point;
        if (positions.getObjectPosition(current->second, point)) {
            getProperties(id).setPosition(point);
            // Moves only the first channel, in ascending order, that last played this id.
            for (const auto& [channel, soundId] : mChannels) {
                if (soundId == id) {
                    mDevice.setSourcePosition(channel, point);
                    break;
                }
            }
        } else {
            ErrorLog::error("QSound::update: Removing sound with ID %d from object list.  Sound will be stopped.\n",
                            id);
            // A vanished object stops its sound, detaches it and clears its stored position, so a
            // later play has no stored point.
            stopSound(id);
            mAttachments.erase(current);
            getProperties(id).clearPosition();
        }
    }
    return true;
}

void QSound::deactivate()
{
    if (mSession)
        mDevice.activate(false);
}

void QSound::activate()
{
    if (mSession)
        mDevice.activate(true);
}

void QSound::resetSoundSystem()
{
    if (!mSession)
        return;
    // Ids are copied first because freeSound erases from mWaves, which the loop would otherwise be
    // walking.
    std::vector<int32_t> loaded;
    for (const auto& [id, wave] : mWaves)
        loaded.push_back(id);
    for (int32_t id : loaded)
        freeSound(id);
    mWaves.clear();
    mChannels.clear();
    mProperties.clear();
    mAttachments.clear();
    // Also puts the listener back to a default frame on the device.
    setListener(CoordFrame());
    // The next session's ids start again from 1.
    mLastSoundId = 0;
    mMixerOption = false;
}

void QSound::setListener(const CoordFrame& frame)
{
    // Stored even without a session, because plain sounds are placed at this position when they
    // play.
    mListener = frame;
    if (!mSession)
        return;
    mDevice.setListenerPosition(frame.position);
    mDevice.setListenerOrientation(frame.forward, frame.up);
}

int32_t QSound::findChannel(int32_t id) const
{
    if (!mSession)
        return -1;
    // mChannels is ordered by channel, so the lowest channel that last played the id wins.
    for (const auto& [channel, soundId] : mChannels)
        if (soundId == id)
            return channel;
    return -1;
}

// operator[] makes a default entry on first use, which is how unloaded ids get properties.
SoundProperties& QSound::getProperties(int32_t id) { return mProperties[id]; }

void QSound::setChannelProperties(int32_t channel, const SoundProperties& properties)
{
    if (!mSession)
        return;
    // A NaN or negative volume (scripts can set any) plays silent instead of wrapping.
    float volume = properties.getVolume();
    // The negated test is also true for NaN, which fails every comparison.
    if (!(volume >= 0.0f))
        volume = 0.0f;
    // Example: volume 0.5 gives 16383, since 16383.5 is truncated.
    const auto v = static_cast<int32_t>(volume * 32767.0f);
    if (mDevice.setVolume(channel, v) != 0)
        ErrorLog::error("QSound::setChannelProperties(): QMDX_SetVolume of %d failed.\n", v);
    if (mDevice.setPanRate(channel, 33) != 0)
        ErrorLog::error("QSound::setChannelProperties(): QMDX_SetPanRate of %d failed.\n", 33);
    if (mDevice.setFrequency(channel, properties.getFrequency()) != 0)
        ErrorLog::error("QSound::setChannelProperties(): QMDX_SetFrequency of %d failed.\n",
                        properties.getFrequency());
    if (!properties.isPlain()) {
        // Positional sounds go to their stored point, or to the origin when none was set.
        mDevice.setSourcePosition(channel, properties.getPosition().value_or(math::Point()));
    } else {
        // Plain sounds sit at the listener and are panned by angle: panning 0.5 becomes an azimuth
        // of 45 degrees, and -1 gives -90.
        mDevice.setSourcePosition(channel, mListener.position);
        float panning = properties.getPanning();
        if (std::isnan(panning))
            panning = 0.0f;
        const float azimuth = panning * 90.0f;
        OMBRIX_ASSERT((azimuth >= -90) && (azimuth <= 90));
        mDevice.setPolarPosition(channel, azimuth, 1.0f, 0.0f);
    }
    if (properties.hasDistanceMapping()) {
        // Reversed distances are logged but still sent to the device.
        if (properties.getMaxDistance() < properties.getMinDistance())
            ErrorLog::error("QSound::setDistanceMapping(%f, %f, %f): minDist is greater than maxDist...do you know "
                            "how this function works?\n",
                            static_cast<double>(properties.getMinDistance()),
                            static_cast<double>(properties.getMaxDistance()),
                            static_cast<double>(properties.getDistanceScale()));
        mDevice.setDistanceMapping(channel, properties.getMinDistance(), properties.getMaxDistance(),
                                   properties.getDistanceScale());
    }
}

void QSound::forgetSound(int32_t id)
{
    mProperties.erase(id);
    // Only the first channel mapped to the id is dropped. playSound reuses an existing channel of
    // the id, so there is at most one.
    for (auto it = mChannels.begin(); it != mChannels.end(); ++it) {
        if (it->second == id) {
            mChannels.erase(it);
            break;
        }
    }
    mAttachments.erase(id);
}
