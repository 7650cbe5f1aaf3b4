#pragma once
// A typed call of a script method: the result is popped after a successful call and keeps
// its initial value when the call fails.

#include <string>
#include <type_traits>

#include "util/math/Vector.h"
#include "vm/Qelsub.h"
#include "vm/StackOps.h"
#include "vm/VmException.h"

// Point and Vector results are popped by the record marshalling (StackOpsX).
math::Point popPointResult(StackOps& ops);
math::Vector popVectorResult(StackOps& ops);

template <class T>
class Qelfunc : public Qelsub {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                      std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                      std::is_same_v<T, math::Point> || std::is_same_v<T, math::Vector>,
                  "Qelfunc results are int, float, bool, string, Point or Vector");

public:
    Qelfunc(VirtualMachine* vm, VmData* target, T initial = T())
        : Qelsub(vm, target), mResult(std::move(initial))
    {
    }
    // Calls at once, without arguments (the initial result is required, so that a string
    // result's initial value is never taken for a method name).
    Qelfunc(VirtualMachine* vm, VmData* target, const std::string& name, T initial)
        : Qelsub(vm, target), mName(name), mResult(std::move(initial))
    {
        call(name);
    }

    bool call(const std::string& name)
    {
        mName = name;
        QelfuncTrace trace(mVM, mTarget, mName);
        Qelsub::call(name);
        return popResult();
    }

    bool popResult()
    {
        if (!mSucceeded)
            return false;
        QelfuncTrace trace(mVM, mTarget, mName);
        StackOps& ops = getStackOps();
        if (ops.size() <= mHeight) {
            // The method left no result: what lies below belongs to the caller.
            resultMissing(mName);
            return false;
        }
        try {
            if constexpr (std::is_same_v<T, int32_t>)
                mResult = ops.popInt();
            else if constexpr (std::is_same_v<T, float>)
                mResult = ops.popFloat();
            else if constexpr (std::is_same_v<T, bool>)
                mResult = ops.popBool();
            else if constexpr (std::is_same_v<T, std::string>)
                mResult = ops.popString();
            else if constexpr (std::is_same_v<T, math::Point>)
                mResult = popPointResult(ops);
            else
                mResult = popVectorResult(ops);
        } catch (const VmException& e) {
            // A script that returns the wrong kind fails this call, not the native caller.
            resultFailed(mName, e);
            return false;
        }
        return true;
    }

    const T& result() const { return mResult; }
    T& result() { return mResult; }

private:
    std::string mName;
    T mResult;
};
