/*
 * Exercises AssetPakMember, which reads a window, given by position and length, out of a shared
 * PakCached pack. read, seek, getc, gets and the getStream istream stay inside that window, and
 * each member of one pack keeps its own position. A member that is not open reports end and reads
 * nothing. After close, its stream still serves the bytes it has buffered.
 */
#include <gtest/gtest.h>

#include <string>

#include "asset_test_support.h"
#include "util/assets/AssetPakMember.h"

using namespace assettest;

namespace {

// A pack file whose members are cut out of one byte string by position and length.
class PackMemberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Offsets: "PACK" at 0-3, zeros at 4-11, digits at 12-21, "AB\nCD" at 22-26 and 1000 bytes
        // from 27.
        mBytes = std::string("PACK") + std::string(8, '\0') + "0123456789" + "AB\nCD" + std::string(1000, 'z');
        // The byte at 27 + i becomes 'a' + i % 26.
        for (std::size_t i = 0; i < 1000; ++i)
            mBytes[27 + i] = static_cast<char>('a' + i % 26);
        // Written with time 5000, which the members report as their time stamp.
        writeFile(mDir / "modules/a.pak", mBytes, 5000);
        mPack = RCPtr<PakCached>(new PakCached("modules/a.pak", mDir / "modules/a.pak"));
        ASSERT_TRUE(mPack->open());
    }

    RCPtr<AssetPakMember> member(int32_t position, int32_t length)
    {
        RCPtr<AssetPakMember> made(new AssetPakMember(mPack, position, length));
        made->setPath("modules/a.pak(m)");
        return made;
    }

    std::string readAll(AssetPakMember& m, std::size_t chunk)
    {
        std::string out;
        char buffer[64];
        while (std::size_t got = m.read(buffer, 1, chunk))
            out.append(buffer, got);
        return out;
    }

    TempDir mDir;
    std::string mBytes;
    RCPtr<PakCached> mPack;
};

} // namespace

TEST_F(PackMemberTest, ReadAndSeekStayInsideTheMember)
{
    const RCPtr<AssetPakMember> digits = member(12, 10);
    EXPECT_EQ(digits->getTimeStamp(), 5000) << "members carry the pack's time";
    ASSERT_TRUE(digits->open());
    char buffer[32] = {};
    // Four elements of 4 bytes ask for 16 bytes, but the member holds 10. So two whole elements (8
    // bytes) come back, and the end flag is set.
    EXPECT_EQ(digits->read(buffer, 4, 4), 2u);
    EXPECT_EQ(std::string(buffer, 8), "01234567");
    EXPECT_NE(digits->eof(), 0);
    EXPECT_EQ(digits->tell(), 8);

    // Whence 2 counts from the member's end: 10 - 10 = 0. The seek also clears the end flag.
    EXPECT_EQ(digits->seek(-10, 2), 0);
    EXPECT_EQ(digits->tell(), 0);
    EXPECT_EQ(digits->eof(), 0);
    EXPECT_EQ(digits->read(buffer, 1, 32), 10u) << "never past the member's end";
    EXPECT_EQ(std::string(buffer, 10), "0123456789");

    EXPECT_EQ(digits->seek(3, 0), 0);
    EXPECT_EQ(digits->seek(0, 2), 0);
    EXPECT_EQ(digits->tell(), 10);
    EXPECT_NE(digits->eof(), 0);
    EXPECT_EQ(digits->getc(), -1);
    // From 10, each of these fails with 1 and leaves the position. The targets are -1 from the
    // end, 11 from the start, 11 and -1 relative to the current position, and the unknown whence
    // 3.
    for (auto [offset, whence] : {std::pair{-11, 2}, {11, 0}, {1, 1}, {-11, 1}, {0, 3}}) {
        EXPECT_EQ(digits->seek(offset, whence), 1) << offset << "," << whence;
        EXPECT_EQ(digits->tell(), 10);
    }
    // Whence 1 is relative: 10 - 2 = 8.
    EXPECT_EQ(digits->seek(-2, 1), 0);
    EXPECT_EQ(digits->getc(), '8');
    EXPECT_EQ(digits->read(buffer, 0, 4), 0u) << "element size 0 reads nothing";
}

TEST_F(PackMemberTest, GetsNeverRunsIntoTheNextMember)
{
    const RCPtr<AssetPakMember> lines = member(22, 5);
    ASSERT_TRUE(lines->open());
    char buffer[5];
    // gets returns 1 for a line, -1 at the member's end and 0 when the size leaves no room for a
    // byte. "CD" stops at the member's last byte although the pack goes on.
    EXPECT_EQ(lines->gets(buffer, 5), 1);
    EXPECT_STREQ(buffer, "AB\n");
    EXPECT_EQ(lines->gets(buffer, 5), 1);
    EXPECT_STREQ(buffer, "CD") << "the bytes behind the member are not read";
    EXPECT_EQ(lines->gets(buffer, 5), -1);
    EXPECT_NE(lines->eof(), 0);

    EXPECT_EQ(lines->seek(0, 0), 0);
    EXPECT_EQ(lines->gets(buffer, 1), 0) << "no room for a byte";
    EXPECT_EQ(lines->eof(), 0);
    // Size 3 holds two bytes and the terminator, so the line is cut before its newline.
    EXPECT_EQ(lines->gets(buffer, 3), 1);
    EXPECT_STREQ(buffer, "AB");
}

TEST_F(PackMemberTest, MembersReadAlternatelyKeepTheirOwnBytes)
{
    const RCPtr<AssetPakMember> digits = member(12, 10);
    const RCPtr<AssetPakMember> letters = member(27, 1000);
    ASSERT_TRUE(digits->open());
    ASSERT_TRUE(letters->open());
    std::string a;
    std::string b;
    // Alternating reads over one pack still give each member its own bytes: ten digits and 20
    // letters.
    for (int i = 0; i < 10; ++i) {
        a += static_cast<char>(digits->getc());
        char pair[2];
        ASSERT_EQ(letters->read(pair, 2, 1), 1u);
        b.append(pair, 2);
    }
    EXPECT_EQ(a, "0123456789");
    EXPECT_EQ(b, mBytes.substr(27, 20));
}

TEST_F(PackMemberTest, AMemberThatIsNotOpenReadsNothingAndIsAtItsEnd)
{
    const RCPtr<AssetPakMember> digits = member(12, 10);
    char buffer[4];
    EXPECT_NE(digits->eof(), 0);
    EXPECT_EQ(digits->read(buffer, 1, 4), 0u);
    EXPECT_EQ(digits->getc(), -1);
    EXPECT_EQ(digits->gets(buffer, 4), -1);
}

TEST_F(PackMemberTest, StreamServesSeeksInsideItsBufferWithoutTheFile)
{
    const RCPtr<AssetPakMember> letters = member(27, 1000);
    ASSERT_TRUE(letters->open());
    std::istream& in = *letters->getStream();
    EXPECT_EQ(letters->getStream(), &in) << "one stream per member";
    char buffer[3];
    ASSERT_TRUE(in.read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), mBytes.substr(27, 3));

    letters->close(); // from here only the buffered 512 bytes can be read
    // Offsets 500 and 499 lie in the buffer and still give their bytes. At 700, outside the
    // buffer, tellg reports the position but get gives end of file.
    in.seekg(500);
    EXPECT_EQ(in.tellg(), 500);
    EXPECT_EQ(in.get(), static_cast<unsigned char>(mBytes[27 + 500]));
    in.seekg(-2, std::ios::cur);
    EXPECT_EQ(in.tellg(), 499);
    EXPECT_EQ(in.get(), static_cast<unsigned char>(mBytes[27 + 499]));
    in.seekg(700);
    EXPECT_EQ(in.tellg(), 700) << "the position reported is the one sought";
    EXPECT_EQ(in.get(), std::char_traits<char>::eof()) << "outside the buffer the closed member gives nothing";
}

TEST_F(PackMemberTest, StreamSeeksAndReopening)
{
    const RCPtr<AssetPakMember> letters = member(27, 1000);
    ASSERT_TRUE(letters->open());
    std::istream& in = *letters->getStream();
    // 1000 - 10 = 990. After the last byte, get gives end of file, and seeking to 1001 fails.
    in.seekg(-10, std::ios::end);
    EXPECT_EQ(in.tellg(), 990);
    std::string tail(10, '\0');
    ASSERT_TRUE(in.read(tail.data(), 10));
    EXPECT_EQ(tail, mBytes.substr(27 + 990, 10));
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    in.clear();
    in.seekg(1001);
    EXPECT_TRUE(in.fail()) << "past the member's end";

    in.clear();
    in.seekg(5);
    in.get();
    // Reopening clears the stream state and starts again at offset 0, although the stream had read
    // from 5.
    letters->close();
    ASSERT_TRUE(letters->open());
    EXPECT_TRUE(in.good()) << "open resets the stream";
    EXPECT_EQ(in.get(), static_cast<unsigned char>(mBytes[27])) << "a reopened member starts again";
}
