#pragma once
// A map from a name (compared byte for byte, so with its letter case) to an ordered list
// of events. The console keeps the events bound to its modes in one; components keep
// their watch bindings in another.

#include <map>
#include <string>
#include <vector>

#include "event/Event.h"

class NamedEventLists {
public:
    // Appends a copy, creating the list when missing.
    void addEvent(const std::string& name, const event::Event& event);
    // Posts every event of the list in order; false when no list has the name.
    bool postEvents(const std::string& name) const;
    // The list under the name, or null.
    const std::vector<event::Event>* find(const std::string& name) const;

private:
    std::map<std::string, std::vector<event::Event>> mLists;
};
