/*
 * Holds one group's scenario entries, reads their completion from the user record, decides which
 * levels are locked and refills the group's radio menu. refresh runs those three steps in that
 * order; markCompleted and unlockAll change state and then redo only the last two. The menu is
 * reached through a finder installed with setFinder, and the all-unlocked flag is shared by every
 * group in the process.
 */
#include "consoleox/ScenarioGroup.h"

#include <algorithm>
#include <set>

#include "consoleox/UserRecord.h"
#include "util/ErrorLog.h"

namespace {

ScenarioMenu::Finder& finder()
{
    static ScenarioMenu::Finder installed = nullptr;
    return installed;
}

bool& allUnlocked()
{
    static bool flag = false;
    return flag;
}

const std::string kCompletedPrefix = "ScenarioCompleted-";

} // namespace

void ScenarioMenu::setFinder(Finder f)
{
    finder() = f;
}

ScenarioMenu* ScenarioMenu::find(const std::string& name)
{
    // Without a finder, every refill logs an error and leaves the menu untouched.
    return finder() != nullptr ? finder()(name) : nullptr;
}

bool ScenarioGroup::isAllUnlocked()
{
    return allUnlocked();
}

void ScenarioGroup::resetAllUnlocked()
{
    allUnlocked() = false;
}

void ScenarioGroup::addEntry(const std::string& path, const std::string& title, int32_t level, bool required)
{
    ScenarioGroupEntry entry;
    entry.path = path;
    entry.title = title;
    entry.level = level;
    entry.required = required;
    mEntries.push_back(entry);
}

void ScenarioGroup::refresh()
{
    loadCompletion();
    computeLocks();
    refillMenu();
}

void ScenarioGroup::loadCompletion()
{
    const UserRecord& users = *UserRecord::getInstance();
    for (ScenarioGroupEntry& entry : mEntries) {
        bool value = false;
        // getBool reports whether the record exists and puts its stored value in value.
        entry.completed = users.getBool(kCompletedPrefix + entry.path, value);
        // Only true is ever written: a false record comes from an edited file. It still
        // counts as won, as the record's presence says.
        if (entry.completed && !value)
            ErrorLog::error("ScenarioGroup::refresh(): the completion record of %s holds false\n",
                            entry.path.c_str());
    }
}

bool ScenarioGroup::markCompleted(const std::string& path)
{
    auto it = std::find_if(mEntries.begin(), mEntries.end(),
                           [&](const ScenarioGroupEntry& e) { return e.path == path; });
    if (it == mEntries.end())
        return false;
    it->completed = true;
    UserRecord& users = *UserRecord::getInstance();
    // Rewrites the record of every completed entry, then saves once.
    for (const ScenarioGroupEntry& entry : mEntries)
        if (entry.completed)
            users.setBool(kCompletedPrefix + entry.path, true);
    users.save();
    computeLocks();
    refillMenu();
    return true;
}

void ScenarioGroup::unlockAll()
{
    allUnlocked() = true;
    computeLocks();
    refillMenu();
}

bool ScenarioGroup::findEntry(const std::string& path, ScenarioGroupEntry& entry) const
{
    for (const ScenarioGroupEntry& e : mEntries) {
        if (e.path == path) {
            entry = e;
            return true;
        }
    }
    return false;
}

float ScenarioGroup::fractionCompleted(int32_t level) const
{
    int32_t total = 0;
    int32_t won = 0;
    for (const ScenarioGroupEntry& e : mEntries) {
        if (e.level == level) {
            ++total;
            won += e.completed ? 1 : 0;
        }
    }
    // A level with no entries counts as 0, which would keep the next level locked under a nonzero
    // threshold.
    return total == 0 ? 0.0f : static_cast<float>(won) / static_cast<float>(total);
}

bool ScenarioGroup::isComplete() const
{
    return std::all_of(mEntries.begin(), mEntries.end(), [](const ScenarioGroupEntry& e) { return e.completed; });
}

void ScenarioGroup::computeLocks()
{
    // The threshold is 0, so every call sets the shared flag and no entry is locked.
    if (kUnlockThreshold == 0.0f)
        allUnlocked() = true;
    for (ScenarioGroupEntry& e : mEntries)
        e.locked = e.level != 1 && !allUnlocked() && fractionCompleted(e.level - 1) < kUnlockThreshold;
}

void ScenarioGroup::refillMenu()
{
    ScenarioMenu* menu = ScenarioMenu::find(mName);
    if (menu == nullptr) {
        // The menus come from the layout data: a missing one is logged, not fatal.
        ErrorLog::error("ComponentTree::crucialComponentPtrWithName(): Couldn't find component of correct type "
                        "with name: [%s].\n",
                        mName.c_str());
        return;
    }
    // The selection is restored by index, so it can land on another item when headings or entries
    // change.
    const int32_t selected = menu->getSelectedIndex();
    menu->clear();
    std::set<int32_t> headed;
    for (const ScenarioGroupEntry& e : mEntries) {
        // A heading goes before the first entry of each level, in entry order.
        if (headed.insert(e.level).second) {
            const std::string heading = "Level " + std::to_string(e.level);
            menu->addItem(heading, heading, kHeadingStyle);
        }
        // Locked takes precedence over completed, which takes precedence over required; the
        // required marker never shows while the threshold is 0.
        char marker = ' ';
        if (e.locked)
            marker = kLockedMarker;
        else if (e.completed)
            marker = kCompletedMarker;
        else if (e.required && kUnlockThreshold != 0.0f)
            marker = kRequiredMarker;
        menu->addItem(e.path, std::string(" ") + marker + " " + e.title, e.locked ? kLockedStyle : kEntryStyle);
    }
    menu->setSelectedIndex(selected);
}
