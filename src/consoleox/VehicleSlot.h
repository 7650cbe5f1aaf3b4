#pragma once
// The console widget of one team slot on the vehicle screen: the slot area with the chassis
// of the slot's vehicle (ContainedVehicleSlot) between a previous and a next button that
// cycle through the vehicles offered for the slot. Layouts create it as
// "<type>_Slot_<team>_<slot>"; the match maker fills its list.

#include <cstdint>
#include <string>

#include "consoleox/ContainedVehicleSlot.h"
#include "consoleui/Button.h"
#include "consoleui/CompositeComponent.h"

class VehicleSlot : public CompositeComponent {
public:
    VehicleSlot(int32_t team, int32_t slot);
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;

    void setStatus(int32_t type) { mSlot->setStatus(type); }
    void setHighlighted(bool flag) { mSlot->setHighlighted(flag); }
    bool isEditable() const;
    void clearVehicles() { mSlot->clearVehicles(); }
    void addVehicle(int32_t type, const std::string& path, bool makeCurrent)
    {
        mSlot->addVehicle(type, path, makeCurrent);
    }
    void setCurrentVehicleName(const std::string& path) { mSlot->setCurrentVehicleName(path); }
    // The current entry's vehicle type (the frame follows setStatus).
    void setCurrentVehicleType(int32_t type) { mSlot->setCurrentVehicleType(type); }

    ContainedVehicleSlot& getContainedSlot() { return *mSlot; }
    Button& getPrevButton() { return *mPrev; }
    Button& getNextButton() { return *mNext; }

private:
    // Shows, enables and labels the buttons for the slot's list.
    void updateButtons();

    RCPtr<Button> mPrev;
    RCPtr<Button> mNext;
    RCPtr<ContainedVehicleSlot> mSlot;
    // The child the last flyover named (one of the three above), or null.
    ConsoleComponent* mFlyover = nullptr;
};
