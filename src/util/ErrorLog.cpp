/*
 * Keeps one lazily built LogState holding the class switches, the open log stream, its name and
 * directory, the line prefix and the two hooks, and every public call reaches it through state().
 * Building the state, init, setLogName and setLogDirectory each reopen the file with truncation,
 * so each reopen empties it. Messages are filtered by their class switch, formatted by
 * vformatString and written by writeRaw, which also mirrors them to standard error when debug
 * output is on. Errors also go to the error hook, while suspend writes an assertion report, dumps
 * the trace frames and calls the suspend hook, with a guard against re-entry.
 */
#include "util/ErrorLog.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "util/ProcessPath.h"
#include "util/TraceBack.h"

namespace {

void noErrorHook(const char*) {}

struct LogState;
// Declared ahead because the LogState constructor opens the file before this function's definition
// appears.
void openLogFileOf(LogState& s);

struct LogState {
    // Indexed by the class character taken as unsigned char, so every char value, negative ones
    // included, lands in 0..255.
    std::array<bool, 256> switches{};
    std::ofstream stream;
    std::string name = "ombrix.log";
    std::string directory;
    std::string prefix;
    ErrorLog::SuspendHook suspendHook = defaultSuspendHook;
    ErrorLog::ErrorHook errorHook = noErrorHook;
    bool inReport = false;
    // Read once, when the state is first built.
    bool debugOutput = std::getenv("OMBRIX_DEBUG_OUTPUT") != nullptr;

    LogState()
    {
        // Only errors are on by default; setLevel and setFilter change this.
        switches[static_cast<unsigned char>('e')] = true;
        openLogFileOf(*this);
    }
};

// Created on first use, so that loggers running during static initialisation find the
// log ready.
LogState& state()
{
    static LogState s;
    return s;
}

// The log is opened during static initialisation, before main, as every start
// recreates it empty.
const bool gLogOpened = (state(), true);

// Copy of every line for a debugger (standard error when OMBRIX_DEBUG_OUTPUT is set).
void debugOutput(const std::string& text)
{
    // Empty text is skipped.
    if (state().debugOutput && !text.empty())
        std::fwrite(text.data(), 1, text.size(), stderr);
}

// Shown where the original program shows a message box and no display exists.
void messageBox(const std::string& text, const char* title)
{
    std::fprintf(stderr, "%s: %s\n", title, text.c_str());
}

} // namespace

// Restores the switches, name and hooks that the constructor sets; the line prefix is kept, and
// the file is reopened and so truncated.
void ErrorLog::init()
{
    LogState& s = state();
    s.switches.fill(false);
    s.switches[static_cast<unsigned char>('e')] = true;
    s.name = "ombrix.log";
    s.suspendHook = defaultSuspendHook;
    s.errorHook = noErrorHook;
    openLogFile();
}

void ErrorLog::setLogName(const char* name)
{
    LogState& s = state();
    // A null or empty name keeps the current file; the failure goes to a message box when no log
    // is open, otherwise it is raised as an assertion.
    if (name == nullptr || *name == 0) {
        if (!s.stream.is_open())
            messageBox("", "ErrorLog::setLogName failed");
        else
            suspend(__FILE__, __LINE__, "newLogName");
        return;
    }
    s.name = name;
    openLogFile();
}

void ErrorLog::setLogDirectory(const std::string& directory)
{
    state().directory = directory;
    openLogFile();
}

namespace {

// Cuts the executable path at its last separator and trims trailing separators, so
// /opt/game/bin/ombrix gives /opt/game/bin, and a path with no separator gives an empty directory.
// When the path cannot be read, the stored directory stays and is returned.
std::string executableDirectoryOf(LogState& s)
{
    std::string path = util::executablePath();
    if (!path.empty()) {
        const auto sep = path.find_last_of("/\\");
        path.erase(sep == std::string::npos ? 0 : sep);
        while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
            path.pop_back();
        s.directory = path;
    }
    return s.directory;
}

std::string logPathOf(const LogState& s)
{
    // With an empty directory the name is relative to the working directory.
    return s.directory.empty() ? s.name : s.directory + "/" + s.name;
}

void openLogFileOf(LogState& s)
{
    if (s.stream.is_open())
        s.stream.close();
    // Drops error flags left by an earlier failure before the new open.
    s.stream.clear();
    // Recomputed on every open, so a readable executable path replaces any directory stored by
    // setLogDirectory.
    executableDirectoryOf(s);
    const std::string path = logPathOf(s);
    s.stream.open(path, std::ios::out | std::ios::trunc);
    // A failed open is only reported; later writes go to a closed stream.
    if (!s.stream.is_open())
        messageBox("Couldn't open error log for output:\n" + path, "Error");
}

} // namespace

std::string ErrorLog::getExecutableDirectory()
{
    return executableDirectoryOf(state());
}

std::string ErrorLog::logPath()
{
    return logPathOf(state());
}

void ErrorLog::openLogFile()
{
    openLogFileOf(state());
}

void ErrorLog::setLevel(int level)
{
    // Level 0 turns every class off, 1 keeps errors, 2 adds warnings and 3 adds info; values
    // outside 0..3 leave the switches unchanged.
    static const char* const filters[] = {"", "e", "ew", "ewi"};
    if (level >= 0 && level <= 3)
        setFilter(filters[level]);
}

void ErrorLog::setFilter(const std::string& filter)
{
    LogState& s = state();
    bool defaultOn = false;
    std::size_t i = 0;
    // A leading '*' inverts the filter: all classes are on except those listed. So "*i" enables
    // everything but info, while "ew" enables only errors and warnings.
    if (!filter.empty() && filter[0] == '*') {
        defaultOn = true;
        i = 1;
    }
    s.switches.fill(defaultOn);
    for (; i < filter.size(); ++i)
        s.switches[static_cast<unsigned char>(filter[i])] = !defaultOn;
}

bool ErrorLog::isEnabled(char messageClass)
{
    return state().switches[static_cast<unsigned char>(messageClass)];
}

bool ErrorLog::anyEnabled(const char* classes)
{
    // A null or empty list yields false.
    for (; classes != nullptr && *classes != 0; ++classes)
        if (isEnabled(*classes))
            return true;
    return false;
}

void ErrorLog::info(const char* format, ...)
{
    if (!isEnabled('i'))
        return;
    va_list args;
    va_start(args, format);
    // Info and warning lines get this fixed tag straight on the stream, not the line prefix.
    vwriteWithPrefix("Info: ", format, args);
    va_end(args);
}

void ErrorLog::warning(const char* format, ...)
{
    if (!isEnabled('w'))
        return;
    va_list args;
    va_start(args, format);
    vwriteWithPrefix("Warn: ", format, args);
    va_end(args);
}

void ErrorLog::error(const char* format, ...)
{
    if (!isEnabled('e'))
        return;
    va_list args;
    va_start(args, format);
    // Errors carry no tag and also run the error hook.
    vformatError(format, args);
    va_end(args);
}

void ErrorLog::writeLine(const std::string& text)
{
    writeRaw(state().prefix + text);
}

std::string ErrorLog::setLinePrefix(const std::string& prefix)
{
    // Hands back the replaced prefix so the caller, such as ScopedLogPrefix, can restore it.
    std::string previous = std::move(state().prefix);
    state().prefix = prefix;
    return previous;
}

void ErrorLog::writeRaw(const std::string& text)
{
    LogState& s = state();
    s.stream << text;
    debugOutput(text);
    // Text without a trailing newline is terminated, so each call ends its own line; an empty
    // string adds nothing.
    if (!text.empty() && text.back() != '\n') {
        s.stream << '\n';
        s.stream.flush();
        debugOutput("\n");
    }
    s.stream.flush();
}

void ErrorLog::writeWithPrefix(const char* prefix, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vwriteWithPrefix(prefix, format, args);
    va_end(args);
}

void ErrorLog::vwriteWithPrefix(const char* prefix, const char* format, va_list args)
{
    if (format == nullptr) {
        suspend(__FILE__, __LINE__, "format != NULL");
        return;
    }
    LogState& s = state();
    if (!s.stream.is_open())
        return;
    // The tag goes only to the file, so debug output sees just the formatted text.
    s.stream << prefix;
    writeRaw(vformatString(format, args));
}

void ErrorLog::writeFormatted(const char* format, ...)
{
    if (format == nullptr) {
        suspend(__FILE__, __LINE__, "format != NULL");
        return;
    }
    va_list args;
    va_start(args, format);
    writeRaw(vformatString(format, args));
    va_end(args);
}

std::string ErrorLog::formatError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = vformatError(format, args);
    va_end(args);
    return line;
}

std::string ErrorLog::vformatError(const char* format, va_list args)
{
    if (format == nullptr) {
        suspend(__FILE__, __LINE__, "format != NULL");
        return {};
    }
    const std::string line = vformatString(format, args); // errors carry an empty prefix
    writeRaw(line);
    // The hook runs after the line is in the log.
    state().errorHook(line.c_str());
    flush();
    return line;
}

void ErrorLog::flush()
{
    state().stream.flush();
}

void ErrorLog::suspend(const char* file, int line, const char* text)
{
    std::string report = "Assert failed";
    if (file != nullptr)
        report += std::string(" in file ") + file;
    if (line != 0)
        report += " at line " + std::to_string(line);
    report += "\nCondition: ";
    report += text ? text : "";
    report += '\n';
    // Logged before the guard, so nested assertions still leave their text.
    writeLine(report);

    LogState& s = state();
    // While a report runs, an assertion raised from the trace dump or the hook logs only its text.
    if (s.inReport)
        return;
    s.inReport = true;
    dumpTraceBack();
    // setSuspendHook accepts null, which is why this falls back to logging a warning.
    if (s.suspendHook != nullptr)
        s.suspendHook(file, line, text);
    else
        error("ErrorLog::suspend: Warning: suspend called with no valid suspendFuncPtr.\n");
    s.inReport = false;
}

bool ErrorLog::dumpTraceBack()
{
    std::ostringstream frames;
    // Frames are collected into a string and logged line by line as errors, so they appear only
    // while 'e' is on and each line fires the error hook.
    printTraceBack(frames);
    std::istringstream lines(frames.str());
    std::string line;
    while (std::getline(lines, line))
        error("%s\n", line.c_str());
    return true;
}

void ErrorLog::setSuspendHook(SuspendHook hook)
{
    state().suspendHook = hook;
}

void ErrorLog::setErrorHook(ErrorHook hook)
{
    // Null becomes the no-op hook, so callers never test it.
    state().errorHook = hook ? hook : noErrorHook;
}

void showError(const char* format, ...)
{
    if (format == nullptr) {
        ErrorLog::suspend(__FILE__, __LINE__, "format != NULL");
        return;
    }
    va_list args;
    va_start(args, format);
    const std::string line = ErrorLog::vformatError(format, args);
    va_end(args);
    // The message is logged as an error first, then raised as an assertion with the message as its
    // condition.
    ErrorLog::suspend(__FILE__, __LINE__, line.c_str());
}

void fatalError(const char* format, ...)
{
    if (format == nullptr) {
        ErrorLog::suspend(__FILE__, __LINE__, "format != NULL");
    } else {
        va_list args;
        va_start(args, format);
        const std::string line = ErrorLog::vformatError(format, args);
        va_end(args);
        ErrorLog::suspend(__FILE__, __LINE__, line.c_str());
    }
    // Exits even when the format was null.
    std::exit(-1);
}

void showLastError()
{
    // errno is read before any call can change it.
    const int code = errno;
    if (code != 0)
        showError("%s", std::strerror(code));
    else
        showError("%s", "An error occurred, but there is no detailed error information.");
}

void defaultSuspendHook(const char* file, int line, const char* text)
{
    messageBox(formatString("Error in file %s at line number %d: %s", file ? file : "", line,
                            text ? text : ""),
               "Error");
}

std::string vformatString(const char* format, va_list args)
{
    if (format == nullptr)
        return {};
    va_list copy;
    // The first vsnprintf consumes the copy, leaving the original list for the second pass; a
    // 600-character result returns 600, which is not below 512, so a 600-character string is
    // filled.
    va_copy(copy, args);
    char small[512];
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return {};
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::string result(static_cast<std::size_t>(n), '\0');
    // Size plus one lets vsnprintf put its terminator in the string's final null position.
    std::vsnprintf(result.data(), result.size() + 1, format, args);
    return result;
}

std::string formatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = vformatString(format, args);
    va_end(args);
    return result;
}

// Decided once, so the destructor restores only a prefix it actually replaced, even if the
// switches change meanwhile.
ScopedLogPrefix::ScopedLogPrefix(char messageClass, const std::string& prefix)
    : mActive(ErrorLog::isEnabled(messageClass))
{
    if (mActive)
        mSaved = ErrorLog::setLinePrefix(prefix);
}

ScopedLogPrefix::~ScopedLogPrefix()
{
    if (mActive)
        ErrorLog::setLinePrefix(mSaved);
}
