/*
 * Keeps one process-wide pointer to the installed WorldLinks and falls back to a static do-nothing
 * StandInWorldLinks while none is installed.
 */
#include "world/WorldLinks.h"

namespace {

StandInWorldLinks& standIn()
{
    static StandInWorldLinks links;
    return links;
}

WorldLinks*& current()
{
    static WorldLinks* links = nullptr;
    return links;
}

} // namespace

WorldLinks& worldLinks()
{
    WorldLinks* links = current();
    return links != nullptr ? *links : standIn();
}

WorldLinks* installWorldLinks(WorldLinks* links)
{
    WorldLinks* previous = current();
    current() = links;
    return previous;
}
