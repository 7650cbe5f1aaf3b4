// The interpreter loop. The hot state (pc, code bytes, stack top) lives in locals; the common
// integer, float, stack, branch, field and element instructions run inline. A fast path
// acts only when everything it needs holds (operands of the right kind, room on the stack,
// live blocks of this machine's heap, no reference that would be the last to go); otherwise
// nothing has changed and the instruction goes to execute(), which gives the same results,
// logs and exceptions as always. Only execute() can throw, so mPC is written back around it.

#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>

#include "util/ErrorLog.h"
#include "util/TraceBack.h"
#include "vm/CodeTranslation.h"
#include "vm/IntegerArithmetic.h"
#include "vm/Opcode.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClassRegistry.h"
#include "vm/VmException.h"
#include "vm/VmHeap.h"

namespace {

// Shows the machine's state in assertion reports made during a run.
class VMTrace : public TraceBack {
public:
    explicit VMTrace(VirtualMachine& vm) : mVM(vm) {}
    void print(std::ostream& out) const override { mVM.printState(out); }

private:
    VirtualMachine& mVM;
};

// An integer operation as the plain instruction does it; false where that one hands over
// (division by zero).
[[gnu::always_inline]] inline bool fusedOperation(uint8_t opcode, int32_t a, int32_t b, int32_t& r)
{
    // The operations compiled code has most, before the table jump for the others.
    if (opcode == op::IADD) {
        r = vmint::wrapAdd(a, b);
        return true;
    }
    if (opcode == op::ISUB) {
        r = vmint::wrapSub(a, b);
        return true;
    }
    switch (opcode) {
    case op::IADD: r = vmint::wrapAdd(a, b); return true;
    case op::ISUB: r = vmint::wrapSub(a, b); return true;
    case op::IMUL: r = vmint::wrapMul(a, b); return true;
    case op::IAND: r = a & b; return true;
    case op::IOR: r = a | b; return true;
    case op::IXOR: r = a ^ b; return true;
    case op::ISHL: r = static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31)); return true;
    case op::ISHR: r = a >> (b & 31); return true;
    case op::IUSHR: r = static_cast<int32_t>(static_cast<uint32_t>(a) >> (b & 31)); return true;
    case op::ICMP: r = vmint::clampedDifference(a, b); return true;
    case op::IDIV:
        if (b == 0)
            return false;
        r = vmint::quotient(a, b);
        return true;
    case op::IREM:
        if (b == 0)
            return false;
        r = vmint::remainder(a, b);
        return true;
    default:
        return false;
    }
}

// The address of a method of the target object's class, or null where the general path must
// make the call (no object, no such class or method, no code).
[[gnu::always_inline]] inline const CodeAddress* methodAddress(const std::vector<VmClass*>& classes,
                                                               const VmData& target, int32_t index)
{
    const int16_t type = target.getType().mTypeID;
    const auto classID = static_cast<std::size_t>(type);
    if (type < 1 || target.getInt() == 0 || classID >= classes.size()) [[unlikely]]
        return nullptr;
    const VmClass* cls = classes[classID];
    if (cls == nullptr || index >= cls->getMethods().Count()) [[unlikely]]
        return nullptr;
    const CodeAddress& address = cls->getMethods()[index].getOffset();
    return address.code.get() != nullptr ? &address : nullptr;
}

// methodAddress() for a call step, remembered in its fused form while the class registry
// stays as it was (a changed method table or class list changes its generation). The
// method's index (two bytes, low first) is read only when the class is not the one
// remembered.
[[gnu::always_inline]] inline const CodeAddress* cachedMethodAddress(const fused::Op& f,
                                                                     const std::vector<VmClass*>& classes,
                                                                     uint32_t generation,
                                                                     const VmData& target,
                                                                     const uint8_t* indexBytes)
{
    const int16_t type = target.getType().mTypeID;
    if (type == f.cacheClass && generation == f.cacheGeneration && target.getInt() != 0) [[likely]]
        return f.cacheAddress;
    const CodeAddress* address = methodAddress(classes, target, indexBytes[0] | (indexBytes[1] << 8));
    if (address != nullptr) {
        f.cacheClass = type;
        f.cacheGeneration = generation;
        f.cacheAddress = address;
    }
    return address;
}

// Drops a reference that is not the last one of its block (plain values have none), as
// canFastDrop and fastDrop do, with one look-up; false, changing nothing, otherwise.
[[gnu::always_inline]] inline bool dropShared(VmHeap& heap, const VmData& value)
{
    if (!value.holdsReference())
        return true;
    PoolManager::BlockInfo* block = heap.ownBlock(value);
    if (block == nullptr || block->refcount <= 1) [[unlikely]]
        return false;
    --block->refcount;
    return true;
}

// Whether objects of a class go without a destroy method: their last reference frees them
// without a method run.
[[gnu::always_inline]] inline bool hasNoDestroyMethod(const std::vector<VmClass*>& classes, int16_t classID)
{
    if (classID < 1 || static_cast<std::size_t>(classID) >= classes.size())
        return false;
    const VmClass* cls = classes[static_cast<std::size_t>(classID)];
    return cls != nullptr && cls->getDestroyMethod() == -1;
}

// hasNoDestroyMethod(), remembered in a return step's fused form while the class registry
// stays.
[[gnu::always_inline]] inline bool freeableClass(const fused::Op& f, const std::vector<VmClass*>& classes,
                                                 uint32_t generation, int16_t classID)
{
    if (classID == f.cacheClass && generation == f.cacheGeneration) [[likely]]
        return true;
    if (!hasNoDestroyMethod(classes, classID))
        return false;
    f.cacheClass = classID;
    f.cacheGeneration = generation;
    return true;
}

} // namespace

// Finds the newest frame's object cells (see FrameCells): as the field fast paths check
// them, an object of this heap's that is no string, or none.
[[gnu::noinline]] void VirtualMachine::findFrameCells(FrameCells& frame, VmHeap& heap)
{
    frame.known = true;
    frame.cells = nullptr;
    frame.length = 0;
    if (frame.calls.empty())
        return;
    const VmData& self = frame.calls.newest().thisObject;
    if (!self.holdsReference() || self.mType.mTypeID == VMSTRING)
        return;
    PoolManager::BlockInfo* block = heap.ownBlock(self);
    // Every cell of a live block of values is a value cell.
    VmData* cells = block != nullptr && block->length > 0 ? heap.fastCell(block->offset) : nullptr;
    if (cells == nullptr)
        return;
    frame.cells = cells;
    frame.length = static_cast<uint32_t>(block->length);
    frame.block = block;
    frame.blockMoves = heap.blockMoves();
}

// The block of the newest frame's object where the frame cells know it, or null.
[[gnu::always_inline]] inline PoolManager::BlockInfo* VirtualMachine::frameBlock(const FrameCells& frame,
                                                                                 const VmHeap& heap)
{
    return frame.length != 0 && frame.blockMoves == heap.blockMoves() ? frame.block : nullptr;
}

// A field of the newest frame's object, or null where the plain instructions would not take
// the fast path.
[[gnu::always_inline]] inline VmData* VirtualMachine::frameCell(FrameCells& frame, int32_t field,
                                                                VmHeap& heap)
{
    // Cells not known have no length: one compare decides the common case.
    if (static_cast<uint32_t>(field) < frame.length) [[likely]]
        return frame.cells + field;
    if (frame.known)
        return nullptr;
    findFrameCells(frame, heap);
    return static_cast<uint32_t>(field) < frame.length ? frame.cells + field : nullptr;
}

// Finds the cells of the object in frame field 0 (see FrameCells), or none.
[[gnu::noinline]] void VirtualMachine::findThisCells(FrameCells& frame, const VmData& object,
                                                     uint64_t key, VmHeap& heap)
{
    frame.thisKey = 0;
    frame.thisCells = nullptr;
    frame.thisLength = 0;
    // GETOFIELD copies the object's reference (a live block of this heap); the field
    // instruction then reads or writes through it.
    if (!object.holdsReference() || object.mType.mTypeID == VMSTRING)
        return;
    const PoolManager::BlockInfo* block = heap.ownBlock(object);
    if (block == nullptr || block->refcount <= 0)
        return;
    frame.thisKey = key;
    frame.thisHandle = object.mInt;
    // Every cell of a live block of values is a value cell.
    frame.thisCells = block->length > 0 ? heap.fastCell(block->offset) : nullptr;
    frame.thisLength = frame.thisCells != nullptr ? static_cast<uint32_t>(block->length) : 0;
}

// A field of the object in frame field 0 (GETFRAME, GETOFIELD 0, then a field instruction),
// or null where the plain instructions would not take the fast path.
[[gnu::always_inline]] inline VmData* VirtualMachine::thisFieldCell(int32_t field, VmHeap& heap,
                                                                    FrameCells& frame)
{
    const VmData* object = frameCell(frame, 0, heap);
    if (object == nullptr)
        return nullptr;
    uint64_t key = 0;
    std::memcpy(&key, static_cast<const void*>(object), sizeof key);
    if (key != frame.thisKey) [[unlikely]]
        findThisCells(frame, *object, key, heap);
    return static_cast<uint32_t>(field) < frame.thisLength ? frame.thisCells + field : nullptr;
}

// The cell an operand of a fused sequence is read from (STACK, SLOT, FIELD, REF), or null
// where the plain instructions would not take the fast path. Slots count from the top
// before the sequence.
[[gnu::always_inline]] inline VmData* VirtualMachine::fusedCell(uint8_t kind, int32_t arg, VmData* sp,
                                                                VmData* base, VmHeap& heap,
                                                                FrameCells& frame, VmID ownID)
{
    switch (kind) {
    case fused::FIELD:
        return frameCell(frame, arg, heap);
    case fused::THIS:
        return thisFieldCell(arg, heap, frame);
    case fused::REF: {
        if (base + arg >= sp) // as for STACK and SLOT below
            return nullptr;
        const VmData& ref = sp[-1 - arg];
        if (ref.mType.mTypeID != VMPOOLINDEX || ref.mVmID != ownID)
            return nullptr;
        return heap.fastCell(ref.mInt);
    }
    default: // STACK, SLOT
        // Compared as addresses (slots are at most a byte operand and two deep: base + arg
        // stays inside the stack), not as a count of cells: no shift.
        static_assert(OperandStack::CAPACITY > 0xFF + 2, "a slot's address lies inside the stack");
        return base + arg < sp ? sp - 1 - arg : nullptr;
    }
}

// The operand kind of the shapes whose second operand is a constant (CONST or POOL).
constexpr uint8_t kImmediate = 0xFF;

// A constant operand (CONST or POOL) of a fused sequence.
[[gnu::always_inline]] inline bool fusedImmediate(uint8_t kind, int32_t arg, VmCode* code, int32_t& value)
{
    if (kind == fused::CONST) {
        value = arg;
        return true;
    }
    const std::vector<int32_t>& constants = code->getIntConstants();
    if (static_cast<std::size_t>(arg) >= constants.size())
        return false;
    value = constants[static_cast<std::size_t>(arg)];
    return true;
}

// An integer operand of a fused sequence: its value, and its cell (null for a constant).
[[gnu::always_inline]] inline bool VirtualMachine::fusedInt(uint8_t kind, int32_t arg, VmData* sp,
                                                            VmData* base, VmHeap& heap,
                                                            FrameCells& frame, VmCode* code,
                                                            VmID ownID, int32_t& value,
                                                            const VmData*& cell)
{
    if (kind == fused::CONST) {
        value = arg;
        return true;
    }
    if (kind == fused::POOL) {
        const std::vector<int32_t>& constants = code->getIntConstants();
        if (static_cast<std::size_t>(arg) >= constants.size())
            return false;
        value = constants[static_cast<std::size_t>(arg)];
        return true;
    }
    cell = fusedCell(kind, arg, sp, base, heap, frame, ownID);
    if (cell == nullptr || cell->mType.mTypeID != VMINT)
        return false;
    value = cell->mInt;
    return true;
}

// An integer element operand (ELEM) of a fused sequence, where the plain instructions (the
// index and array operands, LDRENTRY and the element load) would take their fast paths.
[[gnu::noinline]] bool VirtualMachine::elementInt(const fused::Op& f, VmData* sp, VmData* base,
                                                  VmHeap& heap, FrameCells& frame, VmCode* code,
                                                  VmID ownID, int32_t& value, const VmData*& cell)
{
    // Frame fields first, the kinds compiled code has; any other kind the general way.
    int32_t index = 0;
    if (f.elemIndexKind == fused::FIELD) {
        const VmData* indexCell = frameCell(frame, f.elemIndex, heap);
        if (indexCell == nullptr || indexCell->mType.mTypeID != VMINT)
            return false;
        index = indexCell->mInt;
    } else {
        const VmData* indexCell = nullptr;
        if (!fusedInt(f.elemIndexKind, f.elemIndex, sp, base, heap, frame, code, ownID, index, indexCell))
            return false;
    }
    const VmData* array = f.elemArrayKind == fused::FIELD
                              ? frameCell(frame, f.elemArray, heap)
                              : fusedCell(fused::SLOT, f.elemArray, sp, base, heap, frame, ownID);
    if (array == nullptr || array->mType.mTypeID != VMARRAY)
        return false;
    const PoolManager::BlockInfo* block = heap.ownBlock(*array);
    if (block == nullptr || block->refcount <= 0 || index < 1 || index > block->length)
        return false;
    cell = heap.fastCell(block->offset + index - 1);
    if (cell == nullptr || cell->mType.mTypeID != VMINT)
        return false;
    value = cell->mInt;
    return true;
}

using vmint::clampedDifference;
using vmint::wrapAdd;
using vmint::wrapSub;

void VirtualMachine::reportAbort(const std::string& text)
{
    ErrorLog::error("VirtualMachine::run: exception %s thrown; VM aborted\n", text.c_str());
    if (abortCallback() != nullptr)
        abortCallback()(text);
}

int32_t VirtualMachine::run(int32_t budget)
{
    if (!mResumable)
        return EXIT_NOTRUNNABLE;
    if (!mCode) {
        // Only native set-up can get here; the run has nothing to execute.
        ErrorLog::error("VirtualMachine::run(): no code (!!vc)\n");
        mResumable = false;
        return EXIT_ABORT;
    }
    const bool resumedCall = mInvokeNesting == 0 && mSuspended.has_value();
    if (resumedCall) {
        mBaseDepth = mSuspended->depth;
        mBaseHeight = mSuspended->height;
    }
    VMTrace trace(*this);
    int32_t state = 0;
    try {
        state = loop(budget);
    } catch (const VmException& e) {
        state = EXIT_ABORT;
        reportAbort(e.getMessage());
    } catch (const std::exception& e) {
        state = EXIT_ABORT;
        reportAbort(e.what());
    } catch (...) {
        state = EXIT_ABORT;
        reportAbort("unknown exception");
    }
    if (state == 0)
        state = EXIT_ABORT;
    mResumable = state == EXIT_YIELD || state == EXIT_BREAKPOINT || state == EXIT_TIMESLICE;
    if (resumedCall && !mResumable) {
        // The resumed call is over: it leaves no frames behind either.
        if (state != EXIT_RANUNTILRETURN)
            unwindTo(*mSuspended, state);
        mSuspended.reset();
    }
    return state;
}

// GCC: no global common subexpression elimination (its advice for computed-goto loops), and
// no merging of neighbouring cell moves into 16-byte ones, which wait for the separate
// stores that just wrote those cells. Both made the hand-written and compiled calls faster.
// No cross-jumping either: it merges the instructions' identical tails, and with them their
// dispatch jumps, which then predict worse (the calls lost 10-20 % with it).
#if defined(__GNUC__) && !defined(__clang__)
#define LOOP_OPTIONS [[gnu::optimize("no-gcse", "no-tree-slp-vectorize", "no-crossjumping")]]
#else
#define LOOP_OPTIONS
#endif
LOOP_OPTIONS int32_t VirtualMachine::loop(int32_t budget)
{
    OperandStack& stack = mStackOps->getStack();
    VmHeap& heap = getHeap();
    const VmID ownID = getID();
    int32_t state = 0;

    VmCode* code = mCode.get();
    uint32_t size = 0;
    // The bytes, and the dispatch codes of the code (CodeTranslation.h): the bytes with
    // fused sequences marked.
    const uint8_t* bytes = nullptr;
    const uint8_t* codes = nullptr;
    const uint32_t* opOffsets = nullptr;
    const fused::Op* fusedOps = nullptr;
    // Blocks in register form: codes holds their starts (CodeTranslation::dispatchCodes).
    const CodeTranslation* translation = nullptr;
#define LOAD_CODE()                                                   \
    do {                                                              \
        bytes = mBytes->data();                                       \
        size = static_cast<uint32_t>(mBytes->size());                 \
        if (code != nullptr) {                                        \
            const CodeTranslation& translated = code->translation();  \
            codes = translated.dispatchCodes();                       \
            opOffsets = translated.opOffsets();                       \
            fusedOps = translated.ops();                              \
            translation = &translated;                                \
        }                                                             \
    } while (0)
    LOAD_CODE();
    int32_t pc = mPC;
    // The stack top in a register: cell stores cannot be taken for stores to the count.
    VmData* sp = stack.mTop;
    VmData* const base = stack.mBase;
    VmData* const limit = base + stack.mCapacity;
    // An operation's fused sequence runs only below this top: room for the most it pushes.
    const VmData* const binopRoomEnd =
        stack.mCapacity >= fused::kMostPush ? limit - fused::kMostPush : nullptr;
#define STORE_STACK()                                      \
    do {                                                   \
        stack.mTop = sp;                                   \
        stack.mCount = static_cast<int32_t>(sp - base);    \
    } while (0)

// The class with an ID in the registry's table, or null.
#define CLASS_AT(id)                                                                  \
    ((id) >= 1 && static_cast<std::size_t>(id) < classes.size() ? classes[static_cast<std::size_t>(id)] \
                                                                 : nullptr)
// Runs on in another code object (a call or a return).
// The instructions run so far are credited to the code they ran in before another takes over,
// with the step's first done instructions (the call or return among them), as one at a time
// would credit them.
#define SWITCH_CODE(to, done)                         \
    do {                                              \
        if ((to) != code) {                           \
            limits.settle(code, countdown - (done));  \
            setCode(to);                              \
            code = (to);                              \
            LOAD_CODE();                              \
        }                                             \
    } while (0)

// The operand bytes of the instruction are there (pc is just after the opcode).
#define NEED(n)                                            \
    if (static_cast<uint32_t>(pc) + (n) > size) [[unlikely]] \
        goto slow
#define BYTE_AT(at) bytes[(at)]
#define BYTE_OPERAND() static_cast<int32_t>(BYTE_AT(pc))
#define SHORT_OPERAND() static_cast<int32_t>(BYTE_AT(pc) | (BYTE_AT(pc + 1) << 8))
#define TOP (sp[-1])
#define SECOND (sp[-2])
#define HAVE(n)                          \
    if (sp < base + (n)) [[unlikely]]    \
        goto slow
#define ROOM()                    \
    if (sp >= limit) [[unlikely]] \
        goto slow
#define IS_INT(v) ((v).mType.mTypeID == VMINT)
#define IS_FLOAT(v) ((v).mType.mTypeID == VMFLOAT)
// Pushes a plain value; ROOM() must have held.
#define PUSH_RAW(id, type, payload)        \
    do {                                   \
        sp->setRaw((id), (type), (payload)); \
        ++sp;                              \
    } while (0)
// Pushes a copy of a value whose count has been dealt with; ROOM() must have held.
#define PUSH_COPY(value)       \
    do {                       \
        sp->copyRaw(value);    \
        ++sp;                  \
    } while (0)
// Drops the top cell, whose reference (if any) has been dealt with.
#define DROP_RAW()    \
    do {              \
        --sp;         \
        sp->clearRaw(); \
    } while (0)
#define INT_BINARY(expr)                                      \
    {                                                         \
        HAVE(2);                                              \
        if (!IS_INT(TOP) || !IS_INT(SECOND)) [[unlikely]]     \
            goto slow;                                        \
        const int32_t a = SECOND.mInt;                        \
        const int32_t b = TOP.mInt;                           \
        SECOND.mInt = (expr);                                 \
        DROP_RAW();                                           \
        NEXT_SEQ();                                            \
    }
#define FLOAT_BINARY(expr)                                    \
    {                                                         \
        HAVE(2);                                              \
        if (!IS_FLOAT(TOP) || !IS_FLOAT(SECOND)) [[unlikely]] \
            goto slow;                                        \
        const float a = SECOND.getFloat();                    \
        const float b = TOP.getFloat();                       \
        SECOND.mInt = std::bit_cast<int32_t>(expr);           \
        DROP_RAW();                                           \
        NEXT_SEQ();                                            \
    }
#define INT_TEST(cond)                          \
    {                                           \
        HAVE(1);                                \
        if (!IS_INT(TOP)) [[unlikely]]          \
            goto slow;                          \
        const int32_t v = TOP.mInt;             \
        TOP.mInt = (cond) ? 1 : 0;              \
        NEXT_SEQ();                              \
    }
#define PUSH_INT(value)                         \
    {                                           \
        ROOM();                                 \
        PUSH_RAW(0, VMINT, (value));            \
        NEXT_SEQ();                              \
    }
#define BRANCH_INT(cond)                                        \
    {                                                           \
        NEED(2);                                                \
        HAVE(1);                                                \
        if (!IS_INT(TOP)) [[unlikely]]                          \
            goto slow;                                          \
        const int32_t v = TOP.mInt;                             \
        const auto offset = static_cast<int16_t>(SHORT_OPERAND()); \
        DROP_RAW();                                             \
        pc += 2;                                                \
        if (cond)                                               \
            pc += offset;                                       \
        NEXT();                                              \
    }

    // Jump targets by opcode: an inline fast path, or the general path.
    static const void* table[256];
    if (table[0] == nullptr) {
        for (const void*& target : table)
            target = &&slow;
        table[op::NOP] = &&op_NOP;
        table[op::IADD] = &&op_IADD;
        table[op::ISUB] = &&op_ISUB;
        table[op::IMUL] = &&op_IMUL;
        table[op::IAND] = &&op_IAND;
        table[op::IOR] = &&op_IOR;
        table[op::IXOR] = &&op_IXOR;
        table[op::ISHL] = &&op_ISHL;
        table[op::ISHR] = &&op_ISHR;
        table[op::IUSHR] = &&op_IUSHR;
        table[op::ICMP] = &&op_ICMP;
        table[op::IDIV] = &&op_IDIV;
        table[op::IREM] = &&op_IREM;
        table[op::INEG] = &&op_INEG;
        table[op::INOT] = &&op_INOT;
        table[op::ISEQ] = &&op_ISEQ;
        table[op::ISNE] = &&op_ISNE;
        table[op::ISLT] = &&op_ISLT;
        table[op::ISLE] = &&op_ISLE;
        table[op::ISGT] = &&op_ISGT;
        table[op::ISGE] = &&op_ISGE;
        table[op::FADD] = &&op_FADD;
        table[op::FSUB] = &&op_FSUB;
        table[op::FMUL] = &&op_FMUL;
        table[op::FCMP] = &&op_FCMP;
        table[op::I2F] = &&op_I2F;
        table[op::LDICONST_0] = &&op_LDICONST_0;
        table[op::LDICONST_1] = &&op_LDICONST_1;
        table[op::LDICONST_M1] = &&op_LDICONST_M1;
        table[op::LDOCONST_NULL] = &&op_LDOCONST_NULL;
        table[op::BIPUSH] = &&op_BIPUSH;
        table[op::B2IPUSH] = &&op_B2IPUSH;
        table[op::LDIC1] = &&op_LDIC1;
        table[op::LDIC2] = &&op_LDIC2;
        table[op::LDSC1] = &&op_LDSC1;
        table[op::LDSC2] = &&op_LDSC2;
        table[op::POP] = &&op_POP;
        table[op::DUP] = &&op_DUP;
        table[op::RDUP] = &&op_RDUP;
        table[op::SWAP] = &&op_SWAP;
        table[op::BUBBLE] = &&op_BUBBLE;
        table[op::SINK] = &&op_SINK;
        table[op::IFEQ] = &&op_IFEQ;
        table[op::IFNE] = &&op_IFNE;
        table[op::IFLT] = &&op_IFLT;
        table[op::IFLE] = &&op_IFLE;
        table[op::IFGT] = &&op_IFGT;
        table[op::IFGE] = &&op_IFGE;
        table[op::IFNULL] = &&op_IFNULL;
        table[op::IFNONNULL] = &&op_IFNONNULL;
        table[op::GOTO] = &&op_GOTO;
        table[op::GETFRAME] = &&op_GETFRAME;
        table[op::SETFRAME] = &&op_SETFRAME;
        table[op::GETIFIELD] = &&op_GETIFIELD;
        table[op::GETOFIELD] = &&op_GETOFIELD;
        table[op::GETFFIELD] = &&op_GETFFIELD;
        table[op::GETSFIELD] = &&op_GETSFIELD;
        table[op::SETIFIELD] = &&op_SETIFIELD;
        table[op::SETOFIELD] = &&op_SETOFIELD;
        table[op::SETFFIELD] = &&op_SETFFIELD;
        table[op::SETSFIELD] = &&op_SETSFIELD;
        table[op::LDRENTRY] = &&op_LDRENTRY;
        table[op::LDRFIELD] = &&op_LDRFIELD;
        table[op::NEWOBJ] = &&op_NEWOBJ;
        table[op::B2CPUSH] = &&op_B2CPUSH;
        table[op::NEWSTRING] = &&op_NEWSTRING;
        table[op::APPENDSTRING] = &&op_APPENDSTRING;
        table[op::GETIREF] = &&op_GETIREF;
        table[op::GETOREF] = &&op_GETOREF;
        table[op::GETFREF] = &&op_GETFREF;
        table[op::GETSREF] = &&op_GETSREF;
        table[op::SETIREF] = &&op_SETIREF;
        table[op::SETOREF] = &&op_SETOREF;
        table[op::SETFREF] = &&op_SETFREF;
        table[op::SETSREF] = &&op_SETSREF;
        table[op::ARRAYLENGTH] = &&op_ARRAYLENGTH;
        table[op::STRINGLENGTH] = &&op_STRINGLENGTH;
        table[op::INVOKE] = &&op_INVOKE;
        table[op::RETURN] = &&op_RETURN;
#define SHAPE(name) table[fused::name] = &&x_##name;
        SHAPE(ELEMGET) SHAPE(ELEMSET) SHAPE(RAW)
        SHAPE(SLOT_SLOT_BRANCH) SHAPE(SLOT_SLOT_PUSH) SHAPE(SLOT_IMM_BRANCH) SHAPE(SLOT_REF_BRANCH)
        SHAPE(REF_SLOT_REFSET) SHAPE(FIELD_FIELD_PUSH) SHAPE(FIELD_FIELD_FSET)
        SHAPE(FIELD_FIELD_BRANCH) SHAPE(FIELD_IMM_PUSH) SHAPE(FIELD_IMM_BRANCH)
        SHAPE(STACK_IMM_PUSH) SHAPE(STACK_IMM_FSET) SHAPE(STACK_IMM_BRANCH) SHAPE(STACK_FIELD_PUSH) SHAPE(STACK_STACK_PUSH) SHAPE(STACK_STACK_FSET) SHAPE(BINOP) SHAPE(FRAME)
        SHAPE(RETFIELD) SHAPE(FIELDCALL) SHAPE(SELFCALL) SHAPE(MOVE) SHAPE(ELEM_BINOP)
        SHAPE(THIS_FIELD_THISSET) SHAPE(THIS_IMM_THISSET) SHAPE(THIS_IMM_BRANCH) SHAPE(THIS_FIELD_BRANCH)
        SHAPE(SLOT_CMP_BRANCH) SHAPE(FIELD_CMP_BRANCH) SHAPE(FIELD_ADD_PUSH) SHAPE(STACK_ADD_FSET)
        SHAPE(END)
#undef SHAPE
        table[block::kDispatchCode] = &&x_BLOCK;
    }

    uint8_t opcode = 0;
    // The tick and budget counts, settled only now and then: the loop keeps a countdown of
    // the instructions left before one of them must be looked at.
    struct Limits {
        VirtualMachine& vm;
        const bool limited;
        int32_t budget;
        uint32_t ticks = 0;
        uint32_t counted = 0;

        // Credits the instructions run since the countdown was last set.
        void settle(VmCode* code, uint32_t countdown)
        {
            const uint32_t executed = counted - countdown;
            code->countInstructions(executed);
            ticks += executed;
            if (limited)
                budget -= static_cast<int32_t>(executed);
            counted = countdown;
        }
        // The next countdown. Even a limit already reached lets one instruction run, as a
        // check after each instruction has it. While tracing, every instruction is looked at
        // (and written to the log) on its own.
        uint32_t countdown()
        {
            const uint32_t untilTicks = vm.mMaxTicks > ticks ? vm.mMaxTicks - ticks : 1;
            const uint32_t untilBudget =
                limited && budget > 0 ? static_cast<uint32_t>(budget) : UINT32_MAX;
            counted = vm.mTrace ? 1 : untilTicks < untilBudget ? untilTicks : untilBudget;
            return counted;
        }
        // The state after the checks that follow every instruction.
        int32_t check(int32_t state) const
        {
            if (limited && budget == 0 && state == 0)
                state = EXIT_TIMESLICE;
            if (ticks >= vm.mMaxTicks)
                state = EXIT_MAXTICKS;
            return state;
        }
    } limits{*this, budget != 0, budget};
    uint32_t countdown = limits.countdown();
    // Calls are traced by the general path when the method log is on.
    bool methodLog = ErrorLog::isEnabled('O');
    bool objectLog = ErrorLog::isEnabled('N');
    const std::vector<VmClass*>& classes = VmClassRegistry::classTable();
    const uint32_t& classGeneration = VmClassRegistry::generation();
    FrameCells frameCells{mCallStack};
    // A prologue step entered straight from the call step: the argument on top, the object
    // called, is known to be plain or a live block of this heap.
    bool calledObjectChecked = false;
    // A detached heap's cells hold nothing any more: frames may not hand them back.
    if (heap.isDetached()) [[unlikely]]
        mCallStack.forgetCallerCells();

    goto fetch;

// An object freed on the fast paths may have been the one cached for frame field 0: a
// handle that comes back names another block.
#define FORGET_THIS(handle)                      \
    do {                                         \
        if (frameCells.thisHandle == (handle)) { \
            frameCells.thisKey = 0;              \
            frameCells.thisLength = 0;           \
        }                                        \
    } while (0)

// The newest frame's object may have changed: its cells are looked up again when next used
// (cells not known have no length, see frameCell).
#define FORGET_FRAME_CELLS()       \
    do {                           \
        frameCells.known = false;  \
        frameCells.length = 0;     \
    } while (0)
// A call saves the caller's frame cells (when known) in the frame it pushes; the return
// takes them back.
    static_assert(VmMachine::HEAP_CELLS <= 0xFFFF, "a block's length fits a call frame");
#define CALLER_CELLS() \
    frameCells.known ? frameCells.cells : nullptr, static_cast<uint16_t>(frameCells.length)
// The block found with the cells stays where the caller's object is the callee's (the same
// cells: two live blocks with cells never share one).
#define RESTORE_CALLER_CELLS(frame)                                              \
    do {                                                                         \
        if (frameCells.length == 0 || (frame).callerCells != frameCells.cells)   \
            frameCells.block = nullptr;                                          \
        frameCells.known = (frame).callerCells != nullptr;                       \
        frameCells.cells = (frame).callerCells;                                  \
        frameCells.length = frameCells.known ? (frame).callerLength : 0u;        \
    } while (0)

// A callee that starts with SETFRAME (hand-written methods do) takes its object at once, with
// the call that made it (counting as calls instructions): the reference moves from the stack
// into the new frame.
#define TAKE_SETFRAME(calls)                                                                      \
    do {                                                                                          \
        if (countdown > (calls) && static_cast<uint32_t>(pc) < size && codes[pc] == op::SETFRAME) { \
            VmData& self = mCallStack.newest().thisObject;                                        \
            if (!self.holdsReference()) [[likely]] {                                              \
                self.copyRaw(TOP);                                                                \
                DROP_RAW();                                                                       \
                pc += 1; /* at most the end: its code is END */                                  \
                countdown -= (calls);                                                             \
                NEXT_SEQ();                                                                       \
            }                                                                                     \
        }                                                                                         \
    } while (0)
// Two instructions may run as one when neither the budget nor the tick limit can end the run
// between them (a traced run counts down from one), and the second one's bytes are there.
#define FUSABLE(n) (countdown >= 2 && static_cast<uint32_t>(pc) + (n) <= size)
#define HAS(n) (sp >= base + (n))
// A fused sequence runs as one step when neither limit can end the run inside it (nor the
// trace: it counts down from one), the stack has room for what it pushes and holds what it takes.
#define FUSED_CHECK(f)                                                              \
    if (countdown < (f).count || sp > limit - (f).push || sp < base + (f).consumed)          \
        [[unlikely]] goto x_plain
// The decoded form of the fused sequence that starts where the step's code was read.
#define FUSED_OP() \
    (*reinterpret_cast<const fused::Op*>(reinterpret_cast<const char*>(fusedOps) + opOffsets[pc - 1]))
// The start of a fused sequence's step: its decoded form f, and the checks above.
#define FUSED_BEGIN()                                \
    const fused::Op& f = FUSED_OP(); \
    FUSED_CHECK(f)
// The end of a fused sequence's step, which counts as the instructions it stands for. Its
// next pc lies inside the bytes or just past them, where the dispatch code is END: the fetch
// needs no check.
#define FUSED_END(to)              \
    do {                           \
        pc = (to);                 \
        countdown -= f.count - 1u; \
        NEXT_SEQ();                \
    } while (0)
// After a fused pair: it counts as the two instructions it stands for.
#define FUSED_NEXT()    \
    do {                \
        --countdown;    \
        NEXT();         \
    } while (0)
#define FUSED_NEXT_SEQ() \
    do {                 \
        --countdown;     \
        NEXT_SEQ();      \
    } while (0)

// The fetch is repeated in every instruction's tail, so that each has its own dispatch jump.
#define FETCH()                                               \
    do {                                                      \
        if (static_cast<uint32_t>(pc) >= size) [[unlikely]]   \
            goto ended;                                       \
        opcode = codes[pc];                                   \
        ++pc;                                                 \
        goto *table[opcode];                                  \
    } while (0)
// After an instruction that did not go through execute(), and may have jumped anywhere.
#define NEXT()                                 \
    do {                                       \
        if (--countdown == 0) [[unlikely]]     \
            goto sync;                         \
        FETCH();                               \
    } while (0)
// The same after an instruction that went on to the one after it: its bytes were there, so pc
// is at most the end, whose dispatch code is END (no check needed).
#define NEXT_SEQ()                             \
    do {                                       \
        if (--countdown == 0) [[unlikely]]     \
            goto sync;                         \
        opcode = codes[pc];                    \
        ++pc;                                  \
        goto *table[opcode];                   \
    } while (0)

fetch:
    if (mTrace) [[unlikely]]
        goto fetchTraced;
    FETCH();
fetchTraced:
    if (static_cast<uint32_t>(pc) >= size)
        goto ended;
    opcode = codes[pc];
    ++pc;
    // The instruction is written to the log before it runs.
    mPC = pc - 1;
    STORE_STACK();
    traceInstruction();
    goto *table[opcode];

    {
            op_NOP: NEXT_SEQ();
            op_IADD: INT_BINARY(wrapAdd(a, b))
            op_ISUB: INT_BINARY(wrapSub(a, b))
            op_IMUL:
                INT_BINARY(vmint::wrapMul(a, b))
            op_IAND: INT_BINARY(a & b)
            op_IOR: INT_BINARY(a | b)
            op_IXOR: INT_BINARY(a ^ b)
            op_ISHL: INT_BINARY(static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31)))
            op_ISHR: INT_BINARY(a >> (b & 31))
            op_IUSHR: INT_BINARY(static_cast<int32_t>(static_cast<uint32_t>(a) >> (b & 31)))
            op_ICMP: {
                HAVE(2);
                if (!IS_INT(TOP) || !IS_INT(SECOND)) [[unlikely]]
                    goto slow;
                const int32_t d = clampedDifference(SECOND.mInt, TOP.mInt);
                // Compare and branch, as compiled conditions have them.
                if (FUSABLE(3) && BYTE_AT(pc) >= op::IFEQ && BYTE_AT(pc) <= op::IFGE) {
                    const uint8_t test = BYTE_AT(pc);
                    const auto offset = static_cast<int16_t>(BYTE_AT(pc + 1) | (BYTE_AT(pc + 2) << 8));
                    DROP_RAW();
                    DROP_RAW();
                    pc += 3;
                    const bool taken = test == op::IFEQ   ? d == 0
                                       : test == op::IFNE ? d != 0
                                       : test == op::IFLT ? d < 0
                                       : test == op::IFLE ? d <= 0
                                       : test == op::IFGT ? d > 0
                                                          : d >= 0;
                    if (taken)
                        pc += offset;
                    FUSED_NEXT();
                }
                SECOND.mInt = d;
                DROP_RAW();
                NEXT();
            }
            op_IDIV:
            op_IREM: {
                HAVE(2);
                if (!IS_INT(TOP) || !IS_INT(SECOND) || TOP.mInt == 0) [[unlikely]]
                    goto slow;
                const int32_t a = SECOND.mInt;
                const int32_t b = TOP.mInt;
                SECOND.mInt = opcode == op::IDIV ? vmint::quotient(a, b) : vmint::remainder(a, b);
                DROP_RAW();
                NEXT_SEQ();
            }
            op_INEG:
            op_INOT: {
                HAVE(1);
                if (!IS_INT(TOP)) [[unlikely]]
                    goto slow;
                TOP.mInt = opcode == op::INEG ? wrapSub(0, TOP.mInt) : ~TOP.mInt;
                NEXT_SEQ();
            }
            op_ISEQ: INT_TEST(v == 0)
            op_ISNE: INT_TEST(v != 0)
            op_ISLT: INT_TEST(v < 0)
            op_ISLE: INT_TEST(v <= 0)
            op_ISGT: INT_TEST(v > 0)
            op_ISGE: INT_TEST(v >= 0)
            op_FADD: FLOAT_BINARY(a + b)
            op_FSUB: FLOAT_BINARY(a - b)
            op_FMUL: FLOAT_BINARY(a * b)
            op_FCMP: {
                HAVE(2);
                if (!IS_FLOAT(TOP) || !IS_FLOAT(SECOND)) [[unlikely]]
                    goto slow;
                SECOND.setRaw(0, VMINT, vmint::floatOrder(SECOND.getFloat(), TOP.getFloat()));
                DROP_RAW();
                NEXT_SEQ();
            }
            op_I2F: {
                HAVE(1);
                if (!IS_INT(TOP)) [[unlikely]]
                    goto slow;
                TOP.setRaw(0, VMFLOAT, std::bit_cast<int32_t>(static_cast<float>(TOP.mInt)));
                NEXT_SEQ();
            }
            op_LDICONST_0: PUSH_INT(0)
            op_LDICONST_1: {
                // An increment or decrement of the integer on top.
                if (FUSABLE(1) && HAS(1) && IS_INT(TOP) &&
                    (BYTE_AT(pc) == op::IADD || BYTE_AT(pc) == op::ISUB)) {
                    TOP.mInt = BYTE_AT(pc) == op::IADD ? wrapAdd(TOP.mInt, 1) : wrapSub(TOP.mInt, 1);
                    pc += 1;
                    FUSED_NEXT_SEQ();
                }
                PUSH_INT(1)
            }
            op_LDICONST_M1: PUSH_INT(-1)
            op_LDOCONST_NULL: {
                ROOM();
                PUSH_RAW(0, VmType(), 0);
                NEXT_SEQ();
            }
            op_BIPUSH: {
                NEED(1);
                ROOM();
                const auto v = static_cast<int32_t>(static_cast<int8_t>(BYTE_OPERAND()));
                // A small constant added to or taken from the integer on top.
                if (FUSABLE(2) && HAS(1) && IS_INT(TOP) &&
                    (BYTE_AT(pc + 1) == op::IADD || BYTE_AT(pc + 1) == op::ISUB)) {
                    TOP.mInt = BYTE_AT(pc + 1) == op::IADD ? wrapAdd(TOP.mInt, v) : wrapSub(TOP.mInt, v);
                    pc += 2;
                    FUSED_NEXT_SEQ();
                }
                pc += 1;
                PUSH_RAW(0, VMINT, v);
                NEXT_SEQ();
            }
            op_B2IPUSH: {
                NEED(2);
                ROOM();
                const auto v = static_cast<int32_t>(static_cast<int16_t>(SHORT_OPERAND()));
                pc += 2;
                PUSH_RAW(0, VMINT, v);
                NEXT_SEQ();
            }
// The operand of a one- or two-byte constant push (LDIC1/LDIC2, LDSC1/LDSC2): the
// constant's index; the pushed value has its room.
#define CONSTANT_OPERAND(oneByte)                                          \
    const int32_t width = opcode == (oneByte) ? 1 : 2;                     \
    NEED(width);                                                           \
    ROOM();                                                                \
    const int32_t index = width == 1 ? BYTE_OPERAND() : SHORT_OPERAND()
            op_LDIC1:
            op_LDIC2: {
                CONSTANT_OPERAND(op::LDIC1);
                const std::vector<int32_t>& constants = code->getIntConstants();
                if (static_cast<std::size_t>(index) >= constants.size()) [[unlikely]]
                    goto slow;
                pc += width;
                PUSH_RAW(0, VMINT, constants[static_cast<std::size_t>(index)]);
                NEXT_SEQ();
            }
            op_LDSC1:
            op_LDSC2: {
                // A new string holding a string constant (up to an embedded zero byte), made
                // as the general path makes it when the heap has the room.
                CONSTANT_OPERAND(op::LDSC1);
                const std::vector<std::string>& constants = code->getStringConstants();
                if (static_cast<std::size_t>(index) >= constants.size()) [[unlikely]]
                    goto slow;
                // Up to the first zero byte; constants are short, so no library call.
                const std::string& constant = constants[static_cast<std::size_t>(index)];
                const char* text = constant.c_str();
                std::size_t length = 0;
                while (length < constant.size() && text[length] != '\0')
                    ++length;
                const PoolReference made = heap.tryAllocateString(text, length);
                if (made == 0) [[unlikely]]
                    goto slow;
                heap.setStringLength(made, static_cast<int32_t>(length));
                pc += width;
                sp->storeRaw(ownID, VMSTRING, made);
                ++sp;
                NEXT_SEQ();
            }
            op_POP: {
                HAVE(1);
                if (!heap.canFastDrop(TOP)) [[unlikely]]
                    goto slow;
                heap.fastDrop(TOP);
                DROP_RAW();
                NEXT_SEQ();
            }
            op_DUP: {
                HAVE(1);
                ROOM();
                const VmData& value = TOP;
                if (!heap.fastCopy(value)) [[unlikely]]
                    goto slow;
                PUSH_COPY(value);
                NEXT_SEQ();
            }
            op_RDUP: {
                NEED(1);
                const int32_t n = BYTE_OPERAND();
                if (base + n >= sp) [[unlikely]]
                    goto slow;
                ROOM();
                const VmData& value = sp[-1 - n];
                if (!heap.fastCopy(value)) [[unlikely]]
                    goto slow;
                pc += 1;
                PUSH_COPY(value);
                NEXT_SEQ();
            }
            op_SWAP: {
                HAVE(2);
                // A permutation: references move with their cells.
                // Two 8-byte moves each way: one 16-byte load over two cells just written
                // apart cannot take their bytes from the pending stores, and stalls.
                uint64_t top = 0;
                uint64_t second = 0;
                std::memcpy(&top, static_cast<const void*>(&TOP), sizeof top);
                std::memcpy(&second, static_cast<const void*>(&SECOND), sizeof second);
                asm("" : "+r"(top), "+r"(second));
                std::memcpy(static_cast<void*>(&TOP), &second, sizeof second);
                std::memcpy(static_cast<void*>(&SECOND), &top, sizeof top);
                NEXT_SEQ();
            }
            op_BUBBLE:
            op_SINK: {
                NEED(1);
                const int32_t n = BYTE_OPERAND();
                pc += 1;
                if (n >= 1 && base + n < sp) {
                    // The top cell moves n down (SINK), or the cell n below it comes up
                    // (BUBBLE): references move with their cells.
                    VmData* deep = sp - 1 - n;
                    // The moving cell's bytes: a plain word, so that no value with a destructor
                    // is in scope across the dispatch jumps.
                    uint64_t moved = 0;
                    static_assert(sizeof(VmData) == sizeof moved, "a cell is one word");
                    if (n == 2) {
                        // The common depth as three 8-byte moves each way, not a call to move
                        // memory (nor 16-byte loads, which stall over cells written apart).
                        uint64_t a = 0;
                        uint64_t b = 0;
                        uint64_t c = 0;
                        std::memcpy(&a, static_cast<const void*>(&sp[-3]), sizeof a);
                        std::memcpy(&b, static_cast<const void*>(&sp[-2]), sizeof b);
                        std::memcpy(&c, static_cast<const void*>(&sp[-1]), sizeof c);
                        asm("" : "+r"(a), "+r"(b), "+r"(c));
                        if (opcode == op::BUBBLE) { // a b c -> b c a
                            std::memcpy(static_cast<void*>(&sp[-3]), &b, sizeof b);
                            std::memcpy(static_cast<void*>(&sp[-2]), &c, sizeof c);
                            std::memcpy(static_cast<void*>(&sp[-1]), &a, sizeof a);
                        } else { // a b c -> c a b
                            std::memcpy(static_cast<void*>(&sp[-3]), &c, sizeof c);
                            std::memcpy(static_cast<void*>(&sp[-2]), &a, sizeof a);
                            std::memcpy(static_cast<void*>(&sp[-1]), &b, sizeof b);
                        }
                    } else if (opcode == op::BUBBLE) {
                        std::memcpy(&moved, static_cast<const void*>(deep), sizeof moved);
                        for (VmData* cell = deep; cell < sp - 1; ++cell)
                            cell->copyRaw(cell[1]);
                        std::memcpy(static_cast<void*>(&sp[-1]), &moved, sizeof moved);
                    } else {
                        std::memcpy(&moved, static_cast<const void*>(&sp[-1]), sizeof moved);
                        for (VmData* cell = sp - 1; cell > deep; --cell)
                            cell->copyRaw(cell[-1]);
                        std::memcpy(static_cast<void*>(deep), &moved, sizeof moved);
                    }
                    NEXT_SEQ();
                }
                // Permutations that only log what they refuse.
                STORE_STACK();
                if (opcode == op::BUBBLE)
                    stack.bubble(n);
                else
                    stack.sink(n);
                NEXT_SEQ();
            }
            op_IFEQ: BRANCH_INT(v == 0)
            op_IFNE: BRANCH_INT(v != 0)
            op_IFLT: BRANCH_INT(v < 0)
            op_IFLE: BRANCH_INT(v <= 0)
            op_IFGT: BRANCH_INT(v > 0)
            op_IFGE: BRANCH_INT(v >= 0)
            op_IFNULL:
            op_IFNONNULL: {
                NEED(2);
                HAVE(1);
                if (!heap.canFastDrop(TOP)) [[unlikely]]
                    goto slow;
                const bool taken = TOP.isNull() == (opcode == op::IFNULL);
                const auto offset = static_cast<int16_t>(SHORT_OPERAND());
                heap.fastDrop(TOP);
                DROP_RAW();
                pc += 2;
                if (taken)
                    pc += offset;
                NEXT();
            }
            op_GOTO: {
                NEED(2);
                const auto offset = static_cast<int16_t>(SHORT_OPERAND());
                pc += 2 + offset;
                NEXT();
            }
            op_GETFRAME: {
                if (mCallStack.empty()) [[unlikely]]
                    goto slow;
                ROOM();
                const VmData& self = mCallStack.newest().thisObject;
                // With a field instruction after it (how compiled code reaches its variables),
                // the two run as one: the frame object's count goes up and down again.
                if (FUSABLE(3) && BYTE_AT(pc) >= op::GETIFIELD && BYTE_AT(pc) <= op::SETSFIELD) {
                    const uint8_t next = BYTE_AT(pc);
                    const int32_t field = static_cast<int32_t>(BYTE_AT(pc + 1) | (BYTE_AT(pc + 2) << 8));
                    VmData* cell = frameCell(frameCells, field, heap);
                    if (cell != nullptr && (next == op::GETIFIELD || next == op::GETOFIELD ||
                                            next == op::GETFFIELD || next == op::GETSFIELD)) {
                        if (heap.fastCopy(*cell)) {
                            PUSH_COPY(*cell);
                            pc += 3;
                            FUSED_NEXT_SEQ();
                        }
                    } else if (cell != nullptr && HAS(1) &&
                               (next == op::SETIFIELD || next == op::SETOFIELD ||
                                next == op::SETFFIELD || next == op::SETSFIELD)) {
                        if (storeFast(heap, *cell, TOP, nullptr)) {
                            DROP_RAW(); // its reference moved into the cell
                            pc += 3;
                            FUSED_NEXT_SEQ();
                        }
                    }
                }
                if (!heap.fastCopy(self)) [[unlikely]]
                    goto slow;
                PUSH_COPY(self);
                NEXT_SEQ();
            }
            op_SETFRAME: {
                HAVE(1);
                if (mCallStack.empty()) [[unlikely]]
                    goto slow;
                VmData& self = mCallStack.top().thisObject;
                if (!heap.canFastDrop(self)) [[unlikely]]
                    goto slow;
                heap.fastDrop(self);
                self.copyRaw(TOP);
                FORGET_FRAME_CELLS();
                DROP_RAW();
                NEXT();
            }
            op_GETIFIELD:
            op_GETOFIELD:
            op_GETFFIELD:
            op_GETSFIELD: {
                NEED(2);
                HAVE(1);
                VmData& object = TOP;
                if (object.mType.mTypeID == VMSTRING || !object.holdsReference()) [[unlikely]]
                    goto slow;
                PoolManager::BlockInfo* block = heap.ownBlock(object);
                const int32_t field = SHORT_OPERAND();
                if (block == nullptr || field >= block->length || block->refcount <= 1) [[unlikely]]
                    goto slow;
                const VmData* cell = heap.fastCell(block->offset + field);
                if (cell == nullptr || !heap.fastCopy(*cell)) [[unlikely]]
                    goto slow;
                pc += 2;
                --block->refcount;
                object.copyRaw(*cell);
                NEXT_SEQ();
            }
            op_SETIFIELD:
            op_SETOFIELD:
            op_SETFFIELD:
            op_SETSFIELD: {
                NEED(2);
                HAVE(2);
                VmData& dest = TOP;
                VmData& value = SECOND;
                if (dest.mType.mTypeID == VMSTRING || !dest.holdsReference()) [[unlikely]]
                    goto slow;
                PoolManager::BlockInfo* block = heap.ownBlock(dest);
                const int32_t field = SHORT_OPERAND();
                if (block == nullptr || field >= block->length) [[unlikely]]
                    goto slow;
                VmData* cell = heap.fastCell(block->offset + field);
                if (cell == nullptr || !storeFast(heap, *cell, value, block))
                    goto slow;
                pc += 2;
                DROP_RAW(); // the reference moved into the block
                DROP_RAW();
                NEXT_SEQ();
            }
            op_NEWOBJ: {
                // Frame objects for every call of compiled code: made in place when no log
                // line is due, no field needs a string and the heap has the room.
                HAVE(1);
                if (objectLog || TOP.mType.mTypeID != VMCLASS) [[unlikely]]
                    goto slow;
                const auto classID = static_cast<VmClassID>(TOP.mInt);
                const VmClass* cls = CLASS_AT(classID);
                if (cls == nullptr) [[unlikely]]
                    goto slow;
                VmData* cells = nullptr;
                const PoolReference made = heap.tryAllocateObject(*cls, cells);
                if (made == 0) [[unlikely]]
                    goto slow;
                TOP.setRaw(ownID, VmType(classID), made);
                NEXT();
            }
            op_B2CPUSH: {
                // A class of the code's class table (the prologue of every compiled call).
                NEED(2);
                ROOM();
                if (mTrace) [[unlikely]]
                    goto slow;
                const NameTable<VmClassID>& classTable = code->getClassTable();
                const int32_t index = SHORT_OPERAND();
                if (index >= classTable.Count()) [[unlikely]]
                    goto slow;
                const VmClassID id = classTable.entry(index).second;
                const VmClass* cls = CLASS_AT(id);
                if (cls == nullptr || cls->getID() != id) [[unlikely]]
                    goto slow;
                pc += 2;
                PUSH_RAW(ownID, VMCLASS, id);
                NEXT();
            }
            op_NEWSTRING: {
                // A new string as makeString() makes it: n characters' room, '?' after the
                // terminator at 0.
                HAVE(1);
                if (!IS_INT(TOP) || TOP.mInt < 0) [[unlikely]]
                    goto slow;
                // A compiled concatenation's appends run with it as one step where neither
                // limit can end the run inside them (each pair counts as two instructions);
                // a traced run counts down from one.
                if (countdown >= 3) {
                    const int32_t pairs =
                        concatenateInPlace(heap, ownID, sp, base, bytes, static_cast<uint32_t>(pc), size,
                                           (countdown - 1) / 2);
                    if (pairs > 0) {
                        sp -= pairs;
                        pc += 2 * pairs;
                        countdown -= 2 * static_cast<uint32_t>(pairs);
                        NEXT_SEQ();
                    }
                }
                const PoolReference made =
                    heap.tryAllocateFilledString(static_cast<std::size_t>(TOP.mInt), '?');
                if (made == 0) [[unlikely]]
                    goto slow;
                reinterpret_cast<char*>(heap.blockCells(made))[0] = '\0';
                heap.setStringLength(made, 0);
                TOP.storeRaw(ownID, VMSTRING, made);
                NEXT_SEQ();
            }
            op_APPENDSTRING: {
                // Appends the string on top to the one below when it has the room; the
                // appended string's reference goes afterwards (a string: no script runs).
                HAVE(2);
                VmData& src = TOP;
                VmData& dest = SECOND;
                if (src.mType.mTypeID != VMSTRING || dest.mType.mTypeID != VMSTRING) [[unlikely]]
                    goto slow;
                const PoolManager::BlockInfo* into = heap.ownBlock(dest);
                const PoolManager::BlockInfo* from = heap.ownBlock(src);
                if (into == nullptr || from == nullptr) [[unlikely]]
                    goto slow;
                // Strictly below the capacity: the terminator has its room (the general
                // path logs where it has not).
                const int32_t fromLength = heap.stringLength(src);
                const int32_t intoLength = heap.stringLength(dest);
                if (fromLength + intoLength >= 8 * into->length - 1) [[unlikely]]
                    goto slow;
                // One bounded move; both values may name the same string.
                char* to = heap.blockChars(*into);
                std::memmove(to + intoLength, heap.blockChars(*from), static_cast<std::size_t>(fromLength));
                to[intoLength + fromLength] = '\0';
                heap.setStringLength(dest, intoLength + fromLength);
                if (heap.canFastDrop(src))
                    heap.fastDrop(src);
                else if (from->refcount == 1)
                    heap.freeLastString(src.mInt);
                else
                    heap.release(src);
                DROP_RAW();
                NEXT_SEQ();
            }
            op_LDRFIELD: {
                // A reference to a field (how compiled FOR loops reach their variable).
                NEED(2);
                HAVE(1);
                VmData& object = TOP;
                if (object.mType.mTypeID == VMSTRING || !object.holdsReference()) [[unlikely]]
                    goto slow;
                PoolManager::BlockInfo* block = heap.ownBlock(object);
                const int32_t field = SHORT_OPERAND();
                if (block == nullptr || field >= block->length || block->refcount <= 1) [[unlikely]]
                    goto slow;
                pc += 2;
                --block->refcount;
                object.setRaw(object.mVmID, VMPOOLINDEX, block->offset + field);
                NEXT_SEQ();
            }
            op_LDRENTRY: {
                HAVE(2);
                VmData& array = TOP;
                const VmData& index = SECOND;
                if (array.mType.mTypeID != VMARRAY || !IS_INT(index)) [[unlikely]]
                    goto slow;
                PoolManager::BlockInfo* block = heap.ownBlock(array);
                if (block == nullptr || block->refcount <= 1 || index.mInt < 1 ||
                    index.mInt > block->length) [[unlikely]]
                    goto slow;
                // With the element load or store after it, the two run as one.
                if (FUSABLE(1)) {
                    const uint8_t next = BYTE_AT(pc);
                    VmData* cell = heap.fastCell(block->offset + index.mInt - 1);
                    if (cell != nullptr && (next == op::GETIREF || next == op::GETOREF ||
                                            next == op::GETFREF || next == op::GETSREF)) {
                        if (heap.fastCopy(*cell)) {
                            --block->refcount;
                            SECOND.copyRaw(*cell);
                            DROP_RAW();
                            pc += 1;
                            FUSED_NEXT_SEQ();
                        }
                    } else if (cell != nullptr && HAS(3) &&
                               (next == op::SETIREF || next == op::SETOREF ||
                                next == op::SETFREF || next == op::SETSREF)) {
                        if (storeFast(heap, *cell, sp[-3], block)) {
                            DROP_RAW(); // the array, its count already down
                            DROP_RAW(); // the index
                            DROP_RAW(); // the value, moved into the element
                            pc += 1;
                            FUSED_NEXT_SEQ();
                        }
                    }
                }
                --block->refcount;
                SECOND.setRaw(array.mVmID, VMPOOLINDEX, block->offset + index.mInt - 1);
                DROP_RAW();
                NEXT_SEQ();
            }
            op_GETIREF:
            op_GETOREF:
            op_GETFREF:
            op_GETSREF: {
                HAVE(1);
                VmData& ref = TOP;
                if (ref.mType.mTypeID != VMPOOLINDEX || ref.mVmID != ownID) [[unlikely]]
                    goto slow;
                const VmData* cell = heap.fastCell(ref.mInt);
                if (cell == nullptr || !heap.fastCopy(*cell)) [[unlikely]]
                    goto slow;
                ref.copyRaw(*cell);
                NEXT_SEQ();
            }
            op_SETIREF:
            op_SETOREF:
            op_SETFREF:
            op_SETSREF: {
                HAVE(2);
                const VmData& ref = TOP;
                if (ref.mType.mTypeID != VMPOOLINDEX || ref.mVmID != ownID) [[unlikely]]
                    goto slow;
                VmData* cell = heap.fastCell(ref.mInt);
                if (cell == nullptr || !storeFast(heap, *cell, SECOND, nullptr)) [[unlikely]]
                    goto slow;
                DROP_RAW();
                DROP_RAW();
                NEXT_SEQ();
            }
            op_INVOKE: {
                NEED(2);
                HAVE(1);
                if (mTrace || methodLog || mCallStack.isFull()) [[unlikely]]
                    goto slow;
                const CodeAddress* address = methodAddress(classes, TOP, SHORT_OPERAND());
                if (address == nullptr) [[unlikely]]
                    goto slow;
                VmCode* callee = address->code.get();
                mCallStack.pushChecked(pc + 2, code, callee != code, CALLER_CELLS());
                FORGET_FRAME_CELLS();
                SWITCH_CODE(callee, 1u);
                pc = address->offset;
                TAKE_SETFRAME(1u);
                NEXT();
            }
            op_RETURN: {
                if (mTrace || mCallStack.empty()) [[unlikely]]
                    goto slow;
                CallFrame& frame = mCallStack.newest();
                if (frame.returnPC == -1 || frame.code == nullptr) [[unlikely]]
                    goto slow;
                // A frame object goes with its frame, as a rule without a destroy method.
                if (PoolManager::BlockInfo* self = frameBlock(frameCells, heap);
                    self != nullptr && self->refcount > 1) {
                    --self->refcount;
                } else if (!dropShared(heap, frame.thisObject)) {
                    if (!fastFree(heap, frame.thisObject, classes))
                        goto slow;
                    FORGET_THIS(frame.thisObject.mInt);
                }
                frame.thisObject.clearRaw();
                pc = frame.returnPC;
                SWITCH_CODE(frame.code, 1u); // taken before the frame's reference goes
                RESTORE_CALLER_CELLS(frame);
                mCallStack.dropNewest(frame);
                NEXT();
            }
            op_ARRAYLENGTH:
            op_STRINGLENGTH: {
                HAVE(1);
                VmData& value = TOP;
                const int16_t kind = opcode == op::ARRAYLENGTH ? VMARRAY : VMSTRING;
                if (value.mType.mTypeID != kind) [[unlikely]]
                    goto slow;
                PoolManager::BlockInfo* block = heap.ownBlock(value);
                if (block == nullptr || block->refcount <= 1) [[unlikely]]
                    goto slow;
                const int32_t length = kind == VMSTRING ? heap.stringLength(value) : block->length;
                --block->refcount;
                value.storeRaw(0, VMINT, length);
                NEXT_SEQ();
            }
            // Fused sequences (CodeTranslation.h). Every check comes first; when one fails,
            // nothing has changed and the sequence's first instruction runs on its own.
            // The result of a BINOP is its first operand's cell (a constant: a plain integer)
            // with the new payload, as the plain instructions leave it.
#define STORE_RESULT(into, cellA, r)                                \
    do {                                                            \
        if ((cellA) != nullptr)                                     \
            (into).copyRaw(*(cellA));                               \
        else                                                        \
            (into).setRaw(0, VMINT, 0);                             \
        (into).mInt = (r);                                          \
    } while (0)
// Whether operands of these kinds may take cells of the stack (kinds read from the sequence: may).
#define MAY_TAKE_STACK(A_KIND, B_KIND)                                                       \
    (__builtin_constant_p((A_KIND) == fused::STACK || (B_KIND) == fused::STACK)              \
         ? ((A_KIND) == fused::STACK || (B_KIND) == fused::STACK)                            \
         : true)
            // One BINOP step; with constant kinds and sink the compiler keeps only their code.
#define FUSED_BINOP(A_KIND, B_KIND, SINK)                                                    \
    {                                                                                      \
        const fused::Op& f = FUSED_OP();                                                   \
        /* Room for the most any operation's sequence pushes; operands of kinds known */   \
        /* here that take no stack cell need no count of the cells there. */               \
        if (countdown < f.count || sp > binopRoomEnd ||                                    \
            (MAY_TAKE_STACK(A_KIND, B_KIND) && sp < base + f.consumed)) [[unlikely]]       \
            goto x_plain;                                                                  \
        int32_t a = 0;                                                                     \
        int32_t b = 0;                                                                     \
        const VmData* cellA = nullptr;                                                     \
        const VmData* cellB = nullptr;                                                     \
        if (!fusedInt(A_KIND, f.a, sp, base, heap, frameCells, code, ownID, a, cellA) ||     \
            !((B_KIND) == kImmediate                                                       \
                  ? fusedImmediate(f.bKind, f.b, code, b)                                  \
              : (B_KIND) == fused::ELEM                                                    \
                  ? elementInt(f, sp, base, heap, frameCells, code, ownID, b, cellB)       \
                  : fusedInt(B_KIND, f.b, sp, base, heap, frameCells, code, ownID, b, cellB))) \
            [[unlikely]]                                                                   \
            goto x_plain;                                                                  \
        int32_t r = 0;                                                                     \
        /* The result's sign as 0, 1, 2 (below, at, above 0), for a branch: a */           \
        /* comparison's branch needs only the order of its operands. */                    \
        int32_t order = 0;                                                                 \
        if ((SINK) == fused::BRANCH && f.op == op::ICMP && f.op2 == 0) {                   \
            order = (a > b) - (a < b) + 1;                                                 \
        } else {                                                                           \
            if (!fusedOperation(f.op, a, b, r)) [[unlikely]]                               \
                goto x_plain;                                                              \
            if (f.op2 != 0) {                                                              \
                int32_t c = 0;                                                             \
                if (!fusedImmediate(f.cKind, f.c, code, c) || !fusedOperation(f.op2, r, c, r)) \
                    [[unlikely]]                                                           \
                    goto x_plain;                                                          \
            }                                                                              \
            order = (r > 0) - (r < 0) + 1;                                                 \
        }                                                                                  \
        int32_t next = f.next;                                                             \
        if ((SINK) == fused::BRANCH) {                                                     \
            const bool taken = (f.test >> order) & 1;                                      \
            if (taken)                                                                     \
                next = f.target;                                                           \
        } else if ((SINK) != fused::PUSH) {                                                \
            /* A store over a plain value; a reference there goes the plain way. */        \
            VmData* cell = fusedCell((SINK) == fused::FSET      ? fused::FIELD             \
                                     : (SINK) == fused::THISSET ? fused::THIS              \
                                                                : fused::REF,              \
                                     f.sinkArg, sp, base, heap, frameCells, ownID);        \
            if (cell == nullptr || cell->holdsReference()) [[unlikely]]                    \
                goto x_plain;                                                              \
            STORE_RESULT(*cell, cellA, r);                                                 \
        }                                                                                  \
        /* The taken operands are integers: nothing to count down. */                      \
        const int32_t consumed = ((A_KIND) == fused::STACK) + ((B_KIND) == fused::STACK);  \
        if ((SINK) == fused::PUSH && consumed > 0) {                                       \
            sp[-consumed].mInt = r; /* the first operand's cell, as in place */            \
            if (consumed == 2)                                                             \
                DROP_RAW();                                                                \
        } else {                                                                           \
            if (consumed == 2)                                                             \
                DROP_RAW();                                                                \
            if (consumed >= 1)                                                             \
                DROP_RAW();                                                                \
            if ((SINK) == fused::PUSH) {                                                   \
                STORE_RESULT(*sp, cellA, r);                                               \
                ++sp;                                                                      \
            }                                                                              \
        }                                                                                  \
        FUSED_END(next);                                                                   \
    }
            x_SLOT_SLOT_BRANCH: FUSED_BINOP(fused::SLOT, fused::SLOT, fused::BRANCH)
            x_SLOT_SLOT_PUSH: FUSED_BINOP(fused::SLOT, fused::SLOT, fused::PUSH)
            x_SLOT_IMM_BRANCH: FUSED_BINOP(fused::SLOT, kImmediate, fused::BRANCH)
            x_SLOT_REF_BRANCH: FUSED_BINOP(fused::SLOT, fused::REF, fused::BRANCH)
            x_REF_SLOT_REFSET: FUSED_BINOP(fused::REF, fused::SLOT, fused::REFSET)
            x_FIELD_FIELD_PUSH: FUSED_BINOP(fused::FIELD, fused::FIELD, fused::PUSH)
            x_FIELD_FIELD_FSET: FUSED_BINOP(fused::FIELD, fused::FIELD, fused::FSET)
            x_FIELD_IMM_PUSH: FUSED_BINOP(fused::FIELD, kImmediate, fused::PUSH)
            x_FIELD_IMM_BRANCH: FUSED_BINOP(fused::FIELD, kImmediate, fused::BRANCH)
            x_STACK_IMM_PUSH: FUSED_BINOP(fused::STACK, kImmediate, fused::PUSH)
            x_STACK_IMM_FSET: FUSED_BINOP(fused::STACK, kImmediate, fused::FSET)
            x_STACK_IMM_BRANCH: FUSED_BINOP(fused::STACK, kImmediate, fused::BRANCH)
            x_FIELD_FIELD_BRANCH: FUSED_BINOP(fused::FIELD, fused::FIELD, fused::BRANCH)
            x_STACK_FIELD_PUSH: FUSED_BINOP(fused::STACK, fused::FIELD, fused::PUSH)
            x_STACK_STACK_PUSH: FUSED_BINOP(fused::STACK, fused::STACK, fused::PUSH)
            x_STACK_STACK_FSET: FUSED_BINOP(fused::STACK, fused::STACK, fused::FSET)
            x_THIS_FIELD_THISSET: FUSED_BINOP(fused::THIS, fused::FIELD, fused::THISSET)
            x_THIS_IMM_THISSET: FUSED_BINOP(fused::THIS, kImmediate, fused::THISSET)
            x_THIS_IMM_BRANCH: FUSED_BINOP(fused::THIS, kImmediate, fused::BRANCH)
            x_THIS_FIELD_BRANCH: FUSED_BINOP(fused::THIS, fused::FIELD, fused::BRANCH)
            x_BINOP: FUSED_BINOP(f.aKind, f.bKind, f.sink)
            x_ELEM_BINOP: FUSED_BINOP(f.aKind, fused::ELEM, f.sink)
// The end of a comparison's step: taken for the operands in its range, by a branch of its
// own to each pc, each with its own fetch (a pc chosen without a branch would hold the fetch
// up until the comparison is done).
#define CMP_BRANCH_END(value)                                                      \
    do {                                                                           \
        if (static_cast<uint32_t>(value) - static_cast<uint32_t>(f.low) <= f.span) \
            FUSED_END(f.target);                                                   \
        FUSED_END(f.next);                                                         \
    } while (0)
// The start of a step whose first operand is an integer frame field (f.a): f and its cell.
#define FIELD_INT_OPERAND(cell)                                                          \
    const fused::Op& f = FUSED_OP();                                                     \
    if (countdown < f.count || sp > binopRoomEnd) [[unlikely]]                           \
        goto x_plain;                                                                    \
    const VmData* cell = frameCell(frameCells, f.a, heap);                               \
    if (cell == nullptr || !IS_INT(*cell)) [[unlikely]]                                  \
        goto x_plain
            // SLOT_IMM_BRANCH, FIELD_IMM_BRANCH and FIELD_IMM_PUSH with their operation known
            // (see fused::SLOT_CMP_BRANCH): the same checks and results, less to decide.
            x_SLOT_CMP_BRANCH: {
                const fused::Op& f = FUSED_OP();
                if (countdown < f.count || sp > binopRoomEnd || base + f.a >= sp) [[unlikely]]
                    goto x_plain;
                const VmData& cell = sp[-1 - f.a];
                if (!IS_INT(cell)) [[unlikely]]
                    goto x_plain;
                CMP_BRANCH_END(cell.mInt);
            }
            x_FIELD_CMP_BRANCH: {
                FIELD_INT_OPERAND(cell);
                CMP_BRANCH_END(cell->mInt);
            }
            x_FIELD_ADD_PUSH: {
                FIELD_INT_OPERAND(cell);
                const int32_t r = f.op == op::IADD ? wrapAdd(cell->mInt, f.b) : wrapSub(cell->mInt, f.b);
                STORE_RESULT(*sp, cell, r);
                ++sp;
                FUSED_END(f.next);
            }
            x_STACK_ADD_FSET: {
                // The sum or difference of the two top cells into a frame field.
                const fused::Op& f = FUSED_OP();
                if (countdown < f.count || sp > binopRoomEnd || sp < base + 2) [[unlikely]]
                    goto x_plain;
                VmData& first = sp[-2];
                const VmData& second = sp[-1];
                if (!IS_INT(first) || !IS_INT(second)) [[unlikely]]
                    goto x_plain;
                VmData* cell = frameCell(frameCells, f.sinkArg, heap);
                if (cell == nullptr || cell->holdsReference()) [[unlikely]]
                    goto x_plain;
                const int32_t r =
                    f.op == op::IADD ? wrapAdd(first.mInt, second.mInt) : wrapSub(first.mInt, second.mInt);
                STORE_RESULT(*cell, &first, r);
                DROP_RAW();
                DROP_RAW();
                FUSED_END(f.next);
            }
#undef FIELD_INT_OPERAND
#undef CMP_BRANCH_END
#undef FUSED_BINOP
#undef MAY_TAKE_STACK
#undef STORE_RESULT
            x_ELEMGET:
            x_ELEMSET: {
                FUSED_BEGIN();
                int32_t index = 0;
                const VmData* indexCell = nullptr;
                const VmData* array = fusedCell(f.bKind, f.b, sp, base, heap, frameCells, ownID);
                if (!fusedInt(f.aKind, f.a, sp, base, heap, frameCells, code, ownID, index, indexCell) ||
                    array == nullptr || array->mType.mTypeID != VMARRAY) [[unlikely]]
                    goto x_plain;
                PoolManager::BlockInfo* block = heap.ownBlock(*array);
                if (block == nullptr || block->refcount <= 0 || index < 1 || index > block->length)
                    [[unlikely]]
                    goto x_plain;
                VmData* cell = heap.fastCell(block->offset + index - 1);
                if (cell == nullptr) [[unlikely]]
                    goto x_plain;
                if (f.sink == fused::PUSH) {
                    if (!heap.fastCopy(*cell)) [[unlikely]]
                        goto x_plain;
                    if (f.consumed == 1)
                        DROP_RAW(); // the index
                    PUSH_COPY(*cell);
                } else {
                    if (!storeFast(heap, *cell, sp[-f.consumed], nullptr)) [[unlikely]]
                        goto x_plain;
                    for (int32_t i = 0; i < f.consumed; ++i)
                        DROP_RAW(); // the index, and the value whose reference moved
                }
                FUSED_END(f.next);
            }
            x_MOVE: {
                // A plain value copied from one variable into another that holds no
                // reference either: no count changes on the plain path.
                FUSED_BEGIN();
                const VmData* from = fusedCell(f.aKind, f.a, sp, base, heap, frameCells, ownID);
                if (from == nullptr || from->holdsReferenceIntFirst()) [[unlikely]]
                    goto x_plain;
                VmData* to = fusedCell(f.sink == fused::FSET      ? fused::FIELD
                                       : f.sink == fused::THISSET ? fused::THIS
                                                                  : fused::REF,
                                       f.sinkArg, sp, base, heap, frameCells, ownID);
                if (to == nullptr || to->holdsReference()) [[unlikely]]
                    goto x_plain;
                to->copyRaw(*from);
                FUSED_END(f.next);
            }
            x_FRAME:
                calledObjectChecked = false;
            x_FRAME_CALLED: {
                // B2CPUSH, NEWOBJ, SETFRAME and the argument stores of a compiled method's
                // prologue, when each would take its fast path: the class found in the code's
                // class table, no log line due, no field needing a string of its own, the
                // frame's old object not the last reference, each argument plain or a live
                // block of this heap, and room in the heap.
                FUSED_BEGIN();
                if (objectLog || mCallStack.empty()) [[unlikely]]
                    goto x_plain;
                // The class and its field count as found before while the registry stays.
                if (f.cacheGeneration != classGeneration) [[unlikely]] {
                    const NameTable<VmClassID>& classTable = code->getClassTable();
                    if (f.a >= classTable.Count()) [[unlikely]]
                        goto x_plain;
                    const VmClassID found = classTable.entry(f.a).second;
                    const VmClass* frameClass = CLASS_AT(found);
                    if (frameClass == nullptr || frameClass->getID() != found) [[unlikely]]
                        goto x_plain;
                    f.frameClass = frameClass;
                    f.cacheClass = found;
                    f.cacheFields = frameClass->getFields().Count();
                    f.cacheGeneration = classGeneration;
                }
                const VmClass* cls = f.frameClass;
                const VmClassID classID = f.cacheClass;
                const int32_t count = f.cacheFields;
                // Argument i (0: the top of the stack) goes into field stored(i). The few a
                // prologue has are checked and moved without a loop.
                const int32_t stores = f.sinkArg;
                const auto stored = [&f](int32_t i) __attribute__((always_inline)) {
                    const int32_t packed = i < 2 ? f.b : f.c;
                    return (i & 1) != 0 ? (packed >> 16) & 0xffff : packed & 0xffff;
                };
                const auto fits = [&](int32_t i) __attribute__((always_inline)) {
                    const VmData& value = sp[-1 - i];
                    return stored(i) < count &&
                           ((i == 0 && calledObjectChecked) || !value.holdsReferenceIntFirst() ||
                            heap.ownBlock(value) != nullptr);
                };
                static_assert(fused::kFrameStores == 4, "the unrolled stores below");
                bool allFit = true;
                switch (stores) {
                case 4: allFit = fits(3); [[fallthrough]];
                case 3: allFit = allFit && fits(2); [[fallthrough]];
                case 2: allFit = allFit && fits(1); [[fallthrough]];
                case 1: allFit = allFit && fits(0); [[fallthrough]];
                default: break;
                }
                if (!allFit) [[unlikely]]
                    goto x_plain;
                VmData& self = mCallStack.newest().thisObject;
                if (!heap.canFastDrop(self)) [[unlikely]]
                    goto x_plain;
                VmData* cells = nullptr;
                const PoolReference made = heap.tryAllocateObject(*cls, cells);
                if (made == 0) [[unlikely]]
                    goto x_plain;
                // The arguments' references move.
                const auto move = [&](int32_t i) __attribute__((always_inline)) {
                    cells[stored(i)].copyRaw(sp[-1 - i]);
                    sp[-1 - i].clearRaw();
                };
                switch (stores) {
                case 4: move(3); [[fallthrough]];
                case 3: move(2); [[fallthrough]];
                case 2: move(1); [[fallthrough]];
                case 1: move(0); [[fallthrough]];
                default: break;
                }
                sp -= stores;
                heap.fastDrop(self);
                self.setRaw(ownID, VmType(classID), made);
                // The new frame object's cells (count of them) are known without a look-up.
                frameCells.known = true;
                frameCells.cells = count > 0 ? cells : nullptr;
                frameCells.length = static_cast<uint32_t>(count);
                frameCells.block = nullptr;
                FUSED_END(f.next);
            }
            x_FIELDCALL: {
                // The object in a frame field is pushed and its method called, as the GETFRAME,
                // GETOFIELD pair and INVOKE do on their fast paths. Its form is fixed: three
                // instructions, one cell pushed, the field and the method's index after the
                // GETOFIELD (where pc is) and the INVOKE.
                if (countdown < 3 || sp >= limit || methodLog || !mCallStack.hasNewestAndRoom())
                    [[unlikely]]
                    goto x_plain;
                const fused::Op& f = FUSED_OP();
                const VmData* cell = frameCell(frameCells, f.a, heap);
                if (cell == nullptr) [[unlikely]]
                    goto x_plain;
                const VmData& target = *cell;
                const CodeAddress* address = cachedMethodAddress(f, classes, classGeneration, target, bytes + pc + 4);
                if (address == nullptr || !heap.fastCopy(target)) [[unlikely]]
                    goto x_plain;
                VmCode* callee = address->code.get();
                PUSH_COPY(target);
                mCallStack.pushChecked(pc + 6, code, callee != code, CALLER_CELLS());
                FORGET_FRAME_CELLS();
                SWITCH_CODE(callee, 3u);
                pc = address->offset;
                countdown -= 3;
                if (countdown == 0) [[unlikely]]
                    goto sync;
                // A compiled callee starts with its prologue: it runs at once, without a second
                // check of the object just pushed.
                if (static_cast<uint32_t>(pc) < size && codes[pc] == fused::FRAME) [[likely]] {
                    ++pc;
                    calledObjectChecked = true;
                    goto x_FRAME_CALLED;
                }
                FETCH();
            }
            x_SELFCALL: {
                // The frame's own object is pushed and its method called, as GETFRAME and
                // INVOKE do on their fast paths (and the callee's leading SETFRAME with them).
                // Its form is fixed: two instructions, one cell pushed, the method's index
                // after the INVOKE (pc is at the INVOKE).
                if (countdown < 2 || sp >= limit || methodLog || !mCallStack.hasNewestAndRoom())
                    [[unlikely]]
                    goto x_plain;
                const VmData& target = mCallStack.newest().thisObject;
                const CodeAddress* address = cachedMethodAddress(
                    FUSED_OP(), classes, classGeneration, target, bytes + pc + 1);
                if (address == nullptr) [[unlikely]]
                    goto x_plain;
                // Found now, the caller's cells come back known with every return; with them
                // the object's block, which its new reference is counted in.
                if (!frameCells.known) [[unlikely]]
                    findFrameCells(frameCells, heap);
                if (PoolManager::BlockInfo* self = frameBlock(frameCells, heap);
                    self != nullptr && self->refcount > 0)
                    ++self->refcount;
                else if (!heap.fastCopy(target)) [[unlikely]]
                    goto x_plain;
                VmCode* callee = address->code.get();
                CallFrame& called = mCallStack.pushChecked(pc + 3, code, callee != code, CALLER_CELLS());
                SWITCH_CODE(callee, 2u);
                pc = address->offset;
                // A callee that starts with SETFRAME takes the object at once, as TAKE_SETFRAME
                // does, without the stack cell in between; its frame object is the caller's, so
                // the cells known stay.
                if (countdown > 2 && static_cast<uint32_t>(pc) < size && codes[pc] == op::SETFRAME &&
                    !called.thisObject.holdsReference()) [[likely]] {
                    called.thisObject.copyRaw(target);
                    pc += 1; // at most the end: its code is END
                    countdown -= 2;
                    NEXT_SEQ();
                }
                PUSH_COPY(target);
                FORGET_FRAME_CELLS();
                countdown -= 1;
                NEXT();
            }
            x_RETFIELD: {
                // A frame field is the result: copied to the stack, then the frame object goes
                // with its frame, as the GETFRAME, GET?FIELD pair and RETURN do on their fast
                // paths. Its form is fixed: three instructions, one cell pushed, the field after
                // the GET?FIELD (where pc is).
                if (countdown < 3 || sp >= limit || mCallStack.empty()) [[unlikely]]
                    goto x_plain;
                CallFrame& frame = mCallStack.newest();
                if (frame.returnPC == -1 || frame.code == nullptr) [[unlikely]]
                    goto x_plain;
                const VmData* cell = frameCell(frameCells, BYTE_AT(pc + 1) | (BYTE_AT(pc + 2) << 8), heap);
                if (cell == nullptr || (cell->holdsReferenceIntFirst() && !heap.fastCopy(*cell))) [[unlikely]]
                    goto x_plain;
                sp->copyRaw(*cell); // pushed only once the frame object is gone
                // The frame object's block, looked up once: shared, its count goes down; its
                // last reference, it is freed.
                PoolManager::BlockInfo* self =
                    frame.thisObject.holdsReference() ? heap.ownBlock(frame.thisObject) : nullptr;
                if (!frame.thisObject.holdsReference()) {
                    // no reference to drop
                } else if (self != nullptr && self->refcount > 1) {
                    --self->refcount;
                } else if (!freeableClass(FUSED_OP(), classes, classGeneration, frame.thisObject.mType.mTypeID) ||
                           mStackOps == nullptr || !heap.fastFreeObject(frame.thisObject, self)) [[unlikely]] {
                    if (sp->holdsReference())
                        --heap.ownBlock(*sp)->refcount; // the copy's count, taken back
                    sp->clearRaw();
                    goto x_plain;
                } else {
                    FORGET_THIS(frame.thisObject.mInt);
                }
                ++sp;
                frame.thisObject.clearRaw();
                const int32_t returnPC = frame.returnPC;
                SWITCH_CODE(frame.code, 3u); // taken before the frame's reference goes
                RESTORE_CALLER_CELLS(frame);
                mCallStack.dropNewest(frame);
                pc = returnPC;
                countdown -= 2;
                NEXT();
            }
            x_plain:
                opcode = bytes[pc - 1];
                goto *table[opcode];
            x_RAW:
                // A byte that is no instruction but has a fused sequence's dispatch code.
                opcode = bytes[pc - 1];
                goto slow;
            x_END:
                --pc; // at the end, as the fetch leaves it
                goto ended;

            // Blocks in register form (BlockTranslation.h): run where neither limit can end
            // the run inside them and their inputs hold, else the offset runs as its fused
            // sequence or plain instruction.
            x_BLOCK: {
                const block::Program& blocks = translation->blocks();
                const block::Block& blk = blocks.blocks[translation->blockIndex()[pc - 1]];
                // A traced run counts down from one, so it never takes a block.
                if (countdown < blk.count || sp < base + blk.low || sp > limit - blk.room)
                    [[unlikely]]
                    goto block_fallback;
                const BlockOutcome outcome =
                    runBlock(blocks, blk, sp, countdown, heap, frameCells, code, ownID);
                if (!outcome.ran) [[unlikely]]
                    goto block_fallback;
                sp = outcome.sp;
                pc = outcome.pc;
                countdown = outcome.countdown;
                if (countdown == 0)
                    goto sync;
                FETCH();
            }
            block_fallback:
                opcode = translation->codes()[pc - 1];
                goto *table[opcode];

    }

slow:
    limits.settle(code, --countdown);
    mPC = pc;
    STORE_STACK();
    state = execute(opcode);
    if (heap.isDetached()) [[unlikely]]
        mCallStack.forgetCallerCells();
    FORGET_FRAME_CELLS(); // anything may have changed
    frameCells.thisKey = 0;
    frameCells.thisLength = 0;
    pc = mPC;
    code = mCode.get();
    LOAD_CODE();
    methodLog = ErrorLog::isEnabled('O');
    objectLog = ErrorLog::isEnabled('N');
    if (state == EXIT_ABORT) [[unlikely]] {
        ErrorLog::error("EXIT_ABORT: Clearing operand stack and call stack...\n");
        mCallStack.popToSize(mBaseDepth);
        mStackOps->popToSize(mBaseHeight);
    }
    sp = stack.mTop;
    state = limits.check(state);
    if (state != 0)
        goto done;
    countdown = limits.countdown();
    goto fetch;

sync:
    limits.settle(code, 0);
    state = limits.check(state);
    if (state != 0)
        goto done;
    countdown = limits.countdown();
    goto fetch;

ended:
    limits.settle(code, countdown);
done:
    mPC = pc;
    STORE_STACK();
    return state;

#undef NEED
#undef BYTE_OPERAND
#undef BYTE_AT
#undef SHORT_OPERAND
#undef TOP
#undef SECOND
#undef HAVE
#undef ROOM
#undef IS_INT
#undef IS_FLOAT
#undef PUSH_RAW
#undef DROP_RAW
#undef PUSH_COPY
#undef INT_BINARY
#undef FLOAT_BINARY
#undef INT_TEST
#undef PUSH_INT
#undef BRANCH_INT
#undef NEXT
#undef FUSABLE
#undef HAS
#undef FUSED_NEXT
#undef FETCH
#undef STORE_STACK
#undef LOAD_CODE
#undef CLASS_AT
#undef SWITCH_CODE
#undef FUSED_CHECK
#undef FUSED_BEGIN
#undef FUSED_OP
#undef NEXT_SEQ
#undef FUSED_NEXT_SEQ
#undef FORGET_FRAME_CELLS
#undef FUSED_END
#undef FORGET_THIS
#undef CALLER_CELLS
#undef TAKE_SETFRAME
#undef RESTORE_CALLER_CELLS
#undef CONSTANT_OPERAND
}
#undef LOOP_OPTIONS

bool VirtualMachine::fastFree(VmHeap& heap, const VmData& object,
                              const std::vector<VmClass*>& classes)
{
    return hasNoDestroyMethod(classes, object.getType().code()) && mStackOps != nullptr &&
           heap.fastFreeObject(object, heap.ownBlock(object));
}

bool VirtualMachine::storeFast(VmHeap& heap, VmData& cell, const VmData& value,
                               PoolManager::BlockInfo* holder)
{
    // The value's reference moves into the cell (a plain value or a live block of this heap);
    // the cell's old reference and the holder's (the object written through) go. Nothing may
    // lose its last reference here: that runs destroy methods on the general path.
    if (value.holdsReference() && heap.ownBlock(value) == nullptr)
        return false;
    PoolManager::BlockInfo* old = cell.holdsReference() ? heap.ownBlock(cell) : nullptr;
    if (cell.holdsReference() && old == nullptr)
        return false;
    if (holder != nullptr && holder->refcount <= (old == holder ? 2 : 1))
        return false;
    // A string losing its last reference is freed here as well: that runs no script.
    const bool freesString = old != nullptr && old != holder && old->refcount == 1 &&
                             cell.mType.mTypeID == VMSTRING;
    if (old != nullptr && old != holder && old->refcount <= 1 && !freesString)
        return false;
    if (old != nullptr && !freesString)
        --old->refcount;
    if (holder != nullptr)
        --holder->refcount;
    const PoolReference replaced = cell.mInt;
    cell.copyRaw(value);
    if (freesString)
        heap.freeLastString(replaced);
    return true;
}

// Blocks in register form (BlockTranslation.h). The inputs are checked first; when one fails,
// nothing has changed. The block counts as the instructions of the way it took; every value
// in it is a plain integer of no machine, written as the plain instructions would write it.
VirtualMachine::BlockOutcome VirtualMachine::runBlock(const block::Program& program,
                                                      const block::Block& blk, VmData* sp,
                                                      uint32_t countdown, VmHeap& heap,
                                                      FrameCells& frame, VmCode* code, VmID ownID)
{
#define MICRO(name) &&m_##name
#define MICRO_BINARY(name) MICRO(name##_RR), MICRO(name##_RI)
#define MICRO_BRANCH(test) MICRO(BR_RR_##test), MICRO(BR_RI_##test), MICRO(BR_R_##test)
    // In the order of block::Code.
    static const void* const handlers[] = {
        MICRO(IN_SLOT), MICRO(IN_POOL), MICRO(CELL_FIELD), MICRO(CELL_THIS), MICRO(CELL_REF),
        MICRO(ARRAY_FIELD), MICRO(ARRAY_SLOT),
        MICRO(ADD_RR), MICRO(SUB_RR), MICRO(MUL_RR), MICRO(AND_RR), MICRO(OR_RR), MICRO(XOR_RR),
        MICRO(SHL_RR), MICRO(SHR_RR), MICRO(USHR_RR), MICRO(CMP_RR), MICRO(DIV_RR), MICRO(REM_RR),
        MICRO(ADD_RI), MICRO(SUB_RI), MICRO(MUL_RI), MICRO(AND_RI), MICRO(OR_RI), MICRO(XOR_RI),
        MICRO(SHL_RI), MICRO(SHR_RI), MICRO(USHR_RI), MICRO(CMP_RI), MICRO(DIV_RI), MICRO(REM_RI),
        MICRO(NEG), MICRO(NOT), MICRO(SEQ), MICRO(SNE), MICRO(SLT), MICRO(SLE), MICRO(SGT), MICRO(SGE),
        MICRO(MOVI), MICRO(LOAD), MICRO(STORE), MICRO(ELOAD), MICRO(ESTORE),
        MICRO(BR_RR_EQ), MICRO(BR_RR_NE), MICRO(BR_RR_LT), MICRO(BR_RR_LE), MICRO(BR_RR_GT), MICRO(BR_RR_GE),
        MICRO(BR_RI_EQ), MICRO(BR_RI_NE), MICRO(BR_RI_LT), MICRO(BR_RI_LE), MICRO(BR_RI_GT), MICRO(BR_RI_GE),
        MICRO(BR_R_EQ), MICRO(BR_R_NE), MICRO(BR_R_LT), MICRO(BR_R_LE), MICRO(BR_R_GT), MICRO(BR_R_GE),
        MICRO(EXIT), MICRO(LOOP), MICRO(MOV), MICRO(AGAIN),
    };
    static_assert(sizeof handlers / sizeof handlers[0] == block::CODE_COUNT, "a handler for each micro-op");
#undef MICRO_BRANCH
#undef MICRO_BINARY
#undef MICRO

    int32_t reg[block::kMaxRegisters];
    VmData* cells[block::kMaxCells];
    VmData* elements[block::kMaxArrays]; // the first element's cell
    int32_t lengths[block::kMaxArrays];
    const block::Micro* micro = program.micro.data() + blk.begin;
    uint32_t exit = 0;
    VmData* input = nullptr;

#define PLAIN_INT(c) ((c).mVmID == 0 && (c).mType.mTypeID == VMINT)
#define MICRO_NEXT()                    \
    do {                                \
        ++micro;                        \
        goto *handlers[micro->code];    \
    } while (0)
#define MICRO_EXIT(index)  \
    do {                   \
        exit = (index);    \
        goto leave;        \
    } while (0)
    goto *handlers[micro->code];

m_IN_SLOT: {
    const VmData& cell = sp[-1 - micro->imm];
    if (!PLAIN_INT(cell)) [[unlikely]]
        goto refuse;
    reg[micro->d] = cell.mInt;
    MICRO_NEXT();
}
m_IN_POOL: {
    const std::vector<int32_t>& constants = code->getIntConstants();
    if (static_cast<std::size_t>(micro->imm) >= constants.size()) [[unlikely]]
        goto refuse;
    reg[micro->d] = constants[static_cast<std::size_t>(micro->imm)];
    MICRO_NEXT();
}
m_CELL_FIELD:
    input = frameCell(frame, micro->imm, heap);
    goto cell;
m_CELL_THIS:
    input = thisFieldCell(micro->imm, heap, frame);
    goto cell;
m_CELL_REF: {
    const VmData& ref = sp[-1 - micro->imm];
    if (ref.mType.mTypeID != VMPOOLINDEX || ref.mVmID != ownID) [[unlikely]]
        goto refuse;
    input = heap.fastCell(ref.mInt);
}
cell:
    // A cell that is read holds an integer; one only written holds no reference.
    if (input == nullptr ||
        ((micro->a & block::kLoaded) != 0 ? !PLAIN_INT(*input) : input->holdsReference())) [[unlikely]]
        goto refuse;
    cells[micro->d] = input;
    MICRO_NEXT();
m_ARRAY_FIELD:
    input = frameCell(frame, micro->imm, heap);
    goto array;
m_ARRAY_SLOT:
    input = &sp[-1 - micro->imm];
array: {
    // A live array of this heap, as pushing it and LDRENTRY need; every cell of a live block
    // of values is a value cell.
    if (input == nullptr || input->mType.mTypeID != VMARRAY) [[unlikely]]
        goto refuse;
    const PoolManager::BlockInfo* block = heap.ownBlock(*input);
    if (block == nullptr || block->refcount <= 0) [[unlikely]]
        goto refuse;
    elements[micro->d] = block->length > 0 ? heap.fastCell(block->offset) : nullptr;
    lengths[micro->d] = elements[micro->d] != nullptr ? block->length : 0;
    MICRO_NEXT();
}
#define MICRO_BINARY(name, expr)         \
    m_##name##_RR : {                    \
        const int32_t a = reg[micro->a]; \
        const int32_t b = reg[micro->b]; \
        reg[micro->d] = (expr);          \
        MICRO_NEXT();                    \
    }                                    \
    m_##name##_RI : {                    \
        const int32_t a = reg[micro->a]; \
        const int32_t b = micro->imm;    \
        reg[micro->d] = (expr);          \
        MICRO_NEXT();                    \
    }
    MICRO_BINARY(ADD, wrapAdd(a, b))
    MICRO_BINARY(SUB, wrapSub(a, b))
    MICRO_BINARY(MUL, vmint::wrapMul(a, b))
    MICRO_BINARY(AND, a & b)
    MICRO_BINARY(OR, a | b)
    MICRO_BINARY(XOR, a ^ b)
    MICRO_BINARY(SHL, static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31)))
    MICRO_BINARY(SHR, a >> (b & 31))
    MICRO_BINARY(USHR, static_cast<int32_t>(static_cast<uint32_t>(a) >> (b & 31)))
    MICRO_BINARY(CMP, clampedDifference(a, b))
#undef MICRO_BINARY
m_DIV_RR:
m_REM_RR: {
    const int32_t a = reg[micro->a];
    const int32_t b = reg[micro->b];
    if (b == 0) [[unlikely]]
        MICRO_EXIT(micro->exit); // before the division, which reports it
    reg[micro->d] = micro->code == block::DIV_RR ? vmint::quotient(a, b) : vmint::remainder(a, b);
    MICRO_NEXT();
}
m_DIV_RI:
m_REM_RI: {
    // The translation keeps constant divisors of zero out of blocks.
    const int32_t a = reg[micro->a];
    const int32_t b = micro->imm;
    reg[micro->d] = micro->code == block::DIV_RI ? vmint::quotient(a, b) : vmint::remainder(a, b);
    MICRO_NEXT();
}
#define MICRO_UNARY(name, expr)          \
    m_##name : {                         \
        const int32_t v = reg[micro->a]; \
        reg[micro->d] = (expr);          \
        MICRO_NEXT();                    \
    }
    MICRO_UNARY(NEG, wrapSub(0, v))
    MICRO_UNARY(NOT, ~v)
    MICRO_UNARY(SEQ, v == 0 ? 1 : 0)
    MICRO_UNARY(SNE, v != 0 ? 1 : 0)
    MICRO_UNARY(SLT, v < 0 ? 1 : 0)
    MICRO_UNARY(SLE, v <= 0 ? 1 : 0)
    MICRO_UNARY(SGT, v > 0 ? 1 : 0)
    MICRO_UNARY(SGE, v >= 0 ? 1 : 0)
#undef MICRO_UNARY
m_MOVI:
    reg[micro->d] = micro->imm;
    MICRO_NEXT();
m_MOV:
    reg[micro->d] = reg[micro->a];
    MICRO_NEXT();
m_LOAD:
    reg[micro->d] = cells[micro->a]->mInt;
    MICRO_NEXT();
m_STORE:
    cells[micro->a]->setRaw(0, VMINT, reg[micro->b]);
    MICRO_NEXT();
m_ELOAD: {
    // An index outside the array, or an element the plain instructions would not take on
    // their fast path, leaves the block before the array is pushed.
    const int32_t index = reg[micro->b];
    if (index < 1 || index > lengths[micro->a]) [[unlikely]]
        MICRO_EXIT(micro->exit);
    const VmData& element = elements[micro->a][index - 1];
    if (!PLAIN_INT(element)) [[unlikely]]
        MICRO_EXIT(micro->exit);
    reg[micro->d] = element.mInt;
    MICRO_NEXT();
}
m_ESTORE: {
    const int32_t index = reg[micro->b];
    if (index < 1 || index > lengths[micro->a]) [[unlikely]]
        MICRO_EXIT(micro->exit);
    VmData& element = elements[micro->a][index - 1];
    if (element.holdsReference()) [[unlikely]]
        MICRO_EXIT(micro->exit);
    element.setRaw(0, VMINT, reg[micro->d]);
    MICRO_NEXT();
}
#define MICRO_BRANCH(test, cmp)                    \
    m_BR_RR_##test : {                             \
        if (reg[micro->a] cmp reg[micro->b])       \
            MICRO_EXIT(micro->exit);               \
        MICRO_NEXT();                              \
    }                                              \
    m_BR_RI_##test : {                             \
        if (reg[micro->a] cmp micro->imm)          \
            MICRO_EXIT(micro->exit);               \
        MICRO_NEXT();                              \
    }                                              \
    m_BR_R_##test : {                              \
        if (reg[micro->a] cmp 0)                   \
            MICRO_EXIT(micro->exit);               \
        MICRO_NEXT();                              \
    }
    MICRO_BRANCH(EQ, ==)
    MICRO_BRANCH(NE, !=)
    MICRO_BRANCH(LT, <)
    MICRO_BRANCH(LE, <=)
    MICRO_BRANCH(GT, >)
    MICRO_BRANCH(GE, >=)
#undef MICRO_BRANCH
m_LOOP:
    // Round again while another whole round fits the countdown: the stack stays in the
    // registers.
    if (countdown < 2u * micro->b)
        MICRO_EXIT(micro->exit);
    countdown -= micro->b;
    micro += micro->imm;
    goto *handlers[micro->code];
m_AGAIN:
    micro += micro->imm;
    goto *handlers[micro->code];
m_EXIT:
    MICRO_EXIT(micro->exit);
leave: {
    const block::Exit& e = program.exits[exit];
    if (e.count == 0) [[unlikely]]
        goto refuse; // nothing ran
    const block::Put* put = program.puts.data() + e.putBegin;
    for (const block::Put* end = program.puts.data() + e.putEnd; put < end; ++put)
        sp[put->pos].setRaw(0, VMINT, put->constant ? put->imm : reg[put->reg]);
    for (int32_t i = e.delta; i < 0; ++i)
        sp[i].clearRaw(); // dropped, as DROP_RAW leaves cells
    return BlockOutcome{sp + e.delta, countdown - e.count, e.pc, true};
}
refuse:
    return BlockOutcome{sp, countdown, 0, false};
#undef MICRO_EXIT
#undef MICRO_NEXT
#undef PLAIN_INT
}
