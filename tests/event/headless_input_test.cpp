// Key scripts through the whole input path: fake keyboard -> queue -> installed event map ->
// handler chain, driven by main-loop passes on a fake clock.
#include "EventTestSupport.h"
#include "event/EventMap.h"

using eventtest::EventTest;
using eventtest::RecordingHandler;

class HeadlessInputTest : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        map = event::EventMap("text/eventmap1.map");
        EventQueue::setEventMap(&map);
        EventQueue::registerHandler(&console, 2);
        EventQueue::registerHandler(&listener, 1);
        EventQueue::registerHandler(&sound, 0);
        ASSERT_TRUE(Keyboard::getInstance()->initDevice(nullptr, nullptr));
        Keyboard::getInstance()->setRepeat(500, 100);
    }

    // One main-loop pass: input poll, then the drain as the core writes it (bounded).
    int pass(int32_t ms)
    {
        setNow(ms);
        Keyboard::getInstance()->update();
        int dispatched = 0;
        while (EventQueue::dueCount() > 0 && dispatched < 1000) {
            EventQueue::processEvent(nullptr);
            ++dispatched;
        }
        return dispatched;
    }

    // A pass and the next one at the same time: the map's results, posted during the first
    // drain, are dispatched by the second.
    void settle(int32_t ms)
    {
        pass(ms);
        pass(ms);
    }

    // The console's view, without the handler prefix.
    std::vector<std::string> consoleSaw() const
    {
        std::vector<std::string> out;
        for (const Event& e : console.seen)
            out.push_back(e.toString());
        return out;
    }

    event::EventMap map;
    RecordingHandler sound{"sound", log};
    RecordingHandler listener{"listener", log};
    RecordingHandler console{"console", log};
};

TEST_F(HeadlessInputTest, F1TogglesTheConsoleWithAnyModifiers)
{
    keys->press(event::KeyLeftShift, stamp(0));
    keys->press(0x3B, stamp(10));
    keys->release(0x3B, stamp(20));
    EXPECT_EQ(pass(30), 3);
    EXPECT_EQ(pass(30), 1);
    const std::vector<std::string> expected = {
        "[Event: KeyPress,mod(0x1),mask(0xffffffff),i(0x2a)]",
        "[Event: KeyPress,mod(0x1),mask(0xffffffff),i(0x3b)]",
        "[Event: KeyRelease,mod(0x1),mask(0xffffffff),i(0x3b)]",
        "[Event: ToggleConsole,mod(0x1)]", // the map's result, in the next pass
    };
    EXPECT_EQ(consoleSaw(), expected);
    // Handlers in priority order for every event.
    ASSERT_EQ(log.size(), 12u);
    EXPECT_EQ(log[0].substr(0, 6), "sound ");
    EXPECT_EQ(log[1].substr(0, 9), "listener ");
    EXPECT_EQ(log[2].substr(0, 8), "console ");
}

TEST_F(HeadlessInputTest, CtrlDNeedsCtrlOnly)
{
    keys->press(0x20, stamp(0)); // plain d: nothing bound
    keys->release(0x20, stamp(1));
    keys->press(event::KeyCapsLock, stamp(2));
    keys->release(event::KeyCapsLock, stamp(3));
    keys->press(event::KeyRightCtrl, stamp(4));
    keys->press(0x20, stamp(5)); // ctrl + caps: D, a different character
    keys->release(0x20, stamp(6));
    keys->press(event::KeyCapsLock, stamp(7));
    keys->press(event::KeyLeftAlt, stamp(8));
    keys->press(0x20, stamp(9)); // ctrl + alt + d: matches, alt does not count
    keys->release(0x20, stamp(10));
    settle(20);
    std::vector<std::string> shown;
    for (const Event& e : console.seen)
        if (e.type == event::DoDisplayConsoleString)
            shown.push_back(e.toString());
    const std::vector<std::string> expected = {"[Event: DoDisplayConsoleString,mod(0xc),s(ctrl-d)]"};
    EXPECT_EQ(shown, expected);
}

TEST_F(HeadlessInputTest, HeldKeyRepeatsThroughTheMap)
{
    keys->press(0x3B, stamp(100));
    struct Step {
        int32_t now;
        int toggles;
    };
    for (const Step& step : {Step{100, 1}, Step{599, 1}, Step{600, 2}, Step{650, 2}, Step{700, 3}, Step{800, 4}}) {
        settle(step.now);
        int toggles = 0;
        for (const Event& e : console.seen)
            toggles += e.type == event::ToggleConsole ? 1 : 0;
        EXPECT_EQ(toggles, step.toggles) << "at " << step.now;
    }
    keys->release(0x3B, stamp(850));
    settle(860);
    settle(2000);
    int presses = 0;
    for (const Event& e : console.seen)
        presses += e.type == event::KeyPress ? 1 : 0;
    EXPECT_EQ(presses, 4);
    EXPECT_EQ(console.seen.back().type, event::KeyRelease);
}

TEST_F(HeadlessInputTest, SelfPostingEntryDispatchesOncePerPass)
{
    keys->press(0x3C, stamp(0)); // F2 -> TogglePause -> TogglePause -> ...
    keys->release(0x3C, stamp(1));
    // Pass 1: the press and release; the TogglePause posted by the press's binding waits.
    EXPECT_EQ(pass(5), 2);
    for (int32_t t = 10; t < 50; t += 10)
        EXPECT_EQ(pass(t), 1) << "pass at " << t; // each pass: one TogglePause, and the loop ends
    int pauses = 0;
    for (const Event& e : console.seen)
        pauses += e.type == event::TogglePause ? 1 : 0;
    EXPECT_EQ(pauses, 4);
    EXPECT_TRUE(EventQueue::hasPending());
}
