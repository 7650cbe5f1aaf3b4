/*
 * Implements line probing against the world. ObjectPool visits each visible object and passes it
 * to the collider's apply. Arenas contribute their merged room walls, and other objects contribute
 * the outline of their enabled collision boxes' union. The collider keeps the strictly nearest
 * crossing, and collideWithVisibles reports it.
 */
#include "collide/LineProbe.h"

#include <algorithm>

#include "collide/CollisionData.h"
#include "collide/LineSegmentList.h"
#include "world/Arena.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"

bool LineProbe::collideWithVisibles(const std::vector<int32_t>& excluded, CollisionData* out) const
{
    LineVisiblesCollider collider(*this, excluded);
    // Calls apply once for each visible object. The collider accumulates its state across all of
    // these calls.
    ObjectPool::forEachVisible(collider);
    // When bounded, a fraction above 1 means the crossing lies beyond the end point, and it is
    // rejected.
    if (!collider.hasHit() || (bounded && collider.getBestT() > 1.0f))
        return false;
    if (out != nullptr) {
        out->setFraction(collider.getBestT());
        out->setPoint(collider.getHitPoint());
        // The second ID is always 0.
        out->setIDs(collider.getHitObject(), 0);
    }
    return true;
}

LineVisiblesCollider::LineVisiblesCollider(const LineProbe& probe, std::vector<int32_t> excluded)
    : mHitPoint(probe.origin),
      mExcluded(std::move(excluded)),
      mProbe(probe.origin.x, probe.origin.y, probe.origin.x + probe.delta.x, probe.origin.y + probe.delta.y)
{
}

void LineVisiblesCollider::apply(int32_t, Visible& object)
{
    // Arenas are routed by their dynamic type. An arena object is never tested by its own
    // collision box.
    if (auto* arena = dynamic_cast<Arena*>(&object))
        testArena(*arena);
    else
        testVisible(object);
}

void LineVisiblesCollider::testArena(Arena& arena)
{
    // Every room's edges are merged into one list, so the whole arena is a single candidate under
    // its own ID.
    LineSegmentList walls;
    for (const LineSegmentList& room : arena.getRoomBoundaries())
        walls.append(room);
    // The arena is tested whatever the excluded list holds.
    consider(walls, arena.getObjectID());
}

void LineVisiblesCollider::testSegments(const LineSegmentList& segments, int32_t id)
{
    if (!isExcluded(id))
        consider(segments, id);
}

void LineVisiblesCollider::consider(const LineSegmentList& segments, int32_t id)
{
    CollisionData r;
    if (!segments.intersectSegment(mProbe, r))
        return;
    if (mHit && !(r.getT() < mBestT))
        return;
    mHit = true;
    mBestT = r.getT();
    mHitPoint = mProbe.pointAt(mBestT);
    mHitObject = id;
}

void LineVisiblesCollider::testVisible(Visible& object)
{
    const CollisionArea& area = object.getCollisionArea();
    // An area with nothing enabled is skipped. Otherwise its union box would be the default box.
    if (area.anyEnabled())
        testBox(area.getUnionBounds(), object.getObjectID());
}

void LineVisiblesCollider::testBox(const OrientedBox& box, int32_t id)
{
    if (!isExcluded(id))
        consider(LineSegmentList(box), id);
}

bool LineVisiblesCollider::isExcluded(int32_t id) const
{
    // ID −1 is never excluded, even when the list contains it.
    return id != -1 && std::find(mExcluded.begin(), mExcluded.end(), id) != mExcluded.end();
}

bool LineVisiblesCollider::reportHit(CollisionData& out) const
{
    // Sets only the fraction and the point; the IDs and the normal in `out` are left as they were.
    if (!mHit)
        return false;
    out.setFraction(mBestT);
    out.setPoint(mHitPoint);
    return true;
}
