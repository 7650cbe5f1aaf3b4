#pragma once
// An event map turns one event into a list of others: when an event equivalent to a
// binding's trigger is dispatched, the binding's results are posted. The installed map sees
// every dispatched event before the handler chain and never consumes one.

#include <map>
#include <string>

#include "event/Event.h"
#include "event/EventHandler.h"

namespace event {

class EventMap : public EventHandler {
public:
    using Bindings = std::map<Event, EventContainer>;

    EventMap() = default;
    // An empty map, then the bindings of the event-map file (ParseEMap::load).
    explicit EventMap(const std::string& fileName);
    EventMap(const EventMap& other) : EventHandler(), mBindings(other.mBindings) {}
    // Replaces the bindings with a copy of the other map's (the priority stays).
    EventMap& operator=(const EventMap& other);

    // Posts the results of an equivalent trigger. Always false: the map never consumes.
    bool handleEvent(const Event& event) override;
    // Sets the result list of the trigger, replacing the list of an equivalent trigger.
    void addBinding(const Event& trigger, const EventContainer& results);

    const Bindings& bindings() const { return mBindings; }

private:
    Bindings mBindings;
};

} // namespace event
