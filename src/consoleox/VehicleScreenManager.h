#pragma once
// The chassis granted to the player by scenarios, as far as the scenario natives need them
// before the vehicle screens exist (they write the grants into the user's record).

#include <set>
#include <string>

#include "util/ErrorLog.h"
#include "util/Singleton.h"

class VehicleScreenManager : public Singleton<VehicleScreenManager> {
public:
    static VehicleScreenManager* getInstance() { return instance(); }

    // A chassis granted before is left as it is; always true.
    bool grantNewChassis(const std::string& name)
    {
        if (!mGranted.insert(name).second && ErrorLog::isEnabled('e'))
            ErrorLog::writeLine("VehicleScreenManager::grantNewChassis(" + name + "): duplicate name, no change");
        return true;
    }
    bool hasChassis(const std::string& name) const { return mGranted.count(name) != 0; }

private:
    std::set<std::string> mGranted;
};
