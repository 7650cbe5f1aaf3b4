// The timed queue, the handler chain and dispatch.
#include <sstream>
#include <stdexcept>

#include "EventTestSupport.h"
#include "event/EventMap.h"
#include "event/MessageLogger.h"
#include "util/TraceBack.h"

using eventtest::EventTest;
using eventtest::RecordingHandler;

namespace {

// An event of the given type, time and string, with every other field empty or zero.
Event typed(int32_t type, int32_t time = -1, const std::string& s = "")
{
    return Event(type, "", "", 0, 0, 0, 0, 0.0f, s, 0, time);
}

} // namespace

class EventQueueTest : public EventTest {};

TEST_F(EventQueueTest, NopIsDroppedAndTimesOrderTheQueue)
{
    RecordingHandler handler("h", log);
    EventQueue::registerHandler(&handler, 2);
    // A default Event is a Nop, which post drops instead of queuing.
    EventQueue::post(Event());
    EXPECT_FALSE(EventQueue::hasPending());

    setNow(100);
    EventQueue::post(typed(event::DoSetValue, 50, "first"));
    // Time -1 means now, so this record is stamped 100.
    EventQueue::post(typed(event::DoSetText, -1, "now"));    // becomes 100
    // Records with equal times keep the order in which they were posted.
    EventQueue::post(typed(event::DoSetValue, 50, "second")); // same key: behind "first"
    EventQueue::post(typed(event::DoClear, 0, "past"));
    EventQueue::post(typed(event::DoAddItem, 300, "later"));
    // Only "later", at 300, lies in the future, so four of the five posted records are due.
    EXPECT_EQ(EventQueue::dueCount(), 4);

    // Dispatch follows the time stamps: past (0), then first and second (50), then now (100).
    EXPECT_EQ(drainAll(), 4);
    ASSERT_EQ(handler.seen.size(), 4u);
    EXPECT_EQ(handler.seen[0].s, "past");
    EXPECT_EQ(handler.seen[1].s, "first");
    EXPECT_EQ(handler.seen[2].s, "second");
    EXPECT_EQ(handler.seen[3].s, "now");
    for (const Event& e : handler.seen)
        EXPECT_EQ(e.time, -1); // handlers see the record with its time cleared

    // The future event waits, still pending.
    EXPECT_TRUE(EventQueue::hasPending());
    EXPECT_EQ(EventQueue::dueCount(), 0);
    // processNext returns false when no record is due, even while one is pending.
    EXPECT_FALSE(EventQueue::processNext());
    setNow(300);
    EXPECT_EQ(drainAll(), 1);
    EXPECT_EQ(handler.seen.back().s, "later");
    EXPECT_FALSE(EventQueue::hasPending());
}

TEST_F(EventQueueTest, PostStampsTheKeyboardModifiers)
{
    RecordingHandler handler("h", log);
    EventQueue::registerHandler(&handler, 2);
    // After update, the left shift press stamped at 0 makes the keyboard's modifiers 1.
    Keyboard::getInstance()->initDevice(nullptr, nullptr);
    keys->press(event::KeyLeftShift, stamp(0));
    Keyboard::getInstance()->update();
    // The queue is emptied and the handler is registered again, so only the two posts below reach
    // it.
    EventQueue::clear();
    EventQueue::registerHandler(&handler, 2);
    handler.seen.clear();

    EventQueue::post(typed(event::DoSetValue));
    Event own = typed(event::DoSetText);
    own.mod = 8;
    EventQueue::post(own);
    drainAll();
    ASSERT_EQ(handler.seen.size(), 2u);
    // An event posted with mod 0 gets the keyboard's modifiers, while one posted with its own mod
    // of 8 keeps it.
    EXPECT_EQ(handler.seen[0].mod, 1);
    EXPECT_EQ(handler.seen[1].mod, 8);

    Event immediate = typed(event::DoClear);
    // processEvent dispatches at once and stamps the modifiers the same way, leaving the event's
    // time at -1.
    EventQueue::processEvent(&immediate);
    EXPECT_EQ(handler.seen.back().mod, 1);
    EXPECT_EQ(immediate.time, -1);
}

TEST_F(EventQueueTest, ChainOrderFollowsPriorityClasses)
{
    RecordingHandler late("late", log), a("A", log), b("B", log), c("C", log), never("never", log);
    EventQueue::registerHandler(&late, 2);
    EventQueue::registerHandler(&a, 1);
    EventQueue::registerHandler(&b, 1);
    EventQueue::registerHandler(&c, 0);
    EventQueue::registerHandler(&never, 3);
    EXPECT_EQ(never.getPriority(), 3);
    EXPECT_EQ(a.getPriority(), 1);

    // Class 0 runs first, then class 1, where B, registered after A, goes ahead of A, then class
    // 2; the class 3 handler is never offered the event, although its priority is stored.
    EventQueue::processEvent(typed(event::DoClear));
    const std::vector<std::string> expected = {"C [Event: DoClear]", "B [Event: DoClear]", "A [Event: DoClear]",
                                               "late [Event: DoClear]"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventQueueTest, FirstAcceptingHandlerStopsDispatch)
{
    RecordingHandler first("first", log), taker("taker", log, true), after("after", log);
    EventQueue::registerHandler(&first, 2);
    EventQueue::registerHandler(&taker, 2);
    // Within class 2 the handlers are offered the event in registration order, so after is never
    // reached once taker returns true.
    EventQueue::registerHandler(&after, 2);
    EventQueue::post(typed(event::DoClear));
    drainAll();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(after.seen.empty());

    Event e = typed(event::DoClear);
    // dispatch returns true when a handler consumed the event.
    EXPECT_TRUE(EventQueue::dispatch(e));
}

TEST_F(EventQueueTest, DispatchedRecordsReturnToThePoolEmptied)
{
    // A handler that keeps a pointer to the queued record sees it emptied and reused.
    struct Keeper : event::EventHandler {
        const Event* kept = nullptr;
        bool handleEvent(const Event& e) override
        {
            // Only the first record seen is kept, so later dispatches do not move the pointer.
            if (kept == nullptr)
                kept = &e;
            return false;
        }
    } keeper;
    EventQueue::registerHandler(&keeper, 2);
    EventQueue::post(Event(event::DoSetText, "s", "t", 0, 0, 0, 0, 0.0f, "payload"));
    drainAll();
    ASSERT_NE(keeper.kept, nullptr);
    // After dispatch the record's strings are cleared, but its type stays.
    EXPECT_TRUE(keeper.kept->sender.empty());
    EXPECT_TRUE(keeper.kept->target.empty());
    EXPECT_TRUE(keeper.kept->s.empty());
    EXPECT_EQ(keeper.kept->type, event::DoSetText);

    // The pool hands records out front first and takes them back at the end: the kept
    // record comes back after the spares that were there before it.
    int posted = 0;
    // Each post takes a pooled record until the kept one is handed out again and filled with
    // "again"; the cap of 10000 ends the loop if that never happens.
    while (keeper.kept->s.empty() && posted < 10000) {
        EventQueue::post(typed(event::DoClear, -1, "again"));
        ++posted;
    }
    EXPECT_EQ(keeper.kept->s, "again");
}

TEST_F(EventQueueTest, MapSeesEveryEventAndResultsFollowTheirTrigger)
{
    event::EventMap map;
    EventContainer results;
    results.push_back(typed(event::OpenConsole));
    results.push_back(typed(event::DoSetFocus));
    // ToggleConsole triggers the two results, in this order.
    map.addBinding(typed(event::ToggleConsole), results);
    EventQueue::setEventMap(&map);

    RecordingHandler taker("taker", log, true);
    EventQueue::registerHandler(&taker, 2);
    EventQueue::post(typed(event::ToggleConsole));
    EventQueue::post(typed(event::DoClear));
    // The map gets the trigger even though taker consumes it, and its results are queued behind
    // DoClear, which was already waiting.
    drainAll();
    // The trigger is consumed by the handler, yet the map posted its results behind it.
    const std::vector<std::string> expected = {
        "taker [Event: ToggleConsole]", "taker [Event: DoClear]", "taker [Event: OpenConsole]",
        "taker [Event: DoSetFocus]"};
    EXPECT_EQ(log, expected);

    // An immediately dispatched event goes to the map too.
    log.clear();
    EventQueue::processEvent(typed(event::ToggleConsole));
    // The handler sees the trigger once, and the two results are left due.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(EventQueue::dueCount(), 2);
}

TEST_F(EventQueueTest, ADrainTakesOnlyWhatWasQueuedWhenItBegan)
{
    // A map entry whose results hold its own trigger, and a handler re-posting its event.
    event::EventMap map;
    // The TogglePause binding re-posts its own trigger and the handler re-posts DoSetValue at time
    // 0, so the queue never runs dry.
    map.addBinding(typed(event::TogglePause), {typed(event::TogglePause)});
    EventQueue::setEventMap(&map);
    struct Reposter : event::EventHandler {
        int calls = 0;
        bool handleEvent(const Event& e) override
        {
            if (e.type == event::DoSetValue) {
                ++calls;
                EventQueue::post(Event(event::DoSetValue, "", "", 0, 0, 0, 0, 0.0f, "", 0, 0));
            }
            return false;
        }
    } reposter;
    EventQueue::registerHandler(&reposter, 2);
    EventQueue::post(typed(event::TogglePause));
    EventQueue::post(typed(event::DoSetValue));

    // The main loop's drain as the core writes it; it must end.
    int dispatched = 0;
    // processEvent(nullptr) dispatches the next due record, and the cap of 100 stops a loop that
    // would otherwise not end.
    while (EventQueue::dueCount() > 0 && dispatched < 100) {
        EventQueue::processEvent(nullptr);
        ++dispatched;
    }
    // After the two records queued at the start are dispatched, dueCount reports nothing due, even
    // though both were posted again during those dispatches.
    EXPECT_EQ(dispatched, 2);
    EXPECT_EQ(reposter.calls, 1);
    // Each later pass dispatches one copy of each.
    EXPECT_EQ(EventQueue::processDueEvents(), 2);
    EXPECT_EQ(reposter.calls, 2);
    EXPECT_EQ(EventQueue::dueCount(), 2);
}

TEST_F(EventQueueTest, AThrowingHandlerLeavesNoRecordBehind)
{
    struct Thrower : event::EventHandler {
        bool handleEvent(const Event&) override { throw std::runtime_error("handler failed"); }
    } thrower;
    EventQueue::registerHandler(&thrower, 2);
    EventQueue::post(typed(event::DoClear));
    // The exception leaves processNext, and the record being dispatched is not left in the queue.
    EXPECT_THROW(EventQueue::processNext(), std::runtime_error);
    EXPECT_FALSE(EventQueue::hasPending());
}

TEST_F(EventQueueTest, TraceDuringDispatchNamesTheEvent)
{
    struct Reporter : event::EventHandler {
        std::string report;
        bool handleEvent(const Event&) override
        {
            std::ostringstream out;
            // A trace printed inside a handler includes a line that names the event being
            // dispatched.
            printTraceBack(out);
            report = out.str();
            return true;
        }
    } reporter;
    EventQueue::registerHandler(&reporter, 2);
    EventQueue::processEvent(typed(event::HelpToggle));
    EXPECT_NE(reporter.report.find("during Event HelpToggle\n"), std::string::npos);
}

TEST_F(EventQueueTest, TraceLinesWithClassE)
{
    RecordingHandler taker("taker", log, true);
    EventQueue::registerHandler(&taker, 2);
    // Class E trace lines are only logged with E in the filter, which is set back to e afterwards.
    ErrorLog::setFilter("eE");
    LogCapture capture;
    setNow(10);
    // Each step below produces one of the checked trace lines: a dropped Nop, queuing, a
    // container, due and skipped records, a single event and an empty queue.
    EventQueue::post(Event());
    EventQueue::post(typed(event::DoClear));
    EventQueue::post(typed(event::DoSetText, 500));
    EventQueue::addContainer({typed(event::DoAddItem)});
    drainAll();
    EventQueue::processEvent(typed(event::DoSelectItem));
    EventQueue::clear();
    // The queue has just been cleared, so this call produces the trace line for no events.
    EventQueue::processNext();
    ErrorLog::setFilter("e");
    const std::string text = capture.text();
    for (const char* line :
         {"Nop Event; unhandled.", "Adding Event to queue: [Event: DoClear,time(10)]",
          "Got an EventContainer of size 1 to add", "queue: [Event: DoClear,time(10)]",
          "\tEvent DoClear handled by EventHandler", "Processing single event: [Event: DoSelectItem]",
          "arg:   [Event: DoSelectItem]", "No events to process.",
          // The walk for a due record passes over the one not yet due and lists it.
          "skipping: [Event: DoSetText,time(500)]"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(EventQueueTest, MessageLoggerIsAHandlerThatTakesNothing)
{
    event::EventHandler* logger = MessageLogger::getInstance();
    // The MessageLogger does not consume this event, and its priority can be set like any other
    // handler's.
    EXPECT_FALSE(logger->handleEvent(typed(event::DoDisplayConsoleString, -1, "text")));
    logger->setPriority(2);
    EXPECT_EQ(logger->getPriority(), 2);
}
