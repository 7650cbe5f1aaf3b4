#pragma once
// Shared fixture of the event tests: a fake millisecond clock behind the queue, a fresh
// queue, handler chain and keyboard for every test, and handlers that record what they see.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdlib.h>
#include <string>
#include <vector>

#include "KeptFolders.h"
#include "LogCapture.h"
#include "event/Event.h"
#include "event/EventHandler.h"
#include "event/EventQueue.h"
#include "event/Keyboard.h"
#include "event/ScriptedKeyboard.h"
#include "TempFolder.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/console/SlowableClock.h"

namespace eventtest {

// A temporary folder of this suite, removed with the object.
class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("ombrix-event") {}
};

// Writes a file below the folder, making its folders.
inline void writeFile(const std::string& folder, const std::string& relative, const std::string& contents)
{
    const std::filesystem::path path = std::filesystem::path(folder) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

// The fixture event map of the program directory ("text/eventmap1.map"): F1 toggles the
// console whatever the modifiers; ctrl+d shows a console string; F2 posts TogglePause, whose
// own binding posts it again.
inline const char* const FixtureEventMap =
    "; fixture event map\r\n"
    "Binding\r\n"
    "{\r\n"
    "KeyPress \"\" \"\" 0 0 0 59 0.0 \"\" 0\r\n"
    "ToggleConsole \"\" \"\" 0 0 0 0 0.0 \"\" 0\r\n"
    "}\r\n"
    "\r\n"
    "Binding\n"
    "{\n"
    "KeyPress \"\" \"\" 0 0 8 32 0.0 \"d\" 8\n"
    "DoDisplayConsoleString \"\" \"\" 0 0 0 0 0.0 \"ctrl-d\" 0\n"
    "}\n"
    "Binding\n"
    "{\n"
    "KeyPress \"\" \"\" 0 0 0 60 0.0 \"\" 0\n"
    "TogglePause \"\" \"\" 0 0 0 0 0.0 \"\" 0\n"
    "}\n"
    "Binding\n"
    "{\n"
    "TogglePause \"\" \"\" 0 0 0 0 0.0 \"\" 0\n"
    "TogglePause \"\" \"\" 0 0 0 0 0.0 \"\" 0\n"
    "}\n";

// The settings folder and the program directory of this test process, set up before the
// settings store or the asset tree is first used. Returns the program directory.
inline const std::string& programDirectory()
{
    static TempFolder settings;
    static TempFolder program;
    static bool made = false;
    if (!made) {
        made = true;
        ::setenv("OMBRIX_SETTINGS_DIR", settings.path().c_str(), 1);
        writeFile(program.path(), "text/eventmap1.map", FixtureEventMap);
        writeFile(program.path(), "text/empty.map", "");
        GameVariables::setString("homeDirectory", program.path());
        // Each test starts from these folders as they are now.
        testsupport::keepFolder(program.path());
        testsupport::keepFolder(settings.path());
    }
    return program.path();
}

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
        programDirectory();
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
