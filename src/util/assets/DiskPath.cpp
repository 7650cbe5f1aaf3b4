/*
 * Maps game paths onto a case-sensitive disk. Paths are resolved component by component, and a
 * component only changes when the disk lacks it as written and holds a name that differs in ASCII
 * case. Wildcards are matched by a small recursive matcher. DirectoryReader uses both: it resolves
 * the folder, collects and stats the matching entries at construction, and hands them out in name
 * order. CurrentDirectorySaver pairs a chdir with its undo in its destructor.
 */
#include "util/assets/DiskPath.h"

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/StringUtil.h"

namespace assets {

namespace {

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool pathExists(const std::string& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

// The names in one folder that equal the wanted one ignoring case, smallest first.
std::string findNameNoCase(const std::string& folder, const std::string& wanted)
{
    // An empty folder means the current directory. A folder that cannot be opened answers empty,
    // which the caller takes as no match.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return {};
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Choosing the smallest of several matches, such as "MAP" and "map", makes the answer
        // independent of the order readdir returns them in.
        if (equalsNoCase(name, wanted) && (best.empty() || name < best))
            best = name;
    }
    ::closedir(dir);
    return best;
}

bool matchFrom(const char* name, const char* pattern)
{
    // A run of stars counts as one star. Each star then tries every remaining suffix of the name,
    // including the empty one, so "Foo.PAK" matches "*.pak" once the suffix ".PAK" is reached.
    for (; *pattern != 0; ++pattern, ++name) {
        if (*pattern == '*') {
            while (pattern[1] == '*')
                ++pattern;
            for (const char* rest = name;; ++rest) {
                if (matchFrom(rest, pattern + 1))
                    return true;
                if (*rest == 0)
                    return false;
            }
        }
        if (*name == 0)
            return false;
        if (*pattern != '?' && foldAscii(*pattern) != foldAscii(*name))
            return false;
    }
    return *name == 0;
}

} // namespace

bool equalsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    return true;
}

bool hasParentComponent(const std::string& path)
{
    std::vector<std::string> parts;
    tokenize(path, "/\\", parts);
    return std::find(parts.begin(), parts.end(), "..") != parts.end();
}

// Example: "Data\\Maps\\x.map", where only "Data" exists. It becomes "Data/Maps/x.map", the
// backward search finds "Data", and searching by case starts at "Maps". If "maps" is there, the
// next component is then looked up inside "Data/maps".
std::string resolveNoCase(const std::string& path)
{
    std::string written = path;
    std::replace(written.begin(), written.end(), '\\', '/');
    // Most paths are spelled as on the disk: one look-up answers them. Otherwise every
    // component up to the longest leading part that exists as written stays as it is, and
    // the search by case starts after it.
    if (pathExists(written))
        return written;
    // Leading separators are kept as they are, so an absolute path keeps its root.
    std::size_t pos = written.find_first_not_of('/');
    if (pos == std::string::npos)
        return written;
    // The search only looks at prefixes longer than the leading separators. If none exists,
    // resolving starts at the first component.
    for (std::size_t end = written.rfind('/'); end != std::string::npos && end > pos; end = written.rfind('/', end - 1)) {
        if (pathExists(written.substr(0, end))) {
            pos = end + 1;
            break;
        }
    }
    std::string resolved = written.substr(0, pos);
    while (pos < written.size()) {
        std::size_t end = written.find('/', pos);
        if (end == std::string::npos)
            end = written.size();
        std::string part = written.substr(pos, end - pos);
        // ".", ".." and empty components are copied unchanged, because searching for them by case
        // would change nothing.
        if (!part.empty() && part != "." && part != "..") {
            const std::string candidate = resolved + part;
            if (!pathExists(candidate)) {
                std::string found = findNameNoCase(resolved, part);
                if (!found.empty())
                    part = std::move(found);
            }
        }
        resolved += part;
        if (end < written.size())
            resolved += '/';
        pos = end + 1;
    }
    return resolved;
}

bool matchesWildcard(const std::string& name, const std::string& pattern)
{
    // Example: with pattern "*.", "readme" matches "*" and is accepted, while "a.txt" is refused
    // because it contains a dot.
    if (!pattern.empty() && pattern.back() == '.') {
        if (name.find('.') != std::string::npos)
            return false;
        return matchFrom(name.c_str(), pattern.substr(0, pattern.size() - 1).c_str());
    }
    return matchFrom(name.c_str(), pattern.c_str());
}

} // namespace assets

DirectoryReader::DirectoryReader(const std::string& pattern)
{
    const auto sep = pattern.find_last_of("/\\");
    const std::string folder = sep == std::string::npos ? std::string() : pattern.substr(0, sep);
    const std::string wildcard = sep == std::string::npos ? pattern : pattern.substr(sep + 1);
    // Only the folder part is resolved; the wildcard is matched ignoring case against each entry
    // name instead.
    mDirectory = assets::resolveNoCase(folder);

    DIR* dir = ::opendir(mDirectory.empty() ? "." : mDirectory.c_str());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !assets::matchesWildcard(name, wildcard))
            continue;
        struct stat status;
        // fstatat follows symbolic links, so a link to a folder is reported as a directory and a
        // link to a file gives the target's time and size.
        if (::fstatat(dirFd, entry->d_name, &status, 0) != 0)
            continue; // a dangling link or a file removed meanwhile
        Match match;
        match.attributes = S_ISDIR(status.st_mode) ? DirectoryAttribute : 0;
        match.writeTime = static_cast<int32_t>(status.st_mtime);
        // Sizes are clamped like the write time is narrowed, so every Match fits the 32-bit fields
        // that the asset entries take.
        match.size = static_cast<int32_t>(std::min<off_t>(status.st_size, INT32_MAX));
        match.name = name;
        mMatches.push_back(std::move(match));
    }
    ::closedir(dir);
    std::sort(mMatches.begin(), mMatches.end(),
              [](const Match& a, const Match& b) { return a.name < b.name; });
}

std::string currentDirectory()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

CurrentDirectorySaver::CurrentDirectorySaver() : mSaved(currentDirectory())
{
}

CurrentDirectorySaver::~CurrentDirectorySaver()
{
    // Only a directory that was actually changed is restored. A failed restore clears the saved
    // path, because a destructor has no way to report it.
    if (mChanged && !mSaved.empty() && ::chdir(mSaved.c_str()) != 0)
        mSaved.clear(); // nothing more can be done while unwinding
}

bool CurrentDirectorySaver::changeTo(const std::string& directory)
{
    // The target is resolved by case first, so "GAME" reaches "game". On failure the saver stays
    // unchanged, and its destructor does nothing.
    if (directory.empty() || ::chdir(assets::resolveNoCase(directory).c_str()) != 0)
        return false;
    mChanged = true;
    return true;
}
