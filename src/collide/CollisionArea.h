#pragma once
// The 2D collision primitives of one world object. The area keeps clones of what is added
// and owns them; copying an area clones every primitive.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "collide/CollisionPrimitive2D.h"

class CollisionArea {
public:
    CollisionArea() = default;
    CollisionArea(const CollisionArea& other) { *this = other; }
    CollisionArea& operator=(const CollisionArea& other);
    virtual ~CollisionArea() = default;

    // Adds a clone; returns its ID.
    int32_t addPrimitive(const CollisionPrimitive2D& primitive);
    // The last primitive with the ID, or null.
    CollisionPrimitive2D* findPrimitive(int32_t id) const;
    bool anyEnabled() const;
    // The enclosure of the enabled primitives' boxes; the default box without any.
    OrientedBox getUnionBounds() const;
    // Places every primitive, enabled or not, by the owner's frame.
    void updatePlacement(const CoordFrame& parent);
    // The enabled primitives in order, each into the same record; the first hit ends the test.
    bool collideWithSegments(const LineSegmentList& obstacle, CollisionData& out);
    bool collideWithBox(const OrientedBox& box, CollisionData& out);
    // The enabled primitives' outlines, then their union box in standard colour 15; nothing
    // when none is enabled.
    void debugDraw() const;
    void clear() { mPrimitives.clear(); }
    std::size_t size() const { return mPrimitives.size(); }

private:
    std::vector<std::unique_ptr<CollisionPrimitive2D>> mPrimitives;
};
