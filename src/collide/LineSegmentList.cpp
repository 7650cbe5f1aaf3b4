/*
 * Builds edge lists from box outlines or single segments and tests them in the ground plane.
 * intersectSegment runs one probe against every edge, collideEdges feeds each edge of another list
 * through intersectSegment and averages what comes back, and collide adds a containment test for
 * two boxes whose edges never cross.
 */
#include "collide/LineSegmentList.h"

#include "collide/CollisionData.h"
#include "util/math/Box.h"

LineSegmentList::LineSegmentList(const OrientedBox& box)
{
    const BoxOutline outline(box, nullptr, nullptr);
    mSegments.reserve(4);
    // For k = 3 the second point is corner 0 again, so the fourth edge closes the outline.
    for (int k = 0; k < 4; ++k) {
        const math::Point& a = outline.getPoint(k);
        const math::Point& b = outline.getPoint(k + 1);
        mSegments.emplace_back(a.x, a.y, b.x, b.y);
    }
}

void LineSegmentList::append(const LineSegmentList& other)
{
    mSegments.insert(mSegments.end(), other.mSegments.begin(), other.mSegments.end());
}

bool LineSegmentList::intersectSegment(const LineSegment& probe, CollisionData& out) const
{
    int count = 0;
    math::Point sumPoint;
    math::Vector sumNormal(1.0f, 0.0f, 0.0f);
    // 99 is left only when nothing crosses; the first crossing overwrites it directly.
    float minFraction = 99.0f;
    for (const LineSegment& edge : mSegments) {
        // The parameter read back from out is along the probe, so minFraction ends as the crossing
        // nearest the probe's start.
        if (!edge.intersect(probe, out))
            continue;
        if (count == 0) {
            minFraction = out.getT();
            sumPoint = out.getPoint();
            sumNormal = edge.getNormal();
        } else {
            if (out.getT() < minFraction)
                minFraction = out.getT();
            sumPoint += out.getPoint();
            sumNormal += edge.getNormal();
        }
        ++count;
    }
    // A single edge's normal is already unit length and a single point needs no averaging. Two
    // crossed edges with normals (0, 1, 0) and (1, 0, 0) sum to (1, 1, 0), normalised to about
    // (0.707, 0.707, 0).
    if (count > 1) {
        sumPoint /= static_cast<float>(count);
        sumNormal.normalizeSafe();
    }
    out.setPoint(sumPoint);
    out.setNormal(sumNormal);
    out.setFraction(minFraction);
    return count > 0;
}

bool LineSegmentList::collideEdges(const LineSegmentList& other, CollisionData& out) const
{
    int count = 0;
    math::Point sumPoint;
    math::Vector sumNormal(1.0f, 0.0f, 0.0f);
    for (const LineSegment& edge : other.mSegments) {
        CollisionData r;
        // Each probe edge adds one already averaged point, so crossings are weighted per edge of
        // other: points (0, 0) and (2, 0) on one edge and (4, 0) on another give (1, 0) and (4,
        // 0), whose mean is (2.5, 0).
        if (!intersectSegment(edge, r))
            continue;
        if (count == 0) {
            sumPoint = r.getPoint();
            sumNormal = r.getNormal();
        } else {
            sumPoint += r.getPoint();
            sumNormal += r.getNormal();
        }
        ++count;
    }
    if (count > 1) {
        sumPoint /= static_cast<float>(count);
        sumNormal.normalizeSafe();
    }
    out.setPoint(sumPoint);
    out.setNormal(sumNormal);
    out.setFraction(-1.0f);
    return count > 0;
}

bool LineSegmentList::collide(const LineSegmentList& other, CollisionData& out) const
{
    if (collideEdges(other, out))
        return true;
    // Two box outlines whose edges never cross are either apart or one lies wholly inside the
    // other, so one corner of each settles it.
    if (mSegments.size() != 4 || other.mSegments.size() != 4)
        return false;
    math::Point p = mSegments.front().pointAt(0.0f);
    // out keeps the normal and fraction that the failed collideEdges wrote; only the point
    // changes.
    if (other.contains(p)) {
        out.setPoint(p);
        return true;
    }
    p = other.mSegments.front().pointAt(0.0f);
    if (contains(p)) {
        out.setPoint(p);
        return true;
    }
    return false;
}

bool LineSegmentList::contains(const math::Point& p) const
{
    int crossings = 0;
    for (const LineSegment& edge : mSegments)
        if (edge.crossesRayFrom(p))
            ++crossings;
    // A point inside a box crosses one edge on the way towards +x (odd, true); a point to the left
    // of the box crosses two (even, false).
    return (crossings % 2) == 1;
}
