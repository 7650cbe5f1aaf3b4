#pragma once
// The virtual machine's errors. A run catches every VmException and aborts the machine.

#include "util/ErrorLog.h"
#include "util/TrelmoorException.h"

DECLARE_TRELMOOR_EXCEPTION(VmException, TrelmoorException);
DECLARE_TRELMOOR_EXCEPTION(VmInternalError, VmException);
DECLARE_TRELMOOR_EXCEPTION(VmUnderflow, VmException);
DECLARE_TRELMOOR_EXCEPTION(VmInvalidType, VmException);
DECLARE_TRELMOOR_EXCEPTION(VmDivideByZero, VmException);

// Logs the live trace frames, then throws. Kept out of line so callers stay small.
[[noreturn]] void throwVmInternalError(const char* file, int line, const char* text);

// A condition that scripts or data can break: fails the running operation, never the process.
#define VM_CHECK(cond)                                                \
    do {                                                              \
        if (!(cond)) [[unlikely]]                                     \
            throwVmInternalError(__FILE__, __LINE__, #cond);          \
    } while (0)
