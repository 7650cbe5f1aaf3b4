#pragma once
// A small live view of the vehicle being chosen: the current slot's vehicle (mode 1) or a
// chassis picked in the holo box (mode 2), turning at 120 degrees a second, with a caption.

#include <string>

#include "consoleui/ConsoleComponent.h"

class SlowableClock;

namespace graphics {
class Structure;
}

class VehiclePIP : public ConsoleComponent {
public:
    enum Mode { Nothing = 0, SlotVehicle = 1, Chassis = 2 };

    VehiclePIP() = default;
    RCOBJECT_DELETE_SELF()

    void drawSelf() override;
    bool handleComponentEvent(const event::Event& event) override;

    // The slot's vehicle of the chassis model (an empty name blanks the view).
    void showSlotVehicle(const std::string& chassisModelName, const std::string& vehicleName);
    // A chassis or saved vehicle picked in the holo box.
    void showChassis(const std::string& chassisModelName);

    // The clock whose frame time turns the model (not owned); null: the process clock.
    void setClock(SlowableClock* clock) { mClock = clock; }

    int getMode() const { return mMode; }
    const std::string& getCaption() const { return mCaption; }
    float getAngle() const { return mAngle; }
    graphics::Structure* getModel() const { return mModel; }

private:
    int mMode = Nothing;
    graphics::Structure* mModel = nullptr; // held by the structure bank
    std::string mCaption;
    float mAngle = 0.0f;
    bool mMissingModelLogged = false;
    SlowableClock* mClock = nullptr;
};
