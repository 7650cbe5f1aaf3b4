#pragma once
// The edges of an outline in the ground plane: a box outline, a room's boundary faces or a
// hand-built polygon. Edge crossings find collisions; a ray's crossings find containment.

#include <cstddef>
#include <vector>

#include "collide/LineSegment.h"

class CollisionData;
class OrientedBox;

class LineSegmentList {
public:
    LineSegmentList() = default;
    // The four edges of the box outline (corners 0, 2, 6, 4 and 0 again); for an axis-aligned
    // box they run clockwise seen from above, so their normals point outwards.
    explicit LineSegmentList(const OrientedBox& box);

    void add(const LineSegment& segment) { mSegments.push_back(segment); }
    void append(const LineSegmentList& other);
    // The probe against every edge: the mean of the crossing points, the normalised sum of the
    // crossed edges' normals and the least parameter along the probe. Without a hit `out`
    // holds the origin, (1, 0, 0) and 99.
    bool intersectSegment(const LineSegment& probe, CollisionData& out) const;
    // This list (the obstacle) against every edge of `other` (the mover's outline): only
    // crossing edges count (the mean crossing point, the normalised sum of the crossed
    // edges' normals, fraction -1).
    bool collideEdges(const LineSegmentList& other, CollisionData& out) const;
    // collideEdges; and two lists of four edges (box outlines) also collide when one lies
    // wholly inside the other, with that one's first point and normal (1, 0, 0).
    bool collide(const LineSegmentList& other, CollisionData& out) const;
    // Even-odd count of the edges crossed by the ray of length 1000 towards +x.
    bool contains(const math::Point& p) const;
    std::size_t size() const { return mSegments.size(); }
    const std::vector<LineSegment>& segments() const { return mSegments; }

private:
    std::vector<LineSegment> mSegments;
};
