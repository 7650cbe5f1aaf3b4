/*
 * Tests a line probe against every registered visible object by walking the pool with a collider
 * that keeps the nearest hit, then reports that hit through CollisionData. The collider tests the
 * arena against its room boundaries and any other visible against the union box of its collision
 * areas, and only when at least one area is enabled.
 */
#include "world/LineProbe.h"

#include "collide/CollisionData.h"
#include "collide/LineSegmentList.h"
#include "world/Arena.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"

bool LineProbe::collideWithVisibles(const std::vector<int32_t>& excluded, CollisionData* out) const
{
    LineVisiblesCollider collider(*this, excluded);
    ObjectPool::forEachVisible(collider);
    // With bounded set, a hit past the end point (fraction above 1) counts as no hit. An unbounded
    // probe accepts a hit at any distance along the ray.
    if (!collider.hasHit() || (bounded && collider.getBestT() > 1.0f))
        return false;
    if (out != nullptr) {
        out->setFraction(collider.getBestT());
        out->setPoint(collider.getHitPoint());
        out->setIDs(collider.getHitObject(), 0);
    }
    return true;
}

LineVisiblesCollider::LineVisiblesCollider(const LineProbe& probe, std::vector<int32_t> excluded)
    : LineHitSearch(probe.origin, probe.delta, std::move(excluded))
{
}

void LineVisiblesCollider::apply(int32_t, Visible& object)
{
    if (auto* arena = dynamic_cast<Arena*>(&object))
        testArena(*arena);
    else
        testVisible(object);
}

void LineVisiblesCollider::testArena(Arena& arena)
{
    LineSegmentList walls;
    for (const LineSegmentList& room : arena.getRoomBoundaries())
        walls.append(room);
    // The arena is tested whatever the excluded list holds.
    consider(walls, arena.getObjectID());
}

void LineVisiblesCollider::testVisible(Visible& object)
{
    const CollisionArea& area = object.getCollisionArea();
    if (area.anyEnabled())
        testBox(area.getUnionBounds(), object.getObjectID());
}
