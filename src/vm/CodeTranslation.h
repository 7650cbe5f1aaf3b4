#pragma once
// The form in which the interpreter runs a code object's bytes: one dispatch code per byte
// offset, laid out like the bytes themselves so that every pc stays a bytecode pc (budgets,
// resumption, traces and printState need nothing else). A code is either the byte at that
// offset or, where a fused sequence starts, its shape: a run of instructions that compiled
// code has together (operands from stack slots, frame fields, fields of the object the
// method runs for, FOR references and constants,
// an integer operation, and a store, a branch or a jump; element loads and stores), decoded
// once when the code first runs. A fused sequence runs as one step, counting as the
// instructions it stands for, only when the plain instructions would all run their fast
// paths and neither a budget nor the tick limit could end the run inside it; otherwise its
// first instruction runs as usual. Operands are still read from the bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vm/BlockTranslation.h"

struct CodeAddress;
class VmClass;

namespace fused {

// Where a fused sequence starts, the dispatch code is one of these, taken from opcode
// numbers that no instruction has; a byte of the code that is itself one of them (no valid
// instruction) becomes RAW, which runs as that byte did.
enum Shape : uint8_t {
    ELEMGET = 0xDC, // index and array operands, LDRENTRY, GET?REF: the element is pushed
    ELEMSET,        // the same with SET?REF: the value below them goes into the element
    // Two operands, an integer operation, perhaps a second one with a constant, and a sink:
    // one shape for each of the operand kinds and sinks that compiled code has most (IMM:
    // CONST or POOL); other combinations run as plain instructions.
    SLOT_SLOT_BRANCH, SLOT_SLOT_PUSH, SLOT_IMM_BRANCH, SLOT_REF_BRANCH, REF_SLOT_REFSET,
    FIELD_FIELD_PUSH, FIELD_FIELD_FSET, FIELD_FIELD_BRANCH, FIELD_IMM_PUSH, FIELD_IMM_BRANCH,
    STACK_IMM_PUSH, STACK_IMM_FSET, STACK_IMM_BRANCH, STACK_FIELD_PUSH, STACK_STACK_PUSH,
    STACK_STACK_FSET,
    BINOP, // any other combination of operand kinds and sink, read from the sequence's Op
    // A compiled method's prologue: B2CPUSH a, NEWOBJ, SETFRAME, then up to four GETFRAME,
    // SET?FIELD pairs into distinct fields (their numbers packed two by two in b and c,
    // sinkArg of them) taking the arguments off the stack.
    FRAME,
    SHAPE_END,
    // Calls and returns, from opcode numbers that no instruction has either:
    RETFIELD = 0xD4,  // GETFRAME, GET?FIELD a, RETURN: a frame field is the result
    FIELDCALL = 0xD5, // GETFRAME, GETOFIELD a, INVOKE b: a method of the object in a frame field
    SELFCALL = 0xA6,  // GETFRAME, INVOKE b: a method of the frame's own object (hand-written code)
    // One operand (FIELD, THIS, SLOT or REF) stored as it is (FSET, THISSET or REFSET), perhaps
    // with a closing GOTO: an assignment of one variable to another.
    MOVE = 0xD6,
    // A BINOP whose second operand is an array element (ELEM).
    ELEM_BINOP = 0xD7,
    // Operations on a field of the object the method runs for (a class's own variables).
    THIS_FIELD_THISSET = 0x58, THIS_IMM_THISSET, THIS_IMM_BRANCH, THIS_FIELD_BRANCH,
    // The dispatch code just past the last byte: a step that goes on there ends the run as
    // the fetch of an instruction beyond the bytes does (fused steps fetch unchecked).
    END = 0x5C,
    // In the dispatch codes only (codes() keeps the shape): SLOT_IMM_BRANCH and
    // FIELD_IMM_BRANCH whose operation is ICMP with a constant of the instruction's own,
    // branched on for one range of the operand (all but IFNE), and
    // FIELD_IMM_PUSH whose operation is IADD or ISUB with one, and STACK_STACK_FSET whose
    // operation is IADD or ISUB of the two top cells (STACK_ADD_FSET); their steps need not
    // read the operation.
    STACK_ADD_FSET = 0x57,
    SLOT_CMP_BRANCH = 0x5D, FIELD_CMP_BRANCH, FIELD_ADD_PUSH,
    RAW = 0x9F,
};
static_assert(SHAPE_END <= 0xF0, "shapes stay below TRY");
// The most cells above the starting top that an operation's sequence (BINOP shapes) pushes.
constexpr uint8_t kMostPush = 3;
// Most frame fields a FRAME sequence fills.
constexpr int32_t kFrameStores = 4;

// Where an operand comes from, all relative to the stack before the sequence starts.
enum Source : uint8_t {
    STACK, // a cell of the stack that the operation takes (arg: its depth from the top)
    SLOT,  // RDUP arg
    FIELD, // GETFRAME, GET?FIELD arg
    REF,   // RDUP arg, GET?REF: the cell the reference in that slot names
    CONST, // a constant pushed by the instruction itself (arg: the value)
    POOL,  // LDIC1/LDIC2 arg: the code's integer constant
    THIS,  // GETFRAME, GETOFIELD 0, GET?FIELD arg: a field of the object the method runs for
    ELEM,  // an index and an array operand (elemIndex..., elemArray...), LDRENTRY, GET?REF: an
           // element (only as the second operand of an operation)
};

// What happens with the result of a BINOP.
enum Sink : uint8_t {
    PUSH,   // stays on the stack
    FSET,   // GETFRAME, SET?FIELD arg
    REFSET, // RDUP arg, SET?REF (arg relative to the stack before the sequence)
    BRANCH, // IFxx: test, target
    THISSET, // GETFRAME, GETOFIELD 0, SET?FIELD arg
};

// Kept at a multiple of 16 bytes: with decoded forms at 8-byte steps the call steps ran
// markedly slower (measured 20 %), though they read the same fields.
struct alignas(16) Op {
    uint8_t count = 0;    // the instructions it stands for
    uint8_t push = 0;     // the most cells above the starting top at any moment
    uint8_t consumed = 0; // STACK operands taken (ELEMSET: the value)
    uint8_t aKind = STACK, bKind = STACK, cKind = CONST;
    uint8_t op = 0, op2 = 0; // integer opcodes; op2 0: none (it takes the result and c)
    uint8_t sink = PUSH;
    // BRANCH: bit 0, 1, 2 set where the branch is taken for a result below, at, above 0.
    uint8_t test = 0;
    int32_t a = 0, b = 0, c = 0;
    int32_t sinkArg = 0;
    int32_t next = 0;    // the pc after the sequence, or the target of its closing GOTO
    int32_t target = 0;  // BRANCH: the pc when the branch is taken
    // SLOT_CMP_BRANCH, FIELD_CMP_BRANCH: the branch is taken for the operands from low to
    // low + span, the range that test stands for with the constant b.
    int32_t low = 0;
    uint32_t span = 0;
    uint8_t elemIndexKind = CONST, elemArrayKind = SLOT; // ELEM: its operands
    int32_t elemIndex = 0, elemArray = 0;
    // What a step found in the class registry, kept while the registry's generation stays
    // cacheGeneration (filled as the step runs). FIELDCALL, SELFCALL: the method (address)
    // last called for objects of class cacheClass; FRAME: the frame's class (frameClass, its
    // ID cacheClass) and its number of fields; RETFIELD: a class (cacheClass) whose objects
    // go without a destroy method.
    mutable int16_t cacheClass = 0;
    mutable int32_t cacheFields = 0;
    mutable uint32_t cacheGeneration = 0;
    mutable const CodeAddress* cacheAddress = nullptr;
    mutable const VmClass* frameClass = nullptr;
};

} // namespace fused

class CodeTranslation {
public:
    // The dispatch codes for these bytes; rebuilt when the bytes have grown or moved since.
    void update(const std::vector<uint8_t>& bytes);
    const uint8_t* codes() const { return mCodes.data(); }
    // The codes the interpreter dispatches on: codes() with the starts of blocks in register
    // form (BlockTranslation.h) marked, some shapes narrowed to the operation they have, and
    // END after the last; a block that cannot run falls back to codes().
    const uint8_t* dispatchCodes() const { return mDispatch.data(); }
    const uint32_t* blockIndex() const { return mBlockIndex.data(); }
    const block::Program& blocks() const { return mBlocks; }
    // By offset where a fused sequence starts: its Op's place in ops() in bytes (the step
    // finds it with one addition).
    const uint32_t* opOffsets() const { return mOpOffset.data(); }
    const fused::Op* ops() const { return mOps.data(); }
    // Whether a dispatch code is a fused sequence's (RAW is not).
    static bool isShape(uint8_t code)
    {
        return (code >= fused::ELEMGET && code < fused::SHAPE_END) || code == fused::RETFIELD ||
               code == fused::FIELDCALL || code == fused::SELFCALL || code == fused::MOVE ||
               code == fused::ELEM_BINOP || (code >= fused::THIS_FIELD_THISSET && code <= fused::THIS_FIELD_BRANCH) ||
               (code >= fused::SLOT_CMP_BRANCH && code <= fused::FIELD_ADD_PUSH) ||
               code == fused::STACK_ADD_FSET ||
               code == block::kDispatchCode;
    }
    // The fused sequence at an offset whose code is a shape.
    const fused::Op& opAt(std::size_t pc) const { return mOps[mOpOffset[pc] / sizeof(fused::Op)]; }

private:
    void build(const std::vector<uint8_t>& bytes);

    std::vector<uint8_t> mCodes;
    std::vector<uint32_t> mOpOffset; // by offset, where a fused sequence starts
    std::vector<fused::Op> mOps;
    std::vector<uint8_t> mDispatch;
    std::vector<uint32_t> mBlockIndex; // by offset, where a block starts
    block::Program mBlocks;
    const uint8_t* mFrom = nullptr;
    std::size_t mSize = 0;
    bool mBuilt = false;
};
