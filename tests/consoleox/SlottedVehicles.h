#pragma once
// Sets the match maker's slots up directly: one filled record per (team, slot, vehicle),
// no widgets, no loading. Tests of the natives that ask for slotted vehicles use it.

#include <string>
#include <tuple>
#include <vector>

#include "consoleox/MatchMaker.h"

inline void setSlottedVehicles(const std::vector<std::tuple<int32_t, int32_t, std::string>>& vehicles)
{
    std::vector<MatchSlot>& slots = MatchMaker::getInstance()->getSlots();
    slots.clear();
    for (const auto& [team, slot, name] : vehicles) {
        MatchSlot record;
        record.team = team;
        record.slot = slot;
        record.vehicleName = name;
        record.filled = true;
        slots.push_back(record);
    }
}
