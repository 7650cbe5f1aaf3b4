#pragma once
// The friction settings shared by every chassis of a kind, read once per program run from
// the settings store (or built-in points when a setting does not exist): the wheels' roll
// curve and rotation factor, the treads' rotation curve and the hover curve. Each curve maps
// a speed (or a torque, for the treads) to a coefficient.

#include <string>

#include "util/math/FrictionCurve.h"

namespace chassis {

// Blank-separated points, each "x,y"; a point that does not split into exactly two parts at
// the comma, or whose numbers are not finite, is skipped (the latter with a warning).
FrictionCurve parseFrictionCurve(const std::string& text);

const FrictionCurve& wheelRollCurve();
const FrictionCurve& treadRotationCurve();
const FrictionCurve& hoverCurve();
// The wheels' rotation friction factor: read again on every call while it is 0.
float wheelRotationFriction();

// Forgets what was read, so that the next use reads the settings again (tests).
void resetFrictionSettings();

} // namespace chassis
