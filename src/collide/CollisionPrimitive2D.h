#pragma once
// A 2D collision shape of a world object, placed relative to its owner. Areas keep clones;
// a clone keeps the ID of its source, so scripts name a primitive by the ID the add
// operation returned.

#include <cstdint>
#include <memory>

#include "util/math/Box.h"
#include "util/math/CoordFrame.h"

class CollisionData;
class LineSegmentList;

class CollisionPrimitive2D {
public:
    CollisionPrimitive2D();
    virtual ~CollisionPrimitive2D() = default;

    virtual std::unique_ptr<CollisionPrimitive2D> clone() const = 0;
    virtual void setLocalFrame(const CoordFrame& frame);
    virtual int32_t getID() const { return mID; }
    // The primitive's world box after the last placement.
    virtual OrientedBox getBounds() const = 0;
    virtual void setEnabled(bool enabled) { mEnabled = enabled; }
    virtual bool isEnabled() const { return mEnabled; }
    // The owner's frame, or the local frame placed by it.
    virtual const CoordFrame& computeWorldFrame(const CoordFrame& parent);
    // The developer outline of the primitive where it was last placed; nothing by default.
    virtual void debugDraw() {}
    virtual void updatePlacement(const CoordFrame& parent) = 0;
    // Against edges that stand still (a room's boundary faces): the obstacle.
    virtual bool collideWithSegments(const LineSegmentList& obstacle, CollisionData& out) = 0;
    // Against another object's bounds, which act as the obstacle.
    virtual bool collideWithBox(const OrientedBox& box, CollisionData& out) = 0;

protected:
    CollisionPrimitive2D(const CollisionPrimitive2D&) = default;
    CollisionPrimitive2D& operator=(const CollisionPrimitive2D&) = default;

    bool mHasLocalFrame = false;
    int32_t mID;
    CoordFrame mLocalFrame;
    bool mEnabled = true;
    CoordFrame mWorldFrame;
};

// A box; placed by its local frame (when it has one) and the owner's frame.
class CollisionBox2D : public CollisionPrimitive2D {
public:
    explicit CollisionBox2D(const OrientedBox& box) : mLocalBox(box), mWorldBox(box) {}
    // The axis-aligned box between two opposite corners.
    CollisionBox2D(const math::Point& a, const math::Point& b);

    std::unique_ptr<CollisionPrimitive2D> clone() const override { return std::make_unique<CollisionBox2D>(*this); }
    OrientedBox getBounds() const override { return mWorldBox; }
    // The world box in standard colour 6.
    void debugDraw() override;
    void updatePlacement(const CoordFrame& parent) override;
    bool collideWithSegments(const LineSegmentList& obstacle, CollisionData& out) override;
    bool collideWithBox(const OrientedBox& box, CollisionData& out) override;

private:
    OrientedBox mLocalBox;
    OrientedBox mWorldBox;
};

// A line, tested as a probe. It keeps a local frame but is placed by the owner's frame alone.
class CollisionLine2D : public CollisionPrimitive2D {
public:
    CollisionLine2D(const math::Point& start, const math::Point& end)
        : mLocalStart(start), mLocalEnd(end), mWorldStart(start), mWorldEnd(end) {}

    std::unique_ptr<CollisionPrimitive2D> clone() const override { return std::make_unique<CollisionLine2D>(*this); }
    OrientedBox getBounds() const override;
    void updatePlacement(const CoordFrame& parent) override;
    // A hit sets the point and the fraction along the line; the normal is left as it was.
    bool collideWithSegments(const LineSegmentList& obstacle, CollisionData& out) override;
    bool collideWithBox(const OrientedBox& box, CollisionData& out) override;
    const math::Point& getWorldStart() const { return mWorldStart; }
    const math::Point& getWorldEnd() const { return mWorldEnd; }

private:
    math::Point mLocalStart;
    math::Point mLocalEnd;
    math::Point mWorldStart;
    math::Point mWorldEnd;
};
