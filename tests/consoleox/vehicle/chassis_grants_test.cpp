// The chassis a user may build on: grants through "grantChassis" and the scenario native's
// call, duplicates, and the default list of a new user.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "consoleox/UserRecord.h"
#include "consoleox/VehicleScreenManager.h"
#include "consoleui/ConsoleTestSupport.h"
#include "util/console/ConsoleCommand.h"

namespace {

class ChassisGrantsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = consoletest::programDirectory();
        std::filesystem::remove_all(dir + "/Users");
        std::filesystem::create_directories(dir + "/Users");
        // A user holding one chassis.
        std::ofstream(dir + "/Users/Bob.usr", std::ios::binary) << "UserRecord\n1\nver 2\n0\n0\n1\nchas1 Vehicles/HoverS\n";
        registerVehicleScreenCommands();
        // Error, warning and info lines are let through so the duplicate-grant line reaches
        // LogCapture; TearDown restores errors only.
        ErrorLog::setFilter("ewi");
    }
    void TearDown() override
    {
        UserRecord::destroyInstance();
        VehicleScreenManager::destroyInstance();
        ErrorLog::setFilter("e");
    }
    // Reads chas1, chas2 and so on until the first missing key, so the list ends at any gap.
    static std::vector<std::string> chassisOf(UserRecord& users)
    {
        std::vector<std::string> held;
        std::string value;
        while (users.getString("chas" + std::to_string(held.size() + 1), value))
            held.push_back(value);
        return held;
    }

    std::string dir;
};

} // namespace

TEST_F(ChassisGrantsTest, AGrantComesFirstAndADuplicateChangesNothing)
{
    UserRecord& users = *UserRecord::getInstance();
    users.setCurrentUser("Bob");
    // The command is found by its lowercase name, while the argument list keeps "grantChassis".
    // The grant becomes chas1 and moves HoverS to chas2.
    EXPECT_EQ(ConsoleCommand::execute("grantchassis", {"grantChassis", "Vehicles/HoverM"}), "Vehicles/HoverM granted.\n");
    EXPECT_EQ(chassisOf(users), (std::vector<std::string>{"Vehicles/HoverM", "Vehicles/HoverS"}));

    LogCapture log;
    // A second grant of the same name gives the same reply, logs it as a duplicate and leaves the
    // list unchanged.
    EXPECT_EQ(ConsoleCommand::execute("grantchassis", {"grantChassis", "Vehicles/HoverM"}), "Vehicles/HoverM granted.\n");
    EXPECT_TRUE(log.contains("VehicleScreenManager::grantNewChassis(Vehicles/HoverM): duplicate name, no change"));
    EXPECT_EQ(chassisOf(users), (std::vector<std::string>{"Vehicles/HoverM", "Vehicles/HoverS"}));
    // The comparison is exact.
    EXPECT_TRUE(VehicleScreenManager::getInstance()->grantNewChassis("vehicles/hoverm"));
    EXPECT_EQ(chassisOf(users).size(), 3u);

    // Without its one argument the command answers its help and grants nothing.
    const std::string usage = "Usage: grantChassis directory/chassisName\ne.g.:  grantChassis Vehicles/HoverM\n"
                              "Grants you access to a new chassis type.\n";
    // Both no argument and two arguments get the usage text, and the list stays at three.
    EXPECT_EQ(ConsoleCommand::execute("grantchassis", {"grantChassis"}), usage);
    EXPECT_EQ(ConsoleCommand::execute("grantchassis", {"grantChassis", "a", "b"}), usage);
    EXPECT_EQ(chassisOf(users).size(), 3u);
}

TEST_F(ChassisGrantsTest, WithoutAUserAGrantWritesNothing)
{
    UserRecord& users = *UserRecord::getInstance();
    // With no current user the grant still reports success, but no chas entry is stored.
    EXPECT_TRUE(VehicleScreenManager::getInstance()->grantNewChassis("Vehicles/HoverM"));
    EXPECT_EQ(chassisOf(users), std::vector<std::string>{});
}

TEST_F(ChassisGrantsTest, ANewUserHoldsTheNineDefaultChassis)
{
    // The "stale" entry is gone afterwards: the call leaves exactly the nine defaults.
    std::vector<std::string> list = {"stale"};
    VehicleScreenManager::getDefaultChassisList(list);
    EXPECT_EQ(list, (std::vector<std::string>{"Vehicles/HoverS", "Vehicles/HoverM", "Vehicles/HoverL", "Vehicles/WheelS",
                                              "Vehicles/WheelM", "Vehicles/WheelL", "Vehicles/TreadS", "Vehicles/TreadM",
                                              "Vehicles/TreadL"}));
    UserRecord& users = *UserRecord::getInstance();
    // Cleo has no file, so her new record lists the nine defaults as chas1 to chas9 in the same
    // order.
    users.setCurrentUser("Cleo");
    EXPECT_EQ(chassisOf(users), list);
}
