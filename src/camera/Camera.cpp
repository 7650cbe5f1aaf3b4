/*
 * Holds a camera's frame and perspective settings and loads them into the GL matrices. apply sets
 * the projection, then builds the rotation part of the view matrix from the normalised forward and
 * up vectors and hands it to GLStateCache with the negated position. viewMatrix is only valid
 * after apply; construction and assignment reset it to identity.
 */
#include "camera/Camera.h"

#include <cmath>

#include "graphics/GLStateCache.h"
#include "platforms/GLEntryPoints.h"
#include "util/ErrorLog.h"

Camera::Camera()
{
    frame.position = math::Point(0.0f, 0.0f, 0.0f);
    frame.forward = math::Vector(1.0f, 0.0f, 0.0f);
    frame.setUp(math::Vector(0.0f, 0.0f, 1.0f));
    resetViewMatrix();
}

Camera::Camera(const CoordFrame& newFrame, const math::Vector& up, float newFieldOfView, float newAspect,
               float newNearClip, float newFarClip)
    : frame(newFrame), fieldOfView(newFieldOfView), aspect(newAspect), nearClip(newNearClip), farClip(newFarClip)
{
    frame.setUp(up);
    resetViewMatrix();
}

Camera::Camera(const Camera& other)
    : frame(other.frame), fieldOfView(other.fieldOfView), aspect(other.aspect), nearClip(other.nearClip),
      farClip(other.farClip)
{
    resetViewMatrix();
}

Camera& Camera::operator=(const Camera& other)
{
    frame = other.frame;
    fieldOfView = other.fieldOfView;
    aspect = other.aspect;
    nearClip = other.nearClip;
    farClip = other.farClip;
    resetViewMatrix();
    return *this;
}

void Camera::resetViewMatrix()
{
    // Entries 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so this sets the identity.
    for (int i = 0; i < 16; ++i)
        viewMatrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

float Camera::getHorizontalFieldOfView() const
{
    // Example: a 90 degree vertical field and aspect 2 give tan 45 times 2, which is 2; atan(2) is
    // about 63.43, so the answer is about 126.87 degrees.
    return radToDeg(2.0f * std::atan(std::tan(degToRad(fieldOfView) / 2.0f) * aspect));
}

// With up (0,0,1) and forward (1,0,0), the cross product is (0,1,0).
void Camera::moveLeft(float distance) { frame.moveAlong(math::cross(frame.up, frame.forward), distance); }

void Camera::apply()
{
    GLStateCache::setMatrixMode(GL_PROJECTION);
    applyProjection();
    GLStateCache::setMatrixMode(GL_MODELVIEW);

    // Normalising a zero-length vector would divide by zero, so the view matrix keeps its previous
    // value instead.
    if (frame.forward.lengthSquared() == 0.0f || frame.up.lengthSquared() == 0.0f) {
        ErrorLog::warning("Camera::apply: the camera's forward or up vector has zero length; the view is left "
                          "unchanged.\n");
        return;
    }
    math::Vector f(frame.forward);
    f.normalize();
    math::Vector u(frame.up);
    u.normalize();
    const math::Vector s = math::cross(u, f);
    // Column-major; the rows are -s, u, -f.
    const float m[16] = {-s.x, u.x, -f.x, 0.0f, -s.y, u.y, -f.y, 0.0f, -s.z, u.z, -f.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 16; ++i)
        viewMatrix[i] = m[i];
    GLStateCache::setViewMatrix(viewMatrix, -frame.position.x, -frame.position.y, -frame.position.z);
}

void Camera::applyProjection()
{
    GLStateCache::setMatrixMode(GL_PROJECTION);
    // c is the cotangent of half the field. Example: 90 degrees gives c = 1, and aspect 2 gives
    // p[0] = 0.5.
    const float c = 1.0f / std::tan(degToRad(fieldOfView / 2.0f));
    float p[16] = {};
    p[0] = c / aspect;
    p[5] = c;
    // Example: near 1 and far 100 give p[10] = 101 / -99, about -1.02, and p[14] = 200 / -99,
    // about -2.02.
    p[10] = (nearClip + farClip) / (nearClip - farClip);
    p[11] = -1.0f;
    p[14] = 2.0f * nearClip * farClip / (nearClip - farClip);
    // glMultMatrixf multiplies onto the current projection matrix rather than replacing it.
    glTable().glMultMatrixf(p);
    GLStateCache::setMatrixMode(GL_MODELVIEW);
}
