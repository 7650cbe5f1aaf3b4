/*
 * Keeps one player record store for the whole program and reads and writes the players' record
 * files. The constructor lists the .usr files under Users, and setCurrentUser saves the previous
 * player before loading or creating the chosen one. The typed setters and getters work on four
 * case-insensitive maps, and only while a user is current. A file is read as a "UserRecord" header
 * followed by four sections (ints, floats, bools, strings), each a count line and then that many
 * "key value" lines; toText writes the same layout. A file that cannot be read is copied to a
 * numbered backup, filled in with new-user defaults and reported on the console.
 */
#include "consoleox/UserRecord.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <strings.h>

#include "consoleox/ScenarioScreenManager.h"
#include "consoleox/VehicleScreenManager.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "language/LegalName.h"
#include "util/ErrorLog.h"
#include "util/FileReplace.h"
#include "util/ManagerSlot.h"
#include "util/RandomStd.h"
#include "util/assets/AssetTree.h"
#include "util/assets/PackedFile.h"
#include "wiring/WiringState.h"

namespace {

std::unique_ptr<UserRecord>& userRecordSlot() { return util::managerSlot<UserRecord, ShutdownStage::Workshop>(); }

// Longest record line and header line that are read; longer ones take the skip path.
constexpr size_t kMaxLine = 255;
constexpr size_t kMaxHeader = 127;

// The lines of a user file: a line ends at LF, CR or NUL; runs of them are skipped.
std::vector<std::string> splitRecordLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size()) {
        // Separators are skipped before each line is taken, so "a\r\n\r\nb" gives {"a","b"}. Blank
        // lines never reach the reader, and text made only of separators gives an empty list.
        while (i < text.size() && (text[i] == '\n' || text[i] == '\r' || text[i] == '\0'))
            ++i;
        if (i >= text.size())
            break;
        const size_t start = i;
        while (i < text.size() && text[i] != '\n' && text[i] != '\r' && text[i] != '\0')
            ++i;
        lines.push_back(text.substr(start, i - start));
    }
    return lines;
}

// The first two blank-separated words of a record line.
bool splitRecord(const std::string& line, std::string& key, std::string& value)
{
    // Longer lines are refused before scanning so that each %255s word, with its terminator, fits
    // in k and v.
    if (line.size() > kMaxLine)
        return false;
    char k[kMaxLine + 1];
    char v[kMaxLine + 1];
    // Words after the second are ignored, so "name Big Truck" stores "Big". A line with a single
    // word fails, and the caller skips it.
    if (std::sscanf(line.c_str(), "%255s %255s", k, v) != 2)
        return false;
    key = k;
    value = v;
    return true;
}

bool readCount(const std::string& line, int32_t& count)
{
    // Only the leading integer is read, so "3 extra" gives 3. The empty line passed in when the
    // file has run out fails.
    return line.size() <= kMaxLine && std::sscanf(line.c_str(), "%d", &count) == 1;
}

std::string programDirectory()
{
    // Record paths such as "Users/Ann.usr" are relative, and saves and backups put this directory
    // in front of them.
    return AssetTree::getInstance().getBaseDirectory();
}

} // namespace

bool UserRecord::NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    // With strcasecmp ordering, "Ver" and "ver" are the same map key. A file that holds both keeps
    // whichever line comes later.
    return ::strcasecmp(a.c_str(), b.c_str()) < 0;
}

UserRecord* UserRecord::getInstance()
{
    std::unique_ptr<UserRecord>& instance = userRecordSlot();
    if (!instance) {
        std::error_code ignored;
        // A failure to create the folder is ignored here.
        std::filesystem::create_directories(programDirectory() + "/Users", ignored);
        instance.reset(new UserRecord());
        // Vehicle files live in the current user's folder and name the category of the
        // selected scenario as their group.
        WiringState::setFileContext({[] {
                                         // The callback reads the slot on every call instead of
                                         // capturing the instance, so after destroyInstance it
                                         // returns an empty name and does not touch a deleted
                                         // object.
                                         const auto& holder = userRecordSlot();
                                         return holder ? holder->getCurrentUserName() : std::string();
                                     },
                                     {},
                                     [] { return ScenarioScreenManager::getInstance()->getCurrentCategory(); }});
    }
    return instance.get();
}

void UserRecord::destroyInstance()
{
    userRecordSlot().reset();
}

UserRecord::UserRecord()
{
    scanUsers();
}

UserRecord::~UserRecord()
{
    save();
}

void UserRecord::scanUsers()
{
    std::set<std::string> files;
    AssetTree::getInstance().findMatchingFiles("Users", "usr", files);
    // With no .usr file found, the lists stay as they are. Otherwise the list is rebuilt from file
    // stems ("Users/Ann.usr" gives "Ann") and the current user is cleared.
    if (files.empty())
        return;
    mUsers.clear();
    mCurrentUser.clear();
    for (const std::string& file : files)
        mUsers.push_back(std::filesystem::path(file).stem().string());
}

void UserRecord::clearRecords()
{
    mInts.clear();
    mFloats.clear();
    mBools.clear();
    mStrings.clear();
}

void UserRecord::setCurrentUser(const std::string& name)
{
    // The name becomes a file name: one the class-name sanitiser would change is refused.
    std::string legal = name;
    makeLegalName(legal);
    if (name.empty() || legal != name) {
        ErrorLog::error("UserRecord::setCurrentUser: '%s' is not a legal user name\n", name.c_str());
        return;
    }
    // The old user's record is written before the maps are cleared, so switching users keeps its
    // changes. With no current user, save does nothing.
    save();
    for (const std::string& user : mUsers) {
        // The match ignores case and keeps the listed spelling, so "ann" selects "Ann" and loads
        // Users/Ann.usr.
        if (::strcasecmp(user.c_str(), name.c_str()) == 0) {
            mCurrentUser.clear();
            clearRecords();
            mCurrentUser = user;
            loadCurrentUser();
            return;
        }
    }
    // A new player is no fault: an informational line, not an error.
    ErrorLog::info("UserRecord::setCurrentUser: Found new user %s!\n", name.c_str());
    // The new user gets the version 2 defaults in memory only, and the file appears at the next
    // save. Adding the name to mUsers makes later calls load the file instead of creating the user
    // again.
    mCurrentUser = name;
    clearRecords();
    upgrade(0, 2);
    mUsers.push_back(name);
}

bool UserRecord::setInt(const std::string& key, int32_t value)
{
    // While no user is current, each setter returns false and drops the value, so nothing set
    // before login carries over to the next user.
    if (!hasCurrentUser())
        return false;
    mInts[key] = value;
    return true;
}

bool UserRecord::setFloat(const std::string& key, float value)
{
    if (!hasCurrentUser())
        return false;
    mFloats[key] = value;
    return true;
}

bool UserRecord::setBool(const std::string& key, bool value)
{
    if (!hasCurrentUser())
        return false;
    mBools[key] = value;
    return true;
}

bool UserRecord::setString(const std::string& key, const std::string& value)
{
    if (!hasCurrentUser())
        return false;
    mStrings[key] = value;
    return true;
}

namespace {

template <class T>
bool getRecord(bool hasUser, const UserRecord::RecordMap<T>& map, const std::string& key, T& value)
{
    // On false, value is left as it was, so a caller can preset a default before asking.
    if (!hasUser)
        return false;
    auto it = map.find(key);
    if (it == map.end())
        return false;
    value = it->second;
    return true;
}

} // namespace

bool UserRecord::getInt(const std::string& key, int32_t& value) const
{
    return getRecord(hasCurrentUser(), mInts, key, value);
}

bool UserRecord::getFloat(const std::string& key, float& value) const
{
    return getRecord(hasCurrentUser(), mFloats, key, value);
}

bool UserRecord::getBool(const std::string& key, bool& value) const
{
    return getRecord(hasCurrentUser(), mBools, key, value);
}

bool UserRecord::getString(const std::string& key, std::string& value) const
{
    return getRecord(hasCurrentUser(), mStrings, key, value);
}

bool UserRecord::save()
{
    return hasCurrentUser() ? saveCurrent(getUserFilePath()) : false;
}

void UserRecord::forEachIntRecordWithPrefix(const std::string& prefix,
                                            const std::function<void(const std::string&, int32_t)>& functor) const
{
    // Only the first prefix.size() characters are compared, ignoring case. An empty prefix matches
    // every key, and keys arrive in case-insensitive order.
    for (const auto& [key, value] : mInts)
        if (::strncasecmp(key.c_str(), prefix.c_str(), prefix.size()) == 0)
            functor(key, value);
}

std::string UserRecord::getUserFilePath() const
{
    return "Users/" + mCurrentUser + ".usr";
}

void UserRecord::loadCurrentUser()
{
    if (!hasCurrentUser())
        return;
    const std::string path = getUserFilePath();
    PackedFile file;
    file.open(path, true);
    // End of file right after opening counts as missing or empty.
    if (file.eof()) {
        ErrorLog::error("UserRecord::loadCurrentUser(): Couldn't open file %s for reading.\n", path.c_str());
        // Nothing was read: the record starts as a new user's, so the next save writes a whole one.
        completeRecord();
        tellPlayer("Player record " + path + " was missing or empty: it starts anew.\n");
        return;
    }
    std::string text;
    char buffer[4096];
    // The file is read in 4096-byte chunks until read returns 0.
    for (size_t n; (n = file.read(buffer, 1, sizeof buffer)) > 0;)
        text.append(buffer, n);
    file.close();
    // Only a bad header or count line makes this fail. Record lines that are skipped still count
    // as a successful load.
    if (loadCurrent(text))
        return;
    // What could not be read would be lost with the next save: the file stays as it was
    // under a backup name of its own, the record is completed as for a new user where the
    // reading left gaps, and the player hears of it once.
    const std::string backup = keepBackup(path);
    completeRecord();
    tellPlayer(backup.empty() ? "Player record damaged: " + path + " could not be copied aside (see ombrix.log).\n"
                              : "Player record damaged: the old file is kept as " + backup + ".\n");
}

void UserRecord::tellPlayer(const std::string& text)
{
    EventQueue::post(event::Event(event::DoDisplayConsoleString, "UserRecord", {}, 0, 0, 0, 0, 0.0f, text));
}

std::string UserRecord::keepBackup(const std::string& path) const
{
    // Earlier backups stay: the copy takes the first free number.
    const std::string filePath = programDirectory() + "/" + path;
    // Copying with copy_options::none fails with file_exists when the name is taken, so the next
    // number is tried. If Users/Ann.usr.1.bak exists, the copy becomes Users/Ann.usr.2.bak;
    // numbers 1 to 999 are tried.
    for (int32_t n = 1; n < 1000; ++n) {
        const std::string name = path + "." + std::to_string(n) + ".bak";
        std::error_code error;
        if (std::filesystem::copy_file(filePath, programDirectory() + "/" + name, std::filesystem::copy_options::none,
                                       error)) {
            ErrorLog::error("UserRecord::loadCurrentUser(%s): kept the unreadable file as %s\n", path.c_str(),
                            name.c_str());
            return name;
        }
        // Any other error ends the search at once with an empty name.
        if (error != std::errc::file_exists) {
            ErrorLog::error("UserRecord::loadCurrentUser(%s): couldn't keep the unreadable file as %s: %s\n",
                            path.c_str(), name.c_str(), error.message().c_str());
            return {};
        }
    }
    ErrorLog::error("UserRecord::loadCurrentUser(%s): too many backups of the file\n", path.c_str());
    return {};
}

void UserRecord::completeRecord()
{
    // The records a new user gets, under those that were read: a list that was read stays
    // as it was, without new numbers mixed into it.
    RecordMap<int32_t> ints;
    RecordMap<float> floats;
    RecordMap<bool> bools;
    RecordMap<std::string> strings;
    // Swapping moves what was read aside and leaves the maps empty, so upgrade(0, 2) writes its
    // defaults into empty maps.
    mInts.swap(ints);
    mFloats.swap(floats);
    mBools.swap(bools);
    mStrings.swap(strings);
    upgrade(0, 2);
    // If "scen1" (or "chas1") was read, every default key starting with those four letters is
    // removed. The read list then replaces the default list as a whole.
    for (const char* list : {"scen", "chas"})
        if (strings.count(std::string(list) + "1") != 0)
            std::erase_if(mStrings,
                          [list](const auto& record) { return ::strncasecmp(record.first.c_str(), list, 4) == 0; });
    // Read values are copied over the defaults, so they win key by key. For example, a read ID 7
    // stays, while a missing "ver" takes 2 from the defaults.
    auto over = [](auto& into, const auto& from) {
        for (const auto& [key, value] : from)
            into[key] = value;
    };
    over(mInts, ints);
    over(mFloats, floats);
    over(mBools, bools);
    over(mStrings, strings);
}

bool UserRecord::loadCurrent(const std::string& text)
{
    const std::vector<std::string> lines = splitRecordLines(text);
    size_t next = 0;
    // The header must be exactly "UserRecord", with matching case and at most 127 characters.
    if (lines.empty() || lines[0].size() > kMaxHeader || lines[0] != "UserRecord") {
        ErrorLog::error("UserRecord::loadCurrent: Error loading header.\n");
        return false;
    }
    ++next;
    struct Section {
        const char* name;
        const char* failure;
        std::function<bool(const std::string&, const std::string&)> store;
    };
    // The sections are read in this order, which is the order toText writes them. A store that
    // returns false causes the line to be logged and skipped.
    const Section sections[] = {
        {"loadIntRecords", "UserRecord::loadCurrent: Error loading int records.\n",
         [&](const std::string& key, const std::string& value) {
             int32_t v = 0;
             if (std::sscanf(value.c_str(), "%d", &v) != 1)
                 return false;
             mInts[key] = v;
             return true;
         }},
        {"loadFloatRecords", "UserRecord::loadCurrent: Error loading float records.\n",
         [&](const std::string& key, const std::string& value) {
             float v = 0.0f;
             if (std::sscanf(value.c_str(), "%f", &v) != 1)
                 return false;
             mFloats[key] = v;
             return true;
         }},
        {"loadBoolRecords", "UserRecord::loadCurrent: Error loading boolean records.\n",
         [&](const std::string& key, const std::string& value) {
             int32_t v = 0;
             if (std::sscanf(value.c_str(), "%d", &v) != 1)
                 return false;
             // Any nonzero number is true, so "2" loads as true.
             mBools[key] = v != 0;
             return true;
         }},
        {"loadStringRecords", "UserRecord::loadCurrent: Error loading string records.\n",
         [&](const std::string& key, const std::string& value) {
             mStrings[key] = value;
             return true;
         }},
    };
    for (const Section& section : sections) {
        int32_t count = 0;
        // A missing count line becomes an empty string. That string fails readCount, so loading
        // stops with the records read so far kept.
        const std::string countLine = next < lines.size() ? lines[next] : std::string();
        if (!readCount(countLine, count)) {
            ErrorLog::error("UserRecord::%s: Error reading line: %s\n", section.name, countLine.c_str());
            ErrorLog::error("%s", section.failure);
            return false;
        }
        ++next;
        // A count beyond the file's lines stops at its end; the next count line is missing then.
        for (int32_t i = 0; i < count && next < lines.size(); ++i, ++next) {
            std::string key;
            std::string value;
            if (!splitRecord(lines[next], key, value) || !section.store(key, value))
                ErrorLog::error("UserRecord::%s: Error reading line %s, skipping it.\n", section.name,
                                lines[next].substr(0, kMaxLine).c_str());
        }
    }
    int32_t version = 0;
    auto it = mInts.find("ver");
    if (it != mInts.end())
        version = it->second;
    // Without "ver", all defaults are added. A ver of 1 skips the scenario and chassis lists but
    // still gets the two completed scenarios and a new random ID. Version 2 or higher is left
    // alone.
    if (it == mInts.end() || version <= 1)
        upgrade(it == mInts.end() ? 0 : version, 2);
    return true;
}

std::string UserRecord::toText() const
{
    std::string text = "UserRecord\n";
    // snprintf keeps the int line inside this buffer.
    char line[kMaxLine * 2 + 64];
    // Each section starts with its count, followed by the entries in case-insensitive key order.
    text += std::to_string(mInts.size()) + "\n";
    for (const auto& [key, value] : mInts) {
        std::snprintf(line, sizeof line, "%s %d\n", key.c_str(), value);
        text += line;
    }
    text += std::to_string(mFloats.size()) + "\n";
    for (const auto& [key, value] : mFloats)
        text += key + " " + formatString("%f", static_cast<double>(value)) + "\n";
    text += std::to_string(mBools.size()) + "\n";
    for (const auto& [key, value] : mBools)
        text += key + (value ? " 1\n" : " 0\n");
    text += std::to_string(mStrings.size()) + "\n";
    for (const auto& [key, value] : mStrings)
        text += key + " " + value + "\n";
    return text;
}

bool UserRecord::saveCurrent(const std::string& path)
{
    const std::string filePath = programDirectory() + "/" + path;
    // The file gets mode 0600. Any result other than Replaced counts as a failed save.
    if (util::replaceFileContents(filePath, toText(), nullptr, 0600) != util::ReplaceResult::Replaced) {
        ErrorLog::error("UserRecord::saveCurrent(%s): Couldn't open file for writing.\n", path.c_str());
        return false;
    }
    return true;
}

void UserRecord::upgrade(int32_t from, int32_t to)
{
    if (from < 1) {
        std::set<std::string> files;
        AssetTree::getInstance().findMatchingFiles("Scenarios", "vmf", files);
        int32_t n = 0;
        for (const std::string& file : files)
            mStrings["scen" + std::to_string(++n)] = "Scenarios/" + std::filesystem::path(file).filename().string();
        std::vector<std::string> chassisList;
        VehicleScreenManager::getDefaultChassisList(chassisList);
        n = 0;
        for (const std::string& chassis : chassisList)
            mStrings["chas" + std::to_string(++n)] = chassis;
    }
    if (from < 2) {
        mBools["ScenarioCompleted-Scenarios/s_TestingGround.vmf"] = true;
        mBools["ScenarioCompleted-Scenarios/s_TestingGround2.vmf"] = true;
        // The ID is rolled again on every upgrade from below 2.
        mInts["ID"] = util::stdRand();
    }
    // "ver" is set to the target even when both steps were skipped.
    mInts["ver"] = to;
}
