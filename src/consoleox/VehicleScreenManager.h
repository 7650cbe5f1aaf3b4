#pragma once
// The vehicle screen's manager: which chassis a user may build on. A chassis granted by a
// scenario or the "grantChassis" command is written first into the user's record ("chas1",
// "chas2", ... without gaps, the most recent first); the default list of the nine chassis
// fills the record of a new user.

#include <memory>
#include <string>
#include <vector>

class VehicleScreenManager {
public:
    // Created on first use.
    static VehicleScreenManager* getInstance();
    static void destroyInstance();

    virtual ~VehicleScreenManager() = default;
    VehicleScreenManager(const VehicleScreenManager&) = delete;
    VehicleScreenManager& operator=(const VehicleScreenManager&) = delete;

    // Replaces the list's contents by the nine default chassis.
    static void getDefaultChassisList(std::vector<std::string>& list);
    // Puts the chassis first in the current user's list; a chassis the user holds already is
    // logged and changes nothing. Always true.
    bool grantNewChassis(const std::string& chassis);

private:
    VehicleScreenManager() = default;
};

// Registers "grantChassis".
void registerVehicleScreenCommands();
