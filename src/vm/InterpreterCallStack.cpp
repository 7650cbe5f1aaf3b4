#include "vm/InterpreterCallStack.h"

#include <new>

#include "util/ErrorLog.h"
#include "vm/VmException.h"

CallStack::CallStack() : mFrames(new (std::nothrow) CallFrame[CAPACITY])
{
    if (mFrames == nullptr)
        ErrorLog::error("util:Stack memory allocation failed (this is a major error).\n");
}

void CallStack::push(int32_t returnPC, VmCode* code, bool counted)
{
    if (mFrames == nullptr || mCount >= CAPACITY) [[unlikely]] {
        ErrorLog::error("Stack: Stack overflow!\n");
        throw VmInternalError(__FILE__, __LINE__, "Stack overflow");
    }
    pushChecked(returnPC, code, counted);
}

CallFrame& CallStack::top()
{
    if (mCount == 0) [[unlikely]] {
        ErrorLog::error("Stack: Stack underflow in top().\n");
        throw VmInternalError(__FILE__, __LINE__, "Stack underflow");
    }
    return mFrames[static_cast<std::size_t>(mCount - 1)];
}

void CallStack::pop()
{
    if (mCount == 0) {
        ErrorLog::error("Stack: Stack underflow!\n");
        return;
    }
    // The frame goes before its value is released: a destroy call started by the release
    // must find the stack as it will be.
    --mCount;
    CallFrame& frame = mFrames[static_cast<std::size_t>(mCount)];
    VmData value(std::move(frame.thisObject));
    // The code goes with the frame's value, after the frame.
    RCPtr<VmCode> code;
    if (frame.counted) {
        code = frame.code;
        frame.code->release();
    }
    frame.code = nullptr;
    frame.counted = false;
    frame.returnPC = -1;
}

void CallStack::popToSize(int32_t n)
{
    while (mCount > n && mCount > 0)
        pop();
}

void CallStack::forgetCallerCells()
{
    for (int32_t i = 0; i < mCount; ++i)
        mFrames[static_cast<std::size_t>(i)].callerCells = nullptr;
}
