/*
 * Reports the design being placed, which here is always null.
 */
#include "consoleox/CurrentDesign.h"

const CSSWiringState* currentPlacementDesign() { return nullptr; }
