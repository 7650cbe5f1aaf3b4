#pragma once
// The machine's call stack: a fixed array of frames allocated with the machine.

#include <cstdint>
#include <memory>

#include "util/RCObject.h"
#include "vm/VmCode.h"
#include "vm/VmData.h"

struct CallFrame {
    VmData thisObject;
    // -1 marks a frame that returns to the native caller.
    int32_t returnPC = -1;
    RCPtr<VmCode> code;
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

    // A full stack logs and throws VmInternalError: the frame has nowhere to go.
    void push(int32_t returnPC, VmCode* code);
    // The newest frame; an empty stack logs and throws VmInternalError.
    CallFrame& top();
    // Releases the newest frame's value and code; an empty stack logs and removes nothing.
    void pop();
    void popToSize(int32_t n);
    // Frame i, 0 being the oldest.
    const CallFrame& at(int32_t i) const { return mFrames[static_cast<std::size_t>(i)]; }

private:
    std::unique_ptr<CallFrame[]> mFrames;
    int32_t mCount = 0;
};
