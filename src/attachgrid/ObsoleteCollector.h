#pragma once
// Notes what a design being read refers to but the game no longer has: component classes,
// and events and properties that a class has lost. The component readers report here; the
// wiring module's `Obsolete` then judges the wires against it.

#include <map>
#include <set>
#include <string>

class ObsoleteCollector {
public:
    struct Entry {
        bool exists = true;
        std::set<std::string> goneEvents;
        std::set<std::string> goneProperties;
    };

    ObsoleteCollector() = default;
    virtual ~ObsoleteCollector() = default;

    void componentNotFound(const std::string& className);
    void eventGone(const std::string& className, const std::string& event);
    void propertyGone(const std::string& className, const std::string& property);
    bool isEmpty() const { return mEntries.empty(); }
    // The entry of a class, or null.
    const Entry* find(const std::string& className) const;

private:
    std::map<std::string, Entry> mEntries;
};
