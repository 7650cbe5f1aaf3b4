/*
 * Fills and maintains the vehicle holo box's rows: row 0 holds chassis bricks built from two fixed
 * class files, and later rows hold the user's saved vehicles, loaded through a factory that
 * reports any that fail. mAllRows keeps every brick by category, and each change to it is followed
 * by filterLegalItems; removeBrickAt reads cells from mDisplayedBricks. Screen events keep the
 * rows current: a compile reloads or adds a brick, a delete or rename removes one, and a scenario
 * change re-sends the selection.
 */
#include "consoleox/VehicleHoloBox.h"

#include <set>
#include <vector>

#include "consoleox/Loading.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/TraceBack.h"
#include "util/assets/AssetTree.h"
#include "vm/Qelfunc.h"

namespace {

// The player's own vehicles: one whose class file does not load is left out of the box,
// and the log and the player hear which it is.
class UserVehicleBrickFactory : public VehicleBrickFactory {
public:
    RCPtr<HoloBoxBrick> makeBrickFromFile(const std::string& path) override
    {
        // The base factory builds the brick; the check only reports a failed load, and the brick
        // is returned either way.
        RCPtr<HoloBoxBrick> brick = VehicleBrickFactory::makeBrickFromFile(path);
        if (!brick->hasVMProxy()) {
            ErrorLog::error("VehicleHoloBox: the vehicle %s could not be loaded and is left out.\n", path.c_str());
            EventQueue::post(event::Event(event::DoDisplayConsoleString, {}, {}, 0, 0, 0, 0, 0.0f,
                                          "Vehicle " + path + " is damaged and left out (see ombrix.log).\n"));
        }
        return brick;
    }
};

} // namespace

bool VehicleHoloBox::populate(const std::string& text) { return sendContentChange(text); }

bool VehicleHoloBox::populateForUser(const std::string& user)
{
    // Cleared first, so calling this again rebuilds the rows instead of adding to them.
    mAllRows = Rows();
    Row chassis;
    for (const char* path : {"Vehicles/HoverL.vmf", "Vehicles/WheelM.vmf"}) {
        RCPtr<VehicleBrick> brick(new ChassisBrick(path));
        // A chassis whose class does not load is skipped without a report, unlike the user's
        // vehicles.
        if (!brick->hasVMProxy())
            continue;
        brick->setSize(getHeight(), getHeight());
        chassis.push_back(brick);
    }
    mAllRows.add(0, "Chassis", chassis);
    // Without a user no vehicle files are searched: only the chassis row is filtered, and the
    // result is false.
    if (user.empty()) {
        filterLegalItems();
        return false;
    }
    std::set<std::string> files;
    // Each file with the vmf extension that the asset tree matches for "Vehicles/" plus the user
    // name; the set holds each path once.
    AssetTree::getInstance().findMatchingFiles("Vehicles/" + user, "vmf", files);
    drawFrameIfLoading();
    UserVehicleBrickFactory factory;
    populateComponents("", files, factory);
    return true;
}

bool VehicleHoloBox::handleComponentEvent(const event::Event& e)
{
    // An event the base class consumes ends here and skips the vehicle cases; every other event
    // ends in false.
    if (HoloBox::handleComponentEvent(e))
        return true;
    int32_t column = -1;
    int32_t row = -1;
    switch (e.type) {
    case event::UserVehicleDeleted:
        // The cell comes from the selection, not from the event's path: deleteSelectedVehicle
        // processes this event while the selection still holds the deleted brick.
        mNavigator.getSelectedCell(column, row);
        removeBrickAt(column, row);
        break;
    case event::UserVehicleRenamed: {
        std::vector<std::string> names;
        // renameFromField sends "old,new", and only the old path is used here: its brick is
        // removed, and this case adds no brick under the new name.
        tokenize(e.s, ",", names);
        if (!names.empty() && findBrick(HoloBoxBrick::brickPrefix() + names[0], column, row))
            removeBrickAt(column, row);
        break;
    }
    case event::ScenarioSelected:
        // The notifications go out anew for the new scenario.
        mNavigator.getSelectedCell(column, row);
        // Clearing to (-1, -1) first makes the same cell count as a new selection.
        selectCell(-1, -1, false);
        selectCell(column, row, false);
        break;
    case event::VehicleCompiled: vehicleCompiled(e.s); break;
    default: break;
    }
    return false;
}

void VehicleHoloBox::vehicleCompiled(const std::string& path)
{
    CallTrace trace("VehicleCompiled1", __FILE__, __LINE__);
    const std::string name = HoloBoxBrick::brickPrefix() + path;
    // A brick already shown only reloads its VM and stays in its row, even if its group now
    // differs.
    if (RCPtr<HoloBoxBrick> known = findBrickInAllRows(name)) {
        known->loadVM();
    } else {
        RCPtr<VehicleBrick> brick(new VehicleBrick(path));
        // A class that does not load adds nothing and leaves the rows unfiltered.
        if (!brick->hasVMProxy())
            return;
        Qelfunc<std::string> group(brick->getVM(), nullptr, std::string());
        group.call("getGroup");
        const std::string category = group.result().empty() ? std::string("Misc") : group.result();
        brick->setSize(getHeight(), getHeight());
        int32_t row = mAllRows.find(category);
        // An unknown category gets a new row at the end: with rows Chassis and Misc, Count() is 2,
        // so the new row is row 2.
        if (row < 0) {
            row = mAllRows.Count();
            mAllRows.add(row, category, Row());
        }
        if (row > 10)
            ErrorLog::error("VehicleHoloBox -- category = '%s', row=%d\n", category.c_str(), row);
        mAllRows[row].push_back(brick);
    }
    filterLegalItems();
}

void VehicleHoloBox::removeBrickAt(int32_t x, int32_t z)
{
    // The -1 of an empty selection also stops here.
    if (x < 0 || z <= 0)
        return;
    // A stale selection reaches here through UserVehicleDeleted: outside the rows, nothing.
    if (z >= mDisplayedBricks.Count()) {
        ErrorLog::error("VehicleHoloBox::removeBrickAt(): oldZ < static_cast<int>(mDisplayedBricks.size())\n");
        return;
    }
    const auto length = static_cast<int32_t>(mDisplayedBricks[z].size());
    if (x >= length) {
        ErrorLog::error("VehicleHoloBox::removeBrickAt(): oldX < static_cast<int>(mDisplayedBricks[oldZ].size())\n");
        return;
    }
    int32_t selectedColumn = -1;
    int32_t selectedRow = -1;
    mNavigator.getSelectedCell(selectedColumn, selectedRow);
    const bool wasSelected = selectedColumn == x && selectedRow == z;
    int32_t nextColumn = x;
    int32_t nextRow = z;
    // The selection steps left off the row's last brick. From a lone brick it stays in column 0 of
    // the same row, or moves to the row above when this is the last displayed row. With 4 rows and
    // a lone brick at (0, 3), the next cell is (0, 2); with 3 bricks and (2, 1) selected, it is
    // (1, 1).
    if (wasSelected && x >= length - 1) {
        if (x >= 1) {
            nextColumn = x - 1;
        } else {
            nextColumn = 0;
            nextRow = z < mDisplayedBricks.Count() - 1 ? z : z - 1;
        }
    }
    const RCPtr<HoloBoxBrick> brick = mDisplayedBricks[z][static_cast<size_t>(x)];
    // The brick is matched by identity across all rows because its displayed cell need not match
    // its place in mAllRows; only the first match is erased.
    for (int32_t r = 0; r < mAllRows.Count(); ++r) {
        Row& bricks = mAllRows[r];
        bool removed = false;
        for (auto it = bricks.begin(); it != bricks.end(); ++it)
            if (it->get() == brick.get()) {
                bricks.erase(it);
                removed = true;
                break;
            }
        if (removed)
            break;
    }
    filterLegalItems();
    if (wasSelected) {
        selectCell(-1, -1, false);
        selectCell(nextColumn, nextRow, false);
    }
}
