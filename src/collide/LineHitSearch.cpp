/*
 * Implements the nearest-hit line search. Each candidate list is intersected with the 2D probe,
 * and the smallest fraction found so far is kept along with its point and its object ID.
 */
#include "collide/LineHitSearch.h"

#include <algorithm>

#include "collide/CollisionData.h"
#include "collide/LineSegmentList.h"

// The probe keeps only x and y. The hit point starts at `start`, so getHitPoint() before any hit
// returns the line's origin.
LineHitSearch::LineHitSearch(const math::Point& start, const math::Vector& delta, std::vector<int32_t> excluded)
    : mHitPoint(start), mExcluded(std::move(excluded)), mProbe(start.x, start.y, start.x + delta.x, start.y + delta.y)
{
}

void LineHitSearch::testSegments(const LineSegmentList& segments, int32_t id)
{
    if (!isExcluded(id))
        consider(segments, id);
}

void LineHitSearch::testBox(const OrientedBox& box, int32_t id)
{
    if (!isExcluded(id))
        consider(LineSegmentList(box), id);
}

void LineHitSearch::consider(const LineSegmentList& segments, int32_t id)
{
    CollisionData r;
    if (!segments.intersectSegment(mProbe, r))
        return;
    // The test is strict: a candidate with a fraction equal to the current best is ignored.
    if (mHit && !(r.getT() < mBestT))
        return;
    mHit = true;
    mBestT = r.getT();
    mHitPoint = mProbe.pointAt(mBestT);
    mHitObject = id;
}

bool LineHitSearch::isExcluded(int32_t id) const
{
    // ID −1 is never excluded, even when the list contains it.
    return id != -1 && std::find(mExcluded.begin(), mExcluded.end(), id) != mExcluded.end();
}

bool LineHitSearch::reportHit(CollisionData& out) const
{
    if (!mHit)
        return false;
    // Sets only the fraction and the point; the IDs and the normal in `out` are left as they were.
    out.setFraction(mBestT);
    out.setPoint(mHitPoint);
    return true;
}
