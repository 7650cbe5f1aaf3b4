#pragma once
// The interpreter's engine-wide run state: operand stack, call frames, the warning level,
// the trace level and the sysndx counter.

#include <cstdint>
#include <vector>

#include "macro/Value.h"

namespace Zumbrelo {

// One active template-function call.
struct Frame {
    Object* function = nullptr;
    ObjectRef arguments;
    std::vector<ObjectRef> savedLocals; // recursive calls only
};

class Machine {
public:
    static Machine& instance();
    Machine();
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void push(Object* o)
    {
        addRef(o);
        mStack.push_back(o);
    }
    // The top entry as pushed (a variable stays a variable).
    ObjectRef pop();
    // The top entry dereferenced.
    ObjectRef popValue();
    Object* peek();
    bool stackEmpty() const { return mStack.empty(); }
    size_t stackDepth() const { return mStack.size(); }
    Object* top() const { return mStack.empty() ? nullptr : mStack.back(); }
    void clearStack() noexcept;

    std::vector<Frame>& frames() { return mFrames; }

    int32_t warningLevel() const { return mWarningLevel; }
    void raiseWarningLevel(int32_t level)
    {
        if (level > mWarningLevel) {
            mWarningLevel = level;
        }
    }
    // A run starts from level 0: one template's warning must not fail later runs.
    void resetWarningLevel() { mWarningLevel = 0; }

    int32_t traceLevel() const { return mTraceLevel; }
    void setTraceLevel(int32_t level) { mTraceLevel = level; }

    int32_t nextIndex() { return mIndex++; }

private:
    std::vector<Object*> mStack; // each entry holds a reference
    std::vector<Frame> mFrames;
    int32_t mWarningLevel = 0;
    int32_t mTraceLevel = 0;
    int32_t mIndex = 0;
};

// A variable takes a new value (the old one is released).
void setVariable(Object* variable, Object* value);

} // namespace Zumbrelo
