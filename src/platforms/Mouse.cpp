/*
 * Implements the process-wide mouse. initDevice opens a buffered device through the backend, sets
 * its buffer and acquires it. update runs once per pass. It reacquires a device lost earlier and
 * reads the immediate state to move the clamped and raw positions. It then replays the buffered
 * elements, posting button events at a running position, posts one MouseMove, and copies the drag
 * state. mLost carries a failed acquire or an interrupted read over to the next update, which
 * retries.
 */
#include "platforms/Mouse.h"

#include <algorithm>
#include <vector>

#include "event/Event.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "platforms/GLDisplayManagerWin.h"
#include "util/ErrorLog.h"
#include "util/console/SlowableClock.h"

namespace {

// Number of extra acquire attempts after input is lost; they run back to back with no wait between
// them.
constexpr int kMaxReacquireAttempts = 1000;

} // namespace

Mouse* Mouse::getInstance()
{
    static Mouse instance;
    return &instance;
}

Mouse::~Mouse() = default;

void Mouse::setBackend(std::unique_ptr<MouseBackend> backend)
{
    // The open device is closed before its backend is replaced.
    if (mDevice != nullptr)
        closeDevice();
    mBackend = std::move(backend);
}

GLDisplayManager& Mouse::display()
{
    // Without an explicit display, the process-wide manager's size is used.
    return mDisplay != nullptr ? *mDisplay : *GLDisplayManager_WIN::getInstance();
}

// For example, with a width of 640, x = 700 gives 639 and x = -5 gives 0; with a width of 0, every
// x gives 0.
int32_t Mouse::clampX(int32_t x) { return std::max(0, std::min(x, display().getWidth() - 1)); }
int32_t Mouse::clampY(int32_t y) { return std::max(0, std::min(y, display().getHeight() - 1)); }

void Mouse::setX(int32_t x)
{
    // The raw position keeps the unclamped value.
    mRawX = x;
    mX = clampX(x);
}

void Mouse::setY(int32_t y)
{
    mRawY = y;
    mY = clampY(y);
}

bool Mouse::initDevice(PlatformHandle instance, PlatformHandle window)
{
    if (instance == nullptr)
        ErrorLog::suspend(__FILE__, __LINE__, "hinst");
    if (window == nullptr)
        ErrorLog::suspend(__FILE__, __LINE__, "hwnd");
    mInstance = instance;
    mWindow = window;
    // A second initialisation releases the device of the first.
    mDevice.reset();
    MouseOpenStep failed = MouseOpenStep::None;
    DeviceResult failure = DeviceResult::Other;
    if (mBackend != nullptr)
        mDevice = mBackend->openMouse(instance, window, failed, failure);
    if (mDevice == nullptr) {
        // A missing backend, or a failure before a device exists, is reported as a failure to
        // create the input system; later steps name the device call that failed.
        if (mBackend == nullptr || failed == MouseOpenStep::None || failed == MouseOpenStep::InputSystem) {
            ErrorLog::error("Error in Mouse::initDevice(): DirectInputCreate\n");
            ErrorLog::error("Reason for failure: %08x %s\n", static_cast<unsigned>(failure),
                            event::keyDeviceResultText(failure));
        } else {
            ErrorLog::error(failed == MouseOpenStep::Device       ? "Error in Mouse::initDevice(): CreateDevice(SysMouse)\n"
                            : failed == MouseOpenStep::DataFormat ? "Error in Mouse::initDevice(): SetDataFormat(SysMouse, dfDIMouse)\n"
                                                                  : "Error in Mouse::initDevice(): SetCooperativeLevel(SysMouse)\n");
            ErrorLog::error("Reason for failure: %s\n", event::keyDeviceResultText(failure));
        }
        return false;
    }
    // The buffer holds as many elements as update asks for in one read.
    mDevice->setBufferSize(BUFFER_SIZE);
    // A failed acquire marks the mouse lost, so the next update tries again.
    mAcquired = reAcquire();
    if (!mAcquired)
        mLost = true;
    return mAcquired;
}

bool Mouse::reAcquire()
{
    // With no device there is nothing to acquire, and this counts as success.
    if (mDevice == nullptr)
        return true;
    DeviceResult result = mDevice->acquire();
    if (result == DeviceResult::Ok) {
        ErrorLog::warning("Mouse::reAcquire(): Mouse acquired.\n");
        return true;
    }
    if (result == DeviceResult::NoEffect) {
        ErrorLog::warning("Mouse::reAcquire(): Mouse already acquired.\n");
        return true;
    }
    if (result != DeviceResult::InputLost)
        return true; // the next update finds the device unacquired
    ErrorLog::error("Mouse::reAcquire: Mouse input lost, reacquiring...\n");
    // An acquire that fails with anything other than Ok or NoEffect still uses up an attempt.
    for (int attempt = 0; attempt < kMaxReacquireAttempts; ++attempt) {
        result = mDevice->acquire();
        if (result == DeviceResult::Ok || result == DeviceResult::NoEffect)
            return true;
    }
    ErrorLog::error("Mouse::reAcquire error: Timed out while trying to reacquire mouse.\n");
    return false;
}

void Mouse::unAcquire()
{
    if (mDevice != nullptr && mDevice->unacquire() == DeviceResult::NoEffect)
        ErrorLog::error("Mouse::unAcquire: Mouse already unAcquired.\n");
}

bool Mouse::closeDevice()
{
    // Closing a mouse that is not open answers false.
    if (mDevice == nullptr) {
        ErrorLog::warning("Mouse::closeDevice: Mouse not open.\n");
        return false;
    }
    if (mDevice->unacquire() == DeviceResult::NoEffect)
        ErrorLog::error("Mouse::closeDevice warning: Mouse unacquired but not previously acquired.\n");
    // mLost is left as it was, so the next device that opens tries a reacquire on its first update
    // if the old one was lost.
    mDevice.reset();
    mAcquired = false;
    return true;
}

bool Mouse::update()
{
    if (mDevice == nullptr) {
        ErrorLog::warning("Mouse::update: Mouse not open.\n");
        return false;
    }
    if (mLost) {
        if (reAcquire())
            mLost = false;
        else
            ErrorLog::error("Mouse::update: Lost mouse last update and couldn't reAcquire it this update.\n");
    }

    // When the state read fails, the position does not change; NotAcquired and InputLost mark the
    // mouse lost so that the next update reacquires it.
    DeviceResult result = mDevice->getState(mState);
    if (result != DeviceResult::Ok) {
        switch (result) {
        case DeviceResult::Pending:
            ErrorLog::error("DirectInputMouse::update: Waiting for device to warm up.\n");
            break;
        case DeviceResult::NotAcquired:
            ErrorLog::error("DirectInputMouse::update: Device not acquired.\n");
            mLost = true;
            break;
        case DeviceResult::InputLost:
            ErrorLog::error("DirectInputMouse::update: Mouse access has been interrupted.\n");
            mLost = true;
            break;
        case DeviceResult::InvalidParam:
            ErrorLog::error("DirectInputMouse::update: Invalid data passed.\n");
            break;
        default:
            ErrorLog::error("DirectInputMouse::update: Generic error.  Sorry.\n");
            break;
        }
        return false;
    }

    // Events start from the last clamped position and are not clamped themselves.
    int32_t runningX = mX;
    int32_t runningY = mY;
    mRawX += mState.x;
    mRawY += mState.y;
    mX = clampX(runningX + mState.x);
    mY = clampY(runningY + mState.y);

    std::vector<MouseElement> elements;
    // When this read fails, the position has already moved, but no events are posted and the drag
    // state keeps its old values.
    result = mDevice->getBufferedData(elements, BUFFER_SIZE);
    if (result != DeviceResult::Ok) {
        switch (result) {
        case DeviceResult::NotAcquired: ErrorLog::error("Mouse::update: Device not acquired.\n"); break;
        case DeviceResult::NotBuffered: ErrorLog::error("Mouse::update: Mouse data not buffered.\n"); break;
        case DeviceResult::Pending: ErrorLog::error("Mouse::update: Waiting for device to warm up.\n"); break;
        case DeviceResult::NotInitialized: ErrorLog::error("Mouse::update: Mouse not initialized.\n"); break;
        case DeviceResult::InputLost: ErrorLog::error("Mouse::update: Mouse access has been interrupted.\n"); break;
        case DeviceResult::InvalidParam: ErrorLog::error("Mouse::update: Invalid data passed.\n"); break;
        default:
            ErrorLog::error("Mouse::update: Generic error. %s\n", event::keyDeviceResultText(result));
            break;
        }
        return false;
    }

    SlowableClock* clock = EventQueue::clock();
    for (const MouseElement& element : elements) {
        const int32_t time = static_cast<int32_t>(clock->toMillisecondsSinceStart(element.timeStamp));
        switch (element.offset) {
        case MouseOffset::X:
            // Element movements are added to the running position without clamping, so events may
            // carry coordinates outside the window.
            runningX += element.data;
            break;
        case MouseOffset::Y:
            runningY += element.data;
            break;
        case MouseOffset::Button0:
        case MouseOffset::Button1: {
            // Bit 7 of a button element marks a press.
            const bool pressed = (element.data & 0x80) != 0;
            const bool left = element.offset == MouseOffset::Button0;
            event::Event buttonEvent;
            buttonEvent.type = left ? (pressed ? event::MouseDownLeft : event::MouseUpLeft)
                                    : (pressed ? event::MouseDownRight : event::MouseUpRight);
            buttonEvent.x = runningX;
            buttonEvent.y = runningY;
            buttonEvent.time = time;
            EventQueue::post(buttonEvent);
            // A left press also posts MouseDownCoords at the same position, without a time.
            if (left && pressed) {
                event::Event coords;
                coords.type = event::MouseDownCoords;
                coords.x = runningX;
                coords.y = runningY;
                EventQueue::post(coords);
            }
            break;
        }
        default:
            break; // wheel, buttons 2 and 3
        }
    }

    // MouseMove is posted only when the state reports movement, at the running position reached
    // after the elements; i is 1 for left, 2 for right and 3 for both buttons down.
    if (mState.x != 0 || mState.y != 0) {
        event::Event move;
        move.type = event::MouseMove;
        move.x = runningX;
        move.y = runningY;
        move.i = (mState.buttons[0] != 0 ? 1 : 0) + (mState.buttons[1] != 0 ? 2 : 0);
        EventQueue::post(move);
    }

    // With no drag source, both dragging and drop target are false.
    mDragging = mDragSource != nullptr && mDragSource->isDragging();
    mDropTarget = mDragging && mDragSource->hasDropTarget();
    return true;
}
