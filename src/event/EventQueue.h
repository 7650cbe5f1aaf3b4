#pragma once
// The system's one message bus: a time-ordered queue of event records, drained once per
// main-loop pass, each due record offered first to the installed event map (which never
// consumes it) and then to the handler chain until a handler accepts it. Producers that need
// an answer at once dispatch an event immediately instead. Main thread only.
//
// One drain (the main loop's `while (dueCount() > 0) processEvent(nullptr);`, or
// processDueEvents) dispatches only the records queued when it began: events that handlers
// or the map post during the drain wait for the next pass, so a map entry that re-posts its
// own trigger or a handler that re-posts its event cannot hang the loop.

#include <cstdint>

#include "event/Event.h"

class SlowableClock;

namespace event {

class EventHandler;
class EventMap;

class EventQueue {
public:
    EventQueue() = delete;

    // Queues a copy: Nop is dropped, time -1 becomes now, mod 0 becomes the keyboard's
    // modifiers. Equal times keep posting order.
    static void post(const Event& event);
    // Posts every event of the list, front to back.
    static void addContainer(const EventContainer& container);

    // Class 0: front of the chain; 1: before the first handler whose priority is not 0;
    // 2: back. Any other class is stored in the handler, which is then never offered an
    // event. The chain does not own its handlers.
    static void registerHandler(EventHandler* handler, int32_t priorityClass);
    // The map consulted before the chain (not owned); null removes it.
    static void setEventMap(EventMap* map);

    // Null: dispatch the next due queued record (processNext). Otherwise dispatch the
    // caller's event at once (its time becomes -1).
    static void processEvent(Event* event);
    // Dispatches a copy of the event at once.
    static void processEvent(const Event& event);
    // Dispatches the first due record of the current drain; false when there is none.
    static bool processNext();
    // Offers the event to the map and the chain. Always true.
    static bool dispatch(Event& event);
    // Queued records that are due (time reached, or -1) and belong to the current drain.
    static int32_t dueCount();
    // The queue holds any record, due or not.
    static bool hasPending();
    // One whole drain (linear in the queue); returns the number of records dispatched.
    static int32_t processDueEvents();

    // Milliseconds since the clock's start: the time base of every event's `time`.
    static int32_t now();
    // The clock that "now" reads (not owned); null restores the process clock.
    static void setClock(SlowableClock* clock);
    static SlowableClock* clock();

    // Empties the queue, the handler chain and the installed map (tests and replays that
    // start afresh). Records return to the pool.
    static void clear();
};

} // namespace event

using event::EventQueue;
