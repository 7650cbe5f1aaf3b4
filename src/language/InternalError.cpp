/*
 * Formats an assertion-style report, writes it and a traceback to the error log, and raises the
 * counter that internalErrorCount returns.
 */
#include "language/InternalError.h"

#include <string>

#include "util/ErrorLog.h"

namespace {
uint32_t reportCount = 0;
}

void reportInternalError(const char* file, int line, const char* condition)
{
    ++reportCount;
    std::string report = "Assert failed";
    // A null file or a zero line leaves that part out, and a null condition prints as nothing.
    if (file != nullptr)
        report += std::string(" in file ") + file;
    if (line != 0)
        report += " at line " + std::to_string(line);
    report += "\nCondition: ";
    report += condition != nullptr ? condition : "";
    report += '\n';
    ErrorLog::writeLine(report);
    ErrorLog::dumpTraceBack();
}

uint32_t internalErrorCount()
{
    return reportCount;
}
