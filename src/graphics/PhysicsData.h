#pragma once
// The physical description that comes with a model file: the values of its physics chunk
// and the attach-point grids built from its "AP" meshes. Filled by the model reader, kept
// by the structure bank next to the model, read by vehicles, holders and the workshop.

#include "attachgrid/APGridList.h"
#include "util/math/Vector.h"

class PhysicsData {
public:
    PhysicsData() { reset(); }

    // Mass and the three scalars to 1, the four vectors to zero; the points stay.
    void reset();

    void setReferencePoint(const math::Point& p) { mReferencePoint = p; }
    void setInitialMotion(const math::Vector& v) { mInitialMotion = v; }
    void setInitialRotation(const math::Vector& v) { mInitialRotation = v; }
    void setRotationPoint(const math::Point& p) { mRotationPoint = p; }
    void setAcceleration(const math::Vector& v) { mAcceleration = v; }
    void setRotationAcceleration(const math::Vector& v) { mRotationAcceleration = v; }
    void setAccelerationPoint(const math::Point& p) { mAccelerationPoint = p; }
    // A mass of 0 or below comes from a model file: logged as an error, stored all the same.
    void setMass(float newMass);
    void setScalar2(float value) { mScalar2 = value; }
    void setScalar3(float value) { mScalar3 = value; }
    void setScalar4(float value) { mScalar4 = value; }
    void setAttachPointGrids(const APGridList& grids) { mAttachPointGrids = grids; }

    const math::Point& getReferencePoint() const { return mReferencePoint; }
    const math::Vector& getInitialMotion() const { return mInitialMotion; }
    const math::Vector& getInitialRotation() const { return mInitialRotation; }
    const math::Point& getRotationPoint() const { return mRotationPoint; }
    const math::Vector& getAcceleration() const { return mAcceleration; }
    const math::Vector& getRotationAcceleration() const { return mRotationAcceleration; }
    const math::Point& getAccelerationPoint() const { return mAccelerationPoint; }
    float getMass() const { return mMass; }
    float getScalar2() const { return mScalar2; }
    float getScalar3() const { return mScalar3; }
    float getScalar4() const { return mScalar4; }
    APGridList& getAPGridList() { return mAttachPointGrids; }
    const APGridList& getAPGridList() const { return mAttachPointGrids; }

private:
    math::Point mReferencePoint;
    math::Vector mInitialMotion{0.0f, 0.0f, 0.0f};
    math::Vector mInitialRotation{0.0f, 0.0f, 0.0f};
    math::Point mRotationPoint;
    math::Vector mAcceleration{0.0f, 0.0f, 0.0f};
    math::Vector mRotationAcceleration{0.0f, 0.0f, 0.0f};
    math::Point mAccelerationPoint;
    float mMass = 1.0f;
    float mScalar2 = 1.0f;
    float mScalar3 = 1.0f;
    float mScalar4 = 1.0f;
    APGridList mAttachPointGrids;
};
