/*
 * Collects one collision record per unordered object pair and dispatches each to the per-object
 * and per-pair script handlers.
 */
#include "world/CollisionManager.h"

#include <algorithm>

#include "world/CollisionMaps.h"

CollisionPairKey makePairKey(int32_t a, int32_t b) { return {std::min(a, b), std::max(a, b)}; }

void CollisionManager::recordCollision(const CollisionData& record)
{
    // (5, 3) and (3, 5) both key as (3, 5); a later record for the pair overwrites the earlier
    // one.
    mPending[makePairKey(record.objectA, record.objectB)] = record;
}

void CollisionManager::processCollisions()
{
    // Handlers may record or look up collisions: dispatch from a map of our own.
    std::map<CollisionPairKey, CollisionData> pending;
    // The swap empties mPending, so records made by handlers wait for the next call.
    pending.swap(mPending);
    for (const auto& [key, record] : pending) {
        setCurrentCollision(record);
        Collision1Map::getInstance()->invokeHandlers(key.first);
        Collision1Map::getInstance()->invokeHandlers(key.second);
        Collision2Map::getInstance()->invokeHandlers(key.first, key.second);
    }
}
