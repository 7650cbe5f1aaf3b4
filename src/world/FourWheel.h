#pragma once
// The wheeled chassis (bicycle model): each tick applies lateral grip, rolling friction and
// the engine force, then moves the vehicle itself, straight ahead when the wheels point
// almost straight, otherwise along the circle that the steering angle and the axle distance
// give. The yaw rate follows from the speed and the circle, so the vehicle does not skid;
// the torque the wheels would need is kept as a reaction for the collision response. While
// the vehicle is colliding the chassis does nothing and free integration moves it.

#include "util/math/Vector.h"
#include "world/Chassis.h"

class FourWheel : public Chassis {
public:
    void applyForces(double time) override;
    // True unless the vehicle is colliding.
    bool integrate(double time) override;
    void applyFriction(double) override {}
    std::unique_ptr<Chassis> clone() const override { return std::make_unique<FourWheel>(*this); }
    int32_t getType() const override { return CHASSIS_FOUR_WHEEL; }

    // Degrees, positive to the left, clamped to the turning limit; used from the next force pass.
    virtual void setSteeringAngle(float degrees);
    // The angle in use (not the requested one).
    virtual float getSteeringAngle() const { return mActualSteeringAngle; }
    // Stored when at least 0; a negative value is ignored.
    virtual void setMaxAcceleration(float acceleration);
    // Percent, clamped to [-100, 100]; used from the next force pass.
    virtual void setThrottle(float percent);
    // The requested throttle.
    virtual float getThrottle() const { return mThrottle; }
    // A negative value is logged and stored all the same.
    void setMaxTurningAngle(float newTurningAngle);
    void setTurnRate(float newTurnRate);

    float getRequestedSteeringAngle() const { return mSteeringAngle; }
    float getMaxTurningAngle() const { return mMaxTurningAngle; }
    float getTurnRate() const { return mTurnRate; }
    float getMaxAcceleration() const { return mMaxAcceleration; }
    float getUsedThrottle() const { return mUsedThrottle; }
    float getTurningRadius() const { return mTurningRadius; }
    const math::Point& getCircleCentre() const { return mCircleCentre; }
    bool isMovingForward() const { return mMovingForward; }

    // Into (-pi, pi] (pi as the float 3.1415927).
    static void wrapAngle(float& angle);

private:
    void applyEngineForce(Vehicle& vehicle);
    void applyRollingFriction(Vehicle& vehicle, const math::Vector& rolling, const math::Point& axle, float dt);
    void updateYawRate(Vehicle& vehicle, double dt);
    void updateStraightVelocity(Vehicle& vehicle, double dt);
    void moveStraight(Vehicle& vehicle, double dt);
    math::Vector getForwardAcceleration(Vehicle& vehicle) const;
    void updateCircleVelocity(Vehicle& vehicle, double dt);
    void projectVehicleInCircle(Vehicle& vehicle, double dt);

    math::Point mCircleCentre{0.0f, 0.0f, 0.0f};
    // Both start at 0: the yaw update reads the radius before the first circle step, and a
    // script may drive before it sets the acceleration.
    float mTurningRadius = 0.0f;
    float mTurnRate = 30.0f;
    float mMaxAcceleration = 0.0f;
    float mSteeringAngle = 0.0f;
    float mActualSteeringAngle = 0.0f;
    float mMaxTurningAngle = 50.0f;
    float mThrottle = 0.0f;
    float mUsedThrottle = 0.0f;
    bool mMovingForward = true;
};
