#pragma once
// A displacement covered in a given time with constant acceleration up to the half-way time
// and the same deceleration after it; every motion starts from rest. Times are milliseconds
// of the real-time clock behind the event queue (it does not stop when the game pauses).

#include <cstdint>

#include "util/math/Vector.h"

class EasedVectorMotion {
public:
    EasedVectorMotion() = default;

    // Stops any motion and places the committed position.
    void setPosition(const math::Vector& position);
    void setPosition(float x, float y, float z) { setPosition(math::Vector(x, y, z)); }
    // Starts a motion over v lasting `seconds` (> 0); a running motion is completed first.
    void moveBy(const math::Vector& v, float seconds);
    void moveBy(float x, float y, float z, float seconds) { moveBy(math::Vector(x, y, z), seconds); }
    void update();
    void updateTo(int32_t ms);
    // The committed position plus the displacement reached at the last update.
    math::Vector getPosition() const;
    bool isAtRest() const;

    // The clock's milliseconds since its start.
    static int32_t now();

private:
    math::Vector mPosition{0.0f, 0.0f, 0.0f};
    math::Vector mOffset{0.0f, 0.0f, 0.0f};
    math::Vector mVelocity{0.0f, 0.0f, 0.0f};
    math::Vector mAcceleration{0.0f, 0.0f, 0.0f};
    int32_t mHalfTime = -1;
    int32_t mEndTime = -1;
    int32_t mStartTime = -1;
};
