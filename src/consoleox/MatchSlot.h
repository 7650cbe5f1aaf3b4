#pragma once
// One team slot of the selected scenario: which vehicle sits in it, whether the player may
// edit it, its point and weight totals, its console widget and its design. Copies share
// the design (a counted reference).

#include <cstdint>
#include <string>

#include "util/RCObject.h"
#include "wiring/WiringState.h"

class VehicleSlot;

// Vehicle type codes of slots and slot widgets.
enum VehicleType : int32_t { UserVehicle = 0, UnofficialVehicle = 1, OfficialVehicle = 2, TutorialVehicle = 3 };

struct MatchSlot {
    int32_t team = 0;
    int32_t slot = 0;
    int32_t vehicleType = UnofficialVehicle;
    std::string owner;        // "CPU" for a scenario's default vehicle
    std::string chassisModel;
    std::string vehicleName;  // the class name or class-file path the arena loads
    // The default vehicle that was to fill this slot but could not be loaded; empty when
    // none failed. The player cannot fill such a slot, so Go names it.
    std::string failedDefault;
    bool filled = false;
    bool editable = false;
    bool required = false;
    int32_t points = 0;
    int32_t weight = 0;
    bool compileFailed = false;
    VehicleSlot* slotComponent = nullptr; // not owned
    RCPtr<WiringState> wiringState;

    // The design, created empty on first use.
    WiringState& getWiringState()
    {
        if (!wiringState)
            wiringState = RCPtr<WiringState>(new WiringState);
        return *wiringState;
    }
    // The vehicle's fields of another record; team, slot, type, required and the widget stay.
    void copyVehicleFrom(const MatchSlot& other)
    {
        wiringState = other.wiringState;
        filled = other.filled;
        editable = other.editable;
        compileFailed = other.compileFailed;
        chassisModel = other.chassisModel;
        vehicleName = other.vehicleName;
        owner = other.owner;
        points = other.points;
        weight = other.weight;
    }
};
