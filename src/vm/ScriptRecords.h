#pragma once
// Native forms of the small script records that natives take and return: cones, lines and
// boxes, visual properties of primitives and descriptions of world objects. Shared by the
// natives and the world's primitives.

#include <cstdint>

#include "util/Color.h"
#include "util/math/Vector.h"

struct Cone2D {
    float spreadAngle = 45.0f; // degrees; the edges lie at direction -/+ half of it
    float direction = 0.0f;    // degrees
    float range = 1.0f;
    int32_t numPoints = 3;
};

// A line (two ends and a width) or a box (opposite corners with z 0, and 1).
struct Line2D {
    math::Point p1;
    math::Point p2;
    int32_t value = 0;
};

struct VisualProperties {
    Color color1{8}; // standard colour 8, white
    Color color2{8};
    int32_t fadeMode = 1;
    float fadeTime = 0.0f;
    float runningTime = 0.0f;
    bool fading = false;
    bool reversed = false;
};

struct EntityDescription {
    int32_t objectID = 0;
    math::Point position;
    uint8_t isVehicle = 0;
    uint8_t isSlowProjectile = 0;
    uint8_t isArena = 0;
    uint8_t sameTeam = 0;
    uint8_t valid = 0;
};
