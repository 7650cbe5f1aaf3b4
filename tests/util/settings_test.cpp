/*
 * Tests the file-backed settings store. RegEntry splits a path beginning with user or machine into
 * a root number, a backslash-joined subKey under a fixed prefix, a value name and a file key.
 * RegistryMap hands out entries by path. Values are stored as path=value lines, one file per root,
 * inside the folder chosen by RegistryMapFile::directory. Malformed files, values and paths are
 * reported once as warnings, and such values read as absent or zero. Each test gets a fresh
 * mkdtemp folder and its own log file, and singletons are destroyed before and after the test so
 * that entries and remembered warnings do not carry over.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "TestLog.h"
#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/RegistryMapFile.h"
#include "util/RegistryMapSettings.h"

namespace fs = std::filesystem;
using util::RegEntry;
using util::RegistryMap;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next line reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is kept in an optional, so a variable that
    // was unset before is unset again afterwards.
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mOld)
            ::setenv(mName.c_str(), mOld->c_str(), 1);
        else
            ::unsetenv(mName.c_str());
    }

private:
    std::string mName;
    std::optional<std::string> mOld;
};

// Settings in a fresh temporary folder; warnings logged to a file of the test's own.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ombrix-settings-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why it is given the string's writable
        // buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
        // The variable is set only after the folder exists, and it lives in an optional so that
        // TearDown can restore it before the folder is removed.
        mEnv.emplace("OMBRIX_SETTINGS_DIR", mDir.c_str());
        const std::string logName =
            formatString("settings_test_%d.log", static_cast<int>(::getpid()));
        // A log name containing the process id keeps concurrent runs from reading each other's
        // warnings.
        ErrorLog::setLogName(logName.c_str());
        mLogPath = ErrorLog::logPath();
        // With this filter, the warnings the tests search for reach the log file.
        ErrorLog::setFilter("ew");
        // A fresh map, so that entries and remembered warnings do not leak between tests.
        SingletonBase::destroyAll();
    }

    void TearDown() override
    {
        // Runs in the reverse order of SetUp: singletons go first, then the shared log name and
        // level are restored, the log file is removed, the variable is restored and the folder is
        // deleted.
        SingletonBase::destroyAll();
        ErrorLog::setLevel(1);
        ErrorLog::setLogName(testLogName().c_str());
        std::remove(mLogPath.c_str());
        mEnv.reset();
        fs::remove_all(mDir);
    }

    std::string logText() const { return readFile(mLogPath); }
    // Repeated calls with the same path text return the same entry, which the map keeps alive.
    static RegEntry& get(const std::string& path) { return RegistryMap::instance()->get(path); }

    fs::path mDir;
    std::string mLogPath;
    std::optional<ScopedEnv> mEnv;
};

TEST_F(SettingsTest, PathsParseIntoRootSubKeyAndValueName)
{
    // Root is 0 for user and 1 for machine. The middle segments follow the fixed prefix, joined by
    // backslashes, and the file key is the path without its root. Mixed or doubled separators
    // collapse, and a bare root becomes its own value name.
    const struct {
        const char* path;
        int32_t root;
        const char* subKey;
        const char* valueName;
        const char* fileKey;
    } cases[] = {
        {"user/daruzeviv/world/errorLevel", 0, "Software\\Trelmoor\\Ombrix\\daruzeviv\\world",
         "errorLevel", "daruzeviv/world/errorLevel"},
        {"machine/Program_Directory", 1, "Software\\Trelmoor\\Ombrix", "Program_Directory",
         "Program_Directory"},
        {"user\\daruzeviv\\\\camera//viewangle", 0, "Software\\Trelmoor\\Ombrix\\daruzeviv\\camera",
         "viewangle", "daruzeviv/camera/viewangle"},
        {"user", 0, "Software\\Trelmoor\\Ombrix", "user", "user"},
    };
    for (const auto& c : cases) {
        const RegEntry entry(c.path);
        EXPECT_EQ(entry.root(), c.root) << c.path;
        EXPECT_EQ(entry.subKey(), c.subKey) << c.path;
        EXPECT_EQ(entry.valueName(), c.valueName) << c.path;
        EXPECT_EQ(entry.fileKey(), c.fileKey) << c.path;
    }
    EXPECT_EQ(RegEntry("machine/a").rootKey(), util::RegRoot::LocalMachine);
    EXPECT_EQ(RegEntry("user/a").rootKey(), util::RegRoot::CurrentUser);

    // A default entry has root 0 and empty parts, and it never exists.
    const RegEntry empty;
    EXPECT_EQ(empty.root(), 0);
    EXPECT_EQ(empty.subKey(), "");
    EXPECT_EQ(empty.valueName(), "");
    EXPECT_FALSE(empty.exists());
}

TEST_F(SettingsTest, FloatRoundTrips)
{
    RegEntry& mouse = get("user/daruzeviv/world/mouse");
    // setFloat returns the value it stores and writes it with three decimals, so 0.005 reads back
    // as "0.005" and 55 as "55.000".
    EXPECT_FLOAT_EQ(mouse.setFloat(0.005f), 0.005f);
    EXPECT_EQ(mouse.getString(), "0.005");
    EXPECT_DOUBLE_EQ(mouse.getFloat(), 0.005);

    RegEntry& angle = get("user/daruzeviv/camera/viewangle");
    angle.setFloat(55);
    EXPECT_EQ(angle.getString(), "55.000");
    EXPECT_EQ(angle.getInt(), 55);

    RegEntry& flag = get("user/daruzeviv/world/debugging");
    flag.setFloat(1);
    EXPECT_FALSE(flag.equals("1"));
    // equals compares the stored text, so "1" does not match "1.000".
    EXPECT_TRUE(flag.equals("1.000"));

    EXPECT_EQ(util::floatToString(-2.5f, 1), "-2.5");
    EXPECT_EQ(util::floatToString(20.0f, 0), "20");
}

TEST_F(SettingsTest, StringsAreStoredPerBranchAsPathValueLines)
{
    get("user/daruzeviv/world/errorLevel").setString("ewi");
    get("machine/Program_Directory").setString("/opt/ombrix");
    get("user/event/eventmap").setString("text/other.map");
    get("user/event/eventmap").setString("text/a=b.map"); // replaced in place

    // Each root has its own file, named after the root, and lines keep the order in which they
    // were first written. Replacing a value keeps its line in place, and an '=' inside the value
    // survives.
    EXPECT_EQ(readFile(mDir / "user"), "daruzeviv/world/errorLevel=ewi\nevent/eventmap=text/a=b.map\n");
    EXPECT_EQ(readFile(mDir / "machine"), "Program_Directory=/opt/ombrix\n");
    EXPECT_EQ(get("user/event/eventmap").getString(), "text/a=b.map");
    // The same value name under another path is a different entry and is not found.
    EXPECT_FALSE(get("user/Program_Directory").exists());

    // Nothing but the two files is left behind (the temporary files were renamed).
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(mDir))
        names.insert(item.path().filename().string());
    // The folder should hold nothing but the two settings files.
    EXPECT_EQ(names, (std::set<std::string>{"machine", "user"}));
}

TEST_F(SettingsTest, BothSeparatorFormsFindTheSameValue)
{
    RegEntry& slashes = get("user/daruzeviv/camera/viewangle");
    RegEntry& backslashes = get("user\\daruzeviv\\camera\\viewangle");
    // The map is keyed by the path text, so the two spellings give separate entries. Both resolve
    // to the same file key, so a write through one is read through the other.
    EXPECT_NE(&slashes, &backslashes); // two map entries with equal contents
    EXPECT_EQ(slashes.subKey(), backslashes.subKey());
    EXPECT_EQ(slashes.valueName(), backslashes.valueName());

    backslashes.setString("70");
    EXPECT_EQ(slashes.getInt(), 70);
    EXPECT_EQ(&get("user/daruzeviv/camera/viewangle"), &slashes);
}

TEST_F(SettingsTest, MissingValuesGiveTheReadersDefault)
{
    namespace s = util::settings;
    // A reader's pattern: test exists, else its own default.
    auto viewAngle = [] {
        RegEntry& entry = get(s::viewAnglePath);
        return entry.exists() ? entry.getInt() : s::viewAngleDefault;
    };
    auto errorLevel = [] {
        RegEntry& entry = get(s::errorLevelPath);
        return entry.exists() ? entry.getString() : std::string(s::errorLevelDefault);
    };

    // No settings file exists yet, so both readers return their defaults.
    EXPECT_EQ(viewAngle(), 55); // no file at all
    EXPECT_EQ(errorLevel(), "e");
    EXPECT_EQ(get(s::viewAnglePath).getString(), "");

    get(s::mousePath).setString("0.01"); // file exists, other values still missing
    EXPECT_EQ(viewAngle(), 55);
    get(s::viewAnglePath).setString("90");
    EXPECT_EQ(viewAngle(), 90);
}

TEST_F(SettingsTest, PresentButMalformedValuesReadAsZeroWithAWarning)
{
    // Written straight to disk before the first read, so parsing starts from this text.
    writeFile(mDir / "user", "daruzeviv/world/PhysicsRate=fast\n"
                             "daruzeviv/world/maxTicks=\n"
                             "daruzeviv/world/randomseed=99999999999\n"
                             "daruzeviv/world/sampleRate=  11025Hz\n");
    RegEntry& rate = get("user/daruzeviv/world/PhysicsRate");
    EXPECT_TRUE(rate.exists());
    EXPECT_EQ(rate.getFloat(), 0.0);
    EXPECT_EQ(rate.getInt(), 0);
    RegEntry& ticks = get("user/daruzeviv/world/maxTicks");
    EXPECT_TRUE(ticks.exists());
    EXPECT_EQ(ticks.getString(), "");
    EXPECT_EQ(ticks.getFloat(), 0.0);
    // 99999999999 is out of range and clamps to 2147483647, INT32_MAX.
    EXPECT_EQ(get("user/daruzeviv/world/randomseed").getInt(), 2147483647);
    // Leading spaces are skipped and the number before "Hz" is used.
    EXPECT_EQ(get("user/daruzeviv/world/sampleRate").getFloat(), 11025.0); // leading number

    const std::string log = logText();
    EXPECT_NE(log.find("Warn: Setting user/daruzeviv/world/PhysicsRate: \"fast\" is not a number; it reads as 0\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Warn: Setting user/daruzeviv/world/maxTicks: \"\" is not a number"), std::string::npos);
    EXPECT_NE(log.find("\"99999999999\" is out of range"), std::string::npos);
    // Once per process, however often the value is read.
    EXPECT_EQ(log.find("PhysicsRate"), log.rfind("PhysicsRate"));
}

TEST_F(SettingsTest, MalformedFileIsLoggedAndNothingIsLost)
{
    // Covers junk text, a blank line, an empty key, backslash separators with a CRLF ending, an
    // upper-case path and a duplicated key.
    const std::string original = "just some junk\n"
                                 "\n"
                                 "=no key\n"
                                 "daruzeviv\\world\\errorLevel=ew\r\n"
                                 "DARUZEVIV/World/MOUSE=0.02\n"
                                 "daruzeviv/world/debugging=1\n"
                                 "daruzeviv/world/debugging=0";
    writeFile(mDir / "user", original);

    // Backslashes and the trailing carriage return are accepted when the file is read.
    EXPECT_EQ(get("user/daruzeviv/world/errorLevel").getString(), "ew");
    EXPECT_DOUBLE_EQ(get("user/daruzeviv/world/mouse").getFloat(), 0.02); // case ignored
    EXPECT_EQ(get("user/daruzeviv/world/debugging").getInt(), 0);         // the last line wins
    get("user/daruzeviv/world/errorLevel").getString();

    const std::string log = logText();
    // Warnings give the line number and keep the line's text.
    EXPECT_NE(log.find("line 1, is not a path=value line and is kept as it is: just some junk"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("line 3, is not a path=value line"), std::string::npos) << log;
    EXPECT_EQ(log.find("junk"), log.rfind("junk")); // reported once

    get("user/daruzeviv/world/debugging").setString("2");
    get("user/daruzeviv/world/numChannels").setString("8");
    // Writing keeps every line it did not understand, including the CRLF. The change lands on the
    // last "debugging" line, the one that was read, and a new key is appended at the end.
    EXPECT_EQ(readFile(mDir / "user"), "just some junk\n"
                                       "\n"
                                       "=no key\n"
                                       "daruzeviv\\world\\errorLevel=ew\r\n"
                                       "DARUZEVIV/World/MOUSE=0.02\n"
                                       "daruzeviv/world/debugging=1\n"
                                       "daruzeviv/world/debugging=2\n"
                                       "daruzeviv/world/numChannels=8\n");
}

TEST_F(SettingsTest, UnreadableFileIsNeverOverwritten)
{
    // A folder where the user file should be makes the settings unreadable.
    fs::create_directory(mDir / "user"); // something that cannot be read as a file
    writeFile(mDir / "user" / "keep", "precious");
    RegEntry& level = get("user/daruzeviv/world/errorLevel");
    EXPECT_FALSE(level.exists());
    EXPECT_EQ(level.getString(), "");
    // The write must fail with a warning rather than replace the folder and the file inside it.
    level.setString("ew");
    EXPECT_TRUE(fs::is_directory(mDir / "user"));
    EXPECT_EQ(readFile(mDir / "user" / "keep"), "precious");

    const std::string log = logText();
    EXPECT_NE(log.find("cannot be read; its settings read as absent"), std::string::npos) << log;
    EXPECT_NE(log.find("Warn: Setting user/daruzeviv/world/errorLevel not written"), std::string::npos);
}

TEST_F(SettingsTest, FailedWriteWarnsAndGoesOn)
{
    writeFile(mDir / "blocker", "a file, not a folder");
    // Points the settings folder below a regular file, where it cannot be created. This inner
    // ScopedEnv is destroyed at the end of the test body, before TearDown restores the fixture's
    // own value.
    ScopedEnv env("OMBRIX_SETTINGS_DIR", (mDir / "blocker" / "settings").c_str());
    RegEntry& level = get("user/daruzeviv/world/errorLevel");
    level.setString("ew");
    // A failed write leaves the value absent; the text that was passed in is not kept in place of
    // it.
    EXPECT_FALSE(level.exists());
    EXPECT_EQ(readFile(mDir / "blocker"), "a file, not a folder");
    EXPECT_NE(logText().find("cannot be created"), std::string::npos) << logText();
}

TEST_F(SettingsTest, UnstorableValuesAndPathsWriteNothing)
{
    get("user/daruzeviv/world/errorLevel").setString("e");
    get("user/daruzeviv/world/errorLevel").setString("two\nlines");
    get("user/bad=key/x").setString("1");
    // A value with a newline, and a path with '=', are refused; the file keeps the earlier "e".
    EXPECT_EQ(readFile(mDir / "user"), "daruzeviv/world/errorLevel=e\n");
    EXPECT_NE(logText().find("cannot be stored; nothing written"), std::string::npos);

    // The text ends at a zero byte, as a stored registry string does.
    get("user/a").setString(std::string("ab\0cd", 5));
    // Everything after the first zero byte is dropped.
    EXPECT_EQ(get("user/a").getString(), "ab");
}

TEST_F(SettingsTest, PathsOutsideUserAndMachineReadAsAbsent)
{
    // A path with another root, an empty path and a path of separators only are all absent, and
    // setString writes nothing for them.
    for (const char* path : {"other/daruzeviv/world/errorLevel", "", "//"}) {
        RegEntry& entry = get(path);
        entry.setString("1");
        EXPECT_FALSE(entry.exists()) << path;
        EXPECT_EQ(entry.getInt(), 0) << path;
    }
    EXPECT_FALSE(fs::exists(mDir / "user"));
    EXPECT_FALSE(fs::exists(mDir / "machine"));
    EXPECT_NE(logText().find("Warn: Settings path \"other/daruzeviv/world/errorLevel\" does not "
                             "begin with \"user\" or \"machine\"; it reads as absent"),
              std::string::npos);
}

TEST_F(SettingsTest, SettingsFolderChoice)
{
    {
        ScopedEnv a("OMBRIX_SETTINGS_DIR", "/tmp/explicit");
        ScopedEnv b("XDG_CONFIG_HOME", "/tmp/xdg");
        // An explicit folder takes precedence over XDG_CONFIG_HOME.
        EXPECT_EQ(util::RegistryMapFile::directory(), "/tmp/explicit");
    }
    {
        ScopedEnv a("OMBRIX_SETTINGS_DIR", "");
        ScopedEnv b("XDG_CONFIG_HOME", "/tmp/xdg");
        // An empty explicit folder counts as unset, so XDG_CONFIG_HOME plus the program's
        // subfolder is used.
        EXPECT_EQ(util::RegistryMapFile::directory(), "/tmp/xdg/ombrix");
    }
    {
        ScopedEnv a("OMBRIX_SETTINGS_DIR", nullptr);
        ScopedEnv b("XDG_CONFIG_HOME", "relative/ignored");
        ScopedEnv c("HOME", "/home/player");
        // A relative XDG_CONFIG_HOME is ignored in favour of HOME/.config plus the same subfolder.
        EXPECT_EQ(util::RegistryMapFile::directory(), "/home/player/.config/ombrix");
    }
}

TEST_F(SettingsTest, KnownSettingsTable)
{
    std::set<std::string> paths;
    for (const auto& setting : util::settings::knownSettings) {
        // Each known path must be unique, have a value name, and begin with user/ or machine/.
        EXPECT_TRUE(paths.insert(setting.path).second) << setting.path;
        const RegEntry entry(setting.path);
        EXPECT_FALSE(entry.valueName().empty()) << setting.path;
        const std::string path = setting.path;
        EXPECT_TRUE(path.rfind("user/", 0) == 0 || path.rfind("machine/", 0) == 0) << path;
    }
    // Parsing a path without problems logs nothing, so any warning here points to a bad entry in
    // the table.
    EXPECT_EQ(logText(), ""); // every path parses without a warning
}

} // namespace
