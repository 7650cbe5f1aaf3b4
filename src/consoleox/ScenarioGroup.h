#pragma once
// The scenarios of one category as the scenario screen shows them: grouped under "Level "
// headings in a radio menu of the console layout, each with a marker for won or locked
// scenarios. Completion is kept in the current user's records.

#include <cstdint>
#include <string>
#include <vector>

// The radio menu that shows a group, as the group uses it. The console layout's menus
// implement it; the finder names them.
class ScenarioMenu {
public:
    virtual ~ScenarioMenu() = default;
    virtual int32_t getSelectedIndex() const = 0;
    virtual void setSelectedIndex(int32_t index) = 0;
    virtual void clear() = 0;
    virtual void addItem(const std::string& key, const std::string& text, int32_t style) = 0;

    // The menu of a name, through the installed finder; null when none is installed or
    // the layout has no such menu.
    using Finder = ScenarioMenu* (*)(const std::string& name);
    static void setFinder(Finder finder);
    static ScenarioMenu* find(const std::string& name);
};

struct ScenarioGroupEntry {
    std::string path;
    std::string title;
    int32_t level = 1;
    bool required = false;
    bool completed = false;
    bool locked = false;
};

class ScenarioGroup {
public:
    // Marker glyphs of the console font and the list box's display styles.
    static constexpr char kLockedMarker = 0x16;
    static constexpr char kCompletedMarker = 0x14;
    static constexpr char kRequiredMarker = 0x17;
    static constexpr int32_t kHeadingStyle = 4;
    static constexpr int32_t kLockedStyle = 9;
    static constexpr int32_t kEntryStyle = 13;
    // The fraction of a level that must be won to open the next; 0 opens everything.
    static constexpr float kUnlockThreshold = 0.0f;

    explicit ScenarioGroup(const std::string& name) : mName(name) {}

    const std::string& getName() const { return mName; }
    void addEntry(const std::string& path, const std::string& title, int32_t level, bool required);
    void refresh();
    bool markCompleted(const std::string& path);
    void unlockAll();
    bool findEntry(const std::string& path, ScenarioGroupEntry& entry) const;
    float fractionCompleted(int32_t level) const;
    bool isComplete() const;

    // The process-wide flag; never saved.
    static bool isAllUnlocked();
    static void resetAllUnlocked();

private:
    void loadCompletion();
    void computeLocks();
    void refillMenu();

    std::string mName;
    std::vector<ScenarioGroupEntry> mEntries;
};
