#pragma once
// The settings store: short "/"-separated paths such as "user/daruzeviv/world/errorLevel",
// whose first part picks the branch ("user" or "machine") and whose last part names the
// value. Values are kept as text and converted on reading; the store holds no defaults:
// every reader tests exists() and uses its own default otherwise.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "util/Singleton.h"

namespace util {

// The two branches of the store (the registry hives of the original program).
enum class RegRoot { CurrentUser, LocalMachine };

// One settings value: the parsed form of a path. Every typed read goes to the settings
// file anew; nothing but the parsed path is kept.
class RegEntry {
public:
    RegEntry() = default;
    RegEntry(const std::string& path);

    // 0 for the user branch, anything else for the machine branch.
    int32_t root() const { return mRoot; }
    const std::string& subKey() const { return mSubKey; }
    const std::string& valueName() const { return mValueName; }
    RegRoot rootKey() const { return mRoot == 0 ? RegRoot::CurrentUser : RegRoot::LocalMachine; }
    // The value's path within its branch's settings file ("daruzeviv/world/errorLevel").
    std::string fileKey() const;

    bool exists() const;
    // The stored text, or the empty string.
    std::string getString() const;
    // The text as a number ("C" locale); 0 when it is not a number.
    double getFloat() const;
    int32_t getInt() const;
    bool equals(const std::string& text) const;

    void setString(const std::string& text) const;
    // Stores the value with three digits after the point; returns it unchanged.
    float setFloat(float value) const;

private:
    std::string mPath;      // as given, for messages
    int32_t mRoot = 0;
    std::string mSubKey;
    std::string mValueName;
    bool mValid = false;    // a path that names a user or machine value
};

// The process-wide map from path text (exact) to its parsed entry. Entries live until
// the map is torn down, so references to them stay valid.
class RegistryMap : public Singleton<RegistryMap>, public std::map<std::string, RegEntry> {
public:
    ~RegistryMap() override;

    RegEntry& get(const std::string& path);

    // Logs a settings warning once per process, so that a broken file read by many
    // readers does not flood the log.
    void warnOnce(const std::string& text);

private:
    std::set<std::string> mWarned;
};

// The value in fixed-point notation with `precision` digits after the point ("C" locale).
std::string floatToString(float value, int precision);

} // namespace util
