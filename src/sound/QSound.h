#pragma once
// The sound interface over the platform layer's sound device (OpenAL Soft in the game, a
// recording fake in tests). Ids are handed out from 1 per session and never reused within
// it; properties entries are made on first use, also for ids that were never loaded.
// Without an open session every operation answers false or does nothing, except
// getSoundProperties, which answers a default record.

#include <map>
#include <memory>

#include "platforms/SoundDevice.h"
#include "sound/SoundInterface.h"

class QSound : public SoundInterface {
public:
    // Drives the game's own OpenAL device.
    QSound();
    // Drives the given device, which must outlive this object.
    explicit QSound(SoundDevice& device);
    ~QSound() override;
    QSound(const QSound&) = delete;
    QSound& operator=(const QSound&) = delete;

    bool init(int32_t maxChannels, int32_t sampleRate) override;
    int32_t loadSound(const std::string& fileName) override;
    bool setSoundProperties(int32_t id, const SoundProperties& properties) override;
    SoundProperties getSoundProperties(int32_t id) override;
    bool attachSoundToObject(int32_t id, int32_t objectId) override;
    bool attachSoundToPoint(int32_t id, const math::Point& point) override;
    bool detachSound(int32_t id) override;
    bool setSoundMapping(int32_t id, float minimum, float maximum, float scale) override;
    bool freeSound(int32_t id) override;
    void close() override;
    bool playSound(int32_t id) override;
    bool stopSound(int32_t id) override;
    bool stopSoundWhenDone(int32_t id) override;
    bool isSoundPlaying(int32_t id) override;
    void setMixerOption(bool on) override;
    bool applySoundProperties(int32_t id) override;
    bool update(SoundPositionFunctor& positions) override;
    void deactivate() override;
    void activate() override;
    void resetSoundSystem() override;
    void setListener(const CoordFrame& frame) override;

    int32_t getMaxChannels() const { return mMaxChannels; }

private:
    int32_t findChannel(int32_t id) const;
    SoundProperties& getProperties(int32_t id);
    void setChannelProperties(int32_t channel, const SoundProperties& properties);
    void forgetSound(int32_t id);
    bool stopChannelOf(int32_t id, uint32_t flags);

    std::unique_ptr<SoundDevice> mOwnedDevice;
    SoundDevice& mDevice;
    bool mSession = false;
    int32_t mLastSoundId = 0;
    int32_t mMaxChannels = 0;
    bool mMixerOption = false;
    std::map<int32_t, uint32_t> mWaves;
    std::map<int32_t, SoundProperties> mProperties;
    std::map<int32_t, int32_t> mChannels;    // channel -> sound id it last played
    std::map<int32_t, int32_t> mAttachments; // sound id -> object id
    CoordFrame mListener;
};
