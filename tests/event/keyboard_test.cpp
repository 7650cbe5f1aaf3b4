// The keyboard: key events with characters, modifiers and locks, repeat timing, device
// failures and re-acquisition, against the scripted backend and the fake clock.
#include "EventTestSupport.h"
#include "event/KeyTables.h"
#include "util/RegistryMap.h"

using eventtest::EventTest;
using eventtest::RecordingHandler;

// Each test starts with one handler at priority 2, a device opened on the scripted backend, and
// repeat set to a 500 ms delay and a 100 ms rate.
class KeyboardTest : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        EventQueue::registerHandler(&handler, 2);
        ASSERT_TRUE(keyboard()->initDevice(nullptr, nullptr));
        keyboard()->setRepeat(500, 100);
    }
    static Keyboard* keyboard() { return Keyboard::getInstance(); }

    // One main-loop pass at `ms`: keyboard update, then a drain.
    bool pass(int32_t ms)
    {
        // The clock is set before update, so repeat timing is measured against this pass's time.
        setNow(ms);
        const bool ok = keyboard()->update();
        // Draining in the same pass lets the handler see everything update posted.
        EventQueue::processDueEvents();
        return ok;
    }
    int count(int32_t type) const
    {
        int n = 0;
        for (const Event& e : handler.seen)
            n += e.type == type ? 1 : 0;
        return n;
    }

    RecordingHandler handler{"h", log};
};

TEST_F(KeyboardTest, PressCarriesCodeCharacterAndFullMask)
{
    keys->press(0x1E, stamp(5));
    keys->release(0x1E, stamp(6));
    keys->press(0x3B, stamp(7)); // F1: no character
    ASSERT_TRUE(pass(10));
    ASSERT_EQ(handler.seen.size(), 3u);
    const Event& press = handler.seen[0];
    EXPECT_EQ(press.type, event::KeyPress);
    EXPECT_EQ(press.i, 0x1E);
    EXPECT_EQ(press.s, "a");
    // Key events set mask -1, so every modifier bit counts when two key events are compared.
    EXPECT_EQ(press.mask, -1);
    EXPECT_EQ(press.mod, 0);
    EXPECT_EQ(handler.seen[1].type, event::KeyRelease);
    EXPECT_EQ(handler.seen[1].s, "a"); // releases carry the character too
    EXPECT_EQ(handler.seen[2].s, "");
}

// Traced: press at 0, first repeat at 0+500, then one every 100 ms at 600 and 700. At 499 and 599
// nothing new is due yet.
TEST_F(KeyboardTest, RepeatAfterDelayThenAtRateUntilRelease)
{
    keys->press(0x1E, stamp(0));
    // Key presses are posted with their stamp; count presses seen by the end of each pass.
    struct Step {
        int32_t now;
        int presses;
    };
    for (const Step& step : {Step{0, 1}, Step{499, 1}, Step{500, 2}, Step{599, 2}, Step{600, 3}, Step{700, 4}}) {
        pass(step.now);
        EXPECT_EQ(count(event::KeyPress), step.presses) << "at " << step.now;
    }
    // Releasing a stops it.
    keys->release(0x1E, stamp(750));
    pass(760);
    pass(1500);
    EXPECT_EQ(count(event::KeyPress), 4);

    // Releasing a key pressed earlier leaves the repeat of the last pressed key running.
    keys->press(0x30, stamp(2000));
    keys->press(0x1E, stamp(2010));
    keys->release(0x30, stamp(2020));
    pass(2020);
    pass(2510);
    EXPECT_EQ(count(event::KeyPress), 7);
    EXPECT_EQ(handler.seen.back().i, 0x1E);
    EXPECT_EQ(handler.seen.back().type, event::KeyPress);
}

TEST_F(KeyboardTest, RepeatRateZeroTurnsRepeatOff)
{
    // A rate of 0 means no repeats, however long the key is held.
    keyboard()->setRepeat(500, 0);
    keys->press(0x1E, stamp(0));
    pass(0);
    pass(5000);
    EXPECT_EQ(count(event::KeyPress), 1);
}

TEST_F(KeyboardTest, RepeatSettingsAreReadAtInit)
{
    // The settings are parsed leniently: "250x" reads as 250 and "junk" as 0. The values are
    // restored below because the registry is shared.
    util::RegistryMap::instance()->get("user/console/repeatDelay").setString("250x");
    util::RegistryMap::instance()->get("user/console/repeatRate").setString("junk");
    ASSERT_TRUE(keyboard()->initDevice(nullptr, nullptr));
    EXPECT_EQ(keyboard()->getRepeatDelay(), 250);
    EXPECT_EQ(keyboard()->getRepeatRate(), 0);
    util::RegistryMap::instance()->get("user/console/repeatDelay").setString("500");
    util::RegistryMap::instance()->get("user/console/repeatRate").setString("100");
}

TEST_F(KeyboardTest, AStallPostsAShortBurstOnly)
{
    keys->press(0x1E, stamp(0));
    pass(0);
    // Repeats fall due at 500, 600, ... 10000, which makes 96, but one pass posts at most
    // MAX_REPEAT_BURST of them.
    pass(10000); // 96 repeats were due
    EXPECT_EQ(count(event::KeyPress), 1 + Keyboard::MAX_REPEAT_BURST);
    // Exactly one more repeat at 10100 shows that the missed repeats are dropped, not caught up
    // later.
    pass(10100); // then the rate goes on from where it is
    EXPECT_EQ(count(event::KeyPress), 2 + Keyboard::MAX_REPEAT_BURST);
}

// Left shift is still down, but the right shift's release was the last transition, so shift is off
// and the a stays lower case.
TEST_F(KeyboardTest, ShiftFollowsTheLastTransitionOfEitherKey)
{
    keys->press(event::KeyLeftShift, stamp(0));
    keys->press(event::KeyRightShift, stamp(1));
    keys->release(event::KeyRightShift, stamp(2));
    keys->press(0x1E, stamp(3));
    pass(5);
    EXPECT_EQ(handler.seen[0].mod, event::ModShift); // the shift press carries its own bit
    EXPECT_EQ(handler.seen[3].s, "a");
    EXPECT_EQ(keyboard()->getModifiers(), 0);

    keys->press(event::KeyLeftCtrl, stamp(6));
    keys->press(event::KeyRightAlt, stamp(7));
    keys->press(event::KeyLeftShift, stamp(8));
    keys->press(0x02, stamp(9));
    pass(10);
    EXPECT_EQ(handler.seen.back().s, "!");
    // Shift turns 0x02 into '!'. Ctrl and alt add their bits but leave the character as it is.
    EXPECT_EQ(handler.seen.back().mod, event::ModShift | event::ModCtrl | event::ModAlt);
}

// The events in order are: caps press, caps release, a, shift press, 0x1F, shift release, caps
// press. The first caps press turns caps on, and its release changes nothing.
TEST_F(KeyboardTest, LockKeysToggle)
{
    keys->press(event::KeyCapsLock, stamp(0));
    keys->release(event::KeyCapsLock, stamp(1));
    keys->press(0x1E, stamp(2));
    keys->press(event::KeyLeftShift, stamp(3));
    keys->press(0x1F, stamp(4));
    keys->release(event::KeyLeftShift, stamp(5));
    keys->press(event::KeyCapsLock, stamp(6));
    pass(10);
    ASSERT_EQ(handler.seen.size(), 7u);
    EXPECT_EQ(handler.seen[0].mod, event::ModCapsLock);
    EXPECT_EQ(handler.seen[2].s, "A");
    EXPECT_EQ(handler.seen[4].s, "s"); // caps and shift cancel
    EXPECT_EQ(handler.seen[6].mod, 0); // the second caps press switches it off

    // Events 7 to 10 are: num lock press, numpad 7 under num lock giving "7", shift press, and
    // numpad 7 under num and shift giving no character.
    keys->press(event::KeyNumLock, stamp(20));
    keys->press(0x47, stamp(21));
    keys->press(event::KeyLeftShift, stamp(22));
    keys->press(0x47, stamp(23));
    // The filter has to be set before capturing, or the keyboard's debug lines checked below are
    // not written.
    ErrorLog::setFilter("ew");
    LogCapture capture;
    pass(30);
    EXPECT_EQ(handler.seen[8].s, "7");
    EXPECT_EQ(handler.seen[8].mod, event::ModNumLock);
    EXPECT_EQ(handler.seen[10].s, "");
    EXPECT_TRUE(capture.contains("Caught a num lock; num lock is now on."));
    EXPECT_TRUE(capture.contains("Got a key: DIK_NUMPAD7 == 7"));
}

TEST_F(KeyboardTest, OverflowPostsWhatWasRead)
{
    keys->press(0x1E, stamp(0));
    // An overflow is not an error: the pass succeeds and the events already read are still posted.
    keys->state().bufferResults.push_back(event::KeyDeviceResult::BufferOverflow);
    EXPECT_TRUE(pass(1));
    EXPECT_EQ(count(event::KeyPress), 1);
}

TEST_F(KeyboardTest, DeviceErrorsFailThePassAndPostNothing)
{
    using R = event::KeyDeviceResult;
    struct Case {
        bool stateRead; // fail the immediate state, else the buffered read
        R result;
        const char* message;
    };
    const Case cases[] = {
        {true, R::Pending, "Keyboard::update: Waiting for device to warm up."},
        {true, R::InvalidParam, "Keyboard::update: Invalid data passed."},
        {true, R::Other, "Keyboard::update: Generic error. Unrecognized error value."},
        {false, R::NotBuffered, "Keyboard::update: Keyboard data not buffered."},
        {false, R::NotInitialized, "Keyboard::update: Keyboard not initialized."},
        {false, R::InputLost, "Keyboard::update: Keyboard access has been interrupted."},
        {false, R::NotAcquired, "Keyboard::update: Device not acquired."},
    };
    for (const Case& c : cases) {
        keys->press(0x1E, stamp(0));
        (c.stateRead ? keys->state().stateResults : keys->state().bufferResults).push_back(c.result);
        LogCapture capture;
        EXPECT_FALSE(pass(1)) << c.message;
        EXPECT_TRUE(capture.contains(c.message)) << c.message;
        EXPECT_TRUE(handler.seen.empty()) << c.message;
        // Clearing the buffer stops the press from the failed case carrying over into the next
        // one.
        keys->state().buffer.clear();
    }
}

// A pass that finds the device unacquired fails. The next pass acquires it again and rebuilds the
// modifiers from the keys held now, not from the transitions it missed: shift off, ctrl on.
TEST_F(KeyboardTest, LostDeviceIsReacquiredAndResynchronised)
{
    keys->press(event::KeyLeftShift, stamp(0));
    keys->press(0x1E, stamp(1));
    pass(2);
    EXPECT_EQ(keyboard()->getModifiers(), event::ModShift);

    // Focus goes away; shift is released and ctrl pressed while another window has the keys.
    keys->state().acquired = false;
    EXPECT_FALSE(pass(3));
    keys->setKeyDown(event::KeyLeftShift, false);
    keys->setKeyDown(event::KeyRightCtrl, true);
    keys->state().buffer.clear();
    const int presses = count(event::KeyPress);
    EXPECT_TRUE(pass(2000));
    EXPECT_EQ(keyboard()->getModifiers(), event::ModCtrl);
    EXPECT_EQ(count(event::KeyPress), presses); // the held a no longer repeats

    // Acquiring again by hand also takes the modifiers from the current key state.
    keyboard()->unAcquire();
    keys->setKeyDown(event::KeyRightCtrl, false);
    EXPECT_TRUE(keyboard()->reAcquire());
    EXPECT_EQ(keyboard()->getModifiers(), 0);
}

TEST_F(KeyboardTest, AcquireRetriesThenGivesUp)
{
    keyboard()->unAcquire();
    // With 1001 failures reAcquire gives up and logs both lines. With 1000 failures, the attempt
    // after them succeeds, so the limit is 1001 attempts.
    keys->state().acquireResults.assign(1001, event::KeyDeviceResult::OtherAppHasPriority);
    LogCapture capture;
    EXPECT_FALSE(keyboard()->reAcquire());
    EXPECT_TRUE(capture.contains("Keyboard acquisition failed: DIERR_OTHERAPPHASPRIO"));
    EXPECT_TRUE(capture.contains("Keyboard::reAcquire: Timed out while trying to reacquire Keyboard."));

    keys->state().acquireResults.assign(1000, event::KeyDeviceResult::Other);
    EXPECT_TRUE(keyboard()->reAcquire()); // the last retry succeeded
}

TEST_F(KeyboardTest, OpeningTwiceReleasesTheFirstDevice)
{
    // SetUp opened one device. Opening again releases it before opening the second.
    EXPECT_EQ(keys->state().devicesOpened, 1);
    ASSERT_TRUE(keyboard()->initDevice(nullptr, nullptr));
    EXPECT_EQ(keys->state().devicesOpened, 2);
    EXPECT_EQ(keys->state().devicesReleased, 1);
    EXPECT_TRUE(keyboard()->closeDevice());
    EXPECT_FALSE(keyboard()->hasDevice());
    // With no device left, update fails.
    EXPECT_FALSE(keyboard()->update());
}

TEST_F(KeyboardTest, OpenFailuresAreLoggedByStep)
{
    using S = event::KeyboardOpenStep;
    struct Case {
        S step;
        const char* message;
    };
    // Each open step fails separately: initDevice returns false and logs the call that failed.
    for (const Case& c : {Case{S::InputSystem, "Keyboard::initDevice: DirectInputCreate failed."},
                          Case{S::Device, "Keyboard::initDevice: CreateDevice(SysKeyboard) failed."},
                          Case{S::DataFormat, "Keyboard::initDevice: SetDataFormat(SysKeyboard, dfDIKeyboard) failed."},
                          Case{S::CooperativeLevel, "Keyboard::initDevice: SetCooperativeLevel(SysKeyboard) failed."},
                          Case{S::BufferSize, "Keyboard::initDevice: SetProperty(Buffersize) failed."}}) {
        keys->state().openFailure = c.step;
        LogCapture capture;
        EXPECT_FALSE(keyboard()->initDevice(nullptr, nullptr));
        EXPECT_TRUE(capture.contains(c.message)) << c.message;
    }
}
