#pragma once
// The rigid-body state and integrator of a moving object. The body moves freely in three
// dimensions but turns only about the world up axis. It keeps the state being built in this
// tick (current) and the committed state of the last tick (previous), accumulates forces in
// the body frame and the world frame and a torque, and integrates them once per tick with a
// semi-implicit Euler step.

#include "physics/KinematicsData.h"

class Kinematics {
public:
    Kinematics() = default;
    Kinematics(const Kinematics&) = default;
    Kinematics& operator=(const Kinematics&) = default;
    virtual ~Kinematics() = default;

    KinematicsData& current() { return mCurrent; }
    const KinematicsData& current() const { return mCurrent; }
    KinematicsData& previous() { return mPrevious; }
    const KinematicsData& previous() const { return mPrevious; }
    // previous := current (the state of this tick becomes the committed one).
    void commit() { mPrevious = mCurrent; }

    // The current linear velocity, clamped to length 5.0; a non-finite vector is refused.
    void setVelocity(const math::Vector& v);
    // Non-finite values are refused (logged); the state stays finite.
    void setRotationalVelocity(float rate);
    void setBodyMass(float mass) { mBodyMass = mass; }
    float getBodyMass() const { return mBodyMass; }
    void setChildMass(float mass) { mChildMass = mass; }
    float getChildMass() const { return mChildMass; }
    void setMomentOfInertia(float moment) { mMomentOfInertia = moment; }
    float getMomentOfInertia() const { return mMomentOfInertia; }
    float getTotalMass() const { return mBodyMass + mChildMass; }
    double getLastStepTime() const { return mCurrent.TickTime - mPrevious.TickTime; }

    // Forces. A non-finite direction or magnitude is refused with an error line.
    void addLocalForce(const math::Vector& direction, const float& magnitude);
    void addWorldForce(const math::Vector& direction, const float& magnitude);
    void addTorque(const math::Vector& axis, const float& magnitude);
    // A body-frame force at a body point: its yaw torque, then the force.
    void ApplyLocalForce(const math::Vector& forceNormal, const float& magnitude, const math::Point& localPoint);
    void applyAirDrag(float coefficient, float angleOffset, const math::Point* localPoint);
    void applyRotationalDrag(float length, float height, float offset, float dragConstant);
    const math::Vector& getTorque() const { return mTorque; }
    void setTorque(const math::Vector& torque);
    const math::Vector& getLocalLinearForce() const { return mLocalLinearForce; }
    const math::Vector& getWorldLinearForce() const { return mWorldLinearForce; }
    // Forces and torque to zero (after each tick).
    void clearForces();
    void clearReactions();
    void addReactionForce(const math::Vector& force);
    void addReactionTorque(float s);

    // Derived values.
    math::Vector computeWorldForce() const;
    math::Vector getHorizontalForce() const;
    math::Vector getHorizontalAcceleration() const;
    // The world velocity of a body point, from the previous record.
    math::Vector getVelocityAtPoint(const math::Point& localPoint) const;
    // The world force acting at a body point, from the current frame.
    math::Vector getForceAtPoint(const math::Point& localPoint) const;
    // Rotates v into the body frame of the current frame; returns v.
    math::Vector& worldToLocal(math::Vector& v) const;

    // Tick operations.
    void integrate(double time);
    void settle();
    void snapState();
    void storeLastInsideFrame() { mLastInsideFrame = mCurrent.frame; }
    const CoordFrame& getLastInsideFrame() const { return mLastInsideFrame; }
    void resetToLastInsideFrame();
    void dump() const;

private:
    // False (logged, the object stopped at its previous frame) when the previous linear or
    // the current rotational velocity is not a finite number.
    bool checkFinite(const char* failure);

    KinematicsData mCurrent;
    KinematicsData mPrevious;
    CoordFrame mLastInsideFrame;
    math::Vector mLocalLinearForce{0.0f, 0.0f, 0.0f};
    math::Vector mWorldLinearForce{0.0f, 0.0f, 0.0f};
    math::Vector mStepForce{0.0f, 0.0f, 0.0f};
    math::Vector mTorque{0.0f, 0.0f, 0.0f};
    float mBodyMass = 1.0f;
    float mChildMass = 0.0f;
    float mMomentOfInertia = 0.25f;
    math::Vector mReactionForce{0.0f, 0.0f, 0.0f};
    math::Vector mReactionTorque{0.0f, 0.0f, 0.0f};
};

// True when all three components are finite numbers.
bool isFiniteVector(const math::Triple& v);
