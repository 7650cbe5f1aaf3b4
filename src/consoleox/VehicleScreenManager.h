#pragma once
// The vehicle screen's manager: which vehicle goes into which slot of the selected
// scenario. It follows the slot widgets and the picks in the vehicle holo box ("vehicleHB"),
// keeps the name and description fields, the vehicle-name labels of the component and
// wiring screens and the editing controls in step with the current slot, renames and
// describes the player's own vehicles, deletes them and empties slots. It also owns the
// chassis a user may build on: a chassis granted by a scenario or the "grantChassis"
// command is written first into the user's record ("chas1", "chas2", ... without gaps),
// and the default list of the nine chassis fills the record of a new user.
//
// Screen events (VehicleScreenManager.cpp), chassis grants (VehicleChassisGrants.cpp).

#include <memory>
#include <string>
#include <vector>

#include "consoleox/HoloScreenManager.h"

class Button;
class EditComponent;
class EditField;
class Label;
class TextBoxUI;
class VehicleBrick;
class VehicleHoloBox;
class VehicleSlot;

class VehicleScreenManager : public HoloScreenManager {
public:
    // Created on first use.
    static VehicleScreenManager* getInstance();
    static void destroyInstance();

    ~VehicleScreenManager() override = default;
    VehicleScreenManager(const VehicleScreenManager&) = delete;
    VehicleScreenManager& operator=(const VehicleScreenManager&) = delete;

    // Never claims an event.
    bool handleEvent(const event::Event& event) override;
    // The holo box's lookups, then the screen's (a missing component is logged); false when
    // they were made before.
    bool findLayoutComponents() override;

    void showVehicleName(const std::string& name);
    void enableEditing();
    void disableEditing();
    bool isEditingEnabled() const { return mEditingEnabled; }
    VehicleSlot* getCurrentSlotWidget() const { return mCurrentSlotWidget; }

    // Replaces the list's contents by the nine default chassis.
    static void getDefaultChassisList(std::vector<std::string>& list);
    // Puts the chassis first in the current user's list and refills the vehicle holo box; a
    // chassis the user holds already is logged and changes nothing. Always true.
    bool grantNewChassis(const std::string& chassis);

private:
    VehicleScreenManager();

    // The component and wiring buttons and the two fields follow the flag.
    void setEditing(bool on);
    void showDescription(const std::string& description);
    void clearFields();
    // Deletes the selected user vehicle's files and empties the slots holding it.
    void deleteSelectedVehicle();
    void renameFromField(const std::string& typed);
    void storeDescription();

    VehicleSlot* mCurrentSlotWidget = nullptr;
    EditField* mNameField = nullptr;
    TextBoxUI* mDescriptionField = nullptr;
    Button* mComponentButton = nullptr;
    Button* mWiringButton = nullptr;
    Button* mDeleteButton = nullptr;
    Button* mClearSlotButton = nullptr;
    Label* mComponentNameLabel = nullptr;
    Label* mWiringNameLabel = nullptr;
    VehicleHoloBox* mHoloBox = nullptr;
    bool mEditingEnabled = false;
};

// A slot widget's selection (SlotVehicleSelected with team * 256 + slot, not 0): makes the
// slot current and answers its vehicle's design name and description and the widget.
bool decodeSlotVehicleSelected(const event::Event& event, std::string& name, std::string& description,
                               VehicleSlot*& widget);
// A pick of a vehicle or chassis brick in the holo box (MajorChange from a VehicleBrick):
// the brick's class name and description and the brick.
bool decodeVehicleBrickPicked(const event::Event& event, std::string& name, std::string& description,
                              VehicleBrick*& brick);

// Registers "grantChassis".
void registerVehicleScreenCommands();
