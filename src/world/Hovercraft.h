#pragma once
// The hover chassis, every vehicle's first: no drive of its own (components push it), only
// air drag on its faces, rotational drag against its yaw rate, and a hover friction that
// grows with the speed. The vehicle then moves by free integration.

#include "world/Chassis.h"

class Hovercraft : public Chassis {
public:
    // Reads the script's "getDragConstant"; the constant stays when the call fails.
    void attachScript(VirtualMachine& machine, VmData& chassisObject) override;
    void applyForces(double time) override;
    bool integrate(double) override { return false; }
    void applyFriction(double time) override;
    std::unique_ptr<Chassis> clone() const override { return std::make_unique<Hovercraft>(*this); }
    int32_t getType() const override { return CHASSIS_HOVERCRAFT; }

    float getDragConstant() const { return mDragConstant; }

private:
    float mDragConstant = 1.0f;
};
