/*
 * Keeps one record per sound file name, each holding three loaded copies played in rotation, so
 * callers play by name without managing ids. The single list instance and a shared enabled-source
 * pointer decide whether anything plays.
 */
#include "sound/QueuedSoundList.h"

#include <memory>

#include "util/ManagerSlot.h"

#include "sound/SoundInterface.h"
#include "util/ErrorLog.h"

namespace {

constexpr int32_t kCopies = 3;

// A function-local static returned by reference, so the setter and canPlay share one pointer that
// starts null.
bool (*&soundEnabledSource())()
{
    static bool (*source)() = nullptr;
    return source;
}

} // namespace

SoundEntry::SoundEntry(SoundInterface& sound, const std::string& fileName) : mSound(sound)
{
    mSoundID = mSound.loadSound(fileName);
    // A failed load still makes the entry, holding id 0, and playing that entry then passes id 0
    // to the interface.
    if (mSoundID == 0)
        ErrorLog::error("SoundEntry::SoundEntry(%s): Couldn't load sound.\n", fileName.c_str());
    mName = fileName;
}

SoundEntry::~SoundEntry()
{
    mSound.freeSound(mSoundID);
    mSoundID = 0;
    mName.clear();
}

bool SoundEntry::play() { return mSound.playSound(mSoundID); }

bool SoundEntry::playAt(const math::Point& point)
{
    // The point is attached only after a successful play.
    if (!mSound.playSound(mSoundID))
        return false;
    return mSound.attachSoundToPoint(mSoundID, point);
}

QueuedSound::QueuedSound(SoundInterface& sound, const std::string& fileName)
{
    for (int32_t i = 0; i < kCopies; ++i)
        miniSoundList.emplace_back(new SoundEntry(sound, fileName));
    name = fileName;
}

bool QueuedSound::playNext()
{
    OMBRIX_ASSERT(lruOffset < static_cast<int>(miniSoundList.size()));
    const bool played = miniSoundList[static_cast<std::size_t>(lruOffset)]->play();
    // Advances even when the play failed, so copies go 0, 1, 2, 0.
    lruOffset = (lruOffset + 1) % kCopies;
    return played;
}

bool QueuedSound::playNextAt(const math::Point& point)
{
    OMBRIX_ASSERT(lruOffset < static_cast<int>(miniSoundList.size()));
    const bool played = miniSoundList[static_cast<std::size_t>(lruOffset)]->playAt(point);
    lruOffset = (lruOffset + 1) % kCopies;
    return played;
}

void QueuedSoundList::setSoundEnabledSource(bool (*source)()) { soundEnabledSource() = source; }

QueuedSoundList* QueuedSoundList::getInstance()
{
    std::unique_ptr<QueuedSoundList>& instance = util::managerSlot<QueuedSoundList, ShutdownStage::SoundQueue>();
    // Made on the first request and kept in the sound-queue shutdown slot.
    if (!instance)
        instance = std::make_unique<QueuedSoundList>();
    return instance.get();
}

// Falls back to the process-wide interface when none was given.
SoundInterface& QueuedSoundList::sound() { return mSound != nullptr ? *mSound : *SoundInterface::getInstance(); }

bool QueuedSoundList::canPlay(const std::string& fileName) const
{
    bool (*source)() = soundEnabledSource();
    // No installed source means sound is off.
    return source != nullptr && source() && !fileName.empty();
}

bool QueuedSoundList::playSound(const std::string& fileName)
{
    if (!canPlay(fileName))
        return false;
    return findOrCreate(fileName).playNext();
}

bool QueuedSoundList::playSoundAtPosition(const std::string& fileName, const math::Point& point)
{
    if (!canPlay(fileName))
        return false;
    return findOrCreate(fileName).playNextAt(point);
}

const QueuedSound* QueuedSoundList::find(const std::string& fileName) const
{
    for (const QueuedSound& queued : mSounds)
        if (queued.name == fileName)
            return &queued;
    return nullptr;
}

QueuedSound& QueuedSoundList::findOrCreate(const std::string& fileName)
{
    for (QueuedSound& queued : mSounds)
        if (queued.name == fileName)
            return queued;
    // emplace_back may move every record, so references returned by earlier calls are no longer
    // valid.
    mSounds.emplace_back(sound(), fileName);
    return mSounds.back();
}
