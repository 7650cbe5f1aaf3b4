#pragma once
// Script handlers of collisions: per object (Collision1Map) and per pair of objects
// (Collision2Map, where (a, b) and (b, a) name the same list).

#include <cstdint>
#include <map>

#include "util/Singleton.h"
#include "world/CollisionManager.h"
#include "world/HandlerList.h"

class Collision1Map : public Singleton<Collision1Map> {
public:
    static Collision1Map* getInstance() { return instance(); }
    void addHandler(int32_t objectID, const VmData& handler) { mLists[objectID].addHandler(handler); }
    // A list that becomes empty stays in the map.
    void removeHandler(int32_t objectID, const VmData& handler);
    void invokeHandlers(int32_t objectID);
    void clear() { mLists.clear(); }
    std::size_t size() const { return mLists.size(); }

private:
    std::map<int32_t, HandlerList> mLists;
};

class Collision2Map : public Singleton<Collision2Map> {
public:
    static Collision2Map* getInstance() { return instance(); }
    void addHandler(int32_t id1, int32_t id2, const VmData& handler) { mLists[makePairKey(id1, id2)].addHandler(handler); }
    void removeHandler(int32_t id1, int32_t id2, const VmData& handler);
    void invokeHandlers(int32_t id1, int32_t id2);
    void clear() { mLists.clear(); }
    std::size_t size() const { return mLists.size(); }

private:
    std::map<CollisionPairKey, HandlerList> mLists;
};
