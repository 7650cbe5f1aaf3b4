#pragma once
// One state record of a rigid body: placement, linear velocity (world frame), yaw rate and
// the simulation time it belongs to.

#include "util/math/CoordFrame.h"

class KinematicsData {
public:
    KinematicsData() = default;
    KinematicsData(const KinematicsData&) = default;
    KinematicsData& operator=(const KinematicsData&) = default;
    virtual ~KinematicsData() = default;

    void zeroVelocity() { VLinear = math::ZERO_VECTOR; }
    void zeroRotation() { VRotational = 0.0f; }
    // Position, velocity and yaw rate to the nearest multiple of 1/16384, so that every
    // run reproduces the same state from the same inputs.
    void snap();

    CoordFrame frame;
    math::Vector VLinear{0.0f, 0.0f, 0.0f};
    float VRotational = 0.0f;
    double TickTime = 0.0;
};
