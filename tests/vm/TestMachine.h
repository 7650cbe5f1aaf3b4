/*
 * A VmMachine that registers itself for its whole lifetime, records the handle of each object
 * passed to callDestroy before running an optional hook, and reads back its heap's used cells and
 * a value's refcount so tests can check allocation and release.
 */
#pragma once
// A minimal registered machine for the value, heap and stack tests.

#include <functional>
#include <string>
#include <vector>

#include "vm/VmData.h"
#include "vm/VmHeap.h"
#include "vm/VmMachine.h"

class TestMachine : public VmMachine {
public:
    explicit TestMachine(std::string name = "TestVM") : mName(std::move(name)) { registerMachine(); }
    ~TestMachine() override { unregisterMachine(); }

    const std::string& getName() const override { return mName; }
    void callDestroy(const VmData& object) override
    {
        mDestroyed.push_back(object.getInt());
        if (mOnDestroy)
            mOnDestroy(object);
    }

    int32_t used() const { return getHeap().getUsed(); }
    int32_t refcount(const VmData& value) const { return getHeap().getRefcount(value); }

    std::vector<int32_t> mDestroyed;
    std::function<void(const VmData&)> mOnDestroy;

private:
    std::string mName;
};
