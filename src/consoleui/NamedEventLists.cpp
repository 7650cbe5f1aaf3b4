/*
 * Stores event lists by name in a std::map; addEvent appends through operator[], which creates a
 * missing list, and postEvents posts one list to the event queue in stored order.
 */
#include "consoleui/NamedEventLists.h"

#include "event/EventQueue.h"

void NamedEventLists::addEvent(const std::string& name, const event::Event& event)
{
    mLists[name].push_back(event);
}

bool NamedEventLists::postEvents(const std::string& name) const
{
    const std::vector<event::Event>* list = find(name);
    if (list == nullptr)
        return false;
    for (const event::Event& event : *list)
        event::EventQueue::post(event);
    return true;
}

const std::vector<event::Event>* NamedEventLists::find(const std::string& name) const
{
    auto it = mLists.find(name);
    return it == mLists.end() ? nullptr : &it->second;
}
