#pragma once
// Internal-error reports of the compiler. A report is logged as an assertion would be
// (condition text, then the live trace frames), but it never ends the program: source
// text and class files reach the compiler, so the report only fails the compilation.

#include <cstdint>

// Logs "Assert failed in file F at line L / Condition: C" and the live trace frames, and
// counts the report.
void reportInternalError(const char* file, int line, const char* condition);

// Reports counted since the program started; a compilation fails when the count grew.
uint32_t internalErrorCount();

#define QEL_INTERNAL_ERROR(condition) reportInternalError(__FILE__, __LINE__, (condition))
// Checks a condition; on failure reports the condition text and evaluates to false.
#define QEL_CHECK(cond, text) ((cond) ? true : (reportInternalError(__FILE__, __LINE__, (text)), false))
