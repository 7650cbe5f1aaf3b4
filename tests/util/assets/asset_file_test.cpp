/*
 * Tests the entries that read single asset files from disk: AssetFile over a loose file, and
 * FilesystemFile built from a full path. The tests check the stdio-like calls read, seek, tell,
 * getc, gets and eof, and how time stamps are compared and formatted. They also check how an entry
 * behaves when its file is missing or is a folder. The fixture writes a ten-byte file with
 * modification time 1000 and opens it through a lower-case path, so each fixture test starts at
 * position 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "asset_test_support.h"
#include "util/assets/AssetFile.h"

using namespace assettest;

namespace {

// A loose file "text/ten.txt" of ten bytes below a temporary program directory, opened.
class LooseFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(mDir / "Text/Ten.TXT", "0123456789", 1000);
        mFile = RCPtr<AssetFile>(new AssetFile(1000, 10, mDir.path()));
        mFile->setPath("text/ten.txt"); // spelt otherwise than on the disk
        // Opening through a path spelt differently from the disk must succeed; ASSERT stops the
        // test before any read on an unopened entry.
        ASSERT_TRUE(mFile->open());
    }
    TempDir mDir;
    RCPtr<AssetFile> mFile;
};

} // namespace

TEST(AssetFileEntryTest, TimeStampsCompareStrictly)
{
    const RCPtr<AssetFile> a(new AssetFile(100, 0, ""));
    const RCPtr<AssetFile> b(new AssetFile(100, 0, ""));
    const RCPtr<AssetFile> c(new AssetFile(-5, 0, ""));
    // Equal stamps are more recent in neither direction; -5 counting as older than 100 shows the
    // stamps compare as signed values.
    EXPECT_FALSE(a->isMoreRecentThan(*b));
    EXPECT_FALSE(b->isMoreRecentThan(*a));
    EXPECT_TRUE(a->isMoreRecentThan(*c)) << "signed comparison";
}

TEST(AssetFileEntryTest, TimeStringIsLocalTimeWithoutNewline)
{
    // TZ is saved and forced to UTC so the expected strings do not depend on the machine's zone,
    // then restored and re-read with tzset so later tests see the original zone.
    const char* saved = std::getenv("TZ");
    const std::string savedTz = saved ? saved : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Stamp 0 is the epoch; the text has the ctime layout without its trailing newline.
    EXPECT_EQ(RCPtr<AssetFile>(new AssetFile(0, 0, ""))->getTimeString(), "Thu Jan 01 00:00:00 1970");
    EXPECT_EQ(RCPtr<AssetFile>(new AssetFile(315626635, 0, ""))->getTimeString(), "Wed Jan 02 02:03:55 1980");
    if (saved)
        ::setenv("TZ", savedTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(LooseFileTest, ReadCountsWholeElementsAndSeekResumes)
{
    char buffer[16] = {};
    // Asking for three 4-byte elements from ten bytes gives two whole elements (8 bytes); the
    // short read sets eof.
    EXPECT_EQ(mFile->read(buffer, 4, 3), 2u);
    EXPECT_NE(mFile->eof(), 0);
    EXPECT_EQ(mFile->tell(), -1) << "the failed state hides the position";
    // Seeking to the start clears the failed state, so tell and eof read normally again.
    EXPECT_EQ(mFile->seek(0, 0), 0);
    EXPECT_EQ(mFile->tell(), 0);
    EXPECT_EQ(mFile->eof(), 0);
    EXPECT_EQ(mFile->read(buffer, 1, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_EQ(mFile->read(buffer, 0, 3), 0u) << "element size 0 reads nothing";
    EXPECT_EQ(mFile->tell(), 3);
}

TEST_F(LooseFileTest, SeekWhenceCodes)
{
    // Whence 2 counts from the end: 10 - 3 = 7, so getc returns '7' and leaves the position at 8;
    // seek(1, 1) then lands on 9.
    EXPECT_EQ(mFile->seek(-3, 2), 0);
    EXPECT_EQ(mFile->getc(), '7');
    EXPECT_EQ(mFile->seek(1, 1), 0);
    EXPECT_EQ(mFile->getc(), '9');
    EXPECT_EQ(mFile->getc(), -1);
    EXPECT_EQ(mFile->seek(4, 7), 0) << "unknown codes count from the start";
    EXPECT_EQ(mFile->getc(), '4');
    EXPECT_EQ(mFile->length(), 10);
}

TEST_F(LooseFileTest, GetsStopsAtNewlineAndBufferSize)
{
    // New contents replace the file and the entry is reopened so gets reads "ab\ncd".
    writeFile(mDir / "Text/Ten.TXT", "ab\ncd");
    mFile->close();
    ASSERT_TRUE(mFile->open());
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(mFile->gets(buffer, 1), 0);
    EXPECT_EQ(buffer[0], 'x') << "size 1 leaves the buffer alone";
    // Size 2 leaves room for one character and the terminating NUL.
    EXPECT_EQ(mFile->gets(buffer, 2), 1);
    EXPECT_STREQ(buffer, "a");
    EXPECT_EQ(mFile->gets(buffer, 8), 1);
    EXPECT_STREQ(buffer, "b\n");
    EXPECT_EQ(mFile->gets(buffer, 8), 1);
    EXPECT_STREQ(buffer, "cd");
    // The last line "cd" ends without a newline yet still returns 1; only the next call reports -1
    // and sets eof.
    EXPECT_EQ(mFile->gets(buffer, 8), -1);
    EXPECT_NE(mFile->eof(), 0);
}

TEST_F(LooseFileTest, AFileThatFailedToOpenIsAtItsEnd)
{
    ::unlink((mDir / "Text/Ten.TXT").c_str());
    mFile->close();
    // With the file removed, open fails and every read call below reports the end, so loops
    // waiting for eof or a short read terminate.
    EXPECT_FALSE(mFile->open());
    char buffer[8];
    EXPECT_NE(mFile->eof(), 0) << "a read-until-end loop must stop";
    EXPECT_EQ(mFile->read(buffer, 1, 8), 0u);
    EXPECT_EQ(mFile->getc(), -1);
    EXPECT_EQ(mFile->gets(buffer, 8), -1);
    EXPECT_EQ(mFile->tell(), -1);
}

TEST(FilesystemFileTest, ValidOnlyForAnExistingFile)
{
    TempDir dir;
    writeFile(dir / "x.txt", "abc", 4242);
    // ErrorCapture must exist before the missing file is constructed, because its error is logged
    // during construction.
    ErrorCapture errors;

    const RCPtr<FilesystemFile> file(new FilesystemFile(dir / "x.txt"));
    EXPECT_TRUE(file->isValid());
    // The name is the last component of the path; time stamp and length come from the disk.
    EXPECT_EQ(file->getName(), "x.txt");
    EXPECT_EQ(file->getTimeStamp(), 4242);
    EXPECT_EQ(file->length(), 3);
    ASSERT_TRUE(file->open());
    EXPECT_EQ(file->getc(), 'a');

    const RCPtr<FilesystemFile> missing(new FilesystemFile(dir / "none.txt"));
    EXPECT_FALSE(missing->isValid());
    EXPECT_TRUE(errors.contains("AssetFile::AssetFile(" + dir / "none.txt" + "): can't read timestamp"));
    const RCPtr<FilesystemFile> folder(new FilesystemFile(dir.path()));
    EXPECT_FALSE(folder->isValid()) << "a folder reads as nothing and must not count as a file";
}
