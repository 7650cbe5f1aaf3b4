/*
 * Implements the collision area. An area is an owning list of primitive clones; placement, hit
 * tests and drawing are passed on to the primitives in insertion order, and each operation other
 * than placement skips the disabled ones.
 */
#include "collide/CollisionArea.h"

#include "graphics/GraphicsDebug.h"

CollisionArea& CollisionArea::operator=(const CollisionArea& other)
{
    // The self-assignment guard matters: without it, clear() would destroy the very primitives
    // about to be cloned.
    if (this != &other) {
        mPrimitives.clear();
        mPrimitives.reserve(other.mPrimitives.size());
        for (const auto& p : other.mPrimitives)
            mPrimitives.push_back(p->clone());
    }
    return *this;
}

int32_t CollisionArea::addPrimitive(const CollisionPrimitive2D& primitive)
{
    mPrimitives.push_back(primitive.clone());
    // This is the clone's ID, which equals the source's ID because a clone keeps its source's ID.
    return mPrimitives.back()->getID();
}

CollisionPrimitive2D* CollisionArea::findPrimitive(int32_t id) const
{
    // Searching from the back makes the most recently added duplicate win.
    for (auto it = mPrimitives.rbegin(); it != mPrimitives.rend(); ++it)
        if ((*it)->getID() == id)
            return it->get();
    return nullptr;
}

bool CollisionArea::anyEnabled() const
{
    for (const auto& p : mPrimitives)
        if (p->isEnabled())
            return true;
    return false;
}

OrientedBox CollisionArea::getUnionBounds() const
{
    OrientedBox bounds;
    // The box is seeded from the first enabled primitive, so the default box never enters the
    // merge.
    bool first = true;
    for (const auto& p : mPrimitives) {
        if (!p->isEnabled())
            continue;
        if (first) {
            bounds = p->getBounds();
            first = false;
        } else {
            bounds.merge(p->getBounds());
        }
    }
    return bounds;
}

void CollisionArea::debugDraw() const
{
    // The early return keeps the default box from being drawn when nothing is enabled.
    if (!anyEnabled())
        return;
    for (const auto& p : mPrimitives)
        if (p->isEnabled())
            p->debugDraw();
    graphics::drawDebugBox(getUnionBounds(), Color(15));
}

void CollisionArea::updatePlacement(const CoordFrame& parent)
{
    // Disabled primitives are placed too, so one that is re-enabled later is already at its
    // current position.
    for (const auto& p : mPrimitives)
        p->updatePlacement(parent);
}

bool CollisionArea::collideWithSegments(const LineSegmentList& obstacle, CollisionData& out)
{
    for (const auto& p : mPrimitives)
        if (p->isEnabled() && p->collideWithSegments(obstacle, out))
            return true;
    return false;
}

bool CollisionArea::collideWithBox(const OrientedBox& box, CollisionData& out)
{
    for (const auto& p : mPrimitives)
        if (p->isEnabled() && p->collideWithBox(box, out))
            return true;
    return false;
}
