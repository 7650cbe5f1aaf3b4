/*
 * Implements the sound device over OpenAL. openSession opens the default device and a context
 * sized for the requested number of mono sources. openChannels then fills a pool of sources up to
 * that count, and openWave loads a wave file into a buffer kept under a counting handle. play
 * binds a wave's buffer to a channel's source, and the volume, frequency, position and distance
 * calls act on that source directly. closeSession deletes sources and buffers before destroying
 * the context and closing the device; both openSession and the destructor run it, so each session
 * starts from nothing.
 */
#include "platforms/OpenALSoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>

#include "platforms/OutputGains.h"
#include "platforms/WaveFile.h"
#include "util/ErrorLog.h"
#include "util/assets/DiskPath.h"

struct OpenALSoundDevice::Impl {
    struct Wave {
        ALuint buffer = 0;
        int32_t rate = 0;
    };
    struct Channel {
        ALuint source = 0;
        uint32_t wave = 0;     // the wave last bound, 0 for none
        int32_t frequency = 0; // 0: the wave's own rate
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Set by openSession; openChannels keeps generating sources until the pool reaches this count.
    int32_t wantedChannels = 0;
    std::vector<Channel> channels;
    std::map<uint32_t, Wave> waves;
    // Handles start at 1 and only grow, so 0 stays free to mean failure from openWave and no wave
    // in Channel::wave.
    uint32_t nextWave = 1;

    // Bounds-checked lookup in the pool: negative numbers, and numbers past the sources made so
    // far, give null, which each per-channel call treats as a no-op or a failure.
    Channel* channel(int32_t number)
    {
        return number >= 0 && number < static_cast<int32_t>(channels.size()) ? &channels[number] : nullptr;
    }
    // The pitch is the wanted frequency over the wave's own rate, so 22050 Hz on an 11025 Hz wave
    // gives 2.0, and with no frequency set it goes back to 1. Without a bound wave or a positive
    // rate the pitch is left as it is, so a frequency set before play is applied when play binds
    // the wave.
    void applyPitch(Channel& c)
    {
        const auto wave = waves.find(c.wave);
        if (wave == waves.end() || wave->second.rate <= 0)
            return;
        const float pitch = c.frequency > 0 ? static_cast<float>(c.frequency) / wave->second.rate : 1.0f;
        alSourcef(c.source, AL_PITCH, pitch);
    }
    void pauseDevice(bool pause)
    {
        // Pausing needs the ALC_SOFT_pause_device extension; without it, or without a device,
        // activate does nothing.
        if (device == nullptr || !alcIsExtensionPresent(device, "ALC_SOFT_pause_device"))
            return;
        const char* name = pause ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
        // The extension's functions are fetched through alcGetProcAddress, and a null answer skips
        // the call.
        auto call = reinterpret_cast<void(ALC_APIENTRY*)(ALCdevice*)>(alcGetProcAddress(device, name));
        if (call != nullptr)
            call(device);
    }
};

OpenALSoundDevice::OpenALSoundDevice() : mImpl(std::make_unique<Impl>()) {}

OpenALSoundDevice::~OpenALSoundDevice() { closeSession(); }

bool OpenALSoundDevice::openSession(int32_t sampleRate, int32_t channels)
{
    // Closing first means a repeated call releases the previous device, context, sources and
    // buffers before opening new ones.
    closeSession();
    Impl& s = *mImpl;
    s.device = alcOpenDevice(nullptr);
    if (s.device == nullptr) {
        ErrorLog::error("OpenALSoundDevice: no audio output device could be opened.\n");
        return false;
    }
    // Asks for the sample rate and for as many mono sources as channels; the attribute list ends
    // with 0.
    const ALCint attributes[] = {ALC_FREQUENCY, sampleRate, ALC_MONO_SOURCES, channels, 0};
    s.context = alcCreateContext(s.device, attributes);
    // A failed context still leaves the device open, so closeSession runs to close it.
    if (s.context == nullptr || alcMakeContextCurrent(s.context) != ALC_TRUE) {
        ErrorLog::error("OpenALSoundDevice: couldn't create the audio context.\n");
        closeSession();
        return false;
    }
    s.wantedChannels = channels;
    // Applies the current sound gain to the listener now, then registers a capture-free function
    // so that later setOutputGain calls reach the listener too.
    alListenerf(AL_GAIN, outputGain(OutputLine::Sound));
    setOutputGainApplier(OutputLine::Sound, [](void*, float gain) { alListenerf(AL_GAIN, gain); }, nullptr);
    return true;
}

void OpenALSoundDevice::closeSession()
{
    Impl& s = *mImpl;
    if (s.context != nullptr) {
        // The applier is removed first, so no gain change reaches OpenAL once the context is gone.
        setOutputGainApplier(OutputLine::Sound, nullptr, nullptr);
        for (Impl::Channel& c : s.channels) {
            alSourceStop(c.source);
            alDeleteSources(1, &c.source);
        }
        for (auto& [handle, wave] : s.waves)
            alDeleteBuffers(1, &wave.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device != nullptr)
        alcCloseDevice(s.device);
    // These are cleared even when no context was made, so a failed open leaves no stale handles.
    // nextWave is not reset, so a handle from an earlier session never names a new wave.
    s.channels.clear();
    s.waves.clear();
    s.context = nullptr;
    s.device = nullptr;
}

void OpenALSoundDevice::activate(bool active) { mImpl->pauseDevice(!active); }

int32_t OpenALSoundDevice::openChannels()
{
    Impl& s = *mImpl;
    if (s.context == nullptr)
        return 1;
    // The pool is made once; a source the library refuses ends the attempt.
    while (static_cast<int32_t>(s.channels.size()) < s.wantedChannels) {
        // Clears any pending error, so the check after alGenSources sees only its own.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR)
            break;
        s.channels.push_back({source, 0, 0});
    }
    // 0 means the full pool exists and 1 that fewer sources were made. For example, asking for 32
    // when the library gives 24 returns 1 and leaves 24 usable channels.
    return static_cast<int32_t>(s.channels.size()) == s.wantedChannels ? 0 : 1;
}

uint32_t OpenALSoundDevice::openWave(const std::string& path)
{
    Impl& s = *mImpl;
    if (s.context == nullptr)
        return 0;
    WaveData data;
    std::string error;
    // The path is matched against the disk without regard to case before it is read.
    const std::string diskPath = assets::resolveNoCase(path);
    if (!readWaveFile(diskPath, data, error)) {
        ErrorLog::error("OpenALSoundDevice::openWave(%s): %s\n", diskPath.c_str(), error.c_str());
        return 0;
    }
    // Any channel count other than 1 is taken as stereo, and any bit depth other than 8 as 16-bit.
    const ALenum format = data.channels == 1 ? (data.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                                             : (data.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    alBufferData(buffer, format, data.samples.data(), static_cast<ALsizei>(data.samples.size()), data.sampleRate);
    // If the upload fails, the buffer is deleted so that no handle is issued for it.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    const uint32_t handle = s.nextWave++;
    s.waves[handle] = {buffer, data.sampleRate};
    return handle;
}

void OpenALSoundDevice::freeWave(uint32_t wave)
{
    Impl& s = *mImpl;
    const auto found = s.waves.find(wave);
    if (found == s.waves.end())
        return;
    // Channels still bound to the wave are stopped and detached first, because OpenAL won't delete
    // a buffer that a source still uses.
    for (Impl::Channel& c : s.channels) {
        if (c.wave == wave) {
            alSourceStop(c.source);
            alSourcei(c.source, AL_BUFFER, 0);
            c.wave = 0;
        }
    }
    alDeleteBuffers(1, &found->second.buffer);
    s.waves.erase(found);
}

int32_t OpenALSoundDevice::findFreeChannel()
{
    // Gives the lowest channel that is neither playing nor paused, or -1 when all are busy or no
    // pool exists.
    for (std::size_t i = 0; i < mImpl->channels.size(); ++i)
        if (channelStatus(static_cast<int32_t>(i)) == StatusNotPlaying)
            return static_cast<int32_t>(i);
    return -1;
}

uint32_t OpenALSoundDevice::play(int32_t channel, uint32_t wave, int32_t loops)
{
    Impl& s = *mImpl;
    Impl::Channel* c = s.channel(channel);
    const auto found = s.waves.find(wave);
    if (c == nullptr || found == s.waves.end())
        return 1;
    // The error is cleared first so the returned code covers only these calls. Stopping before
    // rebinding lets a source that was playing take the new buffer.
    alGetError();
    alSourceStop(c->source);
    alSourcei(c->source, AL_BUFFER, static_cast<ALint>(found->second.buffer));
    c->wave = wave;
    s.applyPitch(*c);
    alSourcei(c->source, AL_LOOPING, loops != 0 ? AL_TRUE : AL_FALSE);
    alSourcePlay(c->source);
    const ALenum error = alGetError();
    // 0 on success, otherwise the raw OpenAL error code; a bad channel or an unknown wave gives 1.
    return error == AL_NO_ERROR ? 0 : static_cast<uint32_t>(error);
}

void OpenALSoundDevice::stopChannel(int32_t channel, uint32_t flags)
{
    Impl::Channel* c = mImpl->channel(channel);
    if (c == nullptr)
        return;
    if ((flags & StopWhenDone) != 0)
        alSourcei(c->source, AL_LOOPING, AL_FALSE); // ends after the wave that plays now
    else
        alSourceStop(c->source);
}

int32_t OpenALSoundDevice::channelStatus(int32_t channel)
{
    Impl::Channel* c = mImpl->channel(channel);
    if (c == nullptr)
        return StatusNotPlaying;
    ALint state = AL_STOPPED;
    alGetSourcei(c->source, AL_SOURCE_STATE, &state);
    // Paused sources count as busy, so findFreeChannel won't hand out a channel paused in the
    // middle of a sound.
    return state == AL_PLAYING || state == AL_PAUSED ? 0 : StatusNotPlaying;
}

int32_t OpenALSoundDevice::setVolume(int32_t channel, int32_t volume)
{
    Impl& s = *mImpl;
    // Volume maps linearly onto gain with 32767 as full scale. 16384 gives about 0.5, zero or less
    // mutes, and values above 32767 give a gain above 1.
    const float gain = volume <= 0 ? 0.0f : static_cast<float>(volume) / 32767.0f;
    if (channel == AllChannels) {
        for (Impl::Channel& c : s.channels)
            alSourcef(c.source, AL_GAIN, gain);
        // With AllChannels the result only says whether a session is open; errors from the sources
        // are not checked.
        return s.context != nullptr ? 0 : 1;
    }
    Impl::Channel* c = s.channel(channel);
    if (c == nullptr)
        return 1;
    alSourcef(c->source, AL_GAIN, gain);
    return 0;
}

int32_t OpenALSoundDevice::setFrequency(int32_t channel, int32_t hertz)
{
    Impl::Channel* c = mImpl->channel(channel);
    // A frequency of zero or less is refused and the stored one is kept, so this call cannot
    // return a channel to the wave's own rate.
    if (c == nullptr || hertz <= 0)
        return 1;
    c->frequency = hertz;
    mImpl->applyPitch(*c);
    return 0;
}

void OpenALSoundDevice::setSourcePosition(int32_t channel, const math::Point& position)
{
    if (Impl::Channel* c = mImpl->channel(channel)) {
        // World coordinates: the source is made absolute again, undoing a relative placement from
        // setPolarPosition.
        alSourcei(c->source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(c->source, AL_POSITION, position.x, position.y, position.z);
    }
}

void OpenALSoundDevice::setPolarPosition(int32_t channel, float azimuth, float range, float elevation)
{
    Impl::Channel* c = mImpl->channel(channel);
    if (c == nullptr)
        return;
    // Listener space: +X right, +Y up, -Z ahead.
    const float az = azimuth * static_cast<float>(M_PI / 180.0);
    const float el = elevation * static_cast<float>(M_PI / 180.0);
    alSourcei(c->source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(c->source, AL_POSITION, range * std::cos(el) * std::sin(az), range * std::sin(el),
               -range * std::cos(el) * std::cos(az));
}

void OpenALSoundDevice::setDistanceMapping(int32_t channel, float minimum, float maximum, float scale)
{
    Impl::Channel* c = mImpl->channel(channel);
    if (c == nullptr)
        return;
    // OpenAL refuses negative (and NaN) distances; they count as 0.
    auto nonNegative = [](float v) { return v >= 0.0f ? v : 0.0f; };
    // Minimum, maximum and scale become the reference distance, the maximum distance and the
    // roll-off factor, in that order.
    alSourcef(c->source, AL_REFERENCE_DISTANCE, nonNegative(minimum));
    alSourcef(c->source, AL_MAX_DISTANCE, nonNegative(maximum));
    alSourcef(c->source, AL_ROLLOFF_FACTOR, nonNegative(scale));
}

void OpenALSoundDevice::setListenerPosition(const math::Point& position)
{
    // With no session there is no context to take listener calls, so the position is dropped.
    if (mImpl->context != nullptr)
        alListener3f(AL_POSITION, position.x, position.y, position.z);
}

void OpenALSoundDevice::setListenerOrientation(const math::Vector& forward, const math::Vector& up)
{
    if (mImpl->context == nullptr)
        return;
    // OpenAL takes the forward ("at") vector and then the up vector in one six-float array.
    const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}
