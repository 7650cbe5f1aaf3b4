#pragma once
// Makes a design the match maker's current slot vehicle (team 1, slot 1), as a screen sees it
// after a slot was picked.

#include <gtest/gtest.h>

#include "consoleox/MatchMaker.h"

inline void installDesign(const RCPtr<WiringState>& design)
{
    MatchMaker& maker = *MatchMaker::getInstance();
    maker.getSlots().clear();
    MatchSlot slot;
    slot.team = 1;
    slot.slot = 1;
    slot.wiringState = design;
    maker.getSlots().push_back(slot);
    EXPECT_TRUE(maker.setCurrentSlot(1, 1));
}
