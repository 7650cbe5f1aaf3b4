#pragma once
// Compiled instructions: the 56 opcode definitions, instructions, code chains and the
// FUNCTION record of template functions.

#include <cstdint>
#include <memory>
#include <string>

#include "macro/Value.h"

namespace Zumbrelo {

struct FileDict;
class SymTab;

// A C-level routine run by CALL_BUILTIN: a handler of the opcode table or a built-in.
// The interpreter fills in the routines; the compiler only needs their names.
struct RoutineDef {
    const char* name;
    void (*routine)();
};

enum OpType : uint8_t {
    OT_BREAK_AND, OT_BREAK_OR, OT_CALL, OT_CALL_BUILTIN, OT_DEC_VAR, OT_GOTO, OT_GO_INDIRECT,
    OT_IF_LIST, OT_IF_RANGE, OT_INC_VAR, OT_JUMP_FALSE, OT_JUMP_NIL, OT_JUMP_TRUE,
    OT_POP_ASN_VAR, OT_PUSH, OT_TAG_SEARCH, OT_TARGET_GEN, OT_TEST_VAR_EQ, OT_MAKE_LIST,
    OT_CONS, OT_RCONS, OT_MATCH_VAR_EQ, OT_RETURN, OT_RETURN_NIL, OT_TEXIT,
    OT_COUNT
};

enum OpDef : uint8_t {
    OP_GOTO, OP_JUMP_TRUE, OP_JUMP_FALSE, OP_JUMP_NIL, OP_BREAK_AND, OP_BREAK_OR, OP_IF_LIST,
    OP_IF_RANGE, OP_GO_INDIRECT, OP_CALL, OP_RETURN, OP_RETURN_NIL, OP_ENTER, OP_TEXIT,
    OP_CALL_BUILTIN, OP_PUSH, OP_DISCARD, OP_DUPLICATE, OP_SWAP, OP_GET_ARGLIST, OP_TAG_SEARCH,
    OP_SUBSCRIPT, OP_CONS, OP_RCONS, OP_MAKE_LIST, OP_CAT_LIST, OP_NOT, OP_RANGE, OP_CAT_STRING,
    OP_ADD, OP_SUBTRACT, OP_NEGATE, OP_MULTIPLY, OP_DIVIDE, OP_DEREFERENCE, OP_ASSIGN,
    OP_POP_ASSIGN, OP_POP_ASN_VAR, OP_INCREMENT, OP_DECREMENT, OP_LOOK_INC, OP_LOOK_DEC,
    OP_INC_VAR, OP_DEC_VAR, OP_REVERSE, OP_TEST_EQ, OP_TEST_NE, OP_TEST_LT, OP_TEST_LE,
    OP_TEST_GT, OP_TEST_GE, OP_TEST_VAR_EQ, OP_MATCH_VAR_EQ, OP_TARGET_GEN, OP_GEN, OP_MODULO,
    OP_COUNT
};

struct OpcodeDef {
    const char* name;
    OpType type;
    const RoutineDef* handler; // type CALL_BUILTIN only
};

const OpcodeDef& opcodeDef(OpDef def);
// Null for a type outside the table.
const char* opTypeName(uint8_t type);
// The built-in of that name (compared without case), or null.
const RoutineDef* findBuiltin(const std::string& name);

struct CodeChain;

struct Opcode {
    std::unique_ptr<Opcode> next;
    uint8_t type = 0;
    ObjectRef value;                      // value, variable, tag, label or function operand
    CodePosition target = nullptr;        // jumps
    std::unique_ptr<CodeChain> subChain;  // IF_LIST, IF_RANGE
    const RoutineDef* routine = nullptr;  // CALL_BUILTIN
    int64_t fileOffset = 0;               // TARGET_GEN
    FileDict* file = nullptr;
    uint32_t line = 0;
    uint32_t id = 0;                      // the identity the dumps show
};

// Instructions in order; emitting appends at the tail link.
struct CodeChain {
    CodeChain();
    ~CodeChain();
    CodeChain(const CodeChain&) = delete;
    CodeChain& operator=(const CodeChain&) = delete;

    void clear() noexcept;
    bool empty() const { return !head; }

    std::unique_ptr<Opcode> head;
    CodePosition tail;
    uint32_t id = 0;
};

// A compiled template function (the value of a function symbol).
struct FunctionRecord {
    FunctionRecord();
    ~FunctionRecord();

    std::unique_ptr<SymTab> localTable; // while the function is compiled
    Object* locals = nullptr;           // per-call locals, linked through next
    Object* temporaries = nullptr;      // hidden FOR and CASE variables, linked through next
    Object* params = nullptr;           // formal parameters with their defaults
    CodeChain code;
    int32_t activeCalls = 0;
};

} // namespace Zumbrelo
