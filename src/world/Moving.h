#pragma once
// A world object that moves under physics: a Visible that owns the rigid-body state and
// integrator. The tick projects its motion early, the colliders make it respond to
// contacts, and the finalising pass commits the state, snaps it to the grid and puts an
// object that has left the arena back where it last was inside.

#include "physics/Kinematics.h"
#include "world/Visible.h"

class Moving : public Visible {
public:
    Moving();
    Moving(const Moving&) = default;
    Moving& operator=(const Moving&) = default;
    ~Moving() override = default;

    std::unique_ptr<Visible> clone() const override { return std::make_unique<Moving>(*this); }
    bool collideWithVisible(Visible& other, CollisionData& data) override;
    bool collideWithMoving(Visible& other, CollisionData& data) override;
    // The forward direction is normalised; both kinematic frames take the placement.
    void setCoordFrame(const CoordFrame& frame) override;
    const CoordFrame& getCoordFrame() override { return mKinematics.current().frame; }
    CoordFrame getPosition() override { return mKinematics.current().frame; }
    // Moving objects show their models with a flat shadow.
    int32_t addVisModel(const std::string& modelFile, const CoordFrame* placement = nullptr,
                        PhysicsData* physics = nullptr, graphics::Structure* loaded = nullptr) override;
    // The collision box sits where the model sits.
    int32_t addModelWithCollision(const std::string& modelFile, PhysicsData* physics = nullptr,
                                  const CoordFrame* placement = nullptr,
                                  graphics::Structure* loaded = nullptr) override;

    virtual double getMotionTime() { return mKinematics.current().TickTime; }
    virtual void setMotionTime(float time) { mKinematics.current().TickTime = time; }
    // Integrates to `time` (seconds since the clock's reset), then settles.
    virtual void projectMotion(double time);
    virtual void applyProjectedPosition();
    virtual void FinalizeKinematics();
    virtual void resetToPreviousFrame() { mKinematics.resetToLastInsideFrame(); }
    virtual void afterFinalize();
    // Masses come from scripts and model files: a total mass or moment of inertia of 0 or
    // below would divide by zero, so such values are logged and replaced.
    virtual void setWeight(const float& weight);
    virtual float getBodyMass() { return mKinematics.getBodyMass(); }
    virtual void setChildMass(const float& mass);
    virtual float getChildMass() { return mKinematics.getChildMass(); }
    virtual float getTotalMass() { return mKinematics.getTotalMass(); }
    virtual void setMomentOfInertia(const float& moment);
    virtual void integrate(double time) { mKinematics.integrate(time); }
    virtual bool isColliding() { return mCollisionCounter != 0; }
    // True: colliding for this and the next tick; false: one tick less.
    virtual void setColliding(bool colliding);

    Kinematics& getKinematics() { return mKinematics; }
    math::Vector getVelocity() const { return mKinematics.current().VLinear; }
    math::Vector getVelocityAtPoint(const math::Point& localPoint) const
    {
        return mKinematics.getVelocityAtPoint(localPoint);
    }
    void setVelocity(const math::Vector& v) { mKinematics.setVelocity(v); }
    // Only the part about the up axis counts.
    void setRotationalVelocity(const math::Vector& axisRate);
    void applyLocalForce(const math::Vector& forceNormal, const float& magnitude, const math::Point& localPoint)
    {
        mKinematics.ApplyLocalForce(forceNormal, magnitude, localPoint);
    }

    // The least mass and moment of inertia that the setters store.
    static constexpr float MIN_MASS = 0.001f;

private:
    // A contact point in this object's own frame, pushed out to the bounding radius when it
    // lies (almost) on the vertical axis; `lever` gets (P.y, -P.x, 0).
    math::Point contactInBody(const math::Point& worldPoint, math::Vector& lever);
    void refreshPlacement();

    int32_t mCollisionCounter = 0;
    Kinematics mKinematics;
};
