/*
 * Implements the engine-wide machine: an operand stack whose entries each hold a reference, and
 * the bounds of a template run. beginRun records how many cells and string bytes were already
 * live, so each check counts only what the run itself adds, and endRun turns the checks off. A
 * passed bound raises executionError.
 */
#include "macro/Machine.h"

#include "macro/Errors.h"

namespace Zumbrelo {

Machine& Machine::instance()
{
    static Machine machine;
    return machine;
}

// Making the pool first finishes its construction before the machine's, so static destruction
// destroys it after the machine.
Machine::Machine() { CellPool::instance(); } // outlives the machine

Machine::~Machine() { clearStack(); }

ObjectRef Machine::pop()
{
    if (mStack.empty()) {
        executionError("stack underflow in popo()!!");
    }
    // result takes its own reference before the stack's is released, so the object lives on even
    // when the stack held the last reference.
    ObjectRef result(mStack.back());
    Zumbrelo::release(mStack.back());
    mStack.pop_back();
    return result;
}

ObjectRef Machine::popValue()
{
    if (mStack.empty()) {
        executionError("stack underflow in popval()!!");
    }
    ObjectRef result(dereference(mStack.back()));
    Zumbrelo::release(mStack.back());
    mStack.pop_back();
    return result;
}

Object* Machine::peek()
{
    if (mStack.empty()) {
        executionError("stack underflow in peeko()!!");
    }
    return mStack.back();
}

void Machine::clearStack() noexcept
{
    while (!mStack.empty()) {
        Object* o = mStack.back();
        // The entry leaves the stack before it is released, so the stack never holds a released
        // pointer.
        mStack.pop_back();
        Zumbrelo::release(o);
    }
}

void Machine::beginRun()
{
    mBounded = true;
    mSteps = 0;
    mOutputBytes = 0;
    // What earlier runs left (globals, values that hold their own variable) is not this run's.
    const CellPool& pool = CellPool::instance();
    // Cells and strings left by earlier runs become the baseline.
    mCellBase = pool.liveCells();
    mStringBase = pool.stringBytes();
}

void Machine::stepLimitPassed() const
{
    executionError("template run stopped after %llu steps (the step limit)",
                   {static_cast<unsigned long long>(mLimits.steps)});
}

void Machine::checkCallDepth(size_t depth) const
{
    if (mBounded && depth > mLimits.callDepth) {
        executionError("template function calls nested deeper than %u", {mLimits.callDepth});
    }
}

void Machine::checkString(size_t bytes, size_t totalBytes) const
{
    if (!mBounded) {
        return;
    }
    if (bytes > mLimits.stringBytes) {
        executionError("string of %zu bytes is longer than the limit of %zu", {bytes, mLimits.stringBytes});
    }
    // With a base of 1000 bytes and a total of 1500, 500 bytes count against the limit; a total
    // below the base counts as 0 instead of wrapping around.
    totalBytes = totalBytes > mStringBase ? totalBytes - mStringBase : 0;
    if (totalBytes > mLimits.totalStringBytes) {
        executionError("strings of %zu bytes in all pass the limit of %zu", {totalBytes, mLimits.totalStringBytes});
    }
}

void Machine::checkCells(size_t cells) const
{
    cells = cells > mCellBase ? cells - mCellBase : 0;
    if (mBounded && cells > mLimits.cells) {
        executionError("%zu value cells pass the limit of %zu", {cells, mLimits.cells});
    }
}

void Machine::checkOutput(size_t pendingBytes) const
{
    // Checked before text is written; countOutput adds it afterwards.
    if (mBounded && mOutputBytes + pendingBytes > mLimits.outputBytes) {
        executionError("generated text passes the limit of %zu bytes", {mLimits.outputBytes});
    }
}

void Machine::countOutput(size_t bytes)
{
    // Bytes are counted even outside a run; only the check depends on mBounded.
    mOutputBytes += bytes;
    if (mBounded && mOutputBytes > mLimits.outputBytes) {
        executionError("generated text passes the limit of %zu bytes", {mLimits.outputBytes});
    }
}

void setVariable(Object* variable, Object* value)
{
    // The new value gets its reference before the old is released, so setting a variable to its
    // own value does not free it.
    addRef(value);
    Object* old = variable->first;
    variable->first = value;
    release(old);
}

} // namespace Zumbrelo
