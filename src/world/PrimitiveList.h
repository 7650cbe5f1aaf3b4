#pragma once
// What a world object shows: visual primitives (models, cones, lines) with an ID, an on/off
// state, a bounding box and a per-tick update. The list holds and owns clones. The model,
// cone and line primitives come with the visible-primitives work; this is their common face.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/math/Box.h"
#include "util/math/CoordFrame.h"
#include "util/math/UniqueID.h"

class VisiblePrimitive {
public:
    VisiblePrimitive() : mID(getNextUniqueID()) {}
    virtual ~VisiblePrimitive() = default;
    // A clone keeps the ID of its source.
    virtual std::unique_ptr<VisiblePrimitive> clone() const = 0;
    virtual void draw() = 0;
    // Translucent primitives draw in the alpha pass, the others in the opaque pass.
    virtual bool isTranslucent() const { return false; }
    virtual void update(float /*elapsed*/) {}
    virtual void genBox() {}
    // The primitive's box in object coordinates; false when it has none.
    virtual bool getBox(OrientedBox& /*box*/) const { return false; }
    virtual void setPlacement(const CoordFrame& frame) { mPlacement = frame; }
    virtual void drawBoxes() {}
    virtual bool playAnimation(const std::string& /*name*/) { return false; }
    virtual bool playAnimationByIndex(int32_t /*index*/) { return false; }
    virtual void setAnimationLoopMode(int32_t /*mode*/) {}
    virtual bool animationJustFinished(const std::string& /*name*/) { return false; }
    // True when the primitive holds the named sub-model.
    virtual bool setSubModelRotation(const std::string& /*subModel*/, float /*angle*/, const math::Vector& /*axis*/)
    {
        return false;
    }
    virtual void clearSubModelRotation(const std::string& /*subModel*/) {}

    int32_t getID() const { return mID; }
    bool isActive() const { return mActive; }
    void setActive(bool active) { mActive = active; }
    const CoordFrame& getPlacement() const { return mPlacement; }

protected:
    VisiblePrimitive(const VisiblePrimitive&) = default;
    VisiblePrimitive& operator=(const VisiblePrimitive&) = default;

private:
    int32_t mID;
    bool mActive = true;
    CoordFrame mPlacement;
};

class PrimitiveList {
public:
    PrimitiveList() = default;
    PrimitiveList(const PrimitiveList& other) { *this = other; }
    PrimitiveList& operator=(const PrimitiveList& other)
    {
        if (this != &other) {
            mPrimitives.clear();
            for (const auto& p : other.mPrimitives)
                mPrimitives.push_back(p->clone());
        }
        return *this;
    }

    int32_t add(const VisiblePrimitive& primitive)
    {
        mPrimitives.push_back(primitive.clone());
        return mPrimitives.back()->getID();
    }
    VisiblePrimitive* find(int32_t id) const
    {
        for (const auto& p : mPrimitives)
            if (p->getID() == id)
                return p.get();
        return nullptr;
    }
    const std::vector<std::unique_ptr<VisiblePrimitive>>& primitives() const { return mPrimitives; }
    bool empty() const { return mPrimitives.empty(); }

private:
    std::vector<std::unique_ptr<VisiblePrimitive>> mPrimitives;
};
