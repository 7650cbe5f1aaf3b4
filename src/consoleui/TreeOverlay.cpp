/*
 * A function-local static pointer holds the overlay; it starts null, and both functions below read
 * and replace it.
 */
#include "consoleui/TreeOverlay.h"

namespace {

TreeOverlay*& currentTreeOverlay()
{
    static TreeOverlay* overlay = nullptr;
    return overlay;
}

} // namespace

TreeOverlay* treeOverlay() { return currentTreeOverlay(); }

TreeOverlay* installTreeOverlay(TreeOverlay* overlay)
{
    TreeOverlay* previous = currentTreeOverlay();
    currentTreeOverlay() = overlay;
    return previous;
}
