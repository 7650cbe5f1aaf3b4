#pragma once
// Short sounds played by file name without the caller keeping sound ids: the first request
// for a name loads the file three times, and successive requests play the three copies in
// turn, so up to three instances of one sound overlap and a fourth request restarts the
// oldest. Explosions and the sound natives use it.

#include <cstdint>
#include <string>
#include <vector>

#include "util/RCObject.h"
#include "util/math/Vector.h"

class SoundInterface;

// One loaded copy of a sound file; frees its sound id when the last reference goes.
class SoundEntry : public RCObject {
public:
    // Loads the file; an id of 0 (logged) when it cannot be loaded.
    SoundEntry(SoundInterface& sound, const std::string& fileName);
    ~SoundEntry() override;
    SoundEntry(const SoundEntry&) = delete;
    SoundEntry& operator=(const SoundEntry&) = delete;
    RCOBJECT_DELETE_SELF()

    bool play();
    // Plays the copy as it is configured, then records the point on it: the point and the
    // positional playback take effect when this copy plays again.
    bool playAt(const math::Point& point);

    int32_t getSoundID() const { return mSoundID; }
    const std::string& getName() const { return mName; }

private:
    SoundInterface& mSound;
    std::string mName;
    int32_t mSoundID = 0;
};

// The three copies of one sound file and the copy to play next.
struct QueuedSound {
    QueuedSound(SoundInterface& sound, const std::string& fileName);

    bool playNext();
    bool playNextAt(const math::Point& point);

    std::string name;
    int32_t lruOffset = 0;
    std::vector<RCPtr<SoundEntry>> miniSoundList;
};

class QueuedSoundList {
public:
    // Freed before the sound interface it plays through.
    static QueuedSoundList* getInstance();
    // Where "sound is enabled" comes from (the game state installs it at start-up);
    // without one no sound is enabled and nothing is loaded.
    static void setSoundEnabledSource(bool (*source)());

    // Over the process-wide sound interface.
    QueuedSoundList() = default;
    // Over the given interface, which must outlive this list (tests).
    explicit QueuedSoundList(SoundInterface& sound) : mSound(&sound) {}
    QueuedSoundList(const QueuedSoundList&) = delete;
    QueuedSoundList& operator=(const QueuedSoundList&) = delete;

    // False when sound is off or the name is empty; otherwise the next copy of the name plays.
    bool playSound(const std::string& fileName);
    bool playSoundAtPosition(const std::string& fileName, const math::Point& point);
    // The record of the name (matched byte for byte), made and loaded when there is none.
    QueuedSound& findOrCreate(const std::string& fileName);
    // The record of the name, or null when it was never played.
    const QueuedSound* find(const std::string& fileName) const;

    std::size_t size() const { return mSounds.size(); }

private:
    bool canPlay(const std::string& fileName) const;
    SoundInterface& sound();

    SoundInterface* mSound = nullptr;
    // Records hold references to their entries, so the list keeps them by value; a vector
    // may move its records, and nothing keeps a QueuedSound reference across a creation.
    std::vector<QueuedSound> mSounds;
};
