/*
 * Exercises the Oxf* file layer, whose calls take their arguments through pointers and name open
 * files by integer handles, with 0 meaning the open failed. Handles opened on one path with the
 * same mode share one stream, but each keeps its own position, and closing one only drops that
 * instance. Freed slots are given out again lowest first. Seek uses its own whence codes: 1 sets
 * the position, 2 moves relative to it and 3 counts from the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "asset_test_support.h"
#include "util/assets/OxFile.h"

using namespace assettest;

namespace {

const std::string Digits = "0123456789ABCDEFGHIJ"; // 20 bytes

// Sizes the string for the request, then shrinks it to the count Oxfread returns, so a short read
// gives a shorter string.
std::string readThrough(int32_t handle, int32_t bytes)
{
    std::string out(static_cast<std::size_t>(bytes), '\0');
    const int32_t one = 1;
    const int32_t got = Oxfread(out.data(), &one, &bytes, &handle);
    out.resize(static_cast<std::size_t>(got));
    return out;
}

// Copies the arguments into locals so that their addresses can be passed.
int32_t seekTo(int32_t handle, int32_t offset, int32_t whence)
{
    return Oxfseek(&handle, &offset, &whence);
}

class OxFileTest : public ::testing::Test {
protected:
    void SetUp() override { writeFile(mPath, Digits); }
    TempDir mDir;
    std::string mPath = mDir / "modules/a.pak";
};

} // namespace

TEST_F(OxFileTest, HandlesOnOnePathShareAStreamButKeepTheirOwnPositions)
{
    int32_t first = Oxfopen(mPath.c_str(), "rb");
    int32_t second = Oxfopen(mPath.c_str(), "rb");
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);

    EXPECT_EQ(readThrough(first, 10), "0123456789");
    EXPECT_EQ(readThrough(second, 10), "0123456789");
    EXPECT_EQ(readThrough(first, 5), "ABCDE");
    // First has read 10 + 5 bytes and second only 10, so the positions differ on the shared
    // stream.
    EXPECT_EQ(Oxftell(&first), 15);
    EXPECT_EQ(Oxftell(&second), 10);

    // Closing one of two leaves the other readable on the shared stream.
    EXPECT_EQ(Oxfclose(&first), 0);
    EXPECT_EQ(readThrough(second, 3), "ABC");
    EXPECT_EQ(Oxfclose(&second), 0);
}

TEST_F(OxFileTest, ClosedSlotsAreReusedLowestFirst)
{
    int32_t first = Oxfopen(mPath.c_str(), "rb");
    // Stays open in its own slot, so the reopen below can only land in the slot that first freed.
    int32_t second = Oxfopen(mPath.c_str(), "r");
    ASSERT_NE(first, 0);
    Oxfclose(&first);
    int32_t again = Oxfopen(mPath.c_str(), "rb");
    EXPECT_EQ(again, first);
    EXPECT_EQ(readThrough(again, 4), "0123");
    Oxfclose(&again);
    Oxfclose(&second);
}

TEST_F(OxFileTest, OnlyTheSamePathAndModeShareAStream)
{
    // Adds the messages checked below to the log, and the end of the test sets the filter back to
    // "e".
    ErrorLog::setFilter("eM");
    LogText log;
    int32_t first = Oxfopen(mPath.c_str(), "rb");
    int32_t second = Oxfopen(mPath.c_str(), "rb");
    int32_t text = Oxfopen(mPath.c_str(), "r");
    ASSERT_NE(text, 0);
    EXPECT_TRUE(log.containsLine("Oxfopen(" + mPath + ",rb): found existing instance, handle " +
                                 std::to_string(first)));
    EXPECT_TRUE(log.containsLine("Oxfopen(" + mPath + ",r): opened new file, length 20"));
    Oxfclose(&first);
    // The count is 2, not 3, because the "r" handle opened a stream of its own.
    EXPECT_TRUE(log.containsLine("Oxfclose(" + std::to_string(first) + "): closing one of 2 remaining instances of " +
                                 mPath));
    Oxfclose(&second);
    EXPECT_TRUE(log.containsLine("Oxfclose(" + std::to_string(second) + "): closing last instance of " + mPath))
        << "the handle of mode r has a stream of its own";
    EXPECT_EQ(readThrough(text, 3), "012");
    Oxfclose(&text);
    ErrorLog::setFilter("e");
}

TEST_F(OxFileTest, SeekUsesItsOwnWhenceCodes)
{
    int32_t handle = Oxfopen(mPath.c_str(), "rb");
    ASSERT_NE(handle, 0);
    EXPECT_EQ(seekTo(handle, 5, 0), 1) << "whence 0 is not a code of this layer";
    EXPECT_EQ(Oxftell(&handle), 0);
    // Whence 3 counts from the end: 20 - 4 = 16, and only GHIJ remains, so the 10-byte read comes
    // back short.
    EXPECT_EQ(seekTo(handle, -4, 3), 0);
    EXPECT_EQ(readThrough(handle, 10), "GHIJ");
    EXPECT_EQ(Oxfeof(&handle), 1) << "a short read sets the at-end flag";
    // Whence 1 sets the position to 2, and whence 2 adds 3 to it, giving 5.
    EXPECT_EQ(seekTo(handle, 2, 1), 0);
    EXPECT_EQ(seekTo(handle, 3, 2), 0);
    EXPECT_EQ(Oxftell(&handle), 5);
    EXPECT_EQ(readThrough(handle, 2), "56");
    Oxfclose(&handle);
}

TEST_F(OxFileTest, GetcAndGetsAdvanceByWhatTheyRead)
{
    writeFile(mPath, "ab\ncd");
    int32_t handle = Oxfopen(mPath.c_str(), "rb");
    ASSERT_NE(handle, 0);
    // getc takes 'a'. The first gets reads through the newline and stops, and the second gets
    // takes the last two bytes, which have no newline.
    EXPECT_EQ(Oxfgetc(&handle), 'a');
    char buffer[16];
    const int32_t size = sizeof buffer;
    ASSERT_NE(Oxfgets(buffer, &size, &handle), nullptr);
    EXPECT_STREQ(buffer, "b\n");
    ASSERT_NE(Oxfgets(buffer, &size, &handle), nullptr);
    EXPECT_STREQ(buffer, "cd");
    EXPECT_EQ(Oxftell(&handle), 5);
    EXPECT_EQ(Oxfgets(buffer, &size, &handle), nullptr);
    EXPECT_EQ(Oxftell(&handle), 5) << "a failed gets leaves the position";
    EXPECT_EQ(Oxfgetc(&handle), -1);
    EXPECT_EQ(Oxfeof(&handle), 1);
    Oxfclose(&handle);
}

TEST_F(OxFileTest, UnreachablePositionsReadNothing)
{
    int32_t handle = Oxfopen(mPath.c_str(), "rb");
    int32_t other = Oxfopen(mPath.c_str(), "rb");
    ASSERT_NE(handle, 0);
    readThrough(other, 7); // leaves the shared stream somewhere else
    // The other handle left the shared stream at 7, while this handle moves from 0 to -3. A read
    // there gives nothing and sets the end flag, as does a read at 97 after adding 100.
    EXPECT_EQ(seekTo(handle, -3, 1), 0) << "positions are stored unchecked";
    EXPECT_EQ(readThrough(handle, 4), "");
    EXPECT_EQ(Oxfeof(&handle), 1);
    EXPECT_EQ(seekTo(handle, 100, 1), 0);
    EXPECT_EQ(readThrough(handle, 4), "");
    Oxfclose(&handle);
    Oxfclose(&other);
}

TEST_F(OxFileTest, MissingFileAndClosedHandleFailCleanly)
{
    EXPECT_EQ(Oxfopen((mDir / "modules/none.pak").c_str(), "rb"), 0);

    // Static because a lambda without captures can reach it.
    static int reports = 0;
    reports = 0;
    ErrorLog::setSuspendHook([](const char*, int, const char* text) {
        if (std::strcmp(text, "rawhandle") == 0)
            ++reports;
    });
    int32_t handle = Oxfopen(mPath.c_str(), "rb");
    Oxfclose(&handle);
    // Closing the same handle twice gives exactly one "rawhandle" report across both closes. After
    // that, the handle reads nothing.
    Oxfclose(&handle);
    ErrorLog::setSuspendHook(defaultSuspendHook);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(readThrough(handle, 4), "");
    EXPECT_EQ(Oxfgetc(&handle), -1);
}
