// The input devices follow the window: opened with it, closed with it, released on
// deactivation and taken back on activation.
#include <gtest/gtest.h>

#include <algorithm>

#include "InputFixture.h"
#include "LogCapture.h"
#include "event/EventTypes.h"
#include "event/ScriptedKeyboard.h"
#include "platforms/InputDevices.h"
#include "platforms/Mouse.h"
#include "platforms/ScriptedMouse.h"

namespace {

// Installs scripted keyboard and mouse backends into the Keyboard and Mouse singletons. Raw
// pointers are taken before ownership moves, so each test can still script the devices.
class InputLifecycleTest : public InputFixture {
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        auto keys = std::make_unique<event::ScriptedKeyboardBackend>();
        keyboard = keys.get();
        Keyboard::getInstance()->setBackend(std::move(keys));
        auto pointer = std::make_unique<ScriptedMouseBackend>();
        mouse = pointer.get();
        Mouse::getInstance()->setBackend(std::move(pointer));
        Mouse::getInstance()->setDisplay(&display);
    }
    // The singletons outlive each test. Clearing their backends and the display pointer keeps the
    // next test from seeing this fixture's objects.
    void TearDown() override
    {
        Keyboard::getInstance()->setBackend(nullptr);
        Mouse::getInstance()->setBackend(nullptr);
        Mouse::getInstance()->setDisplay(nullptr);
        InputFixture::TearDown();
    }

    event::ScriptedKeyboardBackend* keyboard = nullptr;
    ScriptedMouseBackend* mouse = nullptr;
};

// initInputDevices answers with the keyboard's result alone. A mouse failure still gives true, and
// a keyboard failure gives false even though the mouse opened.
TEST_F(InputLifecycleTest, InitAnswersTheKeyboardsResult)
{
    ErrorLog::setFilter("ewiV");
    LogCapture log;
    mouse->state().openFailure = MouseOpenStep::Device;
    EXPECT_TRUE(initInputDevices()); // the mouse failed, the keyboard did not
    EXPECT_TRUE(log.containsLine("initInputDevices -- initializing mouse and kbd"));
    EXPECT_FALSE(Mouse::getInstance()->hasDevice());
    EXPECT_TRUE(Keyboard::getInstance()->hasDevice());

    // The failures are swapped: now only the keyboard fails to open.
    keyboard->state().openFailure = event::KeyboardOpenStep::Device;
    mouse->state().openFailure = MouseOpenStep::None;
    EXPECT_FALSE(initInputDevices());
    EXPECT_TRUE(Mouse::getInstance()->hasDevice());
}

// After closing, both updates fail, but only the mouse logs. A second close returns false because
// the mouse reports it was not open.
TEST_F(InputLifecycleTest, ClosedDevicesFailTheirUpdates)
{
    ASSERT_TRUE(initInputDevices());
    EXPECT_TRUE(closeInputDevices());
    LogCapture log;
    EXPECT_FALSE(Keyboard::getInstance()->update());
    EXPECT_FALSE(Mouse::getInstance()->update());
    EXPECT_TRUE(log.contains("Mouse::update: Mouse not open.\n"));
    EXPECT_EQ(log.text().find("Keyboard"), std::string::npos); // the keyboard says nothing
    EXPECT_FALSE(closeInputDevices()); // the mouse's answer: it was not open
}

// Releasing and retaking the devices keeps the mouse position and the held shift. After
// reacquisition, a move of 1 lands at x + 1 and the key at 0x1E is reported as "A".
TEST_F(InputLifecycleTest, DeactivationAndActivationKeepPositionAndModifiers)
{
    ASSERT_TRUE(initInputDevices());
    keyboard->press(0x2A, stamp(1)); // left shift held
    mouse->move(10, 5, stamp(1));
    setNow(2);
    ASSERT_TRUE(Mouse::getInstance()->update());
    ASSERT_TRUE(Keyboard::getInstance()->update());
    // The position read before deactivation is the baseline for the +1 move checked after
    // reacquisition.
    const int32_t x = Mouse::getInstance()->getX();

    unacquireInputDevices();
    EXPECT_FALSE(mouse->state().acquired);
    EXPECT_FALSE(keyboard->state().acquired);
    reacquireInputDevices();
    EXPECT_TRUE(mouse->state().acquired);
    EXPECT_TRUE(keyboard->state().acquired);

    // The first clear drops the events already seen, and drain delivers what is still queued from
    // the first pass. The second clear discards those too, so only events after reacquisition
    // remain.
    recorder.seen.clear();
    drain();
    recorder.seen.clear();
    mouse->move(1, 0, stamp(3));
    keyboard->press(0x1E, stamp(3));
    setNow(4);
    ASSERT_TRUE(Mouse::getInstance()->update());
    ASSERT_TRUE(Keyboard::getInstance()->update());
    drain();
    EXPECT_EQ(Mouse::getInstance()->getX(), x + 1);
    const auto press = std::find_if(recorder.seen.begin(), recorder.seen.end(),
                                    [](const event::Event& e) { return e.type == event::KeyPress && e.i == 0x1E; });
    ASSERT_NE(press, recorder.seen.end());
    EXPECT_EQ(press->s, "A"); // shift still held
}

// 1001 InputLost answers are enough to make each device give up, as in the mouse's timeout test.
// Both messages appearing shows the keyboard is still tried after the mouse failed.
TEST_F(InputLifecycleTest, FailedReacquireIsLoggedAndTheOtherDeviceStillTried)
{
    ASSERT_TRUE(initInputDevices());
    unacquireInputDevices();
    LogCapture log;
    mouse->state().acquireResults.assign(1001, DeviceResult::InputLost);
    keyboard->state().acquireResults.assign(1001, event::KeyDeviceResult::InputLost);
    reacquireInputDevices();
    EXPECT_TRUE(log.contains("reacquireInputDevices: Couldn't reacquire mouse.\n"));
    EXPECT_TRUE(log.contains("reacquireInputDevices:: Couldn't reaquire keyboard.\n"));
}

} // namespace
