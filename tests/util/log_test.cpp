/*
 * Tests ErrorLog: the class filter and the levels that stand for it, the text each kind of message
 * writes, line prefixes and scoped prefixes, the error hook, assertion reports with CallTrace
 * frames and the suspend hook, showError and showLastError, the debugger copy, and
 * directDrawErrorText. LogTest points the log at a per-process file, sets level 1 and clears the
 * recorded hook calls in SetUp. TearDown restores the prefix, hooks, level and shared test log
 * name, then deletes the file. The hooks are static functions, so what they record lives in static
 * vectors.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "TestLog.h"
#include "util/ErrorLog.h"
#include "util/TraceBack.h"

namespace {

// Each test logs to a file of its own beside the executable (tests of one binary may run
// in parallel processes); opening it empties it.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name gives each parallel test process its own file; mPath keeps
        // the resolved path for logText and for removal in TearDown.
        const std::string name = formatString("log_test_%d.log", static_cast<int>(::getpid()));
        ErrorLog::setLogName(name.c_str());
        mPath = ErrorLog::logPath();
        // Level 1 turns on only class e among e, w and i, as the level table below shows; tests
        // that need more set a filter or level themselves.
        ErrorLog::setLevel(1);
        sHookCalls.clear();
        sErrorLines.clear();
    }

    // Restores every global the tests change, so hooks, a prefix or a level from one test cannot
    // reach the next; the shared log name is set again before the per-test file is removed.
    void TearDown() override
    {
        ErrorLog::setLinePrefix("");
        ErrorLog::setSuspendHook(defaultSuspendHook);
        ErrorLog::setErrorHook(nullptr);
        ErrorLog::setLevel(1);
        ErrorLog::setLogName(testLogName().c_str());
        std::remove(mPath.c_str());
    }

    std::string logText() const
    {
        std::ifstream in(mPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    struct HookCall {
        std::string file;
        int line;
        std::string text;
    };

    static void recordingHook(const char* file, int line, const char* text)
    {
        // Null file or text pointers are stored as "(null)" because building a std::string from a
        // null pointer is undefined.
        sHookCalls.push_back({file ? file : "(null)", line, text ? text : "(null)"});
    }

    // Raises a second assertion from inside the hook, which shows that a report started during a
    // report calls no hook.
    static void reassertingHook(const char* file, int line, const char* text)
    {
        recordingHook(file, line, text);
        ErrorLog::suspend("inner.cpp", 7, "again");
    }

    // Stores each error line exactly as passed, including any trailing newline.
    static void errorHook(const char* text) { sErrorLines.push_back(text); }

    // These are static because the hooks are plain function pointers with no object to write to;
    // SetUp clears both vectors.
    static inline std::vector<HookCall> sHookCalls;
    static inline std::vector<std::string> sErrorLines;
    std::string mPath;
};

TEST_F(LogTest, FilterSwitches)
{
    // Each row lists the classes expected on and off after setFilter: "*" alone turns every class
    // on, while "*" followed by letters turns on all but those letters.
    const struct {
        const char* filter;
        const char* on;
        const char* off;
    } cases[] = {
        {"*", "ewikvR5", ""},
        {"*w", "eikvR", "w"},
        {"ew", "ew", "ikvR"},
        {"", "", "ewikvR"},
        {"ewi", "ewi", "kvR"},
        {"kR", "kR", "ewi"},
    };
    for (const auto& c : cases) {
        ErrorLog::setFilter(c.filter);
        for (const char* p = c.on; *p; ++p)
            EXPECT_TRUE(ErrorLog::isEnabled(*p)) << "filter \"" << c.filter << "\" class " << *p;
        for (const char* p = c.off; *p; ++p)
            EXPECT_FALSE(ErrorLog::isEnabled(*p)) << "filter \"" << c.filter << "\" class " << *p;
    }

    // anyEnabled is true when at least one class in its argument is on, so an empty string gives
    // false.
    ErrorLog::setFilter("kv");
    EXPECT_TRUE(ErrorLog::anyEnabled("xyv"));
    EXPECT_FALSE(ErrorLog::anyEnabled("ewi"));
    EXPECT_FALSE(ErrorLog::anyEnabled(""));

    // Classes above 127 have switches of their own.
    ErrorLog::setFilter("\xff");
    EXPECT_TRUE(ErrorLog::isEnabled('\xff'));
    EXPECT_FALSE(ErrorLog::isEnabled('\x7f'));
}

TEST_F(LogTest, LevelsAreFilterShorthands)
{
    const struct {
        int level;
        bool e, w, i;
    } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false}, {3, true, true, true}};
    for (const auto& c : cases) {
        // Level n turns on the first n of e, w and i and leaves the rest off; for example, 2 gives
        // e and w.
        ErrorLog::setLevel(c.level);
        EXPECT_EQ(ErrorLog::isEnabled('e'), c.e) << c.level;
        EXPECT_EQ(ErrorLog::isEnabled('w'), c.w) << c.level;
        EXPECT_EQ(ErrorLog::isEnabled('i'), c.i) << c.level;
    }
    // The filter sets k, and levels 5 and -1 leave it on; after -1, class e is off.
    ErrorLog::setFilter("wk");
    ErrorLog::setLevel(5);
    ErrorLog::setLevel(-1);
    EXPECT_TRUE(ErrorLog::isEnabled('k'));
    EXPECT_FALSE(ErrorLog::isEnabled('e'));
}

TEST_F(LogTest, MessagesWrittenPerFilterWithPrefixes)
{
    // Errors are written bare, while warnings and info get "Warn: " and "Info: "; a missing
    // newline is added, and a message that already ends in one gets no second.
    const struct {
        const char* filter;
        const char* expected;
    } cases[] = {
        {"*", "error 1\nWarn: warning 2\nInfo: info 3\n"},
        {"*w", "error 1\nInfo: info 3\n"},
        {"ew", "error 1\nWarn: warning 2\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Emptying the file for each row means its expectations see only that row's three
        // messages.
        ErrorLog::openLogFile(); // empties the file
        ErrorLog::setFilter(c.filter);
        ErrorLog::error("error %d\n", 1);
        ErrorLog::warning("warning %d", 2);
        ErrorLog::info("info %s\n", "3");
        // Every line is on disk as soon as it is written: no flush here.
        EXPECT_EQ(logText(), c.expected) << "filter \"" << c.filter << "\"";
    }
}

TEST_F(LogTest, LineEndsAndLinePrefix)
{
    // writeLine adds a line end only when one is missing, and an empty line writes nothing; text
    // that writeRaw left without a line end is ended before the next line starts.
    ErrorLog::writeLine("ends in newline\n");
    ErrorLog::writeLine("");
    ErrorLog::writeRaw("no newline");
    // setLinePrefix returns the prefix it replaces, so a caller can restore it.
    EXPECT_EQ(ErrorLog::setLinePrefix("P: "), "");
    ErrorLog::writeLine("prefixed");
    ErrorLog::error("errors carry no line prefix\n");
    EXPECT_EQ(ErrorLog::setLinePrefix(""), "P: ");
    EXPECT_EQ(logText(), "ends in newline\nno newline\nP: prefixed\nerrors carry no line prefix\n");
}

TEST_F(LogTest, LongMessagesAreWrittenWhole)
{
    // A message far longer than a typical buffer arrives whole with its newline added, and
    // formatString returns the full text as well.
    const std::string longText(10000, 'x');
    ErrorLog::error("%s", longText.c_str());
    EXPECT_EQ(logText(), longText + "\n");
    EXPECT_EQ(formatString("%s-%d", longText.c_str(), 5), longText + "-5");
}

TEST_F(LogTest, ScopedPrefixesNest)
{
    // Only classes a and b are on at first, so a prefix scoped to class c is ignored even after c
    // is switched on inside its scope.
    ErrorLog::setFilter("ab");
    ErrorLog::setLinePrefix("base ");
    {
        ScopedLogPrefix outer('a', "outer ");
        {
            ScopedLogPrefix inner('b', "inner ");
            ErrorLog::writeLine("1");
        }
        ErrorLog::writeLine("2");
        {
            ScopedLogPrefix off('c', "unused "); // class off: changes nothing
            ErrorLog::setFilter("abc");
            ErrorLog::writeLine("3");
        }
        ErrorLog::writeLine("4");
    }
    ErrorLog::writeLine("5");
    EXPECT_EQ(logText(), "inner 1\nouter 2\nouter 3\nouter 4\nbase 5\n");
}

TEST_F(LogTest, ErrorHookGetsEveryErrorLine)
{
    // The hook receives text from error() and formatError() but not from warnings; formatError
    // also returns the formatted text.
    ErrorLog::setErrorHook(errorHook);
    ErrorLog::setFilter("ewi");
    ErrorLog::error("first %d\n", 1);
    ErrorLog::warning("not an error\n");
    EXPECT_EQ(ErrorLog::formatError("second %s", "x"), "second x");
    EXPECT_EQ(sErrorLines, (std::vector<std::string>{"first 1\n", "second x"}));

    // A log that cannot be opened still hands errors to the hook; other messages go
    // nowhere and nothing fails.
    ErrorLog::setLogName("no-such-folder/log.log");
    ErrorLog::info("lost\n");
    ErrorLog::error("still reported\n");
    EXPECT_EQ(sErrorLines.back(), "still reported\n");
}

TEST_F(LogTest, AssertionReportWithTraceFrames)
{
    ErrorLog::setSuspendHook(recordingHook);
    {
        // After the assertion lines, frames are listed innermost first, one line each giving the
        // operation, file and line.
        CallTrace outer("outer operation", "outer.cpp", 10);
        CallTrace inner("inner operation", "inner.cpp", 20);
        ErrorLog::suspend("checks.cpp", 42, "index >= 0");
    }
    EXPECT_EQ(logText(),
              "Assert failed in file checks.cpp at line 42\n"
              "Condition: index >= 0\n"
              "in inner operation in file inner.cpp at line 20\n"
              "in outer operation in file outer.cpp at line 10\n");
    ASSERT_EQ(sHookCalls.size(), 1u);
    EXPECT_EQ(sHookCalls[0].file, "checks.cpp");
    EXPECT_EQ(sHookCalls[0].line, 42);
    EXPECT_EQ(sHookCalls[0].text, "index >= 0");
}

TEST_F(LogTest, AssertionReportForms)
{
    ErrorLog::setSuspendHook(recordingHook);
    ErrorLog::setLinePrefix("pre ");
    // With no file name, the first line is a plain "Assert failed", and the line prefix applies to
    // the report.
    ErrorLog::suspend(nullptr, 0, "bare");
    ErrorLog::setLinePrefix("");
    // __LINE__ + 1 records the line of the macro call below, which the report must quote together
    // with the condition text.
    const int assertLine = __LINE__ + 1;
    OMBRIX_ASSERT(1 + 1 == 3);
    EXPECT_EQ(logText(), "pre Assert failed\nCondition: bare\n"
                         "Assert failed in file " __FILE__ " at line " +
                             std::to_string(assertLine) + "\nCondition: 1 + 1 == 3\n");
    EXPECT_EQ(sHookCalls.size(), 2u);

    // The frame dump is written as errors, so it needs class "e".
    ErrorLog::openLogFile();
    ErrorLog::setLevel(0);
    CallTrace frame("quiet", "q.cpp", 1);
    ErrorLog::suspend("f.cpp", 3, "c");
    EXPECT_EQ(logText(), "Assert failed in file f.cpp at line 3\nCondition: c\n");
}

TEST_F(LogTest, ReportRaisedInsideAReportCallsNoHook)
{
    ErrorLog::setSuspendHook(reassertingHook);
    CallTrace frame("outer", "o.cpp", 5);
    // The assertion raised inside the hook is written in full, but no hook is called for it, so
    // the count stays at one.
    ErrorLog::suspend("first.cpp", 1, "one");
    EXPECT_EQ(logText(), "Assert failed in file first.cpp at line 1\nCondition: one\n"
                         "in outer in file o.cpp at line 5\n"
                         "Assert failed in file inner.cpp at line 7\nCondition: again\n");
    EXPECT_EQ(sHookCalls.size(), 1u);

    // The flag is clear again afterwards.
    ErrorLog::setSuspendHook(recordingHook);
    ErrorLog::suspend("later.cpp", 2, "two");
    EXPECT_EQ(sHookCalls.size(), 2u);
}

TEST_F(LogTest, MissingHookOrFormatIsReported)
{
    // With no hook, the report is still written and is followed by a warning line instead of a
    // call.
    ErrorLog::setSuspendHook(nullptr);
    ErrorLog::suspend("f.cpp", 1, "x");
    EXPECT_EQ(logText(), "Assert failed in file f.cpp at line 1\nCondition: x\n"
                         "ErrorLog::suspend: Warning: suspend called with no valid suspendFuncPtr.\n");

    ErrorLog::openLogFile();
    ErrorLog::setSuspendHook(recordingHook);
    const char* noFormat = nullptr;
    ErrorLog::setLevel(3);
    // A null format is itself reported as an assertion with the text "format != NULL", and nothing
    // is written for the message.
    ErrorLog::info(noFormat);
    ASSERT_EQ(sHookCalls.size(), 1u);
    EXPECT_EQ(sHookCalls[0].text, "format != NULL");
    EXPECT_EQ(logText().find("Info: "), std::string::npos);
}

TEST_F(LogTest, SetLogNameWithoutNameChangesNothing)
{
    ErrorLog::setSuspendHook(recordingHook);
    // A null name is reported through the suspend hook, and the log path stays as it was.
    ErrorLog::setLogName(nullptr);
    EXPECT_EQ(ErrorLog::logPath(), mPath);
    ASSERT_EQ(sHookCalls.size(), 1u);
    EXPECT_EQ(sHookCalls[0].text, "newLogName");
}

TEST_F(LogTest, ShowErrorReportsTheLine)
{
    ErrorLog::setSuspendHook(recordingHook);
    ErrorLog::setLevel(0); // showError does not test the class
    showError("disk %s failed\n", "C");
    ASSERT_EQ(sHookCalls.size(), 1u);
    EXPECT_EQ(sHookCalls[0].text, "disk C failed\n");
    // Only the first 14 characters, the length of "disk C failed\n", are compared, so this text
    // must open the file.
    EXPECT_EQ(logText().substr(0, 14), "disk C failed\n");

    // The last system error is passed as text, never as a format.
    const struct {
        int code;
        std::string text;
    } cases[] = {
        {0, "An error occurred, but there is no detailed error information."},
        {ENOENT, std::strerror(ENOENT)},
    };
    for (const auto& c : cases) {
        sHookCalls.clear();
        // errno 0 yields a fixed message because there is no system text; other codes yield the
        // text from strerror.
        errno = c.code;
        showLastError();
        ASSERT_EQ(sHookCalls.size(), 1u) << c.code;
        EXPECT_EQ(sHookCalls[0].text, c.text);
    }
}

// The debugger copy is chosen when the log starts, so it is checked in a fresh process.
TEST(ErrorLogDebugCopy, ErrorsReachItWhenTheFileCannotBeOpened)
{
    // The threadsafe style starts the child afresh from the test binary, so its log starts anew
    // and sees OMBRIX_DEBUG_OUTPUT, which is set just below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("OMBRIX_DEBUG_OUTPUT", "1", 1);
    // The child's stderr must match exactly: an open-failure line naming the path, then only the
    // error; info, the warning and the empty raw write send nothing to the copy.
    EXPECT_EXIT(
        {
            std::remove(ErrorLog::logPath().c_str()); // this process's own test log
            ErrorLog::setLogName("no-such-folder/debug-copy.log");
            ErrorLog::setLevel(3);
            ErrorLog::info("lost info\n");
            ErrorLog::warning("lost warning");
            ErrorLog::writeRaw(""); // adds nothing, not even a line end
            ErrorLog::error("error %d", 7);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^Error: Couldn't open error log for output:\n[^\n]*no-such-folder/debug-copy\\.log\n"
        "error 7\n$");
    ::unsetenv("OMBRIX_DEBUG_OUTPUT");
}

// Each row maps a code to its expected text; codes outside the table, including gaps inside its
// ranges, give "Unrecognized error value."
TEST(DirectDrawErrorText, KnownAndUnknownCodes)
{
    const struct {
        uint32_t code;
        const char* text;
    } cases[] = {
        {0, "No error."},
        {0x80004001u, "Action not supported."},
        {0x80004005u, "Generic failure."},
        {0x8007000Eu, "DirectDraw does not have enough memory to perform the operation."},
        {0x8876017Cu, "DirectDraw does not have enough memory to perform the operation."},
        {0x80070057u, "One or more of the parameters passed to the function are incorrect."},
        {0x88760000u + 5, "This object is already initialized."},
        {0x88760000u + 145, "The pixel format was invalid as specified."},
        {0x88760000u + 215, "Surface doesn't currently have a color key"},
        {0x88760000u + 537, "Vertical blank is in progress."},
        {0x88760000u + 700, "D3DERR_BADMAJORVERSION"},
        {0x88760000u + 750, "D3DERR_LIGHT_SET_FAILED"},
        {0x88760000u + 781, "D3DRMERR_BADOBJECT"},
        {0x88760000u + 787, "The file was not found."},
        {0x88760000u + 793, "D3DRMERR_UNABLETOEXECUTE"},
        {0x12345, "Unrecognized error value."},
        {0x88760000u + 500, "Unrecognized error value."},
        {0x88760000u + 726, "Unrecognized error value."},
    };
    // Codes are printed in hex on failure so the failing row can be found.
    for (const auto& c : cases)
        EXPECT_STREQ(directDrawErrorText(c.code), c.text) << std::hex << c.code;

    // Every listed DirectDraw code has a description of its own.
    for (uint32_t n = 560; n <= 589; ++n)
        EXPECT_STRNE(directDrawErrorText(0x88760000u + n), "Unrecognized error value.") << n;
}

} // namespace
