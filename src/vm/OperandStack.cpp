/*
 * Implements a fixed-capacity stack of VmData cells and the in-place work of each stack opcode.
 * Binary opcodes pop the right operand through binaryOperands, check both types, and write the
 * result into the left cell, which stays on top. Unary opcodes rewrite the top cell through
 * unaryOperand. Floats live in a cell's int payload as their bit pattern, moved in and out with
 * std::bit_cast. Underflow and type errors dump a traceback and throw. Overflow and bad indexes in
 * get, swap, bubble and sink only log, and leave the stack as it was.
 */
#include "vm/OperandStack.h"

#include <cmath>
#include <limits>
#include <new>

#include "util/ErrorLog.h"
#include "vm/IntegerArithmetic.h"
#include "vm/VmException.h"

using vmint::clampedDifference;
using vmint::wrapAdd;
using vmint::wrapSub;

namespace {

// The source name given to every exception thrown here.
const char* const kSource = "vm/OperandStack";

// Stores a float result in mInt; the reverse of the bit_cast<float> applied to the operands.
int32_t floatBits(float f)
{
    return std::bit_cast<int32_t>(f);
}

} // namespace

// All CAPACITY cells are allocated up front. On bad_alloc the failure is logged and rethrown, so
// no half-built stack exists.
OperandStack::OperandStack()
{
    try {
        mCells = std::make_unique<VmData[]>(CAPACITY);
    } catch (const std::bad_alloc&) {
        ErrorLog::error("util:Stack memory allocation failed (this is a major error).\n");
        throw;
    }
    mBase = mCells.get();
    mTop = mBase;
}

// clear() pops each cell through popToSize, so each value is released from outside its cell before
// mCells frees the array.
OperandStack::~OperandStack()
{
    clear();
}

// The traceback is written before the throw, so the log shows the call chain even if the exception
// is caught.
void OperandStack::underflow(int line)
{
    ErrorLog::dumpTraceBack();
    throw VmUnderflow(kSource, line, "Stack underflow");
}

void OperandStack::invalidType(int line, const char* text)
{
    ErrorLog::dumpTraceBack();
    throw VmInvalidType(kSource, line, text);
}

// Only logs. Every caller returns right after, so on a full stack the value is dropped and nothing
// changes.
void OperandStack::overflow()
{
    ErrorLog::error("Stack: Stack overflow!\n");
}

// Pops until the count is n. An n at or above the count does nothing, and a negative n empties the
// stack, because mCount > 0 also ends the loop.
void OperandStack::popToSize(int32_t n)
{
    while (mCount > n && mCount > 0) {
        --mTop;
        --mCount;
        VmData old(std::move(*mTop)); // released outside the cell, as in removeTop
    }
}

VmData& OperandStack::peek(int32_t depth)
{
    // Depth 0 is the top. With 3 cells, depth 2 is mTop[-3], the bottom, and depth 3 throws.
    if (depth < 0 || depth >= mCount)
        underflow(97);
    return mTop[-1 - depth];
}

void OperandStack::dup()
{
    // top() throws on an empty stack before the capacity test runs.
    const VmData& value = top();
    if (mCount >= mCapacity) {
        overflow();
        return;
    }
    // The copy is made before the push because value refers to a cell of this same stack.
    push(VmData(value));
}

// Pushes a copy of the cell at depth n, so get(0) acts as dup. Each error case logs and returns
// with the stack unchanged.
void OperandStack::get(int32_t n)
{
    if (mCount == 0) {
        ErrorLog::error("Stack: Stack pointer error in get().\n");
        return;
    }
    if (n < 0 || n >= mCount) {
        ErrorLog::error("Stack: tried to get beyond the end of the stack.\n");
        return;
    }
    if (mCount >= mCapacity) {
        overflow();
        return;
    }
    push(VmData(mTop[-1 - n]));
}

// Copies the three raw fields through setRaw rather than copying or moving the VmData, so the
// shuffles below only permute cells.
void OperandStack::shiftRaw(VmData* to, const VmData* from)
{
    to->setRaw(from->mVmID, from->mType, from->mInt);
}

void OperandStack::swap()
{
    if (mCount == 0) {
        ErrorLog::error("Stack: Stack pointer error in swap().\n");
        return;
    }
    if (mCount < 2) {
        ErrorLog::error("Stack: tried to swap less than 2 items.\n");
        return;
    }
    // A permutation: references move with their cells, no count changes.
    VmData* a = mTop - 1;
    // Saves the top cell's fields first, because shiftRaw overwrites that cell with the one below
    // it.
    VmData* b = mTop - 2;
    const VmID id = a->mVmID;
    const VmType type = a->mType;
    const int32_t payload = a->mInt;
    shiftRaw(a, b);
    b->setRaw(id, type, payload);
}

// Lifts the cell at depth n to the top and moves the n cells above it down by one. With A B C D (D
// on top), bubble(2) gives A C D B.
void OperandStack::bubble(int32_t n)
{
    // n of 0 or less does nothing, n of the count or more only logs, and n of 1 is a swap.
    if (n <= 0)
        return;
    if (mCount == 0) {
        ErrorLog::error("Stack: Stack pointer error in bubble().\n");
        return;
    }
    if (n >= mCount) {
        ErrorLog::error("Stack: tried to bubble beyond the end of the stack.\n");
        return;
    }
    if (n == 1) {
        swap();
        return;
    }
    VmData* deep = mTop - 1 - n;
    const VmID id = deep->mVmID;
    const VmType type = deep->mType;
    const int32_t payload = deep->mInt;
    for (VmData* cell = deep; cell < mTop - 1; ++cell)
        shiftRaw(cell, cell + 1);
    (mTop - 1)->setRaw(id, type, payload);
}

// The reverse of bubble: the top cell goes down to depth n. With A B C D, sink(2) gives A D B C.
void OperandStack::sink(int32_t n)
{
    if (n <= 0)
        return;
    if (mCount == 0) {
        ErrorLog::error("Stack: Stack pointer error in sink().\n");
        return;
    }
    if (n >= mCount) {
        ErrorLog::error("Stack: tried to sink below the bottom of the stack.\n");
        return;
    }
    if (n == 1) {
        swap();
        return;
    }
    VmData* deep = mTop - 1 - n;
    VmData* topCell = mTop - 1;
    const VmID id = topCell->mVmID;
    const VmType type = topCell->mType;
    const int32_t payload = topCell->mInt;
    for (VmData* cell = topCell; cell > deep; --cell)
        shiftRaw(cell, cell - 1);
    deep->setRaw(id, type, payload);
}

// The right operand's type and payload are read before removeTop releases its cell. It is removed
// even when a type check fails or no left operand follows. Underflow is tested before types. The
// returned left cell keeps its type and receives the result.
VmData& OperandStack::binaryOperands(VmType required, int underflowLine, int typeLine,
                                     const char* text, int32_t& b)
{
    VmData& right = top();
    const bool rightOk = right.mType == required;
    b = right.mInt;
    removeTop();
    if (mCount == 0)
        underflow(underflowLine);
    VmData& a = mTop[-1];
    if (!rightOk || !(a.mType == required))
        invalidType(typeLine, text);
    return a;
}

// Nothing is popped: the result overwrites the top cell, which keeps its type unless the caller
// changes it.
VmData& OperandStack::unaryOperand(VmType required, int underflowLine, int typeLine,
                                   const char* text)
{
    if (mCount == 0)
        underflow(underflowLine);
    VmData& a = mTop[-1];
    if (!(a.mType == required))
        invalidType(typeLine, text);
    return a;
}

void OperandStack::iadd()
{
    int32_t b;
    VmData& a = binaryOperands(VMINT, 182, 185, "Incorrect operand types to IAdd", b);
    a.mInt = wrapAdd(a.mInt, b);
}

void OperandStack::isub()
{
    int32_t b;
    VmData& a = binaryOperands(VMINT, 196, 199, "Incorrect operand types to ISub", b);
    a.mInt = wrapSub(a.mInt, b);
}

void OperandStack::imul()
{
    int32_t b;
    VmData& a = binaryOperands(VMINT, 221, 224, "Incorrect operand types to IMult", b);
    a.mInt = vmint::wrapMul(a.mInt, b);
}

void OperandStack::idiv()
{
    int32_t b;
    VmData& a = binaryOperands(VMINT, 235, 238, "Incorrect operand types to IDiv", b);
    // The zero test comes after both pops, so on this error the right operand is already gone and
    // the left one stays on top.
    if (b == 0) {
        ErrorLog::dumpTraceBack();
        throw VmDivideByZero(kSource, 241, "Integer divide by zero");
    }
    a.mInt = vmint::quotient(a.mInt, b);
}

void OperandStack::irem()
{
    int32_t b;
    VmData& a = binaryOperands(VMINT, 252, 255, "Incorrect operand types to IRem", b);
    if (b == 0) {
        ErrorLog::dumpTraceBack();
        throw VmDivideByZero(kSource, 258, "Integer divide by zero");
    }
    a.mInt = vmint::remainder(a.mInt, b);
}

void OperandStack::ishl()
{
    int32_t b;
    VmData& a = binaryOperands(VMINT, 341, 344, "Incorrect operand types to IShl", b);
    // The count keeps its low 5 bits, so 33 shifts by 1. The shift runs on uint32_t, so bits moved
    // into the sign bit are well defined.
    a.mInt = static_cast<int32_t>(static_cast<uint32_t>(a.mInt) << (b & 31));
}

void OperandStack::ishr()
{
    int32_t b;
    VmData& a = binaryOperands(VMINT, 357, 360, "Incorrect operand types to IShr", b);
    // An arithmetic shift of a signed value: -8 >> 1 gives -4.
    a.mInt = a.mInt >> (b & 31);
}

void OperandStack::iushr()
{
    int32_t b;
    VmData& a = binaryOperands(VMINT, 374, 377, "Incorrect operand types to UIShr", b);
    // A logical shift: -1 shifted by 28 gives 15, because zeros come in from the left.
    a.mInt = static_cast<int32_t>(static_cast<uint32_t>(a.mInt) >> (b & 31));
}

void OperandStack::iand()
{
    int32_t b;
    VmData& a = binaryOperands(VMINT, 390, 393, "Incorrect operand types to IAnd", b);
    a.mInt &= b;
}

void OperandStack::ior()
{
    int32_t b;
    VmData& a = binaryOperands(VMINT, 404, 407, "Incorrect operand types to IOr", b);
    a.mInt |= b;
}

void OperandStack::ixor()
{
    int32_t b;
    VmData& a = binaryOperands(VMINT, 418, 421, "Incorrect operand types to IXor", b);
    a.mInt ^= b;
}

void OperandStack::icmp()
{
    int32_t b;
    VmData& a = binaryOperands(VMINT, 476, 479, "Incorrect operand types to ICmp", b);
    a.mInt = clampedDifference(a.mInt, b);
}

void OperandStack::fadd()
{
    int32_t b;
    VmData& a = binaryOperands(VMFLOAT, 268, 271, "Incorrect operand types to FAdd", b);
    a.mInt = floatBits(a.getFloat() + std::bit_cast<float>(b));
}

void OperandStack::fsub()
{
    int32_t b;
    VmData& a = binaryOperands(VMFLOAT, 282, 285, "Incorrect operand types to FSub", b);
    a.mInt = floatBits(a.getFloat() - std::bit_cast<float>(b));
}

void OperandStack::fmul()
{
    int32_t b;
    VmData& a = binaryOperands(VMFLOAT, 307, 310, "Incorrect operand types to FMult", b);
    a.mInt = floatBits(a.getFloat() * std::bit_cast<float>(b));
}

void OperandStack::fdiv()
{
    int32_t b;
    VmData& a = binaryOperands(VMFLOAT, 321, 324, "Incorrect operand types to FDiv", b);
    const float divisor = std::bit_cast<float>(b);
    // Both zeros (-0.0f == 0.0f holds) and a NaN divisor throw.
    if (divisor == 0.0f || std::isnan(divisor)) {
        ErrorLog::dumpTraceBack();
        throw VmDivideByZero(kSource, 327, "Floating point divide by zero");
    }
    a.mInt = floatBits(a.getFloat() / divisor);
}

void OperandStack::fcmp()
{
    int32_t b;
    VmData& a = binaryOperands(VMFLOAT, 532, 535, "Incorrect operand types to FCmp", b);
    a.mInt = vmint::floatOrder(a.getFloat(), std::bit_cast<float>(b));
    // The comparison result is an integer, so the cell's type changes from VMFLOAT.
    a.mType = VMINT;
}

void OperandStack::ineg()
{
    VmData& a = unaryOperand(VMINT, 207, 210, "Incorrect operand type to INeg");
    // Negation as 0 - a through the same helper as isub.
    a.mInt = wrapSub(0, a.mInt);
}

void OperandStack::inot()
{
    VmData& a = unaryOperand(VMINT, 429, 432, "Incorrect operand type to INot");
    a.mInt = ~a.mInt;
}

void OperandStack::fneg()
{
    VmData& a = unaryOperand(VMFLOAT, 293, 296, "Incorrect operand type to FNeg");
    a.mInt = floatBits(-a.getFloat());
}

void OperandStack::i2f()
{
    VmData& a = unaryOperand(VMINT, 443, 446, "Incorrect operand type in I2F");
    // Values beyond float precision round: 16777217 becomes 16777216.
    a.mInt = floatBits(static_cast<float>(a.mInt));
    a.mType = VMFLOAT;
}

void OperandStack::f2i()
{
    VmData& a = unaryOperand(VMFLOAT, 455, 458, "Incorrect operand type in F2I");
    const float v = a.getFloat();
    // For example, 3e9f becomes 3000000000 as int64 and keeps its low 32 bits, -1294967296; -2.7f
    // truncates to -2.
    int64_t whole = 0;
    // NaN gives 0; values beyond the 64-bit range saturate before the low 32 bits are taken.
    if (std::isnan(v))
        whole = 0;
    else if (v >= 9223372036854775808.0f)
        whole = std::numeric_limits<int64_t>::max();
    else if (v < -9223372036854775808.0f)
        whole = std::numeric_limits<int64_t>::min();
    else
        whole = static_cast<int64_t>(v);
    a.mInt = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
    a.mType = VMINT;
}

// Replaces the top integer with 1 when holds() accepts it, else 0. One line value serves both the
// underflow and the type error.
void OperandStack::test(int line, const char* text, bool (*holds)(int32_t))
{
    VmData& a = unaryOperand(VMINT, line, line, text);
    a.mInt = holds(a.mInt) ? 1 : 0;
}

void OperandStack::iseq()
{
    // Gives 1 when the top is zero, for example after icmp of equal values.
    test(551, "Incorrect operand type to IsEq", [](int32_t v) { return v == 0; });
}

void OperandStack::isne()
{
    test(559, "Incorrect operand type to IsNe", [](int32_t v) { return v != 0; });
}

void OperandStack::islt()
{
    test(567, "Incorrect operand type to IsLt", [](int32_t v) { return v < 0; });
}

void OperandStack::isle()
{
    test(575, "Incorrect operand type to IsLe", [](int32_t v) { return v <= 0; });
}

void OperandStack::isgt()
{
    test(583, "Incorrect operand type to IsGt", [](int32_t v) { return v > 0; });
}

void OperandStack::isge()
{
    test(591, "Incorrect operand type to IsGe", [](int32_t v) { return v >= 0; });
}

// Both operands are popped before any check, so on a type error both are already gone. Each
// operand must be VMUNKNOWN, treated as null, or a reference kind with a nonzero payload. The
// result is 0 when both are null or when both payloads are equal, and 1 otherwise. It is pushed as
// a new cell.
void OperandStack::ocmp()
{
    const VmData b = pop();
    const VmData a = pop();
    const auto comparable = [](const VmData& v) {
        return v.mType == VMUNKNOWN || (v.mInt != 0 && v.mType.isReferenceKind());
    };
    if (!comparable(a) || !comparable(b))
        invalidType(503, "Incorrect operand types to OCmp");
    const bool aNull = a.mType == VMUNKNOWN;
    const bool bNull = b.mType == VMUNKNOWN;
    int32_t result = 1;
    if (aNull && bNull)
        result = 0;
    else if (!aNull && !bNull && a.mInt == b.mInt)
        result = 0;
    push(VmData(result));
}
