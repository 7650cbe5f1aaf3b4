#pragma once
// The settings file of one branch: plain "path=value" lines, the path relative to the
// branch ("daruzeviv/world/errorLevel"). Lines that are not entries are kept as they are,
// so rewriting the file never loses what a person wrote into it.

#include <cstdint>
#include <string>
#include <vector>

namespace util {

class RegistryMapFile {
public:
    enum class LoadResult { Loaded, Missing, Unreadable };

    // The settings file of branch 0 (user) or any other (machine).
    explicit RegistryMapFile(int32_t root);

    // $OMBRIX_SETTINGS_DIR, else $XDG_CONFIG_HOME/ombrix, else ~/.config/ombrix; empty when
    // no home is known.
    static std::string directory();
    // "a\\b//c" -> "a/b/c": both separators, doubled ones counting as one.
    static std::string normalizeKey(const std::string& key);

    const std::string& path() const { return mPath; }

    // Reads and parses the file; malformed lines are reported (once) and kept.
    LoadResult load();
    // The value of the last line whose key matches (ignoring ASCII case, as the
    // registry does), or null.
    const std::string* find(const std::string& key) const;
    void set(const std::string& key, const std::string& value);
    // Writes a temporary file beside the real one and renames it into place; false
    // (with a warning) when that fails, leaving the old file as it was.
    bool save() const;

private:
    struct Line {
        std::string text;  // the line as read, kept for lines that are not entries
        std::string key;   // normalised; empty for lines that are not entries
        std::string value;
    };

    Line* findLine(const std::string& key);

    std::string mPath;
    std::vector<Line> mLines;
};

} // namespace util
