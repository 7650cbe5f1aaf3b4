#pragma once
// The machine's call stack: a fixed array of frames allocated with the machine.

#include <cstdint>
#include <memory>

#include "util/RCObject.h"
#include "vm/VmCode.h"
#include "vm/VmData.h"

// Aligned to its size, so that no frame straddles two cache lines.
struct alignas(32) CallFrame {
    VmData thisObject;
    // -1 marks a frame that returns to the native caller.
    int32_t returnPC = -1;
    // The number of callerCells (a block holds at most a heap's cells).
    uint16_t callerLength = 0;
    bool counted = false;
    // The code to return to. A call within one code object does not count it: the callee's
    // code is the same, held by the machine or by the frame of a later call out of it.
    VmCode* code = nullptr;
    // The caller's frame-object cells as the interpreter's fast paths knew them when they made
    // the call (null: not known); a return hands them back without a search. Only the newest
    // frame's object can change, so the caller's stays while this frame exists.
    VmData* callerCells = nullptr;
};

class CallStack {
public:
    static constexpr int32_t CAPACITY = 1024;

    CallStack();
    CallStack(const CallStack&) = delete;
    CallStack& operator=(const CallStack&) = delete;

    bool isValid() const { return mFrames != nullptr; }
    bool empty() const { return mCount == 0; }
    int32_t size() const { return mCount; }

    // A full stack logs and throws VmInternalError: the frame has nowhere to go. The frame
    // holds a counted reference on its code unless the call stays within it (counted false).
    void push(int32_t returnPC, VmCode* code, bool counted = true);
    bool isFull() const { return mFrames == nullptr || mCount >= CAPACITY; }
    // There is a newest frame and room for one more (a stack whose frames could not be had
    // has neither).
    bool hasNewestAndRoom() const
    {
        return static_cast<uint32_t>(mCount - 1) < static_cast<uint32_t>(CAPACITY - 1);
    }
    // push() for a stack known not to be full; the frame pushed.
    CallFrame& pushChecked(int32_t returnPC, VmCode* code, bool counted, VmData* callerCells = nullptr,
                           uint16_t callerLength = 0)
    {
        CallFrame& frame = mFrames[static_cast<std::size_t>(mCount)];
        frame.returnPC = returnPC;
        frame.callerCells = callerCells;
        frame.callerLength = callerLength;
        frame.code = code;
        frame.counted = counted && code != nullptr;
        if (frame.counted)
            code->addRef();
        ++mCount;
        return frame;
    }
    // The newest frame; an empty stack logs and throws VmInternalError.
    CallFrame& top();
    // Releases the newest frame's value and code; an empty stack logs and removes nothing.
    void pop();
    void popToSize(int32_t n);
    // The newest frame, which must exist.
    CallFrame& newest() { return mFrames[static_cast<std::size_t>(mCount - 1)]; }
    // Removes the newest frame (newest(), as the caller has it) whose value is already dealt
    // with; the code must no longer need the frame's reference.
    void dropNewest(const CallFrame& newest)
    {
        // The frame's other fields are written again by the push that reuses it.
        --mCount;
        if (newest.counted)
            newest.code->release();
    }
    // Drops every frame's saved caller cells (their heap no longer answers for them).
    void forgetCallerCells();
    // Frame i, 0 being the oldest.
    const CallFrame& at(int32_t i) const { return mFrames[static_cast<std::size_t>(i)]; }

private:
    std::unique_ptr<CallFrame[]> mFrames;
    int32_t mCount = 0;
};
