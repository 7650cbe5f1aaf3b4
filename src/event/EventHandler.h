#pragma once
// The base of every event receiver: screens, components, the console, sound effects, the
// event map. Header-only, so that util's MessageLogger can derive from it without util
// linking the event module.

#include <cstdint>
#include <ostream>

#include "event/Event.h"

namespace event {

class EventHandler {
public:
    EventHandler() = default;
    virtual ~EventHandler() = default;

    // True when the handler consumed the event: dispatch stops there.
    virtual bool handleEvent(const Event& event) = 0;
    // The priority class given when the handler was registered with the queue.
    virtual int32_t getPriority() { return mPriority; }
    virtual void setPriority(int32_t priority) { mPriority = priority; }

protected:
    EventHandler(const EventHandler&) = default;
    EventHandler& operator=(const EventHandler&) = default;

private:
    int32_t mPriority = 0;
};

// Every handler prints as "EventHandler", whatever its class.
inline std::ostream& operator<<(std::ostream& out, const EventHandler&)
{
    return out << "EventHandler";
}

} // namespace event
