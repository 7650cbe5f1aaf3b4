/*
 * Snaps position and velocity, and rounds the yaw rate to the nearest 1/16384.
 */
#include "physics/KinematicsData.h"

#include <cmath>

void KinematicsData::snap()
{
    frame.position.snapToGrid();
    VLinear.snapToGrid();
    VRotational = std::floor(VRotational * 16384.0f + 0.5f) * 0.00006103515625f;
}
