#pragma once
// Straight-line integer code in register form. A block is a run of instructions (stack
// shuffles, integer constants and operations, frame-field, field-of-this, reference and
// element loads and stores, jumps followed to their target) ending in a conditional branch,
// a jump back into itself, or an instruction it does not take. Its instructions are run once,
// at translation time, on a model of the stack; what is left is a short list of micro-ops
// over integer registers: the inputs (stack slots at entry, the code's integer constants, the
// cells that are read or written, the arrays whose elements are), the operations and stores
// in their order, and exits, each with the stack image the plain instructions would leave
// there. Every value a block handles is a plain integer with no machine (the cell the plain
// instructions would leave), so it writes cells without any count change.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace block {

// The dispatch code of an offset where a block starts (an opcode number no instruction has).
constexpr uint8_t kDispatchCode = 0x9E;

// Most registers, cells and arrays of one block, and its longest run of instructions.
constexpr int32_t kMaxRegisters = 64;
constexpr int32_t kMaxCells = 12;
constexpr int32_t kMaxArrays = 4;
constexpr int32_t kMaxInstructions = 48;
// The fewest instructions worth a block.
constexpr int32_t kShortest = 5;

// The micro-ops. Binary operations come in two forms, on two registers (RR) and on a
// register and a constant (RI), in the same order.
enum Code : uint8_t {
    // Inputs, checked before anything runs: on any failure the block does not run.
    IN_SLOT,    // d = the integer in stack slot imm (from the top at entry)
    IN_POOL,    // d = the code's integer constant imm
    CELL_FIELD, // cell d = frame field imm; a: kLoaded (an integer) or kStored (no reference)
    CELL_THIS,  // cell d = field imm of the object in frame field 0
    CELL_REF,   // cell d = the cell the reference in stack slot imm names
    ARRAY_FIELD, // array d = the array in frame field imm
    ARRAY_SLOT,  // array d = the array in stack slot imm
    // Operations.
    ADD_RR, SUB_RR, MUL_RR, AND_RR, OR_RR, XOR_RR, SHL_RR, SHR_RR, USHR_RR, CMP_RR, DIV_RR, REM_RR,
    ADD_RI, SUB_RI, MUL_RI, AND_RI, OR_RI, XOR_RI, SHL_RI, SHR_RI, USHR_RI, CMP_RI, DIV_RI, REM_RI,
    NEG, NOT, SEQ, SNE, SLT, SLE, SGT, SGE, // d = f(a)
    MOVI,   // d = imm
    LOAD,   // d = cell a
    STORE,  // cell a = b
    ELOAD,  // d = element b of array a, or exit
    ESTORE, // element b of array a = d, or exit
    // Branches on a compared with b (RR), with imm (RI), or on a alone (R): to the exit when
    // the test holds, else on to the next micro-op.
    BR_RR_EQ, BR_RR_NE, BR_RR_LT, BR_RR_LE, BR_RR_GT, BR_RR_GE,
    BR_RI_EQ, BR_RI_NE, BR_RI_LT, BR_RI_LE, BR_RI_GT, BR_RI_GE,
    BR_R_EQ, BR_R_NE, BR_R_LT, BR_R_LE, BR_R_GT, BR_R_GE,
    EXIT,
    // Back to the start: when the countdown allows another round of b instructions, the
    // micro-op imm on (the moves, or the body's start), else the exit.
    LOOP,
    MOV,   // d = a
    AGAIN, // the micro-op imm on
    CODE_COUNT,
};
constexpr int32_t kBinaryCount = ADD_RI - ADD_RR;

// How an input cell is used.
constexpr uint8_t kLoaded = 1; // read: it must hold an integer
constexpr uint8_t kStored = 2; // only written: it must hold no reference

struct Micro {
    uint8_t code = EXIT;
    uint8_t d = 0, a = 0, b = 0;
    int32_t imm = 0;
    uint32_t exit = 0; // an index into the exits
};

// One stack cell an exit writes: pos from the stack top at entry (negative: below it).
struct Put {
    int8_t pos = 0;
    bool constant = false;
    uint8_t reg = 0;
    int32_t imm = 0;
};

struct Exit {
    int32_t pc = 0;
    uint8_t count = 0; // instructions run before it
    int8_t delta = 0;  // the stack top's move
    uint32_t putBegin = 0, putEnd = 0;
};

struct Block {
    uint32_t begin = 0; // the first micro-op (the inputs)
    uint32_t body = 0;  // the first micro-op after the inputs
    uint8_t count = 0;  // instructions of the longest way through
    uint8_t low = 0;    // the stack cells it needs at entry
    uint8_t room = 0;   // the most cells it pushes above the entry top
    bool loops = false; // it may go back to its start without leaving
};

// All blocks of one code, their micro-ops, puts and exits side by side.
struct Program {
    std::vector<Block> blocks;
    std::vector<Micro> micro;
    std::vector<Exit> exits;
    std::vector<Put> puts;
};

// Translates the block starting at an offset; false (and nothing added) where there is no
// block of at least kShortest instructions there.
bool translate(const std::vector<uint8_t>& bytes, std::size_t at, Program& program);

// The offsets where a block may start: the first instruction, jump targets, and the
// instructions after a jump, a branch, or an instruction that no block takes.
std::vector<std::size_t> leaders(const std::vector<uint8_t>& bytes);

} // namespace block
