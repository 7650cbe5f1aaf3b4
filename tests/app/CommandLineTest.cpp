/*
 * Runs parseCommandLine on token lists under the fake ports: it returns std::nullopt when start-up
 * should go on, 0 when an option finishes the run, and exits with code 255 on an unknown option or
 * the fatal error test. Each test then checks the game state, queued script lines and output the
 * options leave.
 */
#include <gtest/gtest.h>

#include "AppFakes.h"
#include "SuspendRecorder.h"
#include "app/CommandLine.h"
#include "util/GameVariables.h"

namespace {

TEST(CommandLine, ViewerOptionsInAnyCaseTakeTheNextTokenWhateverItIs)
{
    struct Case {
        std::vector<std::string> tokens;
        std::string fileName;
    };
    // A viewer option takes the next token as the file name even when it looks like an option;
    // with no next token the name is empty.
    const Case cases[] = {
        {{"/view", "models/car.cob"}, "models/car.cob"},
        {{"/VIEWER", "models/car.cob"}, "models/car.cob"},
        {{"/View", "/EXEC"}, "/EXEC"},
        {{"/VIEW"}, ""},
    };
    for (const Case& c : cases) {
        FakePorts ports;
        EXPECT_EQ(parseCommandLine(c.tokens), std::nullopt);
        EXPECT_TRUE(GameState::getViewerMode());
        EXPECT_EQ(GameState::getViewerFileName(), c.fileName);
        EXPECT_TRUE(queuedLines().empty());
    }
}

TEST(CommandLine, ExecQueuesTheScriptAndPausesTheProcessor)
{
    FakePorts ports;
    // Resuming first means any pause seen afterwards comes from the exec option.
    CommandProcessor::getInstance()->resumeProcessing("");
    // The script becomes one queued exec line, and the /VERIFY after it is still parsed.
    EXPECT_EQ(parseCommandLine({"/exec", "text/run.cfg", "/VERIFY"}), std::nullopt);
    EXPECT_TRUE(CommandProcessor::getInstance()->isPaused());
    EXPECT_EQ(queuedLines(), std::vector<std::string>{"exec text/run.cfg"});
    EXPECT_TRUE(GameState::getVerifyMode());
}

TEST(CommandLine, ExecAsTheLastTokenChangesNothing)
{
    FakePorts ports;
    CommandProcessor::getInstance()->resumeProcessing("");
    EXPECT_EQ(parseCommandLine({"/EXEC"}), std::nullopt);
    EXPECT_FALSE(CommandProcessor::getInstance()->isPaused());
    EXPECT_TRUE(queuedLines().empty());
}

TEST(CommandLine, VersionEndsBeforeLaterOptions)
{
    FakePorts ports;
    testing::internal::CaptureStdout();
    // Returning 0 at /version means /nonsense is never parsed, so no unknown-option exit happens.
    EXPECT_EQ(parseCommandLine({"/version", "/nonsense"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Ombrix Version 1.0.0\n");
    std::string version;
    GameVariables::getString("version", version);
    EXPECT_EQ(version, "1.0.0");
}

TEST(CommandLine, GenerateWritesTheHeadersAndEnds)
{
    for (const char* option : {"/n", "/GENERATE"}) {
        FakePorts ports;
        ErrorCapture errors;
        // Generation returns before the /VERIFY after it is read, so verify mode stays off.
        EXPECT_EQ(parseCommandLine({option, "/VERIFY"}), 0);
        EXPECT_EQ(joinCalls(ports.calls), "generateHeaders\n");
        EXPECT_EQ(errors.lines(), std::vector<std::string>{"Generating system source...\n"});
        EXPECT_FALSE(GameState::getVerifyMode());
    }
}

TEST(CommandLine, AssertReportsTheTestAssertion)
{
    FakePorts ports;
    SuspendRecorder recorder;
    ErrorCapture errors;
    EXPECT_EQ(parseCommandLine({"/ASSERT"}), std::nullopt);
    EXPECT_EQ(errors.lines(), std::vector<std::string>{"Found /ASSERT option, testing ASSERT..."});
    // The recorder joins file, line and expression with colons; these are the values the assert
    // report's death test passes to displayAssert.
    EXPECT_EQ(recorder.reports(), std::vector<std::string>{"init:170:0"});
}

TEST(CommandLine, ShowErrorReportsItsText)
{
    FakePorts ports;
    SuspendRecorder recorder;
    parseCommandLine({"/showerror"});
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_NE(recorder.reports()[0].find("Testing showError!  Hit a button to proceed...\n"), std::string::npos);
}

TEST(CommandLineDeathTest, UnknownOptionAndFatalErrorEndWithMinusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(parseCommandLine({"/VERIFY", "/bogus"}), testing::ExitedWithCode(255),
                "Unrecognized command line option: \"/bogus\"");
    EXPECT_EXIT(parseCommandLine({"/FATALERROR"}), testing::ExitedWithCode(255),
                "Testing fatalError!  Quitting...");
}

} // namespace
