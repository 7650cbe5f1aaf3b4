#include "event/EventTypes.h"

namespace event {

const EventTypeEntry EventTypeTable[NumberOfEvents + 1] = {
#define OMBRIX_EVENT_ENTRY(name) {name, #name},
    OMBRIX_EVENT_TYPES(OMBRIX_EVENT_ENTRY)
#undef OMBRIX_EVENT_ENTRY
};

// Both look-ups walk the table: it is small and they are not on a per-frame path.
const char* eventName(int32_t id)
{
    for (const EventTypeEntry& entry : EventTypeTable)
        if (entry.id == id)
            return entry.name;
    return EventTypeTable[0].name;
}

int32_t eventTypeFromName(const std::string& name)
{
    for (const EventTypeEntry& entry : EventTypeTable)
        if (name == entry.name)
            return entry.id;
    return 0;
}

} // namespace event
