#pragma once
// Shared fixture of the event tests: a fake millisecond clock behind the queue, a fresh
// queue, handler chain and keyboard for every test, and handlers that record what they see.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "event/Event.h"
#include "event/EventHandler.h"
#include "event/EventQueue.h"
#include "event/Keyboard.h"
#include "event/ScriptedKeyboard.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/console/SlowableClock.h"

namespace eventtest {

// The fake timer: system milliseconds start at 1000, so that since-start times are
// (timer - 1000).
struct FakeTimer {
    static uint32_t& value()
    {
        static uint32_t ms = 1000;
        return ms;
    }
};

// Records the printed form of every event it is offered, into a log shared by handlers.
class RecordingHandler : public event::EventHandler {
public:
    RecordingHandler(std::string name, std::vector<std::string>& log, bool consumes = false)
        : mName(std::move(name)), mLog(log), mConsumes(consumes)
    {
    }
    bool handleEvent(const Event& event) override
    {
        mLog.push_back(mName + " " + event.toString());
        seen.push_back(event);
        return mConsumes;
    }

    std::vector<Event> seen;

private:
    std::string mName;
    std::vector<std::string>& mLog;
    bool mConsumes;
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeTimer::value() = 1000;
        mClock = std::make_unique<SlowableClock>([] { return FakeTimer::value(); }, ClockSettings{});
        EventQueue::clear();
        EventQueue::setClock(mClock.get());
        Keyboard* keyboard = Keyboard::getInstance();
        auto backend = std::make_unique<event::ScriptedKeyboardBackend>();
        keys = backend.get();
        keyboard->setBackend(std::move(backend));
        keyboard->resetState();
        keyboard->setRepeat(500, 100);
    }
    void TearDown() override
    {
        EventQueue::clear();
        Keyboard::getInstance()->setBackend(nullptr);
        Keyboard::getInstance()->resetState();
        EventQueue::setClock(nullptr);
        ErrorLog::setFilter("e");
    }

    // Moves the fake clock to `ms` since start.
    static void setNow(int32_t ms) { FakeTimer::value() = 1000 + static_cast<uint32_t>(ms); }
    // The timer value of `ms` since start: the stamp of a key transition at that time.
    static uint32_t stamp(int32_t ms) { return 1000 + static_cast<uint32_t>(ms); }

    // Dispatches every due record in drains until the queue has nothing due (at most 50
    // drains, so that a fault cannot hang the test).
    static int drainAll()
    {
        int dispatched = 0;
        for (int pass = 0; pass < 50; ++pass) {
            const int n = EventQueue::processDueEvents();
            if (n == 0)
                break;
            dispatched += n;
        }
        return dispatched;
    }

    std::vector<std::string> log;
    event::ScriptedKeyboardBackend* keys = nullptr;

private:
    std::unique_ptr<SlowableClock> mClock;
};

} // namespace eventtest
