#pragma once

#include "util/math/Vector.h"

class Matrix4;

// A position with a forward and an up direction. Neither direction has to be
// unit length; the operations that touch `up` keep it perpendicular to
// `forward`. The side direction is computed where needed.
class CoordFrame {
public:
    math::Point position;
    math::Vector forward;
    math::Vector up{0.0f, 0.0f, 1.0f};

    CoordFrame() = default;
    // Position = translation, forward = first basis column, up = third basis
    // column through setUp.
    explicit CoordFrame(const Matrix4& transform);
    CoordFrame(float x, float y, float z, const math::Vector& newForward,
               const math::Vector& newUp);
    CoordFrame(const math::Point& newPosition, const math::Vector& newForward,
               const math::Vector& newUp);

    // Takes the part of `newUp` perpendicular to forward (scaled by
    // |forward|^2); nothing changes when it is (nearly) parallel to forward.
    CoordFrame& setUp(const math::Vector& newUp);
    CoordFrame& setForward(const math::Vector& newForward);
    CoordFrame& setHeading(float angle);
    CoordFrame& move(const math::Vector& delta);
    CoordFrame& moveAlong(const math::Vector& direction, float distance);
    CoordFrame& yaw(float angle);
    CoordFrame& pitch(float angle);
    CoordFrame& roll(float angle);
    CoordFrame& rotate(const math::Vector& axis, float angle);
    CoordFrame& rotateAngles(float azimuthChange, float polarChange);
    CoordFrame& lookAt(const math::Point& target);
};
