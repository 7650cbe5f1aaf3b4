// The mouse over the scripted backend: positions and clamping, relative mode, the events
// and their fields, device failures.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "LogCapture.h"
#include "event/EventTypes.h"
#include "platforms/Mouse.h"
#include "platforms/ScriptedMouse.h"

namespace {

// Uses its own Mouse rather than the singleton. The fixture scripts it through the raw backend
// pointer and opens it with two non-null handles.
class MouseTest : public InputFixture {
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        auto backend = std::make_unique<ScriptedMouseBackend>();
        scripted = backend.get();
        mouse.setBackend(std::move(backend));
        mouse.setDisplay(&display);
        ASSERT_TRUE(mouse.initDevice(&handle, &handle));
    }
    // Sets the clock, runs one update, and delivers the queued events to the recorder. It returns
    // the update's result.
    bool pass(int32_t now)
    {
        setNow(now);
        const bool ok = mouse.update();
        drain();
        return ok;
    }
    std::vector<int32_t> types() const
    {
        std::vector<int32_t> result;
        for (const event::Event& e : recorder.seen)
            result.push_back(e.type);
        return result;
    }

    int handle = 0;
    Mouse mouse;
    ScriptedMouseBackend* scripted = nullptr;
};

// Both moves of one pass add up to a single MouseMove. From the start at 320, 240, the deltas 5 +
// 2 and -3 + 0 give 327, 237. With no button held, i is 0.
TEST_F(MouseTest, MovementPostsOneMouseMovePerPass)
{
    // A pass with no input posts no event.
    ASSERT_TRUE(pass(10));
    EXPECT_TRUE(recorder.seen.empty());
    scripted->move(5, -3, stamp(15));
    scripted->move(2, 0, stamp(16));
    ASSERT_TRUE(pass(20));
    ASSERT_EQ(types(), (std::vector<int32_t>{event::MouseMove}));
    const event::Event& move = recorder.seen[0];
    EXPECT_EQ(move.x, 327);
    EXPECT_EQ(move.y, 237);
    EXPECT_EQ(move.i, 0);
    EXPECT_EQ(move.mod, 0);
    EXPECT_EQ(move.mask, 0);
    EXPECT_EQ(mouse.getX(), 327);
    EXPECT_EQ(mouse.getY(), 237);
}

// The press is posted at the running position 320 + 10 = 330 with its own stamp. It therefore
// sorts before the DoSetValue posted for now, while MouseDownCoords and the pass's MouseMove
// follow it.
TEST_F(MouseTest, ButtonEventsSortBeforeTheMoveOfTheirPass)
{
    scripted->move(10, 0, stamp(5));
    scripted->button(0, true, stamp(6));
    scripted->move(10, 0, stamp(7));
    // Something posted earlier in the pass, due now: the press, stamped in the past, goes first.
    setNow(20);
    EventQueue::post(event::Event(event::DoSetValue));
    ASSERT_TRUE(pass(20));
    ASSERT_EQ(types(), (std::vector<int32_t>{event::MouseDownLeft, event::DoSetValue, event::MouseDownCoords,
                                             event::MouseMove}));
    const event::Event& down = recorder.seen[0];
    EXPECT_EQ(down.x, 330); // the running position at the press
    EXPECT_EQ(down.mod, 0);
    EXPECT_EQ(down.mask, 0);
    // MouseDownCoords repeats the press position, x 330 and the same y.
    EXPECT_EQ(recorder.seen[2].x, 330);
    EXPECT_EQ(recorder.seen[2].y, down.y);
    EXPECT_EQ(recorder.seen[3].x, 340);
    // The move ends at 340 after both deltas, and i is 1 while the left button is held.
    EXPECT_EQ(recorder.seen[3].i, 1);
    EXPECT_TRUE(mouse.isLeftButtonDown());

    recorder.seen.clear();
    scripted->button(1, true, stamp(25));
    scripted->move(1, 1, stamp(26));
    ASSERT_TRUE(pass(30));
    ASSERT_EQ(types(), (std::vector<int32_t>{event::MouseDownRight, event::MouseMove}));
    // With left and right both held, i becomes 3.
    EXPECT_EQ(recorder.seen[1].i, 3);

    recorder.seen.clear();
    scripted->button(0, false, stamp(35));
    scripted->button(1, false, stamp(36));
    scripted->button(2, true, stamp(37)); // middle button: ignored
    ASSERT_TRUE(pass(40));
    EXPECT_EQ(types(), (std::vector<int32_t>{event::MouseUpLeft, event::MouseUpRight}));
}

// The polled position clamps to the 640 by 480 display, but the raw position does not. Moving -400
// from 320 gives raw x -80, getX 0, and an event x of -80.
TEST_F(MouseTest, PolledPositionIsClampedEventPositionsAreNot)
{
    scripted->move(-400, 0, stamp(1));
    ASSERT_TRUE(pass(5));
    EXPECT_EQ(mouse.getX(), 0);
    EXPECT_EQ(mouse.getRawX(), -80);
    EXPECT_EQ(recorder.seen.back().x, -80);
    scripted->move(-50, 900, stamp(6));
    ASSERT_TRUE(pass(10));
    // The second move starts from the clamped position. Raw x becomes -80 - 50 = -130, while the
    // clamped x stays 0.
    EXPECT_EQ(mouse.getX(), 0);
    EXPECT_EQ(mouse.getY(), 479);
    EXPECT_EQ(mouse.getRawX(), -130);
    EXPECT_EQ(recorder.seen.back().x, -50); // from the clamped 0
    // The event y is 240 + 900 = 1140, while the polled y clamps to 479.
    EXPECT_EQ(recorder.seen.back().y, 1140);

    // setX stores 10000 raw, and the polled value clamps to 639.
    mouse.setX(10000);
    EXPECT_EQ(mouse.getX(), 639);
    EXPECT_EQ(mouse.getRawX(), 10000);
    // A display of size 0 makes every polled coordinate clamp to 0.
    display.setSize(0, 0);
    mouse.setY(50);
    EXPECT_EQ(mouse.getY(), 0);
}

// In relative mode, getX and getY report only the last pass's movement, so a pass without movement
// gives 0. The absolute position keeps tracking: after disabling, x is 320 + 7 = 327.
TEST_F(MouseTest, RelativeModeReportsTheLastMovement)
{
    mouse.enableRelativeMode();
    EXPECT_TRUE(mouse.isRelativeMode());
    scripted->move(7, -2, stamp(1));
    ASSERT_TRUE(pass(5));
    EXPECT_EQ(mouse.getX(), 7);
    EXPECT_EQ(mouse.getY(), -2);
    ASSERT_TRUE(pass(10));
    EXPECT_EQ(mouse.getX(), 0);
    mouse.disableRelativeMode();
    EXPECT_EQ(mouse.getX(), 327);
}

// A NotAcquired state read fails the pass, marks the mouse lost, and logs the message. The next
// pass reacquires before reading. A buffer overflow fails the pass and posts nothing.
TEST_F(MouseTest, DeviceFailuresPostNothingAndALostDeviceIsTakenBack)
{
    LogCapture log;
    scripted->move(3, 3, stamp(1));
    scripted->state().stateResults = {DeviceResult::NotAcquired};
    EXPECT_FALSE(pass(5));
    EXPECT_TRUE(mouse.isLost());
    EXPECT_TRUE(log.contains("DirectInputMouse::update: Device not acquired.\n"));
    scripted->state().acquired = false;
    EXPECT_TRUE(pass(6)); // re-acquired first
    EXPECT_FALSE(mouse.isLost());

    recorder.seen.clear();
    scripted->move(3, 3, stamp(7));
    scripted->state().bufferResults = {DeviceResult::BufferOverflow};
    EXPECT_FALSE(pass(8));
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_TRUE(log.contains("Mouse::update: Generic error. DI_BUFFEROVERFLOW\n"));
}

// InputLost makes reAcquire retry. Two losses followed by Ok succeed, while 1001 losses make it
// time out and return false.
TEST_F(MouseTest, InputLostRetriesAcquireBeforeGivingUp)
{
    LogCapture log;
    mouse.unAcquire();
    scripted->state().acquireResults = {DeviceResult::InputLost, DeviceResult::InputLost, DeviceResult::Ok};
    EXPECT_TRUE(mouse.reAcquire());
    EXPECT_TRUE(log.contains("Mouse::reAcquire: Mouse input lost, reacquiring...\n"));
    mouse.unAcquire();
    scripted->state().acquireResults.assign(1001, DeviceResult::InputLost);
    EXPECT_FALSE(mouse.reAcquire());
    EXPECT_TRUE(log.contains("Mouse::reAcquire error: Timed out while trying to reacquire mouse.\n"));
}

// Each pass on a closed mouse fails and logs. The backend releases the device only once, although
// close was called twice.
TEST_F(MouseTest, ClosedMouseSaysSoEveryPass)
{
    EXPECT_TRUE(mouse.closeDevice());
    LogCapture log;
    EXPECT_FALSE(mouse.closeDevice());
    EXPECT_FALSE(mouse.update());
    EXPECT_FALSE(mouse.update());
    EXPECT_TRUE(log.contains("Mouse::closeDevice: Mouse not open.\n"));
    EXPECT_TRUE(log.contains("Mouse::update: Mouse not open.\n"));
    EXPECT_EQ(scripted->state().devicesReleased, 1);
}

TEST_F(MouseTest, InitialisationFailuresAndNullHandles)
{
    std::vector<std::string> reports;
    // The hook lambda captures nothing, so it reaches the local vector through a static pointer.
    static std::vector<std::string>* sink = nullptr;
    sink = &reports;
    ErrorLog::setSuspendHook([](const char*, int, const char* text) { sink->push_back(text); });
    LogCapture log;
    scripted->state().openFailure = MouseOpenStep::CooperativeLevel;
    EXPECT_FALSE(mouse.initDevice(nullptr, nullptr));
    // Each null handle is reported through the suspend hook, hinst first and hwnd second.
    EXPECT_EQ(reports, (std::vector<std::string>{"hinst", "hwnd"}));
    EXPECT_TRUE(log.contains("Error in Mouse::initDevice(): SetCooperativeLevel(SysMouse)\n"));
    EXPECT_TRUE(log.contains("Reason for failure: "));
    // Restoring the default hook keeps later reports from going through sink into this test's
    // destroyed vector.
    ErrorLog::setSuspendHook(defaultSuspendHook);
}

class FixedDrag : public MouseDragSource {
public:
    bool dragging = false;
    bool target = false;
    bool isDragging() override { return dragging; }
    bool hasDropTarget() override { return target; }
};

// The drag flags are copied from the drag source only during update. Without a source, the mouse
// reports no drag.
TEST_F(MouseTest, DragFlagsAreCopiedOnUpdate)
{
    ASSERT_TRUE(pass(1));
    EXPECT_FALSE(mouse.isDragging()); // no drag source: no drag
    FixedDrag drag;
    drag.dragging = true;
    drag.target = true;
    mouse.setDragSource(&drag);
    EXPECT_FALSE(mouse.isDragging()); // only refreshed by update
    ASSERT_TRUE(pass(2));
    EXPECT_TRUE(mouse.isDragging());
    EXPECT_TRUE(mouse.hasDropTarget());
    drag.dragging = false;
    ASSERT_TRUE(pass(3));
    // With dragging false, hasDropTarget is false even though the source still has a target.
    EXPECT_FALSE(mouse.hasDropTarget());
    mouse.setDragSource(nullptr);
}

} // namespace
