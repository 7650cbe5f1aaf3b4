// The transcript of the messages shown on the console.
#include <gtest/gtest.h>

#include "event/MessageLogger.h"
#include "util/commands/CommandTestSupport.h"

TEST(MessageLogger, TranscriptAppendsToTheNamedFile)
{
    TempDir dir;
    MessageLogger* logger = MessageLogger::getInstance();
    logger->writeLine("lost"); // not logging: goes nowhere, does not fail

    const std::string path = dir.file("console.txt");
    logger->openLogFile(path);
    logger->writeLine("first");
    logger->openLogFile(path); // reopening appends
    logger->writeLine("second");
    EXPECT_EQ(readFile(path), "first\nsecond\n");

    logger->openLogFile(dir.file("no/such/folder/log.txt"));
    logger->writeLine("dropped");
    logger->openLogFile(path);
    logger->writeLine("third");
    logger->closeLogFile();
    logger->closeLogFile(); // closing without a file changes nothing
    logger->writeLine("after close");
    EXPECT_EQ(readFile(path), "first\nsecond\nthird\n");
    EXPECT_FALSE(logger->isLogging());
}
