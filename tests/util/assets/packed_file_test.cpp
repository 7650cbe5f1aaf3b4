/*
 * Exercises PackedFile, which opens game paths through the process-wide AssetTree from sharedTree,
 * reading members of modules/data.pak or loose files under the program directory. File-system
 * paths such as "./x.txt" or absolute ones open only when open's second argument is true. Errors
 * are reported with the path and a reason. Handles on one tracked path share a single entry and
 * read position, and search paths try each prefix in order.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "shared_program_directory.h"
#include "util/assets/PackedFile.h"

using namespace assettest;

namespace {

// Stops on eof alone, so it relies on reads setting that flag. A handle whose open failed reports
// eof at once.
std::string readAll(PackedFile& file)
{
    std::string out;
    char buffer[8];
    while (!file.eof()) {
        const std::size_t got = file.read(buffer, 1, sizeof buffer);
        out.append(buffer, got);
    }
    return out;
}

// Runs the test body inside a directory of its own, for paths relative to it.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& path)
    {
        // Saves the current directory for the destructor, and throws if either call fails.
        if (::getcwd(mSaved, sizeof mSaved) == nullptr || ::chdir(path.c_str()) != 0)
            throw std::runtime_error("chdir failed");
    }
    ~CurrentDirectory()
    {
        // A destructor can't report failure by throwing, so a failed return aborts.
        if (::chdir(mSaved) != 0)
            std::abort();
    }

private:
    char mSaved[4096];
};

} // namespace

TEST(PackedFileTest, OpensGamePathsFromPacksAndLooseFiles)
{
    sharedTree();
    // Backslash and capitals still find the pack member, whose path is given in lower case. Its 23
    // bytes are two lines of 11 and 12.
    PackedFile packed("TEXT\\Packed.TXT");
    EXPECT_EQ(packed.getPath(), "modules/data.pak(text/packed.txt)");
    EXPECT_EQ(packed.length(), 23);
    char line[64];
    EXPECT_EQ(packed.gets(line, sizeof line), 1);
    EXPECT_STREQ(line, "first line\n");
    EXPECT_EQ(packed.tell(), 11);

    PackedFile loose("text/loose.txt");
    EXPECT_EQ(readAll(loose), "0123456789") << "a read-until-end loop ends";
    // Whence 2 counts from the end: 10 - 4 = 6.
    EXPECT_EQ(loose.seek(-4, 2), 0);
    EXPECT_EQ(loose.getc(), '6');

    PackedFile hidden;
    EXPECT_TRUE(hidden.open(".hidden/x.txt")) << ".hidden is a folder of a game path";
    EXPECT_EQ(readAll(hidden), "hidden");
}

TEST(PackedFileTest, PathClassesAndRefusals)
{
    AssetTree& tree = sharedTree();
    // Makes "./x.txt" name the root x.txt of the program directory.
    CurrentDirectory inProgram(tree.getBaseDirectory());
    ErrorCapture errors;
    PackedFile file;

    // A bare name and a drive-letter name are refused as syntax even with file-system paths
    // allowed.
    EXPECT_FALSE(file.open("x.txt", true));
    EXPECT_TRUE(errors.contains("PackedFile::open(x.txt): filename has invalid syntax"));
    EXPECT_FALSE(file.open("C:x.txt", true));
    EXPECT_TRUE(errors.contains("PackedFile::open(C:x.txt): filename has invalid syntax"));

    EXPECT_FALSE(file.open("./x.txt", false));
    EXPECT_TRUE(errors.contains("PackedFile::open(./x.txt): filename does not specify a game asset file"));
    ASSERT_TRUE(file.open("./x.txt", true));
    EXPECT_EQ(readAll(file), "root");
    file.close();

    const std::string absolute = tree.getBaseDirectory() + "/text/loose.txt";
    EXPECT_FALSE(file.open(absolute)) << "inside the program directory, still a file-system path";
    ASSERT_TRUE(file.open(absolute, true));
    EXPECT_EQ(file.getPath(), absolute);
    file.close();
    EXPECT_FALSE(file.open("./none.txt", true));
    EXPECT_TRUE(errors.contains("PackedFile::open(./none.txt): can't find file"));

    // A ".." component is refused even with the flag, and a missing game path leaves the handle
    // closed.
    EXPECT_FALSE(file.open("text/../x.txt", true));
    EXPECT_TRUE(errors.contains("PackedFile::open(text/../x.txt): filename has invalid syntax"));
    EXPECT_FALSE(file.open("text/none.txt"));
    EXPECT_FALSE(file.isOpen());
}

TEST(PackedFileTest, EmptyHandleAnswersFixedValues)
{
    PackedFile file;
    char buffer[4];
    EXPECT_EQ(file.eof(), 1);
    EXPECT_EQ(file.seek(0, 0), 1);
    EXPECT_EQ(file.getPath(), "");
    EXPECT_EQ(file.read(buffer, 1, 4), 0u);
    EXPECT_EQ(file.fread(buffer, 1, 4), 0u);
    EXPECT_EQ(file.gets(buffer, 4), -1);
    EXPECT_EQ(file.getc(), -1);
    EXPECT_EQ(file.length(), 0);
    EXPECT_EQ(file.tell(), -1);

    // Static because the suspend hook is a captureless lambda. getStream on an empty handle
    // reports "!! mFile" there and returns null.
    static std::string reported;
    reported.clear();
    ErrorLog::setSuspendHook([](const char*, int, const char* text) { reported = text; });
    EXPECT_EQ(file.getStream(), nullptr);
    ErrorLog::setSuspendHook(defaultSuspendHook);
    EXPECT_EQ(reported, "!! mFile");
}

TEST(PackedFileTest, StreamsOverPackMembersAndLooseFiles)
{
    sharedTree();
    for (const char* path : {"text/packed.txt", "text/english.txt"}) {
        PackedFile file(path);
        std::istream* in = file.getStream();
        ASSERT_NE(in, nullptr) << path;
        std::string firstLine;
        ASSERT_TRUE(std::getline(*in, firstLine)) << path;
        EXPECT_FALSE(firstLine.empty()) << path;
    }
}

TEST(PackedFileTest, HandlesOnOneTrackedPathShareTheEntry)
{
    sharedTree();
    // Both spellings reach one tracked entry, so the second handle reads on from the first's
    // position.
    PackedFile first("text/loose.txt");
    PackedFile second("TEXT/loose.txt");
    EXPECT_EQ(first.getc(), '0');
    EXPECT_EQ(second.getc(), '1') << "one read position";
    first.close();
    EXPECT_NE(second.eof(), 0) << "closing one closes the entry for both";
    EXPECT_EQ(second.getc(), -1);

    // Two members of one pack keep separate positions: 'f', 'v', then 'i'.
    PackedFile a("text/packed.txt");
    PackedFile b("Vehicles/a.vmf");
    EXPECT_EQ(a.getc(), 'f');
    EXPECT_EQ(b.getc(), 'v');
    EXPECT_EQ(a.getc(), 'i');
}

TEST(PackedFileTest, AFileDeletedAfterStartUpReadsAsEnded)
{
    AssetTree& tree = sharedTree();
    ASSERT_TRUE(tree.find("text/doomed.txt")) << "tracked at start-up";
    ::unlink((tree.getBaseDirectory() + "/text/doomed.txt").c_str());
    PackedFile file;
    EXPECT_FALSE(file.open("text/doomed.txt"));
    EXPECT_EQ(readAll(file), "") << "the loop ends at once";
    EXPECT_EQ(file.getc(), -1);
    char line[8];
    EXPECT_EQ(file.gets(line, sizeof line), -1);
}

TEST(PackedFileTest, SearchPaths)
{
    sharedTree();
    std::vector<std::string> prefixes = {"stale"};
    // The list is replaced rather than appended to. The empty entry is dropped, and '/' is added
    // to entries without a trailing separator.
    splitSearchPath("Vehicles;Components/Physical;;Include\\", prefixes);
    EXPECT_EQ(prefixes, (std::vector<std::string>{"Vehicles/", "Components/Physical/", "Include\\"}));

    PackedFile file;
    // x.vmf exists only under Components/Physical, and a.vmf is found first under Vehicles in the
    // pack.
    ASSERT_TRUE(file.openOnSearchPath("x.vmf", prefixes));
    EXPECT_EQ(readAll(file), "physical");
    file.close();
    ASSERT_TRUE(file.openOnSearchPath("a.vmf", prefixes)) << "the first prefix that holds the file";
    EXPECT_EQ(file.getPath(), "modules/data.pak(Vehicles/a.vmf)");
    file.close();
    EXPECT_FALSE(file.openOnSearchPath("none.vmf", prefixes));
    EXPECT_FALSE(file.openOnSearchPath("x.vmf", {}));
}

TEST(PackedFileTest, FileSystemOperations)
{
    TempDir dir;
    ErrorCapture errors;
    EXPECT_TRUE(PackedFile::makeDirectory(dir / "made"));
    // makeDirectory fails on an existing folder. deleteFile fails on a file that is gone and logs
    // an error.
    EXPECT_FALSE(PackedFile::makeDirectory(dir / "made"));
    EXPECT_TRUE(PackedFile::exists(dir / "made"));
    writeFile(dir / "made/f.txt", "f");
    EXPECT_TRUE(PackedFile::deleteFile(dir / "made/f.txt"));
    EXPECT_FALSE(PackedFile::exists(dir / "made/f.txt"));
    EXPECT_FALSE(PackedFile::deleteFile(dir / "made/f.txt"));
    EXPECT_TRUE(errors.contains("PackedFile::deleteFile(" + dir / "made/f.txt" + "): Couldn't delete file."));
}
