#pragma once
// What every native handler shares: the calling object's ID, world-object lookups that do
// not throw, and a result holder that pushes exactly once on every way out.

#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>

#include "vm/StackOpsX.h"
#include "world/ObjectPool.h"

class VirtualMachine;

namespace natives {

// The world object owning the machine of the `this` on top of the stack (the calling
// machine's owner when `this` is no live object); `this` is popped and dropped.
int32_t popThisOwner(VirtualMachine& machine, StackOpsX& ops);

// The object of the ID as T, or null.
template <class T>
T* findAs(int32_t id)
{
    return dynamic_cast<T*>(ObjectPool::find(id));
}

// Holds a native's result and pushes it when the handler returns. While an exception
// ends the run nothing is pushed (the run's stack is dropped anyway).
template <class T>
class SysReturnValue {
public:
    SysReturnValue(StackOpsX& ops, T value) : mOps(ops), mValue(value), mExceptions(std::uncaught_exceptions()) {}
    SysReturnValue(const SysReturnValue&) = delete;
    SysReturnValue& operator=(const SysReturnValue&) = delete;
    ~SysReturnValue()
    {
        if (std::uncaught_exceptions() != mExceptions)
            return;
        if constexpr (std::is_same_v<T, bool>)
            mOps.pushBool(mValue);
        else if constexpr (std::is_same_v<T, float>)
            mOps.pushFloat(mValue);
        else
            mOps.pushInt(mValue);
    }
    SysReturnValue& operator=(T value)
    {
        mValue = value;
        return *this;
    }

private:
    StackOpsX& mOps;
    T mValue;
    int mExceptions;
};

// Runs a record push that may fail (logged, stack as it was) and then pushes a null value,
// so the native still pushes exactly once.
template <class Push>
void pushRecordOrNull(StackOps& stack, Push push)
{
    const uint32_t height = stack.size();
    push();
    if (stack.size() == height)
        stack.pushData(VmData());
}

} // namespace natives
