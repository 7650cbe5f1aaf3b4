#pragma once
// The nearest crossing of a line with sets of edges (room walls, box outlines). Candidates
// are offered in turn; one replaces the hit only when strictly nearer, so at equal distances
// the candidate offered first keeps it. Candidates of excluded IDs are skipped.

#include <cstdint>
#include <vector>

#include "collide/LineSegment.h"
#include "util/math/Box.h"

class CollisionData;
class LineSegmentList;

class LineHitSearch {
public:
    // The line from `start` along `delta`.
    LineHitSearch(const math::Point& start, const math::Vector& delta, std::vector<int32_t> excluded = {});

    // Edges that stand for the object `id` (a room group, a hand-built outline).
    void testSegments(const LineSegmentList& segments, int32_t id);
    void testBox(const OrientedBox& box, int32_t id);
    bool isExcluded(int32_t id) const;

    bool hasHit() const { return mHit; }
    float getBestT() const { return mBestT; }
    const math::Point& getHitPoint() const { return mHitPoint; }
    int32_t getHitObject() const { return mHitObject; }
    // On a hit: out's fraction and point; true.
    bool reportHit(CollisionData& out) const;

protected:
    // A candidate whatever the excluded list holds.
    void consider(const LineSegmentList& segments, int32_t id);

private:
    bool mHit = false;
    float mBestT = 0.0f;
    math::Point mHitPoint;
    int32_t mHitObject = 0;
    std::vector<int32_t> mExcluded;
    LineSegment mProbe;
};
