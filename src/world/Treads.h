#pragma once
// The tracked chassis: a left and a right tread, each driven toward a target speed set from
// a throttle percentage; the speed difference turns the vehicle. Each tick applies, at each
// tread, the force that would bring that side to its tread's velocity within the step, and a
// friction torque against the yaw rate; the vehicle then moves by free integration.

#include "world/Chassis.h"

class Treads : public Chassis {
public:
    void applyForces(double time) override;
    bool integrate(double) override { return false; }
    void applyFriction(double time) override;
    std::unique_ptr<Chassis> clone() const override { return std::make_unique<Treads>(*this); }
    int32_t getType() const override { return CHASSIS_TREADS; }

    // Percent, clamped to [-100, 100]. A tread that stops, starts or reverses first stops
    // the vehicle's rotation and commits its kinematic state.
    void setLeftTreadThrottle(float percent);
    void setRightTreadThrottle(float percent);
    // Both treads' speed at throttle 100; below 0 becomes 0. Current speeds are kept.
    void setMaxTreadSpeed(float speed);
    void setMaxTreadAcceleration(float acceleration) { mMaxTreadAcceleration = acceleration; }

    float getLeftTreadSpeed() const { return mLeftTreadSpeed; }
    float getRightTreadSpeed() const { return mRightTreadSpeed; }
    float getLeftMaxSpeed() const { return mLeftMaxSpeed; }
    float getRightMaxSpeed() const { return mRightMaxSpeed; }
    float getMaxTreadAcceleration() const { return mMaxTreadAcceleration; }

private:
    // The parent vehicle and the step to `time`; null when it is colliding or the step is
    // not positive (logged).
    Vehicle* steppedVehicle(const char* operation, double time, double& dt) const;
    void setTreadThrottle(float percent, float& speed, float maxSpeed);
    // The force bringing the body point's velocity (heading frame) to the tread's speed.
    void driveTread(Vehicle& vehicle, const math::Point& point, const math::Vector& velocity, float speed,
                    float dt);

    float mLeftTreadSpeed = 0.0f;
    float mRightTreadSpeed = 0.0f;
    float mLeftMaxSpeed = 10.0f;
    float mRightMaxSpeed = 10.0f;
    float mMaxTreadAcceleration = 5.0f;
};
