/*
 * Dumps the trace back before throwing, so the log shows the failing call.
 */
#include "vm/VmException.h"

void throwVmInternalError(const char* file, int line, const char* text)
{
    ErrorLog::dumpTraceBack();
    throw VmInternalError(file, line, text);
}
