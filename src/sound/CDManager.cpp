/*
 * Builds the music choice from settings: each category's text is a space-separated list of
 * "track,weight" pairs, parsed into CDTrackEntry items and summed into a total weight. CDManager
 * loads the five categories at construction; selectCategory and playNextTrack then draw tracks by
 * weight and send them looping to the music device, and before any category is chosen the opening
 * track plays. Music stays silent when the start-up source is missing or not above 0.
 */
#include "sound/CDManager.h"

#include <map>

#include "sound/AtoiClamped.h"
#include "sound/CDAudio.h"
#include "util/ErrorLog.h"
#include "util/RandomStd.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

namespace {

const char* const CategoryNames[5] = {"Battle", "Misc", "Sports", "Race", "Tutorial"};

const std::map<std::string, std::string>& defaultLists()
{
    static const std::map<std::string, std::string> lists = {
        {"Battle", "3,4 4,2 8,3 6,4 7,1"},      {"Misc", "10,4 14,2 9,3 2,2"},
        {"Race", "5,4 12,2 13,3 8,2 15,2"},     {"Sports", "6,4 7,2 8,3 14,2 3,1"},
        {"Tutorial", "14,2 13,2 9,2 10,1 6,1 4,1"},
    };
    return lists;
}

float (*&musicSource())()
{
    // A function-local static keeps the installed source across calls; it starts null, which means
    // music off.
    static float (*source)() = nullptr;
    return source;
}

const util::RegEntry& audioSetting(const std::string& name)
{
    return util::RegistryMap::instance()->get("user/audio/" + name);
}

} // namespace

CDTrackEntry::CDTrackEntry(const std::string& text)
{
    std::vector<std::string> pieces;
    if (tokenize(text, ",", pieces) == 2) {
        // atoiClamped reads leading digits only, so "7x,3" gives track 7 with weight 3.
        track = atoiClamped(pieces[0]);
        weight = atoiClamped(pieces[1]);
    } else {
        ErrorLog::error("CDTrackEntry::CDTrackEntry(): Couldn't build track entry from input string: %s (skipping)\n",
                        text.c_str());
    }
}

bool CDTrackCategory::load(const std::string& name)
{
    mName = name;
    mEntries.clear();
    mTotalWeight = 0;
    const auto fallback = defaultLists().find(name);
    // A setting, when present, replaces the built-in list entirely, even when it is an empty
    // string.
    std::string text = fallback != defaultLists().end() ? fallback->second : std::string();
    const util::RegEntry& setting = audioSetting(name + "Category");
    if (setting.exists())
        text = setting.getString();
    std::vector<std::string> pieces;
    tokenize(text, " ", pieces);
    for (const std::string& piece : pieces) {
        mEntries.emplace_back(piece);
        mTotalWeight += mEntries.back().weight;
    }
    // Unparsable pieces still count, as entries with the default track and weight.
    return !pieces.empty();
}

int32_t CDTrackCategory::pickTrack() const
{
    // Settings may give weights that sum to nothing to draw from (0, or less).
    if (mEntries.empty() || mTotalWeight <= 0)
        return 1;
    // Subtracts weights until r falls inside an entry: for Battle's default total of 14, r = 5
    // passes track 3 (weight 4, leaving 1) and picks track 4 (weight 2).
    int64_t r = util::stdRand() % mTotalWeight;
    for (const CDTrackEntry& entry : mEntries) {
        if (r < entry.weight)
            return entry.track;
        r -= entry.weight;
    }
    return 1;
}

CDManager* CDManager::getInstance() { return instance(); }

void CDManager::setMusicSource(float (*source)()) { musicSource() = source; }

CDManager::CDManager()
    : CDManager(*MIDIAudio::getInstance(), musicSource() != nullptr && musicSource()() > 0.0f)
{
}

CDManager::CDManager(CDAudio& device, bool musicOn) : mDevice(device), mMusicOn(musicOn)
{
    const util::RegEntry& opening = audioSetting("openingTrack");
    if (opening.exists()) {
        const double value = opening.getFloat();
        // Values outside the int range, or NaN, give 2; others are truncated, so 5.7 becomes 5.
        mOpeningTrack = value > INT32_MIN && value < INT32_MAX ? static_cast<int32_t>(value) : 2;
    }
    // load's result is not checked: a category left empty just picks track 1.
    for (int i = 0; i < 5; ++i)
        mCategories[i].load(CategoryNames[i]);
}

const CDTrackCategory* CDManager::findCategory(const std::string& name) const
{
    for (const CDTrackCategory& category : mCategories)
        if (category.getName() == name)
            return &category;
    return nullptr;
}

bool CDManager::selectCategory(const std::string& name)
{
    if (!mMusicOn)
        return false;
    const CDTrackCategory* category = findCategory(name);
    // Choosing the category already playing returns false without restarting its music.
    if (category == nullptr || category == mCurrent)
        return false;
    mCurrent = category;
    playNextTrack();
    return true;
}

bool CDManager::playNextTrack()
{
    if (!mMusicOn)
        return false;
    if (mCurrent == nullptr)
        return playOpeningTrack();
    int32_t track = mCurrent->pickTrack();
    // Up to five redraws avoid repeating the last track; a one-track category repeats it anyway.
    for (int redraw = 0; redraw < 5 && track == mLastTrack; ++redraw)
        track = mCurrent->pickTrack();
    mLastTrack = track;
    return mDevice.playTrack(track, true);
}

bool CDManager::playOpeningTrack()
{
    if (!mMusicOn)
        return false;
    return mDevice.playTrack(mOpeningTrack, true);
}
