#pragma once
// The player's robot in a running scenario: a moving object that runs its own class in a
// vehicle machine and holds its components. Its drive model is a separate chassis (hover,
// four-wheel or treads) that the tick asks for forces, friction and motion.

#include <cstdint>
#include <memory>

#include "vm/VmData.h"
#include "world/Chassis.h"
#include "world/ComponentHolder.h"
#include "world/Moving.h"
#include "world/Thinking.h"

class Vehicle : public Moving, public Thinking, public ComponentHolder {
public:
    // Starts with a hovercraft chassis.
    Vehicle();
    // Copies the three bases; the copy gets a chassis of its own of the same kind and settings.
    Vehicle(const Vehicle& other);
    Vehicle& operator=(const Vehicle&) = delete;
    // Leaves the arena's team records, tells each component "VehicleDead", drops the chassis.
    ~Vehicle() override;

    std::unique_ptr<Visible> clone() const override { return std::make_unique<Vehicle>(*this); }
    // Chassis forces, friction, then the chassis' own motion or free integration.
    void integrate(double time) override;
    // The components' total weight is also the body's carried mass.
    void setWeight(float weight) override;
    // A vehicle's machine knows its chassis.
    void createVM() override;

    // Replaces the chassis (0 hovercraft, 1 four-wheel, 2 treads; any other number is
    // logged and gives a hovercraft), keeping the wheel base and length.
    void setChassis(int32_t type);
    Chassis* getChassis() { return mChassis.get(); }
    // The chassis object of the vehicle's machine; an empty value (logged) when the machine
    // is not a vehicle's.
    VmData& getChassisObject();

private:
    std::unique_ptr<Chassis> mChassis;
    VmData mNoChassisObject;
};
