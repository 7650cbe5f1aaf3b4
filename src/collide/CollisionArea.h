#pragma once
// The least of the collision primitives that world objects carry today: an ID, an on/off
// state and a placement. The collision subsystem fills in the shapes and their tests.

#include <cstdint>
#include <memory>
#include <vector>

#include "util/math/CoordFrame.h"
#include "util/math/UniqueID.h"

class CollisionPrimitive {
public:
    CollisionPrimitive() : mID(getNextUniqueID()) {}
    virtual ~CollisionPrimitive() = default;
    // A clone keeps the ID of its source.
    virtual std::unique_ptr<CollisionPrimitive> clone() const = 0;
    virtual void setPlacement(const CoordFrame& frame) { mPlacement = frame; }

    int32_t getID() const { return mID; }
    bool isActive() const { return mActive; }
    void setActive(bool active) { mActive = active; }
    const CoordFrame& getPlacement() const { return mPlacement; }

protected:
    CollisionPrimitive(const CollisionPrimitive&) = default;
    CollisionPrimitive& operator=(const CollisionPrimitive&) = default;

private:
    int32_t mID;
    bool mActive = true;
    CoordFrame mPlacement;
};

// The 2D collision primitives of one object; holds and owns clones.
class CollisionArea {
public:
    CollisionArea() = default;
    CollisionArea(const CollisionArea& other) { *this = other; }
    CollisionArea& operator=(const CollisionArea& other)
    {
        if (this != &other) {
            mPrimitives.clear();
            for (const auto& p : other.mPrimitives)
                mPrimitives.push_back(p->clone());
        }
        return *this;
    }

    // Adds a clone; returns its ID.
    int32_t add(const CollisionPrimitive& primitive)
    {
        mPrimitives.push_back(primitive.clone());
        return mPrimitives.back()->getID();
    }
    CollisionPrimitive* find(int32_t id) const
    {
        for (const auto& p : mPrimitives)
            if (p->getID() == id)
                return p.get();
        return nullptr;
    }
    bool hasActivePrimitive() const
    {
        for (const auto& p : mPrimitives)
            if (p->isActive())
                return true;
        return false;
    }
    void setPlacement(const CoordFrame& frame)
    {
        for (const auto& p : mPrimitives)
            p->setPlacement(frame);
    }
    std::size_t size() const { return mPrimitives.size(); }

private:
    std::vector<std::unique_ptr<CollisionPrimitive>> mPrimitives;
};
