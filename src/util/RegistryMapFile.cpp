/*
 * Locates the settings file of one branch from the environment, parses it into a list of lines
 * that keeps each line's text and, for path=value lines, its normalised key and value, and writes
 * the list back whole. load() has to run before find() or set(); set() edits the list in memory
 * and save() writes it through replaceFileContents. Because line texts are written back as read,
 * blank and malformed lines and duplicates survive a rewrite. Lookups take the last matching line,
 * so a later duplicate wins over an earlier one.
 */
#include "util/RegistryMapFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <unistd.h>

#include "util/ErrorLog.h"
#include "util/FileReplace.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

namespace util {

namespace {

const char* nonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so HOME="" falls back to the password database.
    return value != nullptr && *value != 0 ? value : nullptr;
}

std::string homeDirectory()
{
    if (const char* home = nonEmptyEnv("HOME"))
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    // With no HOME and no passwd entry the result is empty, which makes directory() empty.
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

} // namespace

RegistryMapFile::RegistryMapFile(int32_t root)
{
    const std::string dir = directory();
    // mPath stays empty when no directory is known; load() then reports Unreadable and save()
    // returns false.
    if (!dir.empty())
        mPath = dir + (root == 0 ? "/user" : "/machine");
}

std::string RegistryMapFile::directory()
{
    if (const char* dir = nonEmptyEnv("OMBRIX_SETTINGS_DIR"))
        return dir;
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
    if (const char* config = nonEmptyEnv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        return std::string(config) + "/ombrix";
    const std::string home = homeDirectory();
    return home.empty() ? std::string() : home + "/.config/ombrix";
}

std::string RegistryMapFile::normalizeKey(const std::string& key)
{
    std::vector<std::string> parts;
    // Empty parts vanish, so leading, trailing and doubled separators drop out: "\a\b" gives
    // "a/b", and a key made only of separators becomes empty.
    tokenize(key, "/\\", parts);
    return joinStrings(parts, '/');
}

RegistryMapFile::LoadResult RegistryMapFile::load()
{
    // Cleared first so that a repeated load does not keep lines from an earlier read.
    mLines.clear();
    if (mPath.empty()) {
        RegistryMap::instance()->warnOnce(
            "Settings: no settings folder is known (neither OMBRIX_SETTINGS_DIR nor a home "
            "folder); every setting reads as absent");
        return LoadResult::Unreadable;
    }
    std::error_code ec;
    const auto status = std::filesystem::status(mPath, ec);
    // Only a path that does not exist counts as Missing; any other status error, or a directory at
    // the path, falls through to the Unreadable report below.
    if (status.type() == std::filesystem::file_type::not_found)
        return LoadResult::Missing;
    std::ifstream in;
    if (!ec && std::filesystem::is_regular_file(status))
        in.open(mPath, std::ios::in | std::ios::binary);
    std::string content;
    if (in.is_open())
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        RegistryMap::instance()->warnOnce("Settings file " + mPath +
                                          " cannot be read; its settings read as absent and "
                                          "are not rewritten");
        return LoadResult::Unreadable;
    }

    // Splits on LF: a last line without LF still counts and a trailing LF adds no empty line, so
    // "a=1\n" gives one line and save(), which ends every line with LF, writes it back the same.
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        Line line;
        line.text = content.substr(start, end - start);
        start = end + 1;
        ++lineNumber;

        // line.text keeps the CR, so an untouched line is written back exactly as read.
        std::string body = line.text;
        if (!body.empty() && body.back() == '\r')
            body.pop_back(); // a file edited with Windows line ends
        if (body.empty()) {
            mLines.push_back(std::move(line));
            continue;
        }
        const auto eq = body.find('=');
        // A line without "=", or with only separators before it such as "=5", gets an empty key
        // and is kept as plain text.
        const std::string key = eq == std::string::npos ? "" : normalizeKey(body.substr(0, eq));
        if (key.empty()) {
            RegistryMap::instance()->warnOnce(formatString(
                "Settings file %s, line %d, is not a path=value line and is kept as it is: %s",
                mPath.c_str(), lineNumber, body.c_str()));
            mLines.push_back(std::move(line));
            continue;
        }
        line.key = key;
        // The value is everything after the first "=", untrimmed.
        line.value = body.substr(eq + 1);
        line.value.erase(std::min(line.value.find('\0'), line.value.size())); // text ends at a zero byte
        mLines.push_back(std::move(line));
    }
    return LoadResult::Loaded;
}

const std::string* RegistryMapFile::find(const std::string& key) const
{
    // Searched from the end so the last duplicate wins, the same line that set() edits through
    // findLine.
    for (auto it = mLines.rbegin(); it != mLines.rend(); ++it)
        if (!it->key.empty() && compareNoCase(it->key, key) == 0)
            return &it->value;
    return nullptr;
}

RegistryMapFile::Line* RegistryMapFile::findLine(const std::string& key)
{
    for (auto it = mLines.rbegin(); it != mLines.rend(); ++it)
        if (!it->key.empty() && compareNoCase(it->key, key) == 0)
            return &*it;
    return nullptr;
}

void RegistryMapFile::set(const std::string& key, const std::string& value)
{
    if (Line* line = findLine(key)) {
        // Keep the key as the file spells it.
        line->text = line->text.substr(0, line->text.find('=') + 1) + value;
        line->value = value;
        return;
    }
    // A new key is appended in its normalised form.
    mLines.push_back(Line{key + "=" + value, key, value});
}

bool RegistryMapFile::save() const
{
    if (mPath.empty())
        return false;
    const std::filesystem::path target(mPath);
    std::error_code ec;
    // An existing folder is not an error here; only a failure to create a missing one stops the
    // write.
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
        ErrorLog::warning("Settings folder %s cannot be created (%s); setting not written\n",
                          target.parent_path().c_str(), ec.message().c_str());
        return false;
    }

    std::string content;
    for (const Line& line : mLines) {
        content += line.text;
        content += '\n';
    }

    std::string reason;
    const ReplaceResult result = replaceFileContents(mPath, content, &reason);
    if (result == ReplaceResult::TempNotCreated)
        ErrorLog::warning("Settings file %s cannot be written (%s); setting not written\n", mPath.c_str(),
                          reason.c_str());
    else if (result == ReplaceResult::NotWritten)
        ErrorLog::warning("Settings file %s cannot be written (%s); the old file is kept\n", mPath.c_str(),
                          reason.c_str());
    // Only a full replacement counts as success; both failure kinds have already been reported
    // above.
    return result == ReplaceResult::Replaced;
}

} // namespace util
