#pragma once
// The process-wide text log. Every message belongs to a one-character class; a table of
// 256 switches says which classes are written. Trace classes are tested by their module
// (isEnabled) before the text is built.

#include <cstdarg>
#include <cstdint>
#include <string>

#define ERRORLOG_PRINTF(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))

class ErrorLog {
public:
    using SuspendHook = void (*)(const char* file, int line, const char* text);
    using ErrorHook = void (*)(const char* text);

    static void init();
    static void setLogName(const char* name);
    static void setLogDirectory(const std::string& directory);
    static void openLogFile();
    static std::string getExecutableDirectory();
    // The log file's current path (directory + name).
    static std::string logPath();

    static void setLevel(int level);
    static void setFilter(const std::string& filter);
    static bool isEnabled(char messageClass);
    static bool anyEnabled(const char* classes);

    static void info(const char* format, ...) ERRORLOG_PRINTF(1, 2);
    static void warning(const char* format, ...) ERRORLOG_PRINTF(1, 2);
    static void error(const char* format, ...) ERRORLOG_PRINTF(1, 2);

    static void writeLine(const std::string& text);
    static std::string setLinePrefix(const std::string& prefix);
    static void writeRaw(const std::string& text);
    static void writeWithPrefix(const char* prefix, const char* format, ...) ERRORLOG_PRINTF(2, 3);
    static void writeFormatted(const char* format, ...) ERRORLOG_PRINTF(1, 2);
    static std::string formatError(const char* format, ...) ERRORLOG_PRINTF(1, 2);
    static std::string vformatError(const char* format, va_list args);
    static void flush();

    // The assertion report: logs the condition, prints the live trace frames and calls
    // the suspend hook (not again while a report is in progress).
    static void suspend(const char* file, int line, const char* text);
    static bool dumpTraceBack();
    static void setSuspendHook(SuspendHook hook);
    static void setErrorHook(ErrorHook hook);

private:
    static void vwriteWithPrefix(const char* prefix, const char* format, va_list args);
};

void showError(const char* format, ...) ERRORLOG_PRINTF(1, 2);
[[noreturn]] void fatalError(const char* format, ...) ERRORLOG_PRINTF(1, 2);
void showLastError();
void defaultSuspendHook(const char* file, int line, const char* text);
std::string formatString(const char* format, ...) ERRORLOG_PRINTF(1, 2);
std::string vformatString(const char* format, va_list args);
const char* directDrawErrorText(uint32_t code);

// Replaces the line prefix for one scope when the class is on at construction.
class ScopedLogPrefix {
public:
    ScopedLogPrefix(char messageClass, const std::string& prefix);
    ~ScopedLogPrefix();
    ScopedLogPrefix(const ScopedLogPrefix&) = delete;
    ScopedLogPrefix& operator=(const ScopedLogPrefix&) = delete;

private:
    bool mActive;
    std::string mSaved;
};

// A checked condition that is a programming error (never one that data or scripts can
// reach): reports file, line and the condition's text through ErrorLog::suspend.
#define OMBRIX_ASSERT(cond)                                     \
    do {                                                        \
        if (!(cond))                                            \
            ErrorLog::suspend(__FILE__, __LINE__, #cond);       \
    } while (0)
