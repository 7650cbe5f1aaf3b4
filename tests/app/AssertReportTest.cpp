/*
 * Checks the text of an assertion report, that displayAssert prints it and exits with code 255,
 * and that the status message hook posts only when the abort text changes.
 */
#include <gtest/gtest.h>

#include "AppFakes.h"
#include "app/AssertReport.h"

namespace {

TEST(AssertReport, ReportTexts)
{
    EXPECT_EQ(buildAssertReport("GameState", 253, "false"), "File: GameState\r\nLine: 253\r\nfalse");
    // A null file gives a fixed heading instead of the file and line, and only one trailing
    // newline is cut, so "two\n\n" keeps one.
    EXPECT_EQ(buildAssertReport(nullptr, 0, "Testing showError!\n"), "Ombrix error:\r\nTesting showError!");
    EXPECT_EQ(buildAssertReport(nullptr, 0, "two\n\n"), "Ombrix error:\r\ntwo\n");
    EXPECT_EQ(buildAssertReport("f", 1, nullptr), "File: f\r\nLine: 1\r");
}

TEST(AssertReportDeathTest, ClosesTheWindowShowsTheReportAndEndsWithMinusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FakePorts ports;
            displayAssert("init", 170, "0");
        },
        testing::ExitedWithCode(255), "Ombrix ASSERT failed\nFile: init\nLine: 170\n0\n");
}

TEST(StatusMessageHook, PostsOnceForEachNewAbortText)
{
    FakePorts ports;
    resetStatusMessageHook();
    statusMessageHook("stack overflow");
    statusMessageHook("stack overflow");
    statusMessageHook("division by zero");
    statusMessageHook("stack overflow");
    // The second call repeats the text before it and is the only one of the four that posts
    // nothing.
    EXPECT_EQ(joinCalls(ports.calls), "post(109)\npost(109)\npost(109)\n");
    statusMessageHook("stack overflow");
    EXPECT_EQ(ports.calls.size(), 3u);
}

} // namespace
