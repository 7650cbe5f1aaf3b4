/*
 * Checks the XMsg message table: loading key and text lines from text/english.txt under the shared
 * asset tree, filling named arguments into a text, and the bracketed key followed by the arguments
 * that comes back for a key not in the table. The fixture sets up the shared tree and loads the
 * table before each test. As the table is loaded once per process, the load test unloads it first,
 * and the last test shows that a second load leaves the table unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "shared_program_directory.h"
#include "util/XMsg.h"

using namespace assettest;

namespace {

class XMsgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The message file sits below the shared tree's base directory, so the tree has to exist
        // before the load.
        sharedTree();
        ASSERT_TRUE(XMsg::loadMessages());
    }
};

} // namespace

// The table is filled once per process: this test starts from an empty one.
TEST(XMsgLoadTest, AMissingFileWarnsAndEachEntryIsTraced)
{
    const std::string path = sharedTree().getBaseDirectory() + "/text/english.txt";
    XMsg::unloadMessages();
    // With the table empty, even a key the file defines comes back as its name in brackets plus a
    // space.
    ASSERT_EQ(XMsg("EXPECT").str(), "[EXPECT] ");
    // The filter stays at "ewx" through both loads, so the warning and each entry's trace reach
    // the log; it goes back to "e" only afterwards.
    ErrorLog::setFilter("ewx");
    LogText log;
    ::unlink(path.c_str());
    EXPECT_FALSE(XMsg::loadMessages());
    // The file is restored only after the failed load, so the next load reads it again.
    writeFile(path, MessageFile, 100);
    // The warning names the file relative to the base directory, with a backslash as separator.
    EXPECT_TRUE(log.containsLine("Warn: Message file 'text\\english.txt' not found"));
    EXPECT_TRUE(XMsg::loadMessages()) << "a failed load leaves the table empty for the next try";
    ErrorLog::setFilter("e");
    // The trace keeps the trailing space of the key inside the brackets and the leading space of
    // the text inside the quotes.
    EXPECT_TRUE(log.containsLine("XMsg::loadMessages(): loading [SPACED ]=\" text\""));
    EXPECT_EQ(XMsg("DUP").str(), "second");
}

TEST_F(XMsgTest, ArgumentsFillTheirNamesAndEveryOtherPercentIsDropped)
{
    const std::string expected = "x";
    const char* found = "y";
    // Arguments of type std::string and const char* are both filled in by their names.
    EXPECT_EQ(XMsg("EXPECT", xargHelper("expected", expected), xargHelper("found", found)).str(),
              "Expected x but found y.");
    EXPECT_EQ(XMsg("PERCENT").str(), "100");
    EXPECT_EQ(XMsg("DOUBLE").str(), "ab");
    EXPECT_EQ(XMsg("UNKNOWN").str(), "unknown");

    const int first = 1;
    const int second = 2;
    EXPECT_EQ(XMsg("FIRSTARG", xargHelper("name", first), xargHelper("name", second)).str(), "1")
        << "the first argument of a name counts";
}

TEST_F(XMsgTest, FileLinesAreParsedAsKeyAndText)
{
    EXPECT_EQ(XMsg("KEY").str(), "text") << "a run of = is one separator";
    EXPECT_EQ(XMsg("SPACED ").str(), " text") << "spaces around = belong to key and text";
    EXPECT_EQ(XMsg("DUP").str(), "second") << "a later key replaces an earlier one";
    EXPECT_EQ(XMsg("QUOTED").str(), "a=b") << "a quoted part may hold =";
    EXPECT_EQ(XMsg("THREE").str(), "[THREE] ") << "three parts are skipped";
    EXPECT_EQ(XMsg("CRLF").str(), "value");
}

TEST_F(XMsgTest, AMissingKeyListsItsArgumentsInNameOrder)
{
    ErrorCapture errors;
    const std::string filename = "a";
    const int count = 3;
    // The missing key lists 'count' before 'filename' although they were passed the other way
    // round, each as quoted name, equals sign, value and a space.
    EXPECT_EQ(XMsg("NOPE", xargHelper("filename", filename), xargHelper("count", count)).str(),
              "[NOPE] 'count'=3 'filename'=a ");
    EXPECT_TRUE(errors.contains("XMsg: key [NOPE] not found"));
    EXPECT_EQ(XMsg("=text").str(), "[=text] ") << "malformed lines load nothing";
}

TEST_F(XMsgTest, PrintsEveryArgumentType)
{
    // 4000000000 is above the largest 32-bit int, so it prints correctly only if it is treated as
    // unsigned.
    const unsigned int u = 4000000000u;
    const unsigned long ul = 5;
    char mutableText[] = "m";
    char* pointer = mutableText;
    // Only the text up to the terminator prints, not all 12 bytes of the array.
    const char array[12] = "twelve";
    EXPECT_EQ(XMsg::argumentToString(xargHelper("u", u)), "4000000000");
    EXPECT_EQ(XMsg::argumentToString(xargHelper("ul", ul)), "5");
    EXPECT_EQ(XMsg::argumentToString(xargHelper("p", pointer)), "m");
    EXPECT_EQ(XMsg::argumentToString(xargHelper("a", array)), "twelve");
}

TEST_F(XMsgTest, LoadingAgainKeepsTheFirstTable)
{
    // The file now holds a different text for DUP, yet the load still reports success and the
    // earlier text stays.
    writeFile(sharedTree().getBaseDirectory() + "/text/english.txt", "DUP=changed\n", 100);
    EXPECT_TRUE(XMsg::loadMessages());
    EXPECT_EQ(XMsg("DUP").str(), "second");
    // The original file goes back, so later tests in the process read the same entries.
    writeFile(sharedTree().getBaseDirectory() + "/text/english.txt", MessageFile, 100);
}
