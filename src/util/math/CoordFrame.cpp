/*
 * Keeps a position with forward and up directions and changes them in place; each mutator returns
 * *this so calls chain. setUp is the one step that derives up from forward, so after setForward,
 * setHeading or lookAt change forward, a caller wanting up perpendicular again calls setUp. The
 * turning methods rotate one or both directions about axes taken from the frame itself through
 * Vector::rotateVector.
 */
#include "util/math/CoordFrame.h"

#include "util/math/Matrix.h"

namespace {

constexpr float PARALLEL_EPSILON = 0.0001f;

} // namespace

CoordFrame::CoordFrame(const Matrix4& transform)
    : position(transform.getTranslation()), forward(transform.getColumn(0)), up()
{
    setUp(transform.getColumn(2));
}

CoordFrame::CoordFrame(float x, float y, float z, const math::Vector& newForward,
                       const math::Vector& newUp)
    : position(x, y, z), forward(newForward), up()
{
    setUp(newUp);
}

CoordFrame::CoordFrame(const math::Point& newPosition, const math::Vector& newForward,
                       const math::Vector& newUp)
    : position(newPosition), forward(newForward), up()
{
    setUp(newUp);
}

CoordFrame& CoordFrame::setUp(const math::Vector& newUp)
{
    // Example: forward (2,0,0) and newUp (1,0,1) give side (0,2,0) and up (0,0,4), the
    // perpendicular part (0,0,1) times |forward|^2 = 4.
    const math::Vector side = math::cross(newUp, forward);
    // The test is on |newUp| |forward| times the sine of their angle, so short vectors count as
    // parallel sooner.
    if (side.length() < PARALLEL_EPSILON) {
        return *this;
    }
    up = math::cross(forward, side);
    return *this;
}

CoordFrame& CoordFrame::setForward(const math::Vector& newForward)
{
    forward = newForward;
    return *this;
}

CoordFrame& CoordFrame::setHeading(float angle)
{
    forward.setAzimuth(angle);
    return *this;
}

CoordFrame& CoordFrame::move(const math::Vector& delta)
{
    position += delta;
    return *this;
}

CoordFrame& CoordFrame::moveAlong(const math::Vector& direction, float distance)
{
    // setLength goes through normalizeSafe: a direction of length 0.00001 or less gives a zero
    // step and no move.
    math::Vector step(direction);
    step.setLength(distance);
    position += step;
    return *this;
}

CoordFrame& CoordFrame::yaw(float angle)
{
    up.rotateVector(forward, angle);
    return *this;
}

CoordFrame& CoordFrame::pitch(float angle)
{
    const math::Vector side = math::cross(forward, up);
    side.rotateVector(forward, angle);
    side.rotateVector(up, angle);
    return *this;
}

CoordFrame& CoordFrame::roll(float angle)
{
    forward.rotateVector(up, angle);
    return *this;
}

CoordFrame& CoordFrame::rotate(const math::Vector& axis, float angle)
{
    axis.rotateVector(up, angle);
    axis.rotateVector(forward, angle);
    return *this;
}

CoordFrame& CoordFrame::rotateAngles(float azimuthChange, float polarChange)
{
    forward.rotateAngles(azimuthChange, polarChange);
    up.rotateAngles(azimuthChange, polarChange);
    return *this;
}

CoordFrame& CoordFrame::lookAt(const math::Point& target)
{
    forward = target - position;
    return *this;
}
