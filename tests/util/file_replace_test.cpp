#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "util/FileReplace.h"
#include "util/assets/asset_test_support.h"

namespace {

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(FileReplace, ReplacesWholeAndLeavesNoTemporaryFile)
{
    assettest::TempDir dir;
    const std::string path = dir / "a.vmf";
    ASSERT_EQ(util::replaceFileContents(path, std::string("one\0two", 7)), util::ReplaceResult::Replaced);
    ASSERT_EQ(util::replaceFileContents(path, "new"), util::ReplaceResult::Replaced);
    EXPECT_EQ(contents(path), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileReplace, AFailedWriteKeepsTheOldFile)
{
    assettest::TempDir dir;
    std::string reason;
    EXPECT_EQ(util::replaceFileContents(dir / "missing/a.vmf", "x", &reason), util::ReplaceResult::TempNotCreated);
    EXPECT_FALSE(reason.empty());

    // A folder in the way of the rename: the temporary file is written, then removed.
    std::filesystem::create_directory(dir / "b.vmf");
    std::ofstream(dir / "b.vmf/keep") << "old";
    EXPECT_EQ(util::replaceFileContents(dir / "b.vmf", "x", &reason), util::ReplaceResult::NotWritten);
    EXPECT_EQ(contents(dir / "b.vmf/keep"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

} // namespace
