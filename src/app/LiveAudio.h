#pragma once
// The audio port of the running game: sound effects through the sound interface (and the
// sound event map, made once), music through the game's music device and its track lists.

#include "app/Services.h"

namespace app {

class LiveAudio : public AudioPort {
public:
    LiveAudio();
    ~LiveAudio() override;

    bool initSound(int32_t channels, int32_t sampleRate) override;
    void closeSound() override;
    void updateListener(const CoordFrame& listener) override;
    void openMusic() override;
    bool isGameDisc() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void closeMusic() override;
    bool musicNotify(uint64_t wParam, int64_t lParam) override;
    void playOpeningTrack() override;
    void playNextTrack() override;
    void playTrack(int32_t track) override;
    void createSoundEffects(const std::string& mapFile) override;
};

} // namespace app
