#pragma once
// Developer drawing aids: arrows in world space with a lifetime in frames (debug vectors)
// and the outline of an oriented box in its mid-plane with ticks that show its facing.

#include "util/Color.h"
#include "util/math/Box.h"
#include "util/math/Vector.h"

namespace graphics {

// Appends an arrow from `base` along `vector`, shown for `frames` frames (a negative count
// never expires).
void addDebugVector(const math::Point& base, const math::Vector& vector, const Color& colour, int frames);
void drawDebugVectors();
// Counts every arrow's frames down once; arrows whose count reaches 0 go.
void expireDebugVectors();
int debugVectorCount();
// Removes every arrow (tests; arrows of negative count never expire).
void clearDebugVectors();

// Leaves blending and depth testing off for whoever draws next.
void drawDebugBox(const OrientedBox& box, const Color& colour);

} // namespace graphics
