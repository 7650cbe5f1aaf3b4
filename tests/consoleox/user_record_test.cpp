// User records: new users, the file read and written back, damaged files kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LogCapture.h"
#include "consoleox/UserRecord.h"
#include "event/EventHandler.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "vm/loading/LoadingTestSupport.h"

namespace {

// Binary mode keeps CR and NUL bytes, so a written file can be compared byte for byte with its
// source text.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    // Parent directories are created because SetUp deletes Users and Scenarios.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class UserRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = vmtest::programDirectory();
        // Scenarios is removed as well: a new user's record is filled from the scenario files
        // found there, so each test writes only the ones it wants.
        std::filesystem::remove_all(dir + "/Users");
        std::filesystem::remove_all(dir + "/Scenarios");
    }
    void TearDown() override
    {
        UserRecord::destroyInstance();
        event::EventQueue::clear(); // a test's own handler leaves the chain with it
    }

    std::string dir;
};

// A header line, then four sections, each a count followed by that many "key value" lines. They
// hold 3 ints, 1 float, 2 bools and 1 string, in the order the log names them (int, float, bool,
// string). The float is written with six decimals, so 55.5 reads back as "55.500000".
const char* const kAnnFile = "UserRecord\n"
                             "3\n"
                             "ID 1234\n"
                             "skey-Scenarios/s_Race.vmf -7\n"
                             "ver 2\n"
                             "1\n"
                             "DefaultCDVolumePercentage 55.500000\n"
                             "2\n"
                             "ScenarioCompleted-Scenarios/a.vmf 1\n"
                             "ScenarioCompleted-Scenarios/b.vmf 0\n"
                             "1\n"
                             "lastScenario Scenarios/a.vmf\n";

} // namespace

TEST_F(UserRecordTest, NewUserIsUpgradedInMemoryAndWrittenAtTheFirstSave)
{
    // s_b is written before s_a, yet the new user gets scen1 = s_a and scen2 = s_b, so the
    // scenario entries are ordered by file name.
    writeFile(dir + "/Scenarios/s_b.vmf", "x");
    writeFile(dir + "/Scenarios/s_a.vmf", "x");
    UserRecord& users = *UserRecord::getInstance();
    int32_t value = 0;
    // Without a current user, setting a value and saving both fail.
    EXPECT_FALSE(users.setInt("x", 1)); // no current user
    EXPECT_FALSE(users.save());
    {
        // A new player is told in an informational line, which the default level leaves out.
        ErrorLog::setFilter("ewi");
        LogCapture log;
        users.setCurrentUser("Ann");
        ErrorLog::setFilter("e");
        EXPECT_EQ(log.text(), "Info: UserRecord::setCurrentUser: Found new user Ann!\n");
    }
    EXPECT_EQ(users.getCurrentUserName(), "Ann");
    std::string text;
    // Keys are looked up ignoring case ("SCEN2"). There is no scen3, since only two scenario files
    // exist. chas9 is TreadL, the last of the nine default chassis. The new record also holds a
    // completed TestingGround2, an ID from 0 to 32767 and ver 2.
    ASSERT_TRUE(users.getString("scen1", text));
    EXPECT_EQ(text, "Scenarios/s_a.vmf");
    ASSERT_TRUE(users.getString("SCEN2", text));
    EXPECT_EQ(text, "Scenarios/s_b.vmf");
    EXPECT_FALSE(users.getString("scen3", text));
    ASSERT_TRUE(users.getString("chas9", text));
    EXPECT_EQ(text, "Vehicles/TreadL");
    bool won = false;
    EXPECT_TRUE(users.getBool("ScenarioCompleted-Scenarios/s_TestingGround2.vmf", won) && won);
    ASSERT_TRUE(users.getInt("ID", value));
    EXPECT_TRUE(value >= 0 && value <= 32767);
    ASSERT_TRUE(users.getInt("ver", value));
    EXPECT_EQ(value, 2);
    // The new record stays in memory until save writes Users/Ann.usr.
    EXPECT_FALSE(std::filesystem::exists(dir + "/Users/Ann.usr"));
    EXPECT_TRUE(users.save());
    EXPECT_TRUE(std::filesystem::exists(dir + "/Users/Ann.usr"));
}

TEST_F(UserRecordTest, FileReadsAndWritesBackByteForByte)
{
    writeFile(dir + "/Users/Ann.usr", kAnnFile);
    UserRecord& users = *UserRecord::getInstance();
    // The user list comes from the files in Users. Selecting "ANN" resolves to the stored spelling
    // "Ann".
    ASSERT_EQ(users.getUsers(), std::vector<std::string>{"Ann"});
    users.setCurrentUser("ANN");
    EXPECT_EQ(users.getCurrentUserName(), "Ann");
    float volume = 0.0f;
    ASSERT_TRUE(users.getFloat("defaultcdvolumepercentage", volume));
    EXPECT_FLOAT_EQ(volume, 55.5f);
    std::vector<std::string> keys;
    // The prefix matches ignoring case ("SKEY-" against "skey-"), and the callback gets the key as
    // stored.
    users.forEachIntRecordWithPrefix("SKEY-", [&](const std::string& key, int32_t v) {
        keys.push_back(key + "=" + std::to_string(v));
    });
    EXPECT_EQ(keys, std::vector<std::string>{"skey-Scenarios/s_Race.vmf=-7"});
    ASSERT_TRUE(users.save());
    // Save writes back each key's spelling, the section order and the float format, so the file
    // comes out unchanged.
    EXPECT_EQ(readFile(dir + "/Users/Ann.usr"), kAnnFile);
}

TEST_F(UserRecordTest, LinesAreReadLikeTheGameWroteThem)
{
    // CR LF line ends, blank lines and NUL runs skipped; a value keeps its first word; a
    // line over 255 characters and a line without a value take the skip path; keys
    // differing in case collapse, the first spelling staying.
    const std::string text = std::string("UserRecord\r\n\r\n2\r\nVer 2\r\nver 3\r\n0") + std::string(2, '\0') + "\n2\nflag 7\n" +
                             "long" + std::string(300, 'x') + " 1\n" + "2\nname Ann Smith\nlonely\n";
    writeFile(dir + "/Users/Ann.usr", text);
    UserRecord& users = *UserRecord::getInstance();
    LogCapture log;
    users.setCurrentUser("Ann");
    int32_t version = 0;
    ASSERT_TRUE(users.getInt("ver", version));
    EXPECT_EQ(version, 3);
    bool flag = false;
    EXPECT_TRUE(users.getBool("flag", flag) && flag);
    std::string name;
    ASSERT_TRUE(users.getString("name", name));
    EXPECT_EQ(name, "Ann");
    EXPECT_TRUE(log.contains("UserRecord::loadBoolRecords: Error reading line long"));
    EXPECT_TRUE(log.contains("UserRecord::loadStringRecords: Error reading line lonely, skipping it."));
    users.save();
    // The first spelling is saved with the last value read. No backup is made, because skipped
    // lines do not count as damage.
    EXPECT_NE(readFile(dir + "/Users/Ann.usr").find("\nVer 3\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir + "/Users/Ann.usr.1.bak"));
}

TEST_F(UserRecordTest, DamagedFileIsKeptAsANumberedBackupAndTheRecordCompleted)
{
    // Reading stops at the float count: the int read before stays, the file is copied
    // aside under the first free number (an earlier backup stays), the record gets what a
    // new user's holds where the file left gaps, and the player is told once.
    writeFile(dir + "/Scenarios/s_a.vmf", "x");
    // Reading gets the one int (ver 2), then meets "not-a-count" where the float count should be
    // and stops.
    const std::string damaged = "UserRecord\n1\nver 2\nnot-a-count\nx 1.0\n";
    writeFile(dir + "/Users/Ann.usr", damaged);
    // Ann.usr.1.bak already exists, so the damaged file is copied to .2.bak and the earlier backup
    // is left alone.
    writeFile(dir + "/Users/Ann.usr.1.bak", "earlier");
    event::EventQueue::clear();
    // Collects only the console strings shown to the player; returning false leaves each event for
    // later handlers.
    struct Told : event::EventHandler {
        bool handleEvent(const event::Event& e) override
        {
            if (e.type == event::DoDisplayConsoleString)
                texts.push_back(e.s);
            return false;
        }
        std::vector<std::string> texts;
    } told;
    event::EventQueue::registerHandler(&told, 2);
    UserRecord& users = *UserRecord::getInstance();
    LogCapture log;
    users.setCurrentUser("Ann");
    EXPECT_TRUE(log.contains("UserRecord::loadFloatRecords: Error reading line: not-a-count"));
    EXPECT_TRUE(log.contains("UserRecord::loadCurrent: Error loading float records."));
    EXPECT_TRUE(log.contains("kept the unreadable file as Users/Ann.usr.2.bak"));
    EXPECT_EQ(readFile(dir + "/Users/Ann.usr.1.bak"), "earlier");
    EXPECT_EQ(readFile(dir + "/Users/Ann.usr.2.bak"), damaged);
    int32_t value = -1;
    // ID was not in the file but is present, as are scen1 (from the one scenario file) and chas1:
    // the gaps were filled from a new user's record.
    EXPECT_TRUE(users.getInt("ID", value));
    std::string text;
    EXPECT_TRUE(users.getString("scen1", text) && text == "Scenarios/s_a.vmf");
    EXPECT_TRUE(users.getString("chas1", text));
    users.setString("lastScenario", "Scenarios/s_a.vmf");
    // Two saves make no .3.bak, so the copy is made once, at load, and saving does not make
    // another.
    ASSERT_TRUE(users.save());
    ASSERT_TRUE(users.save());
    EXPECT_FALSE(std::filesystem::exists(dir + "/Users/Ann.usr.3.bak"));
    const std::string written = readFile(dir + "/Users/Ann.usr");
    for (const char* line : {"\nver 2\n", "\nID ", "\nscen1 Scenarios/s_a.vmf\n", "\nlastScenario Scenarios/s_a.vmf\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
    // The notice is posted, not dispatched, so it arrives here and only once.
    event::EventQueue::processDueEvents();
    ASSERT_EQ(told.texts.size(), 1u);
    EXPECT_NE(told.texts[0].find("Users/Ann.usr.2.bak"), std::string::npos) << told.texts[0];

    // A header that is no header keeps nothing but the file: the record is a new user's.
    writeFile(dir + "/Users/Bob.usr", "UserRecord \n0\n0\n0\n0\n");
    // The singleton is destroyed so getInstance builds a fresh record for Bob.
    UserRecord::destroyInstance();
    UserRecord::getInstance()->setCurrentUser("Bob");
    EXPECT_TRUE(log.contains("UserRecord::loadCurrent: Error loading header."));
    EXPECT_TRUE(std::filesystem::exists(dir + "/Users/Bob.usr.1.bak"));
    EXPECT_TRUE(UserRecord::getInstance()->getInt("ver", value) && value == 2);
}
