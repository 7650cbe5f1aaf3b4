#pragma once
// Every world object belongs to the pool and is named by an object ID (1..32000). Code
// keeps IDs, not pointers: a lookup of an ID that is gone throws ObjectIDException. The
// class pools "Visible", "Moving" and "Thinking" hold the IDs the tick passes visit.
// Deletion is deferred to the tick; only the pool deletes world objects.

#include <cstdint>
#include <set>
#include <string>

#include "world/UnaryObjectFunctor.h"

class Visible;
class Moving;
class Thinking;

class ObjectPool {
public:
    ObjectPool() = delete;

    static constexpr int32_t MIN_ID = 1;
    static constexpr int32_t MAX_ID = 32000;

    // The object's master ID (its existing one, else a new one) added to the Visible pool
    // and stored into the object; 0 (logged, nothing changed) when every ID is in use.
    static int32_t Register(Visible& object);
    // The same for the Moving pool; the ID is not stored into the object.
    static int32_t Register(Moving& object);
    // Adds an already valid ID to a class pool; false (logged) for 0 or an invalid ID.
    static bool RegisterVisible(int32_t id);
    static bool RegisterMoving(int32_t id);
    static bool RegisterThinking(int32_t id);

    // Throw ObjectIDException when the ID is not valid or its object is not of the class.
    static Visible& getVisible(int32_t id);
    static Moving& getMoving(int32_t id);
    static Thinking& getThinking(int32_t id);
    // The object of a valid ID, or null.
    static AbstractWorldObject* find(int32_t id);

    // Marks a Visible dead; the tick's expiry step deletes it.
    static bool MarkForDeletion(int32_t id);
    static bool DeleteObject(int32_t id);
    static bool removeObject(int32_t id, bool deleteObject);
    // Deletes every object (descending ID order) and restarts the IDs at 1.
    static void cleanup();

    // Ascending ID order over a copy of the pool: objects made during the pass are not
    // visited, objects deleted during it are skipped.
    static void forEachVisible(UnaryObjectFunctorBase& functor);
    static void forEachMoving(UnaryObjectFunctorBase& functor);
    static void forEachThinking(UnaryObjectFunctorBase& functor);

    static int32_t count();
    static const std::set<int32_t>& visibleIDs();
    static const std::set<int32_t>& movingIDs();
    static const std::set<int32_t>& thinkingIDs();
};
