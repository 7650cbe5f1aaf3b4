/*
 * Builds the index of game paths and answers queries against it. Construction changes into the
 * program directory and reads every pack in its modules folder into a tree of AssetDir nodes. It
 * then files the loose files of the folders those packs created and of the program directory
 * itself, and changes back to the original directory. Lookups walk the tree one path component at
 * a time. When a folder is not in the tree, find and findMatchingFiles ask the file system with
 * case-insensitive names and keep nothing. Both of these refuse paths with a ".." component.
 * writeOrdinal sits here as well; it serves the pack reader's error messages.
 */
#include "util/assets/AssetTree.h"

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <vector>

#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/StringUtil.h"
#include "util/assets/AssetFile.h"
#include "util/assets/AssetTreeVisitors.h"
#include "util/assets/DiskPath.h"
#include "util/assets/PackDirectory.h"
#include "util/assets/ProgramDirectorySetting.h"

namespace {

// who names the public method in the logged message, so the log shows which query was refused.
void refuseParentPath(const char* who, const std::string& path)
{
    ErrorLog::error("AssetTree::%s(%s): filename has invalid syntax", who, path.c_str());
}

} // namespace

// When neither the settings nor the variable give a directory, build logs an error and the tree
// stays empty, so every later find goes to the file system.
AssetTree::AssetTree() : mRoot(new AssetDir())
{
    std::string directory = readProgramDirectorySetting();
    if (directory.empty())
        GameVariables::findString("homeDirectory", directory);
    build(std::move(directory));
}

AssetTree::AssetTree(const std::string& programDirectory) : mRoot(new AssetDir())
{
    build(programDirectory);
}

AssetTree::~AssetTree() = default;

void AssetTree::build(std::string programDirectory)
{
    // Declared first so that every early return, and the normal end, restores the caller's current
    // directory; the tree is usable afterwards without depending on it.
    CurrentDirectorySaver savedDirectory;
    if (programDirectory.empty()) {
        ErrorLog::error("AssetTree::AssetTree(): Registry entry Program_Directory is not valid and we didn't get one "
                        "from the command line. Ombrix is probably not installed correctly.");
        return;
    }
    mBaseDirectory = std::move(programDirectory);
    // Trailing separators are dropped so later joins with "/" give single separators, for example
    // "/opt/game//" becomes "/opt/game". A path made only of separators ends up empty, and
    // changeTo then refuses it.
    while (!mBaseDirectory.empty() && (mBaseDirectory.back() == '/' || mBaseDirectory.back() == '\\'))
        mBaseDirectory.pop_back();
    if (!savedDirectory.changeTo(mBaseDirectory)) {
        ErrorLog::error("AssetTree::AssetTree(): Couldn't change to base directory %s", mBaseDirectory.c_str());
        return;
    }
    // The program directory as the disk names it from here: a relative one would otherwise
    // be looked for inside itself while it is the current directory.
    std::string diskDirectory = currentDirectory();
    // If getcwd fails, the stored base directory is used as it stands.
    if (diskDirectory.empty())
        diskDirectory = mBaseDirectory;
    readPacks(diskDirectory);
    sweepLooseFiles(diskDirectory);
}

void AssetTree::readPacks(const std::string& diskDirectory)
{
    // Names go through a set, so each pack is read once, in byte-wise name order, before any loose
    // file is filed.
    std::set<std::string> packNames;
    DirectoryReader reader(diskDirectory + "/modules/*.pak");
    for (; reader.hasMatch(); reader.next())
        packNames.insert(reader.current().name);
    for (const std::string& name : packNames) {
        if (ErrorLog::isEnabled('t'))
            ErrorLog::writeLine("AssetTree::AssetTree(): found packed file " + name);
        // The game path of the pack keeps the program-relative "modules/" prefix, while the disk
        // path uses the case-resolved folder that the reader actually opened.
        readPackDirectory(*this, "modules/" + name, reader.directory() + "/" + name);
    }
}

void AssetTree::sweepLooseFiles(const std::string& diskDirectory)
{
    // The visit files loose files only into folders already in the tree, that is, the ones the
    // packs named. The extra call on the root then files the files lying directly in the program
    // directory.
    SweepStandaloneDir sweep(this, diskDirectory);
    mRoot->visitTree(sweep, std::string());
    sweep(std::string(), mRoot.get());
}

// splitPath's part 1 is the folder and parts 2 and 3 together form the file name; this is the same
// split that find and MatchesExtension rely on. The result is whatever the folder node's insert
// answers.
bool AssetTree::insert(const std::string& path, const RCPtr<AssetFileEntry>& entry)
{
    std::vector<std::string> parts;
    splitPath(path, parts);
    std::vector<std::string> folders;
    tokenize(parts[1], "/\\", folders);
    // Missing folders are created on the way down, so inserting "a/b/c.txt" into an empty tree
    // leaves the nodes "a" and "a/b" behind.
    RCPtr<AssetDir> node = mRoot;
    for (const std::string& folder : folders)
        node = node->makeSubdirectory(folder);
    return node->insert(parts[2] + parts[3], entry);
}

// Answers the root for an empty path, and null as soon as one component is missing. No nodes are
// ever created here.
RCPtr<AssetDir> AssetTree::findDirectory(const std::string& directoryPath) const
{
    std::vector<std::string> folders;
    tokenize(directoryPath, "/\\", folders);
    RCPtr<AssetDir> node = mRoot;
    for (const std::string& folder : folders) {
        node = node->findSubdirectory(folder);
        if (!node)
            break;
    }
    return node;
}

RCPtr<AssetFileEntry> AssetTree::find(const std::string& path) const
{
    // The check comes before any tree or disk access, so a ".." path can never reach stat relative
    // to the base directory.
    if (assets::hasParentComponent(path)) {
        refuseParentPath("find", path);
        return {};
    }
    std::vector<std::string> parts;
    splitPath(path, parts);
    const RCPtr<AssetDir> directory = findDirectory(parts[1]);
    // A tracked folder answers on its own: a file missing from it gives whatever findFile returns,
    // and the disk is not consulted.
    if (directory)
        return directory->findFile(parts[2] + parts[3]);

    // An untracked folder: the file system answers now, and nothing is kept.
    const std::string fullName = mBaseDirectory + "/" + path;
    // Resolving case first lets "Maps/X.MAP" find "maps/x.map" on a case-sensitive disk. The path
    // given by the caller is still what is stored on the entry.
    struct stat status;
    const bool found = ::stat(assets::resolveNoCase(fullName).c_str(), &status) == 0;
    if (found && !S_ISDIR(status.st_mode)) {
        if (ErrorLog::isEnabled('t'))
            ErrorLog::writeLine("AssetTree::find(" + fullName + "): not tracking directory, found in filesystem");
        // Sizes are clamped to INT32_MAX, so a 3 GiB file reports 2147483647 rather than a wrapped
        // negative number.
        const int32_t size = static_cast<int32_t>(status.st_size < INT32_MAX ? status.st_size : INT32_MAX);
        RCPtr<AssetFileEntry> file(new AssetFile(static_cast<int32_t>(status.st_mtime), size, mBaseDirectory));
        file->setPath(path);
        file->setName(parts[2] + parts[3]);
        return file;
    }
    // errno is read before any logging call that could change it. A folder found under the name
    // sets ENOENT, so it is traced as absent and not reported as an error.
    const int error = found ? ENOENT : errno; // a folder counts as no file
    if (ErrorLog::isEnabled('t'))
        ErrorLog::writeLine("AssetTree::find(" + fullName + "): not tracking directory, not in filesystem");
    if (error != ENOENT && ErrorLog::isEnabled('e'))
        ErrorLog::error("AssetTree::find(%s): can't read timestamp", fullName.c_str());
    return {};
}

// Answers an empty string when nothing is found. A pack member answers its
// "modules/pack.pak(name)" path.
std::string AssetTree::findPath(const std::string& path) const
{
    const RCPtr<AssetFileEntry> entry = find(path);
    return entry ? entry->getPath() : std::string();
}

void AssetTree::findMatchingFiles(const std::string& directory, const std::string& extension,
                                  std::set<std::string>& out) const
{
    // The set is cleared first, so every return, including the refusal below, leaves only this
    // call's results.
    out.clear();
    if (assets::hasParentComponent(directory)) {
        refuseParentPath("findMatchingFiles", directory);
        return;
    }
    const bool trace = ErrorLog::isEnabled('t');
    const RCPtr<AssetDir> node = findDirectory(directory);
    if (node) {
        if (trace)
            ErrorLog::writeLine("AssetTree::findMatchingFiles(" + directory + ", " + extension +
                                "): found directory, reading cache");
        // An empty extension becomes an empty suffix, which matches only names with no extension;
        // the disk branch gets the same effect from a pattern ending in "*.".
        MatchesExtension matches(directory, extension.empty() ? std::string() : "." + extension, &out);
        node->forEachFile(matches, directory);
        return;
    }
    if (trace)
        ErrorLog::writeLine("AssetTree::findMatchingFiles(" + directory + ", " + extension +
                            "): not tracking this directory, reading filesystem");
    // Folders are skipped and names are prefixed with the queried folder, so both branches return
    // entries shaped like "dir/name".
    for (DirectoryReader reader(mBaseDirectory + "/" + directory + "/*." + extension); reader.hasMatch();
         reader.next()) {
        if (reader.isDirectory())
            continue;
        if (trace)
            ErrorLog::writeLine("AssetTree::findMatchingFiles: found " + reader.current().name);
        out.insert(directory + "/" + reader.current().name);
    }
}

// The suffix comes from the last digit, except that tens digit 1 always gives "th". For example,
// 12 gives "12th", 23 gives "23rd", and 0 gives "0th" through suffixes[0].
std::ostream& writeOrdinal(std::ostream& stream, uint32_t n)
{
    stream << n;
    const uint32_t last = n % 10;
    const uint32_t tens = (n / 10) % 10;
    static const char* const suffixes[] = {"th", "st", "nd", "rd"};
    return stream << ((tens == 1 || last >= 4) ? "th" : suffixes[last]);
}
