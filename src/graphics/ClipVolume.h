#pragma once
// The view volumes of the portal visibility pass: planes, and the four-sided volume seen
// from the camera or through a portal quad, with the tests that cull rooms' groups, models
// and faces and the world's objects against it.

#include "util/math/Box.h"
#include "util/math/CoordFrame.h"
#include "util/math/Vector.h"

namespace graphics {

class Group;
class Model;

class Plane {
public:
    Plane() = default;
    // Through three points, facing along (b - a) x (c - a).
    Plane(const math::Point& a, const math::Point& b, const math::Point& c);
    // A normal of (nearly) zero length becomes (1, 0, 0), logged.
    Plane(const math::Vector& normal, float d);

    float signedDistance(const math::Point& p) const { return normal.x * p.x + normal.y * p.y + normal.z * p.z + d; }
    // Strictly in front: a point on the plane is not.
    bool isInFront(const math::Point& p) const { return signedDistance(p) > 0.0f; }

    math::Vector normal{1.0f, 0.0f, 0.0f};
    float d = 0.0f;
};

class ClipVolume {
public:
    ClipVolume();
    // The camera's view pyramid from its view frame and its vertical and horizontal fields
    // of view in degrees, with the front plane through the eye.
    ClipVolume(const CoordFrame& view, float fieldOfView, float horizontalFieldOfView);
    // The pyramid from `eye` through the portal's single quad (`parent` is not used).
    ClipVolume(const ClipVolume& parent, Model& portal, const math::Point& eye);
    ClipVolume(const ClipVolume&) = default;
    // Copies the side planes, the eye and the colours; the front plane stays.
    ClipVolume& operator=(const ClipVolume& other);

    bool containsPoint(const math::Point& p) const;
    bool intersectsSphere(const math::Point& centre, float radius) const;
    bool intersectsBox(const OrientedBox& box) const;
    bool intersectsQuad(const math::Point& c0, const math::Point& c1, const math::Point& c2,
                        const math::Point& c3) const;

    // Marks what of the hierarchy the volume sees: visible flags of groups and models,
    // hidden flags and index lists of faces. Keyframed nodes are always visible.
    void markGroupVisibility(Group& group, bool forced) const;
    void markModelVisibility(Model& model, bool forced) const;

    // Debug drawing of the volume's four side planes.
    void draw(bool fill) const;

    Plane top, bottom, left, right;
    bool frontEnabled = false;
    Plane front;
    math::Point eye{1.0f, 0.0f, 0.0f};
    float colours[4][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};

private:
    void logSelfTest(const char* what, const math::Point& p) const;
    void setColours(const float (&rgb)[4][3]);
};

} // namespace graphics
