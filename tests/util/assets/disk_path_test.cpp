// Game paths on the disk: each component that is missing as written takes the name of the
// same folder that differs from it only in ASCII case; "\" separates folders as "/" does.
#include <gtest/gtest.h>

#include "asset_test_support.h"
#include "util/assets/DiskPath.h"

namespace {

TEST(DiskPathTest, ResolvesEachComponentIgnoringCase)
{
    assettest::TempDir dir;
    assettest::writeFile(dir / "Data/Sub/File.TXT", "x");
    assettest::writeFile(dir / "Data/plain.txt", "x");
    const std::string base = dir.path();
    const struct {
        std::string written;
        std::string onDisk;
    } cases[] = {
        {base + "/Data/Sub/File.TXT", base + "/Data/Sub/File.TXT"},
        {base + "/data/sub/file.txt", base + "/Data/Sub/File.TXT"},
        {base + "\\DATA\\Sub\\file.txt", base + "/Data/Sub/File.TXT"},
        {base + "/Data/Sub/", base + "/Data/Sub/"},
        {base + "/data//PLAIN.txt", base + "/Data//plain.txt"},
        {base + "/data/./sub/file.txt", base + "/Data/./Sub/File.TXT"},
        // Missing parts stay as written; the parts after them are not looked for.
        {base + "/data/sub/none.txt", base + "/Data/Sub/none.txt"},
        {base + "/data/none/file.txt", base + "/Data/none/file.txt"},
        {base + "/none/sub/file.txt", base + "/none/sub/file.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(assets::resolveNoCase(c.written), c.onDisk) << c.written;
}

TEST(DiskPathTest, OfSeveralNamesDifferingInCaseTheSmallestIsTaken)
{
    assettest::TempDir dir;
    assettest::writeFile(dir / "b/x", "1");
    assettest::writeFile(dir / "B/x", "2");
    EXPECT_EQ(assets::resolveNoCase(dir / "b/x"), dir / "b/x"); // as written wins
    assettest::writeFile(dir / "Cc", "1");
    assettest::writeFile(dir / "cC", "2");
    EXPECT_EQ(assets::resolveNoCase(dir / "cc"), dir / "Cc");
}

} // namespace
