#pragma once
// The interpreter's engine-wide run state: operand stack, call frames, the warning level,
// the trace level and the sysndx counter.

#include <cstdint>
#include <vector>

#include "macro/Value.h"

namespace Zumbrelo {

// The bounds of one template run, far above what real templates use, so that a runaway
// template (an endless loop, endless recursion, a string doubled without end) ends in an
// execution error instead of hanging or exhausting memory.
struct RunLimits {
    uint64_t steps = 20'000'000;          // instructions executed
    uint32_t callDepth = 250;             // nested template-function calls
    size_t stringBytes = 16u << 20;       // one string
    size_t totalStringBytes = 256u << 20; // all live strings
    size_t cells = 4'000'000;             // live value cells (lists are made of them)
    size_t outputBytes = 256u << 20;      // text generated, all areas together
};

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

    const RunLimits& limits() const { return mLimits; }
    void setLimits(const RunLimits& limits) { mLimits = limits; }
    // The bounds hold from the start of a run to its end; each run starts with a full budget.
    void beginRun();
    void endRun() { mBounded = false; }
    // Each raises an execution error when the bound is passed.
    void countStep()
    {
        if (++mSteps > mLimits.steps && mBounded) {
            stepLimitPassed();
        }
    }
    void checkCallDepth(size_t depth) const;
    void checkString(size_t bytes, size_t totalBytes) const;
    void checkCells(size_t cells) const;
    void countOutput(size_t bytes);
    // Text about to be generated, not counted yet.
    void checkOutput(size_t pendingBytes) const;

private:
    [[noreturn]] void stepLimitPassed() const;

    std::vector<Object*> mStack; // each entry holds a reference
    std::vector<Frame> mFrames;
    int32_t mWarningLevel = 0;
    int32_t mTraceLevel = 0;
    int32_t mIndex = 0;
    RunLimits mLimits;
    bool mBounded = false;
    uint64_t mSteps = 0;
    size_t mOutputBytes = 0;
    size_t mCellBase = 0;   // live cells when the run began
    size_t mStringBase = 0; // live string bytes when the run began
};

// A variable takes a new value (the old one is released).
void setVariable(Object* variable, Object* value);

} // namespace Zumbrelo
