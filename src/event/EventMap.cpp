#include "event/EventMap.h"

#include "event/EventQueue.h"
#include "event/ParseEMap.h"

namespace event {

EventMap::EventMap(const std::string& fileName)
{
    ParseEMap reader;
    reader.load(fileName, this);
}

EventMap& EventMap::operator=(const EventMap& other)
{
    if (this != &other)
        mBindings = other.mBindings;
    return *this;
}

bool EventMap::handleEvent(const Event& event)
{
    const auto it = mBindings.find(event);
    if (it != mBindings.end())
        EventQueue::addContainer(it->second); // posting only queues: the map stays as it is
    return false;
}

void EventMap::addBinding(const Event& trigger, const EventContainer& results)
{
    // The key keeps the first trigger written; an equivalent later one replaces the list.
    mBindings[trigger] = results;
}

} // namespace event
