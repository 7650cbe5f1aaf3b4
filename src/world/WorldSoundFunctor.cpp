/*
 * Looks up an object's current position by ID in the object pool. A stale-ID exception becomes a
 * logged warning and a false return.
 */
#include "world/WorldSoundFunctor.h"

#include "util/ErrorLog.h"
#include "world/ObjectIDException.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"

bool WorldSoundFunctor::getObjectPosition(int32_t objectId, math::Point& position)
{
    try {
        position = ObjectPool::getVisible(objectId).getPosition().position;
        return true;
    } catch (const ObjectIDException&) {
        ErrorLog::warning("WorldSoundFunctor::getObjectPosition(): Couldn't get visible from object id (%d)\n",
                          objectId);
        return false;
    }
}
