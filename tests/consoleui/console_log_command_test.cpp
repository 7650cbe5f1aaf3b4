// The command console's "setconsolelog": starts and ends the console transcript.
#include <gtest/gtest.h>

#include <fstream>

#include "consoleui/CommandConsole.h"
#include "event/MessageLogger.h"
#include "util/commands/CommandTestSupport.h"
#include "util/console/ConsoleCommand.h"

TEST(ConsoleLogCommand, StartsAndEndsTheTranscript)
{
    // The command is registered first so that the execute calls below can find it by name.
    registerConsoleLogCommand();
    TempDir dir;
    const std::string path = dir.file("transcript.txt");
    {
        // The file already holds a line before logging starts; the final read shows that logging
        // adds after it rather than replacing it.
        std::ofstream existing(path);
        existing << "kept\n";
    }
    EXPECT_EQ(ConsoleCommand::execute("setconsolelog", {"setconsolelog", path}),
              "Beginning logging to " + path);
    MessageLogger::getInstance()->writeLine("line");
    EXPECT_EQ(ConsoleCommand::execute("setconsolelog", {"setconsolelog", "a", "b"}),
              "SetConsoleLog [filename]: If filename specified, begins logging console messages "
              "to that file; if omitted, stops logging.\n");
    EXPECT_TRUE(MessageLogger::getInstance()->isLogging());
    EXPECT_EQ(ConsoleCommand::execute("setconsolelog", {"setconsolelog"}), "Closing log.");
    // Written after the close, so it must not reach the file.
    MessageLogger::getInstance()->writeLine("not logged");
    EXPECT_EQ(readFile(path), "kept\nline\n");

    const std::string unwritable = dir.file("missing-folder/transcript.txt");
    EXPECT_EQ(ConsoleCommand::execute("setconsolelog", {"setconsolelog", unwritable}),
              "Couldn't open " + unwritable + " for logging.");
    EXPECT_FALSE(MessageLogger::getInstance()->isLogging());
}
