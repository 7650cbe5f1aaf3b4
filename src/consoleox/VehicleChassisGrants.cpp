// The chassis a user may build on: the default list, grants and the "grantChassis" command.

#include "consoleox/UserRecord.h"
#include "consoleox/VehicleHoloBox.h"
#include "consoleox/VehicleScreenManager.h"
#include "util/ErrorLog.h"
#include "util/ManagerSlot.h"
#include "util/console/ConsoleCommand.h"

namespace {

std::unique_ptr<VehicleScreenManager>& vehicleScreenSlot() { return util::managerSlot<VehicleScreenManager, ShutdownStage::Screens>(); }

class GrantChassisCommand : public ConsoleCommand {
public:
    GrantChassisCommand() : ConsoleCommand("grantchassis") {}
    std::string help() override
    {
        return "Usage: grantChassis directory/chassisName\ne.g.:  grantChassis Vehicles/HoverM\n"
               "Grants you access to a new chassis type.\n";
    }
    std::string run(const Tokens& tokens) override
    {
        // Any count other than exactly one argument shows the usage.
        if (tokens.size() != 2)
            return help();
        VehicleScreenManager::getInstance()->grantNewChassis(tokens[1]);
        return tokens[1] + " granted.\n";
    }
};

} // namespace

VehicleScreenManager* VehicleScreenManager::getInstance()
{
    std::unique_ptr<VehicleScreenManager>& manager = vehicleScreenSlot();
    if (!manager)
        manager.reset(new VehicleScreenManager);
    return manager.get();
}

void VehicleScreenManager::destroyInstance() { vehicleScreenSlot().reset(); }

void VehicleScreenManager::getDefaultChassisList(std::vector<std::string>& list)
{
    // These nine entries are what a new user's record receives as chas1 to chas9.
    list = {"Vehicles/HoverS", "Vehicles/HoverM", "Vehicles/HoverL", "Vehicles/WheelS", "Vehicles/WheelM",
            "Vehicles/WheelL", "Vehicles/TreadS", "Vehicles/TreadM", "Vehicles/TreadL"};
}

bool VehicleScreenManager::grantNewChassis(const std::string& chassis)
{
    UserRecord& record = *UserRecord::getInstance();
    std::vector<std::string> granted;
    std::string value;
    // Keys are read from chas1 upward and stop at the first missing number. Without a current
    // user, the list is empty.
    while (record.getString("chas" + std::to_string(granted.size() + 1), value))
        granted.push_back(value);
    for (const std::string& held : granted) {
        // This comparison is case-sensitive, so "vehicles/hoverm" counts as new even though record
        // keys ignore case.
        if (held == chassis) {
            if (ErrorLog::isEnabled('e'))
                ErrorLog::writeLine("VehicleScreenManager::grantNewChassis(" + chassis + "): duplicate name, no change");
            return true;
        }
    }
    // The new chassis takes chas1 and the older ones move up one place: {A,B} plus C gives chas1
    // C, chas2 A, chas3 B. Without a current user the setters store nothing, yet the call still
    // returns true.
    record.setString("chas1", chassis);
    for (std::size_t i = 0; i < granted.size(); ++i)
        record.setString("chas" + std::to_string(i + 2), granted[i]);
    // The box is known once the screen has handled its first event; before that the login
    // fills it for the user anyway.
    if (mHoloBox != nullptr)
        mHoloBox->populateForUser(record.getCurrentUserName());
    return true;
}

// The function-local static builds the command once, on the first call.
void registerVehicleScreenCommands() { static GrantChassisCommand grantChassis; }
