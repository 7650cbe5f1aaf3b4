/*
 * Turns a settings path into a branch, a subkey and a value name, and serves each typed read or
 * write by loading that branch's settings file afresh through RegistryMapFile. RegistryMap keeps
 * one parsed RegEntry per exact path text, so get() hands out references that later callers reuse;
 * the entries hold no values, only the parsed path. Conversion problems go through
 * RegistryMap::warnOnce, so a bad value that is read repeatedly logs one line. A write loads the
 * file, changes or appends one line and saves the whole file.
 */
#include "util/RegistryMap.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

#include "util/ErrorLog.h"
#include "util/RegistryMapFile.h"
#include "util/StringUtil.h"

namespace util {

namespace {

const char* const productKey = "Software\\Trelmoor\\Ombrix";

// Numbers in settings are always read in the "C" locale, whatever the process uses.
double parseDoubleC(const char* text, char** end)
{
    // The locale is made on the first call and kept for the process; strtod_l then reads "." as
    // the decimal point whatever setlocale has chosen.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return ::strtod_l(text, end, cLocale);
}

bool storable(const std::string& text)
{
    // A line break would split the stored line in two in the settings file, so setString refuses
    // keys and values that contain CR or LF.
    return text.find_first_of("\r\n") == std::string::npos;
}

} // namespace

RegEntry::RegEntry(const std::string& path) : mPath(path)
{
    std::vector<std::string> parts;
    tokenize(path, "/\\", parts); // empty parts vanish: doubled separators count as one
    if (parts.empty()) {
        ErrorLog::warning("Settings path \"%s\" names no value; it reads as absent\n",
                          path.c_str());
        return;
    }
    // Any first part other than "machine" selects root 0, including paths that are not valid;
    // mValid below keeps those from reading or writing.
    mRoot = parts.front() == "machine" ? 1 : 0;
    mValueName = parts.back();
    mSubKey = productKey;
    // Only the middle parts join the fixed prefix key: for "user/daruzeviv/world/errorLevel" the
    // subkey gains "\daruzeviv\world" and the value name is "errorLevel"; a one-part path "user"
    // is valid with "user" as its value name.
    for (std::size_t i = 1; i + 1 < parts.size(); ++i)
        mSubKey += "\\" + parts[i];
    mValid = parts.front() == "user" || parts.front() == "machine";
    if (!mValid)
        ErrorLog::warning("Settings path \"%s\" does not begin with \"user\" or \"machine\"; "
                          "it reads as absent\n",
                          path.c_str());
}

std::string RegEntry::fileKey() const
{
    // Strips the prefix again: the subkey above plus "errorLevel" gives
    // "\daruzeviv\world\errorLevel", which normalizeKey turns into "daruzeviv/world/errorLevel"; a
    // value directly under the prefix becomes just its name.
    const std::string below = mSubKey.size() > std::string(productKey).size()
                                  ? mSubKey.substr(std::string(productKey).size())
                                  : std::string();
    return RegistryMapFile::normalizeKey(below + "\\" + mValueName);
}

namespace {

// The stored text of a valid entry; false when the value is absent or unreadable.
bool readValue(int32_t root, const std::string& key, std::string& text)
{
    // Each read builds and loads a fresh file object, so a change on disk shows at the next read;
    // a Missing or Unreadable file reads as absent.
    RegistryMapFile file(root);
    if (file.load() != RegistryMapFile::LoadResult::Loaded)
        return false;
    const std::string* value = file.find(key);
    if (value == nullptr)
        return false;
    text = *value;
    return true;
}

} // namespace

bool RegEntry::exists() const
{
    std::string text;
    return mValid && readValue(mRoot, fileKey(), text);
}

std::string RegEntry::getString() const
{
    std::string text;
    // An absent value leaves the text empty, so absent and stored-empty look alike here; only
    // exists() tells them apart.
    if (mValid)
        readValue(mRoot, fileKey(), text);
    return text;
}

double RegEntry::getFloat() const
{
    std::string text;
    if (!mValid || !readValue(mRoot, fileKey(), text))
        return 0.0;
    char* end = nullptr;
    const double value = parseDoubleC(text.c_str(), &end);
    // Only text with no leading number warns; "2.5x" reads as 2.5 without a warning.
    if (end == text.c_str())
        RegistryMap::instance()->warnOnce(formatString(
            "Setting %s: \"%s\" is not a number; it reads as 0", mPath.c_str(), text.c_str()));
    return value;
}

int32_t RegEntry::getInt() const
{
    std::string text;
    if (!mValid || !readValue(mRoot, fileKey(), text))
        return 0;
    char* end = nullptr;
    // Cleared so that ERANGE afterwards can only come from this strtoll call.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) {
        RegistryMap::instance()->warnOnce(formatString(
            "Setting %s: \"%s\" is not a number; it reads as 0", mPath.c_str(), text.c_str()));
        return 0;
    }
    constexpr long long low = std::numeric_limits<int32_t>::min();
    constexpr long long high = std::numeric_limits<int32_t>::max();
    // strtoll sets ERANGE when it saturates at the long long limits; either that or a value beyond
    // 32 bits clamps to the int32 limit of its sign, e.g. "3000000000" reads as 2147483647 with
    // one warning.
    if (errno == ERANGE || value < low || value > high) {
        RegistryMap::instance()->warnOnce(formatString(
            "Setting %s: \"%s\" is out of range; it reads as %lld", mPath.c_str(), text.c_str(),
            value < 0 ? low : high));
        return static_cast<int32_t>(value < 0 ? low : high);
    }
    return static_cast<int32_t>(value);
}

bool RegEntry::equals(const std::string& text) const
{
    // Exact, case-sensitive comparison of the raw stored text; an absent value equals "".
    return getString() == text;
}

void RegEntry::setString(const std::string& text) const
{
    if (!mValid) {
        ErrorLog::warning("Setting %s is not a user or machine path; nothing written\n",
                          mPath.c_str());
        return;
    }
    const std::string key = fileKey();
    // The text ends at a zero byte, as a stored registry string does.
    const std::string value = text.substr(0, text.find('\0'));
    // An "=" in the key would move the point where load() splits key from value when the line is
    // read back.
    if (key.find('=') != std::string::npos || !storable(key) || !storable(value)) {
        ErrorLog::warning("Setting %s: a line break in the value or a line break or \"=\" in "
                          "the path cannot be stored; nothing written\n",
                          mPath.c_str());
        return;
    }
    RegistryMapFile file(mRoot);
    // A Missing file is accepted: set() appends to the empty line list and save() creates the
    // file; an unreadable one is left untouched so it is not replaced by a single line.
    if (file.load() == RegistryMapFile::LoadResult::Unreadable) {
        ErrorLog::warning("Setting %s not written: its settings file cannot be read\n",
                          mPath.c_str());
        return;
    }
    file.set(key, value);
    file.save();
}

float RegEntry::setFloat(float value) const
{
    // 0.1234f is stored as "0.123" while the caller gets 0.1234f back, so a later getFloat can
    // read a different value.
    setString(floatToString(value, 3));
    return value;
}

RegistryMap::~RegistryMap()
{
    clear();
}

RegEntry& RegistryMap::get(const std::string& path)
{
    // Lookup is by exact text, so "user/x" and "user//x" get separate entries for the same stored
    // value; std::map never moves existing nodes on emplace, which keeps returned references
    // valid.
    auto it = find(path);
    if (it == end())
        it = emplace(path, RegEntry(path)).first;
    return it->second;
}

void RegistryMap::warnOnce(const std::string& text)
{
    // Not remembered while warnings are off, so it still shows once they are switched on.
    if (ErrorLog::isEnabled('w') && mWarned.insert(text).second)
        ErrorLog::warning("%s\n", text.c_str());
}

std::string floatToString(float value, int precision)
{
    std::ostringstream out;
    // The classic locale writes "." as the decimal point, matching what parseDoubleC reads back.
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(precision);
    out << value;
    return out.str();
}

} // namespace util
