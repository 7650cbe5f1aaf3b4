/*
 * Drives the process-wide mouse and keyboard through the game window's life: opening them, closing
 * them, and releasing and retaking them as the window loses and regains activation. SDL backends
 * are installed only on devices that have none, so a backend that a test or replay put in place
 * first is kept.
 */
#include "platforms/InputDevices.h"

#include "event/Keyboard.h"
#include "platforms/Mouse.h"
#include "platforms/PlatformData.h"
#include "platforms/SdlInput.h"
#include "util/ErrorLog.h"

namespace {

// The game's devices read SDL unless a test or a replay gave them another backend.
void installSdlBackendsWhereMissing()
{
    if (Mouse::getInstance()->getBackend() == nullptr)
        Mouse::getInstance()->setBackend(makeSdlMouseBackend());
    if (Keyboard::getInstance()->getBackend() == nullptr)
        Keyboard::getInstance()->setBackend(makeSdlKeyboardBackend());
}

} // namespace

bool initInputDevices()
{
    if (ErrorLog::isEnabled('V'))
        ErrorLog::writeLine("initInputDevices -- initializing mouse and kbd");
    // Backends must be in place before initDevice, because the mouse opens nothing without a
    // backend and then returns false.
    installSdlBackendsWhereMissing();
    Mouse::getInstance()->initDevice(PlatformData::hInstance, PlatformData::hWnd);
    // The mouse's result is ignored, so a mouse that fails to open does not fail this call.
    return Keyboard::getInstance()->initDevice(PlatformData::hInstance, PlatformData::hWnd);
}

bool closeInputDevices()
{
    if (ErrorLog::isEnabled('V'))
        ErrorLog::writeLine("closeInputDevices -- closing devices");
    Keyboard::getInstance()->closeDevice();
    return Mouse::getInstance()->closeDevice();
}

void reacquireInputDevices()
{
    // Both devices are tried whatever the other's result; a failure is logged only when the 'e'
    // channel is enabled.
    if (!Mouse::getInstance()->reAcquire() && ErrorLog::isEnabled('e'))
        ErrorLog::error("reacquireInputDevices: Couldn't reacquire mouse.\n");
    if (!Keyboard::getInstance()->reAcquire() && ErrorLog::isEnabled('e'))
        ErrorLog::error("reacquireInputDevices:: Couldn't reaquire keyboard.\n");
}

void unacquireInputDevices()
{
    Mouse::getInstance()->unAcquire();
    Keyboard::getInstance()->unAcquire();
}
