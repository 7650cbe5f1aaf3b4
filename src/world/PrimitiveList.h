#pragma once
// The visual primitives of one world object: the list holds and owns clones, and a copy of
// the list clones every primitive.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/VisiblePrimitive.h"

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
    // The last primitive with the ID, or null.
    VisiblePrimitive* find(int32_t id) const
    {
        for (auto it = mPrimitives.rbegin(); it != mPrimitives.rend(); ++it)
            if ((*it)->getID() == id)
                return it->get();
        return nullptr;
    }
    // Removes the first primitive with the ID; false when none has it.
    bool remove(int32_t id)
    {
        for (auto it = mPrimitives.begin(); it != mPrimitives.end(); ++it)
            if ((*it)->getID() == id) {
                mPrimitives.erase(it);
                return true;
            }
        return false;
    }
    const std::vector<std::unique_ptr<VisiblePrimitive>>& primitives() const { return mPrimitives; }
    bool empty() const { return mPrimitives.empty(); }

private:
    std::vector<std::unique_ptr<VisiblePrimitive>> mPrimitives;
};
