#pragma once
// Keeps one collision record per pair of objects during a tick and, after the collider
// passes, hands each record to the scripts: it becomes the current collision that the
// collision natives read, and the handlers of either object and of the pair run.

#include <cstdint>
#include <map>
#include <utility>

#include "collide/CollisionData.h"
#include "util/Singleton.h"

// (smaller ID, larger ID): the order of the two objects does not matter.
using CollisionPairKey = std::pair<int32_t, int32_t>;
CollisionPairKey makePairKey(int32_t a, int32_t b);

class CollisionManager : public Singleton<CollisionManager> {
public:
    static CollisionManager* getInstance() { return instance(); }

    // Replaces a record already kept for the same pair in this tick.
    void recordCollision(const CollisionData& record);
    // In ascending pair order: current := the record, then the handlers of the smaller ID,
    // of the larger ID and of the pair. The records are forgotten afterwards; the current
    // collision stays until another replaces it.
    void processCollisions();
    void setCurrentCollision(const CollisionData& record) { mCurrent = record; }
    const CollisionData& getCurrentCollision() const { return mCurrent; }
    std::size_t pendingCount() const { return mPending.size(); }

private:
    CollisionData mCurrent;
    std::map<CollisionPairKey, CollisionData> mPending;
};
