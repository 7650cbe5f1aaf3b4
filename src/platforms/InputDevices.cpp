#include "platforms/InputDevices.h"

#include "util/ErrorLog.h"

bool initInputDevices()
{
    if (ErrorLog::isEnabled('V'))
        ErrorLog::writeLine("initInputDevices -- initializing mouse and kbd");
    return true;
}

bool closeInputDevices()
{
    if (ErrorLog::isEnabled('V'))
        ErrorLog::writeLine("closeInputDevices -- closing devices");
    return true;
}

void reacquireInputDevices() {}

void unacquireInputDevices() {}
