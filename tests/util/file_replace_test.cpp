/*
 * Checks util::replaceFileContents, which writes new contents for a path and reports the outcome
 * as a ReplaceResult, optionally filling a reason string. The tests cover whole replacement, the
 * permission bits of new and existing files, and failures that leave the old file in place and no
 * temporary file behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "util/FileReplace.h"
#include "util/assets/asset_test_support.h"

namespace {

std::string contents(const std::string& path)
{
    // Binary mode makes embedded NUL bytes and line ends come back unchanged for comparison.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(FileReplace, ReplacesWholeAndLeavesNoTemporaryFile)
{
    assettest::TempDir dir;
    const std::string path = dir / "a.vmf";
    // The first write holds an embedded NUL and is 7 bytes long, built with an explicit length, so
    // the shorter second write shows that no old bytes remain past the new end.
    ASSERT_EQ(util::replaceFileContents(path, std::string("one\0two", 7)), util::ReplaceResult::Replaced);
    ASSERT_EQ(util::replaceFileContents(path, "new"), util::ReplaceResult::Replaced);
    EXPECT_EQ(contents(path), "new");
    // Only the target is left in the folder, so the temporary file used for the write is gone
    // after success.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileReplace, NewFilesTakeTheGivenModeAndOldOnesKeepTheirs)
{
    assettest::TempDir dir;
    namespace fs = std::filesystem;
    // With a 022 umask, 0644 passes through unchanged, and file b's expected 0600 shows the mode
    // new files get when none is given; the old mask is restored at the end.
    const mode_t mask = ::umask(022);
    ASSERT_EQ(util::replaceFileContents(dir / "a", "1", nullptr, 0644), util::ReplaceResult::Replaced);
    ASSERT_EQ(util::replaceFileContents(dir / "b", "1"), util::ReplaceResult::Replaced);
    EXPECT_EQ(fs::status(dir / "a").permissions(), fs::perms(0644));
    EXPECT_EQ(fs::status(dir / "b").permissions(), fs::perms(0600));
    // a is changed to 0640 and then replaced with mode 0644 again, which checks that an existing
    // file keeps its own bits.
    fs::permissions(dir / "a", fs::perms(0640));
    ASSERT_EQ(util::replaceFileContents(dir / "a", "2", nullptr, 0644), util::ReplaceResult::Replaced);
    EXPECT_EQ(fs::status(dir / "a").permissions(), fs::perms(0640));
    ::umask(mask);
}

TEST(FileReplace, AFailedWriteKeepsTheOldFile)
{
    assettest::TempDir dir;
    std::string reason;
    // A missing parent folder means the temporary file cannot be created, and the reason string is
    // filled in.
    EXPECT_EQ(util::replaceFileContents(dir / "missing/a.vmf", "x", &reason), util::ReplaceResult::TempNotCreated);
    EXPECT_FALSE(reason.empty());

    // A folder in the way of the rename: the temporary file is written, then removed.
    std::filesystem::create_directory(dir / "b.vmf");
    std::ofstream(dir / "b.vmf/keep") << "old";
    EXPECT_EQ(util::replaceFileContents(dir / "b.vmf", "x", &reason), util::ReplaceResult::NotWritten);
    EXPECT_EQ(contents(dir / "b.vmf/keep"), "old");
    // Afterwards only the folder b.vmf remains, with its contents untouched.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

} // namespace
