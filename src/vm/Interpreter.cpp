// The interpreter loop: fetch, dispatch, budget and tick counts, and the call protocol.

#include <cstring>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "util/ErrorLog.h"
#include "util/TraceBack.h"
#include "vm/Builtins.h"
#include "vm/InterpreterCode.h"
#include "vm/Opcode.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClassRegistry.h"
#include "vm/VmException.h"
#include "vm/VmHeap.h"

namespace {

// Every failed check in this file ends here: it throws through throwVmInternalError with this
// file's name and the given line, and never returns, so the opcode cases that call it need no
// return after it.
[[noreturn]] void refuse(int line, const char* text)
{
    throwVmInternalError(__FILE__, line, text);
}

// A checked condition reported with its established text rather than our spelling of it.
#define VM_CHECK_TEXT(cond, text)                 \
    do {                                          \
        if (!(cond)) [[unlikely]]                 \
            refuse(__LINE__, text);               \
    } while (0)

void logCheater()
{
    ErrorLog::error("VirtualMachine::run(): CHEATER ALERT! (are you sure this invoke is on a "
                    "valid system object?)\n");
}

// The class of an object value, or null for any value whose type is not an object; invokeFrame
// turns that null into an aborted call.
VmClass* classOfObject(const VmData& value)
{
    return value.getType().isObject() ? value.getClass() : nullptr;
}

} // namespace

// Reads the byte at mPC and steps past it. The unsigned cast means a negative mPC counts as out of
// range too, so both ends of the code are checked with one comparison.
int32_t VirtualMachine::readByte()
{
    if (static_cast<uint32_t>(mPC) >= mBytes->size()) [[unlikely]]
        refuse(__LINE__, "operand within the code");
    return (*mBytes)[static_cast<std::size_t>(mPC++)];
}

// Reads a two-byte operand, low byte first: 0x34 at mPC and 0x12 after it give 0x1234. The check
// on mPC + 1 requires both bytes to lie within the code before mPC moves on by two.
int32_t VirtualMachine::readShort()
{
    if (static_cast<uint32_t>(mPC) + 1 >= mBytes->size()) [[unlikely]]
        refuse(__LINE__, "operand within the code");
    const auto at = static_cast<std::size_t>(mPC);
    mPC += 2;
    return static_cast<int32_t>((*mBytes)[at] | ((*mBytes)[at + 1] << 8));
}

// Writes nothing unless the 'e' log channel is on. It writes the stack dump one log line at a
// time, then a line with mPC as four hex digits, the instruction padded to 30 columns, the stem of
// the code's name (a code named "scripts/main.vmf" shows as main) and the machine's name.
void VirtualMachine::traceInstruction()
{
    if (!ErrorLog::isEnabled('e'))
        return;
    std::ostringstream stack;
    mStackOps->dumpStack(stack);
    std::istringstream lines(stack.str());
    for (std::string line; std::getline(lines, line);)
        ErrorLog::writeLine(line);
    std::ostringstream instruction;
    printInstruction(instruction, *mBytes, mPC);
    std::ostringstream out;
    out << std::hex << std::setw(4) << std::setfill('0') << mPC << ": " << std::left
        << std::setw(30) << std::setfill(' ') << instruction.str() << "VMF:"
        << std::filesystem::path(mCode->getName()).stem().string() << " vm:" << mName;
    ErrorLog::writeLine(out.str());
}

// Runs one opcode whose byte has already been fetched; operands are read through readByte and
// readShort, which move mPC past them. It returns 0 when the instruction completes, or an EXIT_
// code from THROW, EXIT, YIELD, BREAKPOINT, a return to the native caller or an aborted call or
// cast.
int32_t VirtualMachine::execute(uint8_t opcode)
{
    OperandStack& stack = mStackOps->getStack();
    switch (opcode) {
    case op::NOP: return 0;
    case op::IADD: stack.iadd(); return 0;
    case op::ISUB: stack.isub(); return 0;
    case op::IMUL: stack.imul(); return 0;
    case op::IDIV: stack.idiv(); return 0;
    case op::IREM: stack.irem(); return 0;
    case op::INEG: stack.ineg(); return 0;
    case op::FADD: stack.fadd(); return 0;
    case op::FSUB: stack.fsub(); return 0;
    case op::FMUL: stack.fmul(); return 0;
    case op::FDIV: stack.fdiv(); return 0;
    case op::FNEG: stack.fneg(); return 0;
    case op::ISHL: stack.ishl(); return 0;
    case op::ISHR: stack.ishr(); return 0;
    case op::IUSHR: stack.iushr(); return 0;
    case op::IAND: stack.iand(); return 0;
    case op::IOR: stack.ior(); return 0;
    case op::IXOR: stack.ixor(); return 0;
    case op::INOT: stack.inot(); return 0;
    case op::I2F: stack.i2f(); return 0;
    case op::F2I: stack.f2i(); return 0;
    case op::LDICONST_0: stack.push(VmData(0)); return 0;
    case op::LDOCONST_NULL: stack.push(VmData()); return 0;
    case op::LDICONST_M1: stack.push(VmData(-1)); return 0;
    case op::LDICONST_1: stack.push(VmData(1)); return 0;
    case op::LDFCONST_0: mStackOps->pushFloat(0.0f); return 0;
    case op::LDFCONST_M1: mStackOps->pushFloat(-1.0f); return 0;
    case op::LDFCONST_1: mStackOps->pushFloat(1.0f); return 0;
    // The byte is sign-extended, so an operand of 0xFF pushes -1.
    case op::BIPUSH: stack.push(VmData(static_cast<int32_t>(static_cast<int8_t>(readByte())))); return 0;
    // The two bytes are read as a signed 16-bit value: 0xFFFE pushes -2.
    case op::B2IPUSH: stack.push(VmData(static_cast<int32_t>(static_cast<int16_t>(readShort())))); return 0;
    case op::B2CPUSH: {
        const VmClass* cl = vmcode::classByIndex(*mCode, readShort());
        VM_CHECK(cl);
        if (mTrace)
            ErrorLog::error("    b2cpush %s\n", cl->getName().c_str());
        // The pushed value holds the class ID as its int and is marked as a class reference of
        // this machine's ID.
        VmData value(static_cast<int32_t>(cl->getID()));
        value.setClassRef(getID());
        stack.push(std::move(value));
        return 0;
    }
    case op::POP: stack.removeTop(); return 0;
    case op::DUP: stack.dup(); return 0;
    case op::SWAP: stack.swap(); return 0;
    case op::BUBBLE: stack.bubble(readByte()); return 0;
    case op::SINK: stack.sink(readByte()); return 0;
    case op::RDUP: stack.get(readByte()); return 0;
    case op::LDIC1: stack.push(VmData(vmcode::intConstant(*mCode, readByte()))); return 0;
    case op::LDIC2: stack.push(VmData(vmcode::intConstant(*mCode, readShort()))); return 0;
    case op::LDFC1: mStackOps->pushFloat(vmcode::floatConstant(*mCode, readByte())); return 0;
    case op::LDFC2: mStackOps->pushFloat(vmcode::floatConstant(*mCode, readShort())); return 0;
    case op::LDSC1: mStackOps->pushString(vmcode::stringConstant(*mCode, readByte())); return 0;
    case op::LDSC2: mStackOps->pushString(vmcode::stringConstant(*mCode, readShort())); return 0;
    case op::IFEQ: case op::IFNE: case op::IFLT: case op::IFLE: case op::IFGT: case op::IFGE:
    case op::IFNULL: case op::IFNONNULL: case op::GOTO: {
        // The offset is read before any value is popped. It counts from the byte after the
        // operand: a branch whose opcode is at 0x10 has mPC 0x13 here, so an offset of -3 jumps
        // back to the branch itself.
        const auto offset = static_cast<int16_t>(readShort());
        bool taken = true;
        if (opcode != op::GOTO) {
            const VmData value = stack.pop();
            if (opcode == op::IFNULL || opcode == op::IFNONNULL) {
                // One comparison serves both tests: IFNULL branches when the value is null,
                // IFNONNULL when it is not.
                taken = value.isNull() == (opcode == op::IFNULL);
            } else {
                const auto i = static_cast<int32_t>(value);
                switch (opcode) {
                case op::IFEQ: taken = i == 0; break;
                case op::IFNE: taken = i != 0; break;
                case op::IFLT: taken = i < 0; break;
                case op::IFLE: taken = i <= 0; break;
                case op::IFGT: taken = i > 0; break;
                default: taken = i >= 0; break;
                }
            }
        }
        // A branch that is not taken leaves mPC just past its operand, at the next instruction.
        if (taken)
            mPC += offset;
        return 0;
    }
    case op::ICMP: stack.icmp(); return 0;
    case op::OCMP: stack.ocmp(); return 0;
    case op::ISEQ: stack.iseq(); return 0;
    case op::ISNE: stack.isne(); return 0;
    case op::ISLT: stack.islt(); return 0;
    case op::ISLE: stack.isle(); return 0;
    case op::ISGT: stack.isgt(); return 0;
    case op::ISGE: stack.isge(); return 0;
    case op::FCMP: stack.fcmp(); return 0;
    // The string pushed first lies below the top, so it is compared as the left operand.
    case op::STRCMP: {
        VM_CHECK_TEXT(stack.size() >= 2, "TheStack.getStack()->Size() >= 2");
        const VmData temp1 = stack.pop();
        const VmData temp2 = stack.pop();
        VM_CHECK(temp1.isa(VMSTRING));
        VM_CHECK(temp2.isa(VMSTRING));
        // Same sign as ICMP: negative when the lower operand sorts first.
        const int cmp = std::strcmp(temp2.c_str(), temp1.c_str());
        stack.push(VmData(cmp < 0 ? -1 : (cmp > 0 ? 1 : 0)));
        return 0;
    }
    // Two handlers match when their objects agree in type, machine ID and int and their method
    // indices agree. The result is 0 for a match and 1 otherwise, so IFEQ branches on equal
    // handlers; it gives no ordering.
    case op::HCMP: {
        VM_CHECK_TEXT(stack.size() >= 2, "TheStack.getStack()->Size() >= 2");
        const VmData h1 = stack.pop();
        const VmData h2 = stack.pop();
        VM_CHECK(h1.isa(VMHANDLER));
        const VmData& theObj1 = h1[0];
        VM_CHECK_TEXT(theObj1.getType().isObject(), "theObj1.isObject()");
        VM_CHECK(h2.isa(VMHANDLER));
        const VmData& theObj2 = h2[0];
        VM_CHECK_TEXT(theObj2.getType().isObject(), "theObj2.isObject()");
        const bool same = theObj1.getType() == theObj2.getType() &&
                          theObj1.getVmID() == theObj2.getVmID() &&
                          theObj1.getInt() == theObj2.getInt() && h1[1].getInt() == h2[1].getInt();
        stack.push(VmData(same ? 0 : 1));
        return 0;
    }
    case op::NEWOBJ: {
        const VmData v = stack.pop();
        VM_CHECK(v.isa(VMCLASS));
        allocateObject(static_cast<VmClassID>(v.getInt()));
        return 0;
    }
    // GETCLASS, BUILDSUPERHANDLER, SETCAPACITY, DUPSTRING, GETSUBSTRING and COPYSUBSTRING all
    // throw through refuse, whose text appears in the error.
    case op::GETCLASS: refuse(__LINE__, "0 == \"Don't use getclass!\"");
    // NEWARRAY and NEWOARRAY both make an array whose element type is VMUNKNOWN; the typed forms
    // below name VMINT, VMFLOAT or VMSTRING. In each case the length is popped from the stack.
    case op::NEWARRAY: case op::NEWOARRAY:
        stack.push(VmData(*this, VMARRAY, mStackOps->popInt(), VMUNKNOWN));
        return 0;
    case op::NEWIARRAY: stack.push(VmData(*this, VMARRAY, mStackOps->popInt(), VMINT)); return 0;
    case op::NEWFARRAY: stack.push(VmData(*this, VMARRAY, mStackOps->popInt(), VMFLOAT)); return 0;
    case op::NEWSARRAY: stack.push(VmData(*this, VMARRAY, mStackOps->popInt(), VMSTRING)); return 0;
    case op::ARRAYLENGTH: {
        const VmData temp1 = stack.pop();
        VM_CHECK(temp1.isa(VMARRAY));
        const int32_t arraySize = temp1.size();
        VM_CHECK(arraySize >= 0);
        stack.push(VmData(arraySize));
        return 0;
    }
    case op::DOWNCAST: return downcast();
    case op::INVOKE: return invokeFrame(false);
    case op::INVOKESTATIC: return invokeFrame(true);
    case op::INVOKEINDIRECT: return invokeIndirect();
    case op::RETURN: return doReturn();
    // The popped value replaces the current frame's object. On an empty call stack, top() logs and
    // throws.
    case op::SETFRAME: {
        VmData value = stack.pop();
        mCallStack.top().thisObject = std::move(value);
        return 0;
    }
    case op::GETFRAME: stack.push(mCallStack.top().thisObject); return 0;
    // The operand is a field number k. The pushed value names cell base + k of the reference's
    // block, together with the reference's machine ID, for the GET and SET reference opcodes to
    // follow.
    case op::LDRFIELD: {
        const int32_t k = readShort();
        const VmData r = stack.pop();
        const int32_t base = r.getPoolIndex();
        // A string's cells hold characters: a value read or written there would forge or
        // drop references that nobody took.
        VM_CHECK(!r.isa(VMSTRING));
        VM_CHECK(k < r.size());
        VmData p(base + k);
        p.setPoolIndex(r.getVmID());
        stack.push(std::move(p));
        return 0;
    }
    // The array is on top and the index below it. Indices count from 1: for an array of 3, indices
    // 1 to 3 are accepted and index 1 names the block's first cell, at getPoolIndex() + 0.
    case op::LDRENTRY: {
        const VmData objref = stack.pop();
        const int32_t offset = mStackOps->popInt();
        VM_CHECK(objref.isa(VMARRAY));
        const int32_t arraySize = objref.size();
        VM_CHECK(arraySize >= 0);
        VM_CHECK((offset >= 1) && (offset <= arraySize));
        VmData p(objref.getPoolIndex() + offset - 1);
        p.setPoolIndex(objref.getVmID());
        stack.push(std::move(p));
        return 0;
    }
    // Pairs the popped object with the method index from the operand. INVOKEINDIRECT and HCMP read
    // the pair back as elements 0 and 1.
    case op::BUILDHANDLER: {
        const int32_t index = readShort();
        const VmData object = stack.pop();
        stack.push(VmData(*this, object, index));
        return 0;
    }
    case op::INVOKENATIVE: invokeNative(); return 0;
    case op::INVOKEBUILTIN: VMBuiltins::call(*this, readByte()); return 0;
    case op::BUILDSUPERHANDLER: refuse(__LINE__, "0 == \"not implemented yet!\"");
    // The four typed forms share a single path; the stored value keeps whatever type it has.
    case op::GETIREF: case op::GETOREF: case op::GETFREF: case op::GETSREF: {
        const VmData poolIdx = stack.pop();
        VM_CHECK(poolIdx.isa(VMPOOLINDEX));
        VmData value;
        value.loadFromPoolIndex(poolIdx);
        stack.push(std::move(value));
        return 0;
    }
    // The pool index is on top and the value below it, and nothing is pushed back.
    case op::SETIREF: case op::SETOREF: case op::SETFREF: case op::SETSREF: {
        const VmData poolIdx = stack.pop();
        const VmData value = stack.pop();
        VM_CHECK(poolIdx.isa(VMPOOLINDEX));
        value.storeToPoolIndex(poolIdx);
        return 0;
    }
    case op::NEWSTRING: {
        const auto n = static_cast<int32_t>(stack.pop());
        stack.push(makeString(n));
        return 0;
    }
    // strnlen stops at the string's capacity, so a buffer without a terminator still gives a
    // length no greater than the capacity. A capacity of 0 or below gives 0.
    case op::STRINGLENGTH: {
        const VmData temp1 = stack.pop();
        VM_CHECK(temp1.isa(VMSTRING));
        const int32_t capacity = temp1.getStringCapacity();
        stack.push(VmData(static_cast<int32_t>(
            strnlen(temp1.c_str(), static_cast<std::size_t>(capacity > 0 ? capacity : 0)))));
        return 0;
    }
    case op::GETCAPACITY: {
        const VmData s = stack.pop();
        VM_CHECK(s.isa(VMSTRING));
        stack.push(VmData(s.getStringCapacity()));
        return 0;
    }
    case op::SETCAPACITY: refuse(__LINE__, "0 == \"The SETCAPACITY opcode doesn't work!\"");
    // The index is on top and the string below it. The char is sign-extended through signed char,
    // so a byte of 0xE9 pushes -23.
    case op::GETCHAR: {
        const VmData ndx = stack.pop();
        const VmData str = stack.pop();
        VM_CHECK(ndx.isa(VMINT));
        VM_CHECK(str.isa(VMSTRING));
        stack.push(VmData(static_cast<int32_t>(static_cast<signed char>(str.getChar(ndx.getInt())))));
        return 0;
    }
    // The operands, from the top down, are the char, the position and the string. Nothing is
    // pushed, and the char is cut to its low byte.
    case op::SETCHAR: {
        const VmData theChar = stack.pop();
        const VmData thePos = stack.pop();
        VmData theStr = stack.pop();
        VM_CHECK(theChar.isa(VMINT));
        VM_CHECK(thePos.isa(VMINT));
        VM_CHECK(theStr.isa(VMSTRING));
        theStr.setChar(thePos.getInt(), static_cast<char>(theChar.getInt()));
        return 0;
    }
    case op::DUPSTRING: refuse(__LINE__, "0 == \"The DUPSTRING opcode is obsolete! Don't use it!\"");
    // The string to append is on top and the destination below it; the destination goes back on
    // the stack either way. appendString is tried first, and this slow path runs only when it
    // declines.
    case op::APPENDSTRING: {
        const VmData src = stack.pop();
        VmData dest = stack.pop();
        VM_CHECK(src.isa(VMSTRING));
        VM_CHECK(dest.isa(VMSTRING));
        if (appendString(src, dest)) {
            stack.push(std::move(dest));
            return 0;
        }
        // The text is copied first: both values may name the same string.
        const std::string text(src.c_str());
        const auto sLen = static_cast<int32_t>(text.size());
        const auto dLen = static_cast<int32_t>(std::strlen(dest.c_str()));
        VM_CHECK(sLen+dLen <= dest.getStringCapacity());
        for (int32_t i = 0; i < sLen; ++i)
            dest.setChar(dLen + i, text[static_cast<std::size_t>(i)]);
        dest.setChar(dLen + sLen, '\0');
        stack.push(std::move(dest));
        return 0;
    }
    case op::GETSUBSTRING: refuse(__LINE__, "0 == \"Don't use getsubstring!\"");
    case op::COPYSUBSTRING: refuse(__LINE__, "0 == \"Don't use copysubstring!\"");
    case op::GETIFIELD: case op::GETOFIELD: case op::GETFFIELD: case op::GETSFIELD: {
        const int32_t field = readShort();
        // A null object is refused before it is popped, so the failure leaves the stack as it was.
        VM_CHECK_TEXT(! stack.top().isNull(), "! TheStack.top().isNull()");
        const VmData object = stack.pop();
        stack.push(object[field]);
        return 0;
    }
    // The object is on top and the value below it. A null object is refused before the value is
    // popped.
    case op::SETIFIELD: case op::SETOFIELD: case op::SETFFIELD: case op::SETSFIELD: {
        const int32_t field = readShort();
        VmData dest = stack.pop();
        VM_CHECK(! dest.isNull());
        const VmData value = stack.pop();
        dest[field] = value;
        return 0;
    }
    // TRY and CATCH do nothing when executed.
    case op::TRY: case op::CATCH: return 0;
    case op::THROW: return EXIT_THROW;
    case op::EXIT: return EXIT_NORMAL;
    case op::YIELD: return EXIT_YIELD;
    // With no operand, stepping back one byte puts mPC on BREAKPOINT's own byte, provided the
    // fetch read it at mPC - 1, so that resuming reads it again.
    case op::BREAKPOINT: --mPC; return EXIT_BREAKPOINT;
    // An unknown opcode is logged and returns 0, so nothing stops the run and the next byte is
    // taken as the next opcode.
    default:
        ErrorLog::error("VirtualMachine::run(): Invalid opcode %02x!  Memory problems?  Fix this!\n",
                        opcode);
        return 0;
    }
}

// Appends by reaching the heaps directly. It returns false when either value's int is 0 or either
// machine cannot be found, leaving the work to the slow path in APPENDSTRING. For example, dest
// "ab" with capacity 5 and src "cd" gives dLen 2 and sLen 2; 4 <= 5 passes, the move writes at
// offset 2, 4 < 5 puts the terminator at offset 4, and the stored length becomes 4.
bool VirtualMachine::appendString(const VmData& src, VmData& dest)
{
    if (src.getInt() == 0 || dest.getInt() == 0)
        return false;
    VmMachine* srcVM = src.findVM();
    VmMachine* destVM = dest.findVM();
    if (srcVM == nullptr || destVM == nullptr)
        return false; // the slow path logs what cannot be read
    VmHeap& destHeap = destVM->getHeap();
    const char* from = srcVM->getHeap().getChars(src);
    char* to = destHeap.getChars(dest);
    const int32_t sLen = srcVM->getHeap().stringLength(src);
    const int32_t dLen = destHeap.stringLength(dest);
    const int32_t capacity = destHeap.getStringCapacity(dest);
    VM_CHECK(sLen+dLen <= dest.getStringCapacity());
    // One bounded move; both values may name the same string.
    std::memmove(to + dLen, from, static_cast<std::size_t>(sLen));
    // When the text fills the capacity exactly (4 of 4), the terminator is left to setChar.
    if (dLen + sLen < capacity)
        to[dLen + sLen] = '\0';
    else
        dest.setChar(dLen + sLen, '\0'); // logs that the terminator has no room
    // The heap's recorded length is updated as well, so later stringLength calls see the new text
    // without scanning it.
    destHeap.setStringLength(dest, dLen + sLen);
    return true;
}

// The return point is mPC + 2 because the two-byte method index has not yet been read, so the
// frame is pushed first. A static call pops its class value; an instance call only reads the top
// object, which stays on the stack for the callee.
int32_t VirtualMachine::invokeFrame(bool isStatic)
{
    OperandStack& stack = mStackOps->getStack();
    mCallStack.push(mPC + 2, mCode.get());
    VmClass* cls = nullptr;
    if (isStatic) {
        const VmData theClass = stack.pop();
        VM_CHECK(theClass.isa(VMCLASS));
        cls = VmClassRegistry::checkClass(static_cast<VmClassID>(theClass.getInt()));
    } else {
        cls = classOfObject(stack.top());
    }
    // An invalid receiver is logged and returns EXIT_ABORT. The frame pushed above is left on the
    // stack.
    if (cls == nullptr) {
        ErrorLog::error(isStatic ? "VirtualMachine::run(): OPCODE_INVOKESTATIC: Method called on "
                                   "invalid object (%s).\n"
                                 : "VirtualMachine::run(): OPCODE_INVOKE: Method called on invalid "
                                   "object (%s).\n",
                        mName.c_str());
        logCheater();
        if (!isStatic)
            ErrorLog::dumpTraceBack();
        return EXIT_ABORT;
    }
    const int32_t index = readShort();
    jumpToMethod(*cls, index);
    if (mTrace)
        ErrorLog::error(isStatic ? "    invokestatic %s.%s\n" : "    invoke %s.%s\n",
                        cls->getName().c_str(), cls->getMethodName(index).c_str());
    return 0;
}

// Calls the method stored in a handler popped from the stack. No operand follows the opcode, so
// the return point is mPC itself. The handler's object is pushed as the receiver before the jump.
int32_t VirtualMachine::invokeIndirect()
{
    OperandStack& stack = mStackOps->getStack();
    const VmData handler = stack.pop();
    VM_CHECK(handler.isa(VMHANDLER));
    const VmData temp1 = handler[0];
    VM_CHECK_TEXT(temp1.getType().isObject(), "temp1.isObject()");
    const VmData temp2 = handler[1];
    VM_CHECK(temp2.isa(VMINT));
    const int32_t methodIndex = temp2.getInt();
    VM_CHECK(methodIndex >= 0);
    mCallStack.push(mPC, mCode.get());
    stack.push(temp1);
    VmClass* cl = temp1.getClass();
    VM_CHECK(cl);
    jumpToMethod(*cl, methodIndex);
    if (mTrace)
        ErrorLog::error("    invokeindirect %s.%s\n", cl->getName().c_str(),
                        cl->getMethodName(methodIndex).c_str());
    return 0;
}

// An empty call stack means the native caller is returned to directly. Otherwise the newest
// frame's code and return point are restored before pop(), which releases the frame's counted code
// reference and resets its returnPC to -1; the block keeps the frame reference from being used
// after that.
int32_t VirtualMachine::doReturn()
{
    if (mCallStack.empty()) {
        if (mTrace)
            ErrorLog::error("    return EXIT_NORMAL to native caller\n");
        return EXIT_NORMAL;
    }
    {
        const CallFrame& frame = mCallStack.top();
        setCode(frame.code);
        mPC = frame.returnPC;
    }
    mCallStack.pop();
    // A return point of -1 marks a frame pushed for a native caller. The frame below it holds the
    // context that caller had, so it is restored and popped as well before EXIT_RANUNTILRETURN.
    if (mPC == -1) {
        // Below the return-to-caller frame lies the context the native caller had.
        if (!mCallStack.empty()) {
            {
                const CallFrame& saved = mCallStack.top();
                setCode(saved.code);
                mPC = saved.returnPC;
            }
            mCallStack.pop();
        }
        if (mTrace)
            ErrorLog::error("    return EXIT_RANUNTILRETURN to native caller\n");
        return EXIT_RANUNTILRETURN;
    }
    if (mTrace) {
        if (mCallStack.empty())
            ErrorLog::error("    return to -- empty CallStack?!?\n");
        else if (!mCallStack.top().thisObject.getType().isObject())
            ErrorLog::error("    return to -- non-object stack frame?!?\n");
        else
            ErrorLog::error("    return to %s\n", mCallStack.top().thisObject.getClassName().c_str());
    }
    return 0;
}

// The receiver stays on the stack for the native function. The one-byte operand selects an entry
// of the receiver's class native table and is checked against the table's size before the call.
void VirtualMachine::invokeNative()
{
    const VmData thisObj = mStackOps->getStack().top();
    VM_CHECK_TEXT(thisObj.getType().isObject(), "thisObj.isObject()");
    const int32_t funcOffset = readByte();
    const VmClass* originalClass = thisObj.getClass();
    VM_CHECK(originalClass);
    const VmClass::NativeTable* vft = originalClass->getVTable();
    VM_CHECK(vft);
    VM_CHECK_TEXT(funcOffset < vmcode::nativeCount(*vft), "funcOffset < int(vft->size())");
    if (mTrace)
        ErrorLog::error("    invokenative %s.%s\n", originalClass->getName().c_str(),
                        originalClass->getMethods().entry(funcOffset).first.c_str());
    vmcode::callNative(*vft, funcOffset, *this);
}

// A null value passes any cast, and so does an object that is an instance of the operand's class;
// in both cases the value stays on the stack. Anything else is logged with a traceback and returns
// EXIT_ABORT, and a value that is not an object gets an extra line first.
int32_t VirtualMachine::downcast()
{
    const VmClass* cl = vmcode::classByIndex(*mCode, readShort());
    VM_CHECK(cl);
    const VmData& v = mStackOps->getStack().top();
    if (v.isNull())
        return 0;
    if (v.getType().isObject()) {
        if (isInstanceOfClassID(v, cl->getID()))
            return 0;
    } else {
        ErrorLog::error("OPCODE_DOWNCAST: VmData is not an object!\n");
    }
    std::ostringstream text;
    text << v;
    ErrorLog::error("VirtualMachine::run: OPCODE_DOWNCAST (to class %s) failed for %s\n",
                    cl->getName().c_str(), text.str().c_str());
    ErrorLog::dumpTraceBack();
    return EXIT_ABORT;
}
