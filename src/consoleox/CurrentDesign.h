#pragma once
// The design being edited, as the workshop's bricks need it: the placement side of the
// match maker's current slot.

class CSSWiringState;

// Null while no slot holds a design (the match maker's slots keep none yet).
const CSSWiringState* currentPlacementDesign();
