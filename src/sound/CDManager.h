#pragma once
// The background music's choice: one weighted list of track numbers per scenario category
// ("Battle", "Misc", "Sports", "Race", "Tutorial"), from the settings
// "user/audio/<category>Category" or built-in defaults, and an opening track
// ("user/audio/openingTrack", else 2). Selecting a category starts one of its tracks; each
// end of a looping track picks the next; until a category is chosen the opening track
// repeats. Tracks play looping on the music device, so that their end is notified.

#include <cstdint>
#include <string>
#include <vector>

#include "util/Singleton.h"

class CDAudio;

struct CDTrackEntry {
    // "track,weight"; anything else is logged and becomes track 2 with weight 1.
    explicit CDTrackEntry(const std::string& text);
    int32_t track = 2;
    int32_t weight = 1;
};

class CDTrackCategory {
public:
    // Reads the category's list; whether it has any entry.
    bool load(const std::string& name);
    // A track drawn by weight (util::stdRand); 1 when nothing can be drawn.
    int32_t pickTrack() const;

    const std::string& getName() const { return mName; }
    const std::vector<CDTrackEntry>& getEntries() const { return mEntries; }
    int64_t getTotalWeight() const { return mTotalWeight; }

private:
    std::string mName;
    std::vector<CDTrackEntry> mEntries;
    int64_t mTotalWeight = 0;
};

class CDManager : public Singleton<CDManager> {
public:
    static CDManager* getInstance();
    // Where the start-up's music value comes from (not 0: music is wanted); the game state
    // installs it before the first getInstance. Without one, music is off.
    static void setMusicSource(float (*source)());

    // Over the game's music device, music on when the start-up's value is above 0.
    CDManager();
    // Over the given device, which must outlive this object.
    CDManager(CDAudio& device, bool musicOn);

    bool selectCategory(const std::string& name);
    bool playNextTrack();
    bool playOpeningTrack();

    int32_t getOpeningTrack() const { return mOpeningTrack; }
    int32_t getLastTrack() const { return mLastTrack; }
    const CDTrackCategory* findCategory(const std::string& name) const;

private:
    CDAudio& mDevice;
    bool mMusicOn = false;
    int32_t mOpeningTrack = 2;
    int32_t mLastTrack = -1;
    CDTrackCategory mCategories[5];
    const CDTrackCategory* mCurrent = nullptr;
};
