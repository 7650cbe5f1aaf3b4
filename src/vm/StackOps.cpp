/*
 * Implements the typed pops and pushes over the owned OperandStack. Each pop removes the top value
 * before checking its type, so a mismatched value is still consumed. A null top is logged and
 * reads as 0, 0.0f or an empty string. Any other type dumps the trace and throws VmInvalidType.
 */
#include "vm/StackOps.h"

#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"
#include "vm/VmException.h"

StackOps::StackOps(VirtualMachine* vm) : mStack(std::make_unique<OperandStack>()), mVM(vm) {}

StackOps::~StackOps() = default;

void StackOps::popToSize(uint32_t n)
{
    // This only ever shrinks the stack: with size 3 and n 5 nothing happens, and with size 5 and n
    // 3 two values go.
    if (n < size())
        mStack->popToSize(static_cast<int32_t>(n));
}

namespace {

// The popped value is released when the exception leaves (it is the caller's local).
[[noreturn]] void wrongType(int line, const char* text)
{
    ErrorLog::dumpTraceBack();
    throw VmInvalidType(__FILE__, line, text);
}

} // namespace

int32_t StackOps::popInt()
{
    const VmData data = mStack->pop();
    if (data.isa(VMINT)) [[likely]]
        return data.getInt();
    if (data.isNull()) {
        ErrorLog::error("StackOps::popInt(): stack top is NULL\n");
        ErrorLog::dumpTraceBack();
        return 0;
    }
    // Reached only for a non-null value of another type. wrongType never returns, so no return
    // value is needed here.
    wrongType(__LINE__, "data.isa(VMINT)");
}

float StackOps::popFloat()
{
    const VmData data = mStack->pop();
    if (data.isa(VMFLOAT)) [[likely]]
        return data.getFloat();
    if (data.isNull()) {
        ErrorLog::error("StackOps::popFloat(): stack top is NULL\n");
        ErrorLog::dumpTraceBack();
        return 0.0f;
    }
    wrongType(__LINE__, "data.isa(VMFLOAT)");
}

std::string StackOps::popString()
{
    const VmData data = mStack->pop();
    if (data.isa(VMSTRING)) [[likely]]
        return std::string(data.c_str());
    if (data.isNull()) {
        ErrorLog::error("StackOps::popString(): stack top is NULL\n");
        ErrorLog::dumpTraceBack();
        return std::string();
    }
    wrongType(__LINE__, "data.isa(VMSTRING)");
}

void StackOps::pushFloat(float f)
{
    VmData value;
    value.setFloat(f);
    mStack->push(std::move(value));
}

void StackOps::pushString(const char* text)
{
    VM_CHECK(mVM);
    // A null pointer pushes an empty script string. The string value is built with the machine,
    // which VM_CHECK requires to be non-null.
    mStack->push(VmData(*mVM, text != nullptr ? text : ""));
}

void StackOps::pushString(const std::string& text)
{
    // Only the characters before an embedded zero byte reach the script string.
    pushString(text.c_str());
}

bool StackOps::pushNewObject(const std::string& className)
{
    // A missing machine throws VmInternalError here. The answer otherwise is whatever
    // initWithoutSystemObject returns.
    if (mVM == nullptr) {
        ErrorLog::dumpTraceBack();
        throw VmInternalError(__FILE__, __LINE__, "mVM");
    }
    return mVM->initWithoutSystemObject(className);
}

void StackOps::dumpStack(std::ostream& out) const
{
    const int32_t count = mStack->size();
    if (count == 0) {
        out << "    <Empty>" << std::endl;
        return;
    }
    // Depth runs from count - 1 down to 0, one bracketed line each; with three values, depths 2, 1
    // and 0 are printed in that order.
    for (int32_t depth = count - 1; depth >= 0; --depth)
        out << "    [" << mStack->peek(depth) << "]" << std::endl;
}
