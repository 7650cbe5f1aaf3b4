#pragma once
// Particle effects: systems of camera-facing squares that a generator emits, a mover moves,
// a killer removes, a forger recolours and resizes and a drawer draws; each component is
// configured by a one-line description text. The module uses util, graphics, camera,
// platforms (the GL table) and world (objects that effects follow, the clock, the camera).

#include "util/Color.h"
#include "util/math/Vector.h"

// One element of a system's pool.
struct Particle {
    math::Point position;
    math::Vector velocity;
    float birthTime = 0.0f;
    float size = 0.0f;
    Color color;
};
