#pragma once
// Where the console tests place their components: a frame at (x, 0, z) of the panel.

#include "util/math/CoordFrame.h"

namespace consoletest {

inline CoordFrame at(float x, float z) { return CoordFrame(x, 0.0f, z, math::Vector(1, 0, 0), math::Vector(0, 0, 1)); }

} // namespace consoletest
