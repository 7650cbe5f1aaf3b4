#pragma once
// A line tested against the world: every visible object's union box outline and the
// arena's room boundaries. The nearest crossing wins; at equal distances the object
// visited first (the lowest object ID) keeps the hit.

#include <cstdint>
#include <vector>

#include "collide/LineSegment.h"
#include "util/math/Box.h"
#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"

class Arena;
class CollisionData;
class LineSegmentList;

class LineProbe {
public:
    LineProbe(const math::Point& start, const math::Point& end) : origin(start), delta(end - start) {}

    // On a hit `out` (when given) gets the fraction along the line, the crossing point and
    // the IDs (hit object, 0); without one nothing changes.
    bool collideWithVisibles(const std::vector<int32_t>& excluded, CollisionData* out) const;

    math::Point origin;
    math::Vector delta;
    bool bounded = true;
};

class LineVisiblesCollider : public UnaryObjectFunctor<Visible> {
public:
    LineVisiblesCollider(const LineProbe& probe, std::vector<int32_t> excluded);

    void apply(int32_t id, Visible& object) override;
    void testArena(Arena& arena);
    // Edges that stand for the object `id` (a room group, a hand-built outline).
    void testSegments(const LineSegmentList& segments, int32_t id);
    void testVisible(Visible& object);
    void testBox(const OrientedBox& box, int32_t id);
    bool isExcluded(int32_t id) const;

    bool hasHit() const { return mHit; }
    float getBestT() const { return mBestT; }
    const math::Point& getHitPoint() const { return mHitPoint; }
    int32_t getHitObject() const { return mHitObject; }
    // On a hit: out's fraction and point; true.
    bool reportHit(CollisionData& out) const;

private:
    // A candidate: replaces the hit only when strictly nearer.
    void consider(const LineSegmentList& segments, int32_t id);

    bool mHit = false;
    float mBestT = 0.0f;
    math::Point mHitPoint;
    int32_t mHitObject = 0;
    std::vector<int32_t> mExcluded;
    LineSegment mProbe;
};
