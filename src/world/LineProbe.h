#pragma once
// A line tested against the world: every visible object's union box outline and the
// arena's room boundaries. The nearest crossing wins; at equal distances the object
// visited first (the lowest object ID) keeps the hit.

#include <cstdint>
#include <vector>

#include "collide/LineHitSearch.h"
#include "util/math/Vector.h"
#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"

class Arena;
class CollisionData;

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

class LineVisiblesCollider : public UnaryObjectFunctor<Visible>, public LineHitSearch {
public:
    LineVisiblesCollider(const LineProbe& probe, std::vector<int32_t> excluded);

    void apply(int32_t id, Visible& object) override;
    void testArena(Arena& arena);
    void testVisible(Visible& object);
};
