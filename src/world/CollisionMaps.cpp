/*
 * Finds handler lists by object ID or by normalized pair key and forwards removal and invocation
 * to them. A lookup never creates an entry, so an object or pair without a list makes both calls
 * do nothing.
 */
#include "world/CollisionMaps.h"

namespace {

template <class Map, class Key>
HandlerList* findList(Map& lists, const Key& key)
{
    auto it = lists.find(key);
    return it == lists.end() ? nullptr : &it->second;
}

} // namespace

void Collision1Map::removeHandler(int32_t objectID, const VmData& handler)
{
    if (HandlerList* list = findList(mLists, objectID))
        list->removeHandler(handler);
}

void Collision1Map::invokeHandlers(int32_t objectID)
{
    // The list runs over a copy of its handlers, so handlers may change it.
    if (HandlerList* list = findList(mLists, objectID))
        list->invokeHandlers();
}

void Collision2Map::removeHandler(int32_t id1, int32_t id2, const VmData& handler)
{
    // makePairKey orders the IDs, so (b, a) finds handlers that were added as (a, b).
    if (HandlerList* list = findList(mLists, makePairKey(id1, id2)))
        list->removeHandler(handler);
}

void Collision2Map::invokeHandlers(int32_t id1, int32_t id2)
{
    if (HandlerList* list = findList(mLists, makePairKey(id1, id2)))
        list->invokeHandlers();
}
