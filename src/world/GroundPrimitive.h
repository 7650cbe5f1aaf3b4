#pragma once
// The base of the flat shapes drawn for scripts (cones and lines): their highlight is their
// box moved to the object's place but not turned with it.

#include "world/VisiblePrimitive.h"

class GroundPrimitive : public VisiblePrimitive {
public:
    void drawBoxes() override;

protected:
    GroundPrimitive() = default;
    GroundPrimitive(const GroundPrimitive&) = default;
};
