/*
 * Implements the audio port by forwarding each call to a process-wide instance: effects and the
 * listener go to the sound interface, music playback and notifications to the music device, and
 * track sequencing to the CD manager. The constructor points the CD manager and the queued sound
 * list at the game state's music and sound-enabled settings. The sound event map is made at most
 * once, by the first createSoundEffects call, and is kept in a manager slot tied to the sound
 * shutdown stage.
 */
#include "app/LiveAudio.h"

#include <memory>

#include "app/GameState.h"
#include "sound/CDAudio.h"
#include "sound/CDManager.h"
#include "sound/SoundFX.h"
#include "sound/QueuedSoundList.h"
#include "sound/SoundInterface.h"
#include "world/WorldSoundFunctor.h"
#include "util/ManagerSlot.h"

namespace app {

namespace {

// The sound event map lives for the rest of the run: it stays in the event handler chain.
std::unique_ptr<SoundFX>& soundEffects() { return util::managerSlot<SoundFX, ShutdownStage::Sound>(); }

// Window identifier passed when the music device is opened.
constexpr CDAudio::Window GameWindow = 1;

} // namespace

LiveAudio::LiveAudio()
{
    CDManager::setMusicSource(GameState::getCdAudio);
    QueuedSoundList::setSoundEnabledSource(GameState::getSoundEnabled);
}

LiveAudio::~LiveAudio() = default;

bool LiveAudio::initSound(int32_t channels, int32_t sampleRate)
{
    return SoundInterface::getInstance()->init(channels, sampleRate);
}

void LiveAudio::closeSound() { SoundInterface::getInstance()->close(); }

void LiveAudio::updateListener(const CoordFrame& listener)
{
    SoundInterface* sound = SoundInterface::getInstance();
    // The sound interface's update takes the world's sound positions through this functor; the
    // listener frame is set after that update.
    WorldSoundFunctor positions;
    sound->update(positions);
    sound->setListener(listener);
}

void LiveAudio::openMusic() { MIDIAudio::getInstance()->open(GameWindow, 0); }
bool LiveAudio::isGameDisc() { return MIDIAudio::getInstance()->isGameDisc(); }
void LiveAudio::pauseMusic() { MIDIAudio::getInstance()->pause(); }
void LiveAudio::resumeMusic() { MIDIAudio::getInstance()->resume(); }
void LiveAudio::closeMusic() { MIDIAudio::getInstance()->close(); }

bool LiveAudio::musicNotify(uint64_t wParam, int64_t lParam)
{
    return MIDIAudio::getInstance()->mciNotify(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
}

void LiveAudio::playOpeningTrack() { CDManager::getInstance()->playOpeningTrack(); }
void LiveAudio::playNextTrack() { CDManager::getInstance()->playNextTrack(); }
void LiveAudio::playTrack(int32_t track) { MIDIAudio::getInstance()->playTrack(track, false); }

void LiveAudio::createSoundEffects(const std::string& mapFile)
{
    // A later call keeps the first map, even when it names another map file.
    if (!soundEffects())
        soundEffects() = std::make_unique<SoundFX>(mapFile);
}

} // namespace app
