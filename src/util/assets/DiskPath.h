#pragma once
// The disk side of game paths: names are matched ignoring ASCII case, "/" and "\" both
// separate folders, and a ".." component never leaves the program directory.

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// Equal after folding ASCII A-Z to lower case (other bytes compare exactly).
bool equalsNoCase(const std::string& a, const std::string& b);

// True when one of the path's components (split at "/" and "\") is "..".
bool hasParentComponent(const std::string& path);

// The path as it is spelled on the disk: each component that does not exist as written
// is replaced by a name of the same folder that differs only in ASCII case (the
// byte-wise smallest when several do). Components without any match stay as written.
std::string resolveNoCase(const std::string& path);

// Matches a file name against a wildcard of "*" and "?" ignoring ASCII case; a pattern
// ending in "." matches only names without a dot (as "*." does on the original platform).
bool matchesWildcard(const std::string& name, const std::string& pattern);

} // namespace assets

// One enumeration of a folder by a wildcard pattern such as "modules/*.pak". The folder
// part is resolved ignoring case; matches come in byte-wise name order.
class DirectoryReader {
public:
    static constexpr uint32_t DirectoryAttribute = 0x10;

    struct Match {
        uint32_t attributes = 0;
        int32_t writeTime = 0;
        int32_t size = 0;
        std::string name;
    };

    explicit DirectoryReader(const std::string& pattern);

    bool hasMatch() const { return mIndex < mMatches.size(); }
    const Match& current() const { return mMatches[mIndex]; }
    bool isDirectory() const { return (current().attributes & DirectoryAttribute) != 0; }
    void next() { ++mIndex; }
    // The folder as found on the disk.
    const std::string& directory() const { return mDirectory; }

private:
    std::string mDirectory;
    std::vector<Match> mMatches;
    std::size_t mIndex = 0;
};

// The process's current directory; empty when it cannot be read.
std::string currentDirectory();

// Remembers the current directory and changes back to it when it changed it.
class CurrentDirectorySaver {
public:
    CurrentDirectorySaver();
    ~CurrentDirectorySaver();
    CurrentDirectorySaver(const CurrentDirectorySaver&) = delete;
    CurrentDirectorySaver& operator=(const CurrentDirectorySaver&) = delete;

    bool changeTo(const std::string& directory);

private:
    std::string mSaved;
    bool mChanged = false;
};
