/*
 * Tests AssetTree, which indexes a program directory by reading PACK archives under its modules
 * folder and merging their members with loose files. Entries are keyed by name ignoring case, and
 * when two copies share a name the newer one is kept. Lookups through find, findPath,
 * findDirectory and findMatchingFiles use the index for folders a pack names and search the disk
 * for other folders. Each test builds files with chosen modification times in a TempDir,
 * constructs a tree, and checks lookups along with any errors or trace lines captured through
 * ErrorLog. AssetNameLess ordering and writeOrdinal are checked as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <unistd.h>

#include "asset_test_support.h"
#include "util/assets/AssetTree.h"

using namespace assettest;

namespace {

bool isPackMember(const RCPtr<AssetFileEntry>& entry)
{
    // findPath shows a pack member as "pack(member)", so an opening parenthesis marks an entry
    // read from a pack; a null entry counts as not a member.
    return entry && entry->getPath().find('(') != std::string::npos;
}

std::string contentsOf(const RCPtr<AssetFileEntry>& entry)
{
    std::string out;
    // A null or unopenable entry yields "<unopened>" so a comparison fails visibly instead of
    // matching an empty string.
    if (!entry || !entry->open())
        return "<unopened>";
    char buffer[64];
    // Reads in 64-byte chunks with element size 1 until read returns 0, then closes so the entry
    // can be opened again later.
    while (std::size_t got = entry->read(buffer, 1, sizeof buffer))
        out.append(buffer, got);
    entry->close();
    return out;
}

} // namespace

TEST(AssetTreeTest, NewerCopyWinsAndATieGoesToTheOneReadLast)
{
    struct Case {
        int32_t looseTime;
        bool memberWins;
    };
    // The pack and its member are dated 100. A loose time of 200 is newer and wins, and 50 loses
    // to the member. At the tie of 100 the loose file wins because it is read after the packs.
    for (const Case& c : {Case{200, false}, Case{50, true}, Case{100, false}}) {
        TempDir dir;
        writeFile(dir / "modules/data.pak", buildPack({{"text/english.txt", "packed"}}), 100);
        writeFile(dir / "text/english.txt", "loose", c.looseTime);
        AssetTree tree(dir.path());
        const RCPtr<AssetFileEntry> found = tree.find("text/english.txt");
        ASSERT_TRUE(found) << c.looseTime;
        EXPECT_EQ(isPackMember(found), c.memberWins) << c.looseTime;
        EXPECT_EQ(contentsOf(found), c.memberWins ? "packed" : "loose") << c.looseTime;
    }
}

TEST(AssetTreeTest, PacksAreReadInByteWiseNameOrder)
{
    TempDir dir;
    // Packs are read in byte order B.pak, a.pak, b.pak, old.pak, since upper-case bytes precede
    // lower-case ones. For same.txt, b.pak ties a.pak at 100 and wins by coming later, and
    // old.pak, read after it, is older, so b stays. For upper.txt, all three copies tie at 100, so
    // the last one read, b.pak, wins.
    writeFile(dir / "modules/b.pak", buildPack({{"x/same.txt", "from b"}, {"x/upper.txt", "from b"}}), 100);
    writeFile(dir / "modules/a.pak", buildPack({{"x/same.txt", "from a"}, {"x/upper.txt", "from a"}}), 100);
    writeFile(dir / "modules/B.pak", buildPack({{"x/upper.txt", "from B"}}), 100);
    writeFile(dir / "modules/old.pak", buildPack({{"x/same.txt", "from old"}}), 50);
    AssetTree tree(dir.path());
    EXPECT_EQ(tree.findPath("x/same.txt"), "modules/b.pak(x/same.txt)");
    EXPECT_EQ(contentsOf(tree.find("x/same.txt")), "from b");
    EXPECT_EQ(contentsOf(tree.find("x/upper.txt")), "from b") << "B.pak sorts before a.pak and b.pak";
}

TEST(AssetTreeTest, PackFolderAndExtensionIgnoreCase)
{
    TempDir dir;
    writeFile(dir / "Modules/Data.PAK", buildPack({{"text/a.txt", "packed"}}), 100);
    AssetTree tree(dir.path());
    // Folder and extension are recognised ignoring case; the reported path spells the folder
    // "modules" but keeps the pack's own spelling "Data.PAK".
    EXPECT_EQ(tree.findPath("text/a.txt"), "modules/Data.PAK(text/a.txt)");
    EXPECT_EQ(contentsOf(tree.find("text/a.txt")), "packed");
}

TEST(AssetTreeTest, LookupsIgnoreCaseAndSeparators)
{
    TempDir dir;
    writeFile(dir / "modules/data.pak",
              buildPack({{"text/english.txt", "packed"}, {"Text/Deep/Name.Ext", "deep"}, {"TEXT/Other.txt", "o"}}),
              100);
    AssetTree tree(dir.path());
    // Backslashes, a leading slash and doubled slashes all normalise to the same key.
    for (const char* path : {"TEXT/English.TXT", "text\\english.txt", "/text/english.txt", "Text//ENGLISH.txt"})
        EXPECT_EQ(tree.findPath(path), "modules/data.pak(text/english.txt)") << path;
    EXPECT_EQ(contentsOf(tree.find("text/deep/name.ext")), "deep");
    // A key keeps the spelling of its first insertion.
    ASSERT_TRUE(tree.findDirectory("TEXT/DEEP"));
    // "text" was first inserted by "text/english.txt" and "Deep" by "Text/Deep/Name.Ext", so the
    // directory path mixes both spellings.
    EXPECT_EQ(tree.findDirectory("TEXT/DEEP")->getPath(), "text/Deep/");
    // Names one character short or one too long miss, so matching is exact apart from case.
    EXPECT_FALSE(tree.find("text/englis.txt"));
    EXPECT_FALSE(tree.find("text/english.txtx"));
}

TEST(AssetTreeTest, NamesOrderIgnoringCaseWithShorterFirst)
{
    const AssetNameLess less;
    // A prefix sorts before the longer name, and names differing only in case are less in neither
    // direction.
    EXPECT_TRUE(less("ab", "ABC"));
    EXPECT_FALSE(less("ABC", "ab"));
    EXPECT_TRUE(less("a", "B"));
    EXPECT_FALSE(less("Abc", "aBC"));
    EXPECT_FALSE(less("aBC", "Abc"));
    // In ASCII "_" lies between the upper-case and lower-case letters, so folding "Z" to "z" puts
    // "_" first.
    EXPECT_TRUE(less("_", "Z")) << "letters fold to lower case, which sorts after \"_\"";
    EXPECT_TRUE(less("\xC4", "\xE4") && !less("\xE4", "\xC4")) << "bytes above ASCII are not folded";
}

TEST(AssetTreeTest, LooseFilesAreSweptOnlyWhereAPackNamesTheFolder)
{
    TempDir dir;
    writeFile(dir / "modules/data.pak", buildPack({{"Text/a.txt", "A"}}), 100);
    // The pack names folder "Text", so this loose file is swept into the index under the pack's
    // spelling, as findPath shows next.
    writeFile(dir / "text/b.txt", "B", 100);           // tracked folder, spelt otherwise on disk
    writeFile(dir / "root.txt", "R", 100);             // the program directory itself
    writeFile(dir / "Include/c.txt", "C", 100);        // a folder no pack names
    AssetTree tree(dir.path());

    EXPECT_EQ(contentsOf(tree.find("text/b.txt")), "B");
    EXPECT_EQ(tree.findPath("TEXT/B.TXT"), "Text/b.txt");
    EXPECT_EQ(contentsOf(tree.find("root.txt")), "R");
    // No pack names Include, so it has no directory entry, yet find still reaches its files by
    // searching the disk.
    EXPECT_FALSE(tree.findDirectory("Include")) << "untracked";
    EXPECT_EQ(contentsOf(tree.find("include/C.TXT")), "C") << "the disk is searched ignoring case";
    EXPECT_EQ(tree.findPath("include/C.TXT"), "include/C.TXT") << "the game path as the caller wrote it";

    // The tree is not refreshed for tracked folders; untracked ones always reflect the disk.
    writeFile(dir / "text/later.txt", "L", 100);
    // Tracked folders are a snapshot taken at construction, so a file written later stays unseen.
    EXPECT_FALSE(tree.find("text/later.txt"));
    ::unlink((dir / "Include/c.txt").c_str());
    // Untracked folders are searched on each call, so a removed file disappears and a new one
    // appears at once.
    EXPECT_FALSE(tree.find("Include/c.txt"));
    writeFile(dir / "Include/d.txt", "D", 100);
    EXPECT_TRUE(tree.find("Include/d.txt"));
    EXPECT_FALSE(tree.find("Include")) << "a folder is not a file";
}

TEST(AssetTreeTest, ListingByExtension)
{
    TempDir dir;
    writeFile(dir / "modules/data.pak",
              buildPack({{"Vehicles/x.VMF", "1"}, {"Vehicles/y.vmf", "2"}, {"Vehicles/z.qel", "3"},
                         {"Vehicles/README", "4"}}),
              100);
    writeFile(dir / "Users/Ann.USR", "a", 100);
    writeFile(dir / "Users/bob.usr", "b", 100);
    writeFile(dir / "Users/notes", "n", 100);
    writeFile(dir / "Users/sub.usr/inner.usr", "d", 100);
    AssetTree tree(dir.path());
    // The stale element shows that findMatchingFiles clears the set before filling it.
    std::set<std::string> out = {"stale"};

    tree.findMatchingFiles("Vehicles", "vmf", out);
    // Results are folder plus name, with the extension compared ignoring case; z.qel and README
    // are left out.
    EXPECT_EQ(out, (std::set<std::string>{"Vehicles/x.VMF", "Vehicles/y.vmf"}));
    writeFile(dir / "Vehicles/new.vmf", "n", 100);
    tree.findMatchingFiles("vehicles", "VMF", out);
    // The folder part takes the caller's spelling, and Vehicles/new.vmf, written after
    // construction, is absent because the tracked folder uses the cache.
    EXPECT_EQ(out, (std::set<std::string>{"vehicles/x.VMF", "vehicles/y.vmf"})) << "no later files";
    tree.findMatchingFiles("Vehicles", "", out);
    // An empty extension lists only names without one.
    EXPECT_EQ(out, (std::set<std::string>{"Vehicles/README"}));

    tree.findMatchingFiles("users", "usr", out);
    // Users is untracked and read from disk ignoring case; sub.usr is a folder and is not listed.
    EXPECT_EQ(out, (std::set<std::string>{"users/Ann.USR", "users/bob.usr"})) << "folders are not listed";
    tree.findMatchingFiles("Users", "", out);
    EXPECT_EQ(out, (std::set<std::string>{"Users/notes"}));
    tree.findMatchingFiles("Nowhere", "usr", out);
    EXPECT_TRUE(out.empty());
}

TEST(AssetTreeTest, BrokenPacksAreReportedAndTheRestIsRead)
{
    TempDir dir;
    // An empty directory, a wrong magic, and a file shorter than the header.
    writeFile(dir / "modules/empty.pak", packHeader(12, 0), 100);
    writeFile(dir / "modules/magic.pak", "KCAP" + buildPack({{"m/x.txt", "x"}}).substr(4), 100);
    writeFile(dir / "modules/short.pak", "PACK", 100);
    // A directory of 100 bytes whose second entry is cut short.
    writeFile(dir / "modules/trunc.pak",
              packHeader(14, 100) + "ok" + packEntry("t/first.txt", 12, 2) + packEntry("t/second.txt", 12, 2).substr(0, 20),
              100);
    // A 56-byte name without NUL, a backslash name, and names or ranges that must be skipped.
    const std::string longName = "n/" + std::string(50, 'L') + ".txt";
    ASSERT_EQ(longName.size(), 56u);
    const std::string data = "0123456789";
    const std::string directory = packEntry(longName, 12, 10) + packEntry("n\\back\\slash.txt", 12, 3) +
                                  packEntry("n/../../escape.txt", 12, 1) + packEntry("/n/abs.txt", 12, 1) +
                                  packEntry("C:n/drive.txt", 12, 1) + packEntry("n/negative.txt", -1, 1) +
                                  packEntry("n/long.txt", 12, 600) + packEntry("n/neglen.txt", 12, -1) +
                                  packEntry("n/folder/", 12, 1);
    // The data fills bytes 12 to 21 and the directory starts at 22, so the file is 22 + 9 × 64 =
    // 598 bytes; n/long.txt needs 12 + 600 = 612 and falls outside.
    writeFile(dir / "modules/names.pak",
              packHeader(22, static_cast<int32_t>(directory.size())) + data + directory, 100);

    ErrorCapture errors;
    AssetTree tree(dir.path());
    EXPECT_TRUE(errors.contains("AssetTree::AssetTree(): invalid file header in modules/empty.pak"));
    EXPECT_TRUE(errors.contains("AssetTree::AssetTree(): invalid file header in modules/magic.pak"));
    EXPECT_TRUE(errors.contains("AssetTree::AssetTree(): invalid file header in modules/short.pak"));
    // The ordinal in this message comes from writeOrdinal, tested at the end.
    EXPECT_TRUE(errors.contains("AssetTree::AssetTree(): couldn't read 2nd directory entry from modules/trunc.pak"));
    EXPECT_FALSE(tree.find("m/x.txt"));
    EXPECT_EQ(contentsOf(tree.find("t/first.txt")), "ok") << "entries read before the failure stay";
    EXPECT_FALSE(tree.find("t/second.txt"));

    // A name filling all 56 bytes, with no NUL, is still read whole.
    EXPECT_EQ(contentsOf(tree.find(longName)), data) << "all 56 bytes form the name";
    EXPECT_EQ(contentsOf(tree.find("n/back/slash.txt")), "012");
    EXPECT_EQ(tree.findPath("n/back/slash.txt"), "modules/names.pak(n/back/slash.txt)");
    for (const char* name : {"n/../../escape.txt", "/n/abs.txt", "C:n/drive.txt", "n/folder/"})
        EXPECT_TRUE(errors.contains("modules/names.pak has entry " + std::string(name) + " with an invalid name, skipped"))
            << name;
    for (const char* name : {"n/negative.txt", "n/long.txt", "n/neglen.txt"}) {
        EXPECT_TRUE(errors.contains("modules/names.pak has entry " + std::string(name) + " outside the file, skipped"))
            << name;
        EXPECT_FALSE(tree.find(name)) << name;
    }
    // The skipped drive-letter entry creates no directory of its own.
    EXPECT_FALSE(tree.findDirectory("C:n"));
    EXPECT_FALSE(tree.find("abs.txt"));
}

TEST(AssetTreeTest, GamePathsNeverLeaveTheProgramDirectory)
{
    TempDir outside;
    writeFile(outside / "secret.txt", "s", 100);
    writeFile(outside / "game/modules/data.pak", buildPack({{"text/a.txt", "a"}}), 100);
    // The tree is based on the game subfolder, and the errors are captured after construction, so
    // only lookup errors are checked.
    AssetTree tree(outside / "game");
    ErrorCapture errors;
    EXPECT_FALSE(tree.find("text/../../secret.txt"));
    EXPECT_FALSE(tree.find("other/../../secret.txt"));
    // Going through an untracked folder, the escaping path is reported as invalid syntax; through
    // tracked "text" it is simply not found.
    EXPECT_TRUE(errors.contains("AssetTree::find(other/../../secret.txt): filename has invalid syntax"));
    std::set<std::string> out;
    tree.findMatchingFiles("..", "txt", out);
    EXPECT_TRUE(out.empty());
}

TEST(AssetTreeTest, ProgramDirectoryProblems)
{
    {
        ErrorCapture errors;
        // An empty base directory is reported and stays empty.
        AssetTree tree{std::string()};
        EXPECT_TRUE(errors.contains("AssetTree::AssetTree(): Registry entry Program_Directory is not valid"));
        EXPECT_EQ(tree.getBaseDirectory(), "");
    }
    {
        ErrorCapture errors;
        AssetTree tree("/nonexistent-ombrix-dir");
        EXPECT_TRUE(errors.contains("AssetTree::AssetTree(): Couldn't change to base directory /nonexistent-ombrix-dir"));
        EXPECT_FALSE(tree.find("text/a.txt"));
    }
    TempDir dir;
    writeFile(dir / "modules/data.pak", buildPack({{"text/a.txt", "a"}}), 100);
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    // Mixed trailing separators are stripped from the base directory, and the constructor must
    // leave the current directory as it found it.
    AssetTree tree(dir.path() + "/\\/");
    EXPECT_EQ(tree.getBaseDirectory(), dir.path()) << "trailing separators are removed";
    char after[4096];
    ASSERT_NE(::getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after) << "the current directory is restored";
}

TEST(AssetTreeTest, ARelativeProgramDirectoryIsReadWhole)
{
    TempDir dir;
    writeFile(dir / "game/modules/data.pak", buildPack({{"text/a.txt", "packed"}}), 100);
    writeFile(dir / "game/text/b.txt", "loose", 100);
    writeFile(dir / "game/Other/c.txt", "other", 100);
    char saved[4096];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    // The working directory changes so "game" resolves relative to the TempDir; the tree is
    // destroyed inside the inner block before the directory is restored.
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    {
        AssetTree tree("game");
        EXPECT_EQ(contentsOf(tree.find("text/a.txt")), "packed");
        EXPECT_EQ(contentsOf(tree.find("text/b.txt")), "loose");
        EXPECT_EQ(contentsOf(tree.find("other/c.txt")), "other");
    }
    ASSERT_EQ(::chdir(saved), 0);
}

TEST(AssetTreeTest, TraceClassesLogWithoutDisturbingLookups)
{
    TempDir dir;
    writeFile(dir / "modules/data.pak", buildPack({{"text/a.txt", "packed"}}), 100);
    writeFile(dir / "text/a.txt", "loose", 50);
    writeFile(dir / "Other/b.txt", "b", 50);
    // The filter enables the trace classes whose lines are checked below; it goes back to "e" once
    // the tree is destroyed.
    ErrorLog::setFilter("etMa");
    LogText log;
    {
        AssetTree tree(dir.path());
        EXPECT_EQ(contentsOf(tree.find("text/a.txt")), "packed");
        EXPECT_EQ(contentsOf(tree.find("other/b.txt")), "b");
        EXPECT_FALSE(tree.find("other/none.txt"));
        std::set<std::string> out;
        tree.findMatchingFiles("text", "txt", out);
        EXPECT_EQ(out.size(), 1u);
        tree.findMatchingFiles("other", "txt", out);
        EXPECT_EQ(out.size(), 1u);
    }
    ErrorLog::setFilter("e");
    const std::string base = dir.path();
    // The expected lines cover pack discovery, insertion decisions, tracked and untracked lookups,
    // closing, and both listing paths; untracked lookups log the full path under the base
    // directory.
    for (const std::string& line : {
             std::string("AssetTree::AssetTree(): found packed file data.pak"),
             std::string("AssetTree::AssetTree(): modules/data.pak has entry text/a.txt"),
             std::string("AssetDir(text/)::insert(a.txt): inserted new entry"),
             std::string("AssetTree::AssetTree(): searching directory text"),
             std::string("AssetTree::AssetTree(): found standalone text/a.txt"),
             std::string("AssetDir(text/)::insert(a.txt): current entry is more recent, keeping"),
             std::string("AssetDir(text/)::findFile(a.txt): found modules/data.pak(text/a.txt)"),
             "AssetTree::find(" + base + "/other/b.txt): not tracking directory, found in filesystem",
             "AssetTree::find(" + base + "/other/none.txt): not tracking directory, not in filesystem",
             std::string("AssetFile::close(): closed other/b.txt"),
             std::string("AssetTree::findMatchingFiles(text, txt): found directory, reading cache"),
             std::string("AssetTree::findMatchingFiles: found a.txt"),
             std::string("AssetTree::findMatchingFiles(other, txt): not tracking this directory, reading filesystem"),
             std::string("AssetTree::findMatchingFiles: found b.txt"),
         })
        EXPECT_TRUE(log.containsLine(line)) << line;
    // The "Current entry (" line carries more detail, so only its start is matched.
    EXPECT_NE(log.text().find("AssetDir(text/)::insert(a.txt): Current entry ("), std::string::npos);
}

TEST(AssetTreeTest, OrdinalSuffixes)
{
    std::ostringstream out;
    // The suffix follows the last digit except when the last two digits are 11 to 13: 112 gives
    // "th" while 101 gives "st".
    for (uint32_t n : {0u, 1u, 2u, 3u, 4u, 11u, 12u, 13u, 21u, 23u, 112u, 101u})
        writeOrdinal(out, n) << ' ';
    EXPECT_EQ(out.str(), "0th 1st 2nd 3rd 4th 11th 12th 13th 21st 23rd 112th 101st ");
}
