/*
 * Switches the door's portal off once its closing animation finishes.
 */
#include "world/Door.h"

#include "graphics/Portal.h"

void Door::drawOpaque()
{
    if (animationJustFinished("closeDoor") && mPortal != nullptr)
        mPortal->setEnabled(false);
    Visible::drawOpaque();
}
