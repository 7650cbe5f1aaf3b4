#pragma once
// The eye through which a 3D frame is drawn: a coordinate frame (eye, view direction, up)
// and a perspective projection. Applying it loads the projection into GL and hands the
// view transform to the GL state cache, from which the drawing passes take it.

#include "util/math/CoordFrame.h"

class Camera {
public:
    // Eye at the origin looking along +X, up +Z, 45 degrees, aspect 1.33, near 10, far 1000.
    Camera();
    Camera(const CoordFrame& frame, const math::Vector& up, float fieldOfView, float aspect, float nearClip,
           float farClip);
    // Copies take the frame and the projection; the view matrix starts again at identity.
    Camera(const Camera& other);
    Camera& operator=(const Camera& other);

    void setFrame(const CoordFrame& newFrame) { frame = newFrame; }
    void setUp(const math::Vector& up) { frame.setUp(up); }
    void setNearClip(float distance) { nearClip = distance; }
    void setFarClip(float distance) { farClip = distance; }
    void setFieldOfView(float degrees) { fieldOfView = degrees; }
    void setAspect(float ratio) { aspect = ratio; }
    float getFieldOfView() const { return fieldOfView; }
    float getAspect() const { return aspect; }
    float getNearClip() const { return nearClip; }
    float getFarClip() const { return farClip; }
    // 2 x atan(tan(fieldOfView / 2) x aspect), in degrees.
    float getHorizontalFieldOfView() const;

    // Free-look moves; each moves by exactly the distance whatever the direction's length.
    void rotateAngles(float azimuthChange, float polarChange) { frame.rotateAngles(azimuthChange, polarChange); }
    void pitch(float angle) { frame.pitch(angle); }
    void moveAlong(const math::Vector& direction, float distance) { frame.moveAlong(direction, distance); }
    void moveForward(float distance) { frame.moveAlong(frame.forward, distance); }
    void moveBackward(float distance) { moveForward(-distance); }
    // Along up x forward, the left of the view.
    void moveLeft(float distance);
    void moveRight(float distance) { moveLeft(-distance); }
    void moveUp(float distance) { frame.moveAlong(frame.up, distance); }

    // Multiplies the projection onto GL's projection matrix and sets the cache's view
    // matrix. A zero-length forward or up vector leaves the view as it was (logged).
    void apply();
    // Multiplies the perspective projection onto the current projection matrix.
    void applyProjection();

    const float* getViewMatrix() const { return viewMatrix; }

    CoordFrame frame;
    float fieldOfView = 45.0f;
    float aspect = 1.33f;
    float nearClip = 10.0f;
    float farClip = 1000.0f;

private:
    void resetViewMatrix();

    float viewMatrix[16];
};
