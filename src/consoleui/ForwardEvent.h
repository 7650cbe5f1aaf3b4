#pragma once
// Composites pass their children's changes on as their own: a copy of the event with the
// composite as sender and its parent as target, queued.

#include "consoleui/ConsoleComponent.h"

inline void forwardToParent(ConsoleComponent& from, const event::Event& e)
{
    event::Event copy(e);
    copy.sender = from.getName();
    copy.target = from.getParentName();
    from.sendEvent(copy, false);
}
