#pragma once
// The least of the scene camera that the world keeps today: its frame and projection
// values. The camera subsystem fills in applying it to GL and the moves that input and
// scripts make.

#include <cstdint>

#include "util/math/CoordFrame.h"

class Camera {
public:
    CoordFrame frame;
    float fieldOfView = 55.0f;
    float aspect = 1.33f;
    float nearPlane = 10.0f;
    float farPlane = 1000.0f;
    int32_t width = 640;
    int32_t height = 480;
};
