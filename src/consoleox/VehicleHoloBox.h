#pragma once
// The vehicle screen's holo box: a "Chassis" row with the chassis to start a new vehicle
// from, then the current user's saved vehicles by category. It follows compiled, renamed
// and deleted vehicles and the scenario's rules.

#include "consoleox/HoloBox.h"
#include "consoleox/VehicleBrick.h"

using VehicleBrickFactory = BrickFactoryOf<VehicleBrick>;

class VehicleHoloBox : public HoloBox {
public:
    RCOBJECT_DELETE_SELF()

    bool handleComponentEvent(const event::Event& event) override;
    // Only announces the content: the rows are filled per user.
    bool populate(const std::string& text) override;
    // The chassis row, then the user's vehicles; false (chassis row only) for no user.
    bool populateForUser(const std::string& user);
    // Removes the displayed brick at a cell; the chassis row (row 0) keeps its bricks.
    void removeBrickAt(int32_t column, int32_t row);

private:
    void vehicleCompiled(const std::string& path);
};
