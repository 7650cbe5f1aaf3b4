#pragma once
// The typed face of a machine's operand stack: natives and built-ins pop their arguments
// and push their results through it; native callers of script methods push arguments and
// pop results through it.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "vm/OperandStack.h"

class VirtualMachine;

class StackOps {
public:
    explicit StackOps(VirtualMachine* vm);
    virtual ~StackOps();
    StackOps(const StackOps&) = delete;
    StackOps& operator=(const StackOps&) = delete;

    bool isValid() const { return mStack != nullptr; }
    void clear() { mStack->clear(); }
    uint32_t size() const { return static_cast<uint32_t>(mStack->size()); }
    void popToSize(uint32_t n);

    // Typed pops: null reads as the neutral value (logged); another type raises VmInvalidType.
    int32_t popInt();
    bool popBool() { return popInt() != 0; }
    float popFloat();
    std::string popString();
    void pop() { mStack->removeTop(); }
    void popData(VmData& out) { out = mStack->pop(); }

    void pushInt(int32_t i) { mStack->push(VmData(i)); }
    void pushBool(bool b) { pushInt(b ? 1 : 0); }
    void pushFloat(float f);
    void pushString(const char* text);
    void pushString(const std::string& text);
    void pushData(const VmData& value) { mStack->push(value); }
    VmData& top() { return mStack->top(); }

    // Creates an object of the named class on the stack and runs its init().
    bool pushNewObject(const std::string& className);
    void dumpStack(std::ostream& out) const;

    OperandStack& getStack() { return *mStack; }
    VirtualMachine* getVM() const { return mVM; }

private:
    std::unique_ptr<OperandStack> mStack;
    VirtualMachine* mVM;
};
