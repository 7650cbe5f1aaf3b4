#include "event/EventQueue.h"

#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "event/EventHandler.h"
#include "event/EventMap.h"
#include "event/EventTrace.h"
#include "event/Keyboard.h"
#include "util/ErrorLog.h"
#include "util/console/SlowableClock.h"

namespace event {

namespace {

// A queued event with the number of its posting, which tells the drain it belongs to.
struct Record {
    Event event;
    uint64_t sequence = 0;
};

using Queue = std::multimap<int32_t, Record*>;

struct QueueState {
    Queue queue;
    std::vector<std::unique_ptr<Record>> records; // every record ever made; never freed
    std::list<Record*> pool;                      // spare records, reused front first
    std::list<EventHandler*> chain;
    EventMap* map = nullptr;
    SlowableClock* clock = nullptr;
    uint64_t nextSequence = 0;
    bool draining = false;
    uint64_t drainEnd = 0; // records posted before this number belong to the drain
};

QueueState& state()
{
    static QueueState s;
    return s;
}

bool traceOn()
{
    return ErrorLog::isEnabled('E');
}

void trace(const std::string& text, const Event& event)
{
    std::ostringstream out;
    out << text << event;
    ErrorLog::writeLine(out.str());
}

bool isDue(const Record& record, int32_t now)
{
    return record.event.time == -1 || record.event.time <= now;
}

bool inDrain(const QueueState& s, const Record& record)
{
    return !s.draining || record.sequence < s.drainEnd;
}

// Steps 4 to 6 of a dispatch, without the trace frame: the map, then the chain.
void offer(QueueState& s, Event& event)
{
    if (s.map != nullptr) {
        const bool handled = static_cast<EventHandler*>(s.map)->handleEvent(event);
        if (traceOn())
            ErrorLog::writeLine(std::string("\tEventMap did") + (handled ? "" : " not") + " handle the event");
    }
    for (EventHandler* handler : s.chain) {
        if (handler->handleEvent(event)) {
            if (traceOn()) {
                std::ostringstream out;
                out << "\tEvent " << eventName(event.type) << " handled by " << *handler;
                ErrorLog::writeLine(out.str());
            }
            return;
        }
    }
}

// Returns a dispatched record to the pool and removes its node, also when a handler throws:
// a record left in the queue with time -1 would be dispatched again on every pass.
class RecordRelease {
public:
    RecordRelease(QueueState& s, Queue::iterator node) : mState(s), mNode(node) {}
    ~RecordRelease()
    {
        Record* record = mNode->second;
        record->event.sender.clear();
        record->event.target.clear();
        record->event.s.clear();
        mState.pool.push_back(record);
        mState.queue.erase(mNode);
    }
    RecordRelease(const RecordRelease&) = delete;
    RecordRelease& operator=(const RecordRelease&) = delete;

private:
    QueueState& mState;
    Queue::iterator mNode;
};

} // namespace

int32_t EventQueue::now()
{
    return static_cast<int32_t>(clock()->getMillisecondsSinceStart());
}

void EventQueue::setClock(SlowableClock* clock)
{
    state().clock = clock;
}

SlowableClock* EventQueue::clock()
{
    QueueState& s = state();
    return s.clock != nullptr ? s.clock : SlowableClock::getInstance();
}

void EventQueue::post(const Event& event)
{
    if (event.type == Nop) {
        if (traceOn())
            ErrorLog::writeLine("Nop Event; unhandled.");
        return;
    }
    QueueState& s = state();
    Record* record = nullptr;
    if (!s.pool.empty()) {
        record = s.pool.front();
        s.pool.pop_front();
    } else {
        s.records.push_back(std::make_unique<Record>());
        record = s.records.back().get();
    }
    record->event = event;
    record->sequence = s.nextSequence++;
    if (record->event.time == -1)
        record->event.time = now();
    if (record->event.mod == 0)
        record->event.mod = Keyboard::getInstance()->getModifiers();
    if (traceOn())
        trace("Adding Event to queue: ", record->event);
    // A multimap inserts behind the records with an equal key.
    s.queue.emplace(record->event.time, record);
}

void EventQueue::addContainer(const EventContainer& container)
{
    if (traceOn())
        ErrorLog::writeLine("Got an EventContainer of size " + std::to_string(container.size()) + " to add");
    for (const Event& event : container)
        post(event);
}

void EventQueue::registerHandler(EventHandler* handler, int32_t priorityClass)
{
    if (handler == nullptr)
        return;
    handler->setPriority(priorityClass);
    std::list<EventHandler*>& chain = state().chain;
    switch (priorityClass) {
    case 0:
        chain.push_front(handler);
        break;
    case 1: {
        auto it = chain.begin();
        while (it != chain.end() && (*it)->getPriority() == 0)
            ++it;
        chain.insert(it, handler);
        break;
    }
    case 2:
        chain.push_back(handler);
        break;
    default:
        break;
    }
}

void EventQueue::setEventMap(EventMap* map)
{
    state().map = map;
}

void EventQueue::processEvent(Event* event)
{
    if (event == nullptr) {
        processNext();
        return;
    }
    if (traceOn())
        trace("Processing single event: ", *event);
    dispatch(*event);
}

void EventQueue::processEvent(const Event& event)
{
    Event copy = event;
    processEvent(&copy);
}

bool EventQueue::processNext()
{
    QueueState& s = state();
    if (s.queue.empty()) {
        if (traceOn())
            ErrorLog::writeLine("No events to process.");
        s.draining = false;
        return false;
    }
    if (!s.draining) {
        s.draining = true;
        s.drainEnd = s.nextSequence;
    }

    const int32_t current = now();
    const bool tracing = traceOn();
    auto node = s.queue.begin();
    for (; node != s.queue.end(); ++node) {
        const Record& record = *node->second;
        const bool due = isDue(record, current);
        if (due && inDrain(s, record))
            break;
        // The keys are due times, so nothing past a record not yet due is due either; only
        // the trace walks on, to list every record passed over.
        if (!due && !tracing) {
            node = s.queue.end();
            break;
        }
        if (tracing)
            trace("skipping: ", record.event);
    }
    if (node == s.queue.end()) {
        s.draining = false;
        return false;
    }

    Event& event = node->second->event;
    if (traceOn())
        trace("queue: ", event);
    event.time = -1; // stays at its old key while it is dispatched
    RecordRelease release(s, node);
    EventTrace frame(event.type);
    offer(s, event);
    return true;
}

bool EventQueue::dispatch(Event& event)
{
    event.time = -1;
    if (event.mod == 0)
        event.mod = Keyboard::getInstance()->getModifiers();
    if (traceOn())
        trace("arg:   ", event);
    EventTrace frame(event.type);
    offer(state(), event);
    return true;
}

int32_t EventQueue::dueCount()
{
    QueueState& s = state();
    const int32_t current = now();
    int32_t count = 0;
    for (const auto& [key, record] : s.queue) {
        if (record->event.time != -1 && key > current)
            break;
        if (isDue(*record, current) && inDrain(s, *record))
            ++count;
    }
    if (count == 0)
        s.draining = false;
    return count;
}

bool EventQueue::hasPending()
{
    return !state().queue.empty();
}

int32_t EventQueue::processDueEvents()
{
    // processNext ends the drain when nothing of it is left; counting the due records
    // before each dispatch would make a long drain quadratic.
    QueueState& s = state();
    s.draining = false;
    int32_t dispatched = 0;
    while (processNext())
        ++dispatched;
    return dispatched;
}

void EventQueue::clear()
{
    QueueState& s = state();
    for (auto& [key, record] : s.queue) {
        record->event = Event();
        s.pool.push_back(record);
    }
    s.queue.clear();
    s.chain.clear();
    s.map = nullptr;
    s.draining = false;
}

} // namespace event
