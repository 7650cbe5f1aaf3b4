#pragma once
// The vehicle slots of the scenario being set up, as far as the scenario natives need them
// before the game screens exist: the vehicle name of each (team, slot). The vehicle
// selection screen builds the slots and their widgets; until it exists a selection string
// is only checked for its two tokens.

#include <cstdint>
#include <map>
#include <vector>
#include <string>
#include <utility>

#include "util/ErrorLog.h"
#include "util/RCObject.h"
#include "util/Singleton.h"
#include "util/StringUtil.h"
#include "wiring/WiringState.h"

class MatchMaker : public Singleton<MatchMaker> {
public:
    static MatchMaker* getInstance() { return instance(); }

    bool initSlotsFromString(const std::string& text)
    {
        std::vector<std::string> tokens;
        tokenize(text, " \t", tokens);
        if (tokens.size() < 2) {
            ErrorLog::error("MatchMaker::initSlotsFromString(): Invalid selection string: %s\n", text.c_str());
            return false;
        }
        return true;
    }
    // Empty for an unknown or empty slot.
    std::string getSlotVehicleName(int32_t team, int32_t slot) const
    {
        const auto found = mSlots.find({team, slot});
        return found == mSlots.end() ? std::string() : found->second;
    }
    void setSlotVehicleName(int32_t team, int32_t slot, const std::string& name) { mSlots[{team, slot}] = name; }
    void clearSlots() { mSlots.clear(); }

    // The design of the current slot through its placement and wiring sides; null when no
    // slot is current. Until the slots exist, one design set here stands for the current one.
    CSSWiringState* getCurrentCSSWS() { return mCurrentDesign.get(); }
    WSMWiringState* getCurrentWSMWS() { return mCurrentDesign.get(); }
    void setCurrentDesign(WiringState* design) { mCurrentDesign = RCPtr<WiringState>(design); }

private:
    std::map<std::pair<int32_t, int32_t>, std::string> mSlots;
    RCPtr<WiringState> mCurrentDesign;
};
