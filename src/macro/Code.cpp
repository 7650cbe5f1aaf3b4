/*
 * Holds the static tables that tie each opcode definition to its instruction type and, where it
 * has one, to a fixed handler routine, along with the type names used by dumps and the template
 * built-ins looked up by name. The compiler reaches these tables through opcodeDef, opTypeName and
 * findBuiltin. CodeChain owns its instructions as a singly linked list with a tail link for
 * appending, and FunctionRecord frees a compiled function's code and symbol lists when it is
 * destroyed.
 */
#include "macro/Code.h"

#include "macro/Routines.h"
#include "macro/SymTab.h"
#include "util/StringUtil.h"

namespace Zumbrelo {

namespace {

// Entries are read by position through h(), so their order must match HandlerIndex entry for
// entry; a new handler needs an enumerator in the same place.
const RoutineDef HANDLERS[] = {
    {"ENTER", handler::enter}, {"DISCARD", handler::discard}, {"DUPLICATE", handler::duplicate},
    {"SWAP", handler::swap}, {"GET_ARGLIST", handler::getArglist}, {"SUBSCRIPT", handler::subscript},
    {"CAT_LIST", handler::catList}, {"NOT", handler::logicalNot}, {"RANGE", handler::range},
    {"CAT_STRING", handler::catString}, {"ADD", handler::add}, {"SUBTRACT", handler::subtract},
    {"NEGATE", handler::negate}, {"MULTIPLY", handler::multiply}, {"DIVIDE", handler::divide},
    {"DEREFERENCE", handler::dereferenceTop}, {"ASSIGN", handler::assign}, {"POP_ASSIGN", handler::popAssign},
    {"INCREMENT", handler::increment}, {"DECREMENT", handler::decrement}, {"LOOK_INC", handler::lookInc},
    {"LOOK_DEC", handler::lookDec}, {"REVERSE", handler::reverse}, {"TEST_EQ", handler::testEq},
    {"TEST_NE", handler::testNe}, {"TEST_LT", handler::testLt}, {"TEST_LE", handler::testLe},
    {"TEST_GT", handler::testGt}, {"TEST_GE", handler::testGe}, {"GEN", handler::gen},
    {"MODULO", handler::modulo},
};

// Each enumerator is an index into HANDLERS, not an opcode number.
enum HandlerIndex {
    H_ENTER, H_DISCARD, H_DUPLICATE, H_SWAP, H_GET_ARGLIST, H_SUBSCRIPT, H_CAT_LIST, H_NOT,
    H_RANGE, H_CAT_STRING, H_ADD, H_SUBTRACT, H_NEGATE, H_MULTIPLY, H_DIVIDE, H_DEREFERENCE,
    H_ASSIGN, H_POP_ASSIGN, H_INCREMENT, H_DECREMENT, H_LOOK_INC, H_LOOK_DEC, H_REVERSE,
    H_TEST_EQ, H_TEST_NE, H_TEST_LT, H_TEST_LE, H_TEST_GT, H_TEST_GE, H_GEN, H_MODULO
};

// Returns a pointer into the static table, which stays valid for the whole run.
const RoutineDef* h(HandlerIndex i) { return &HANDLERS[i]; }

// The table is indexed by OpDef, so its rows follow that enum's order. The CALL_BUILTIN row has no
// handler because each of its instructions names its own routine, while rows such as ENTER or
// DISCARD run a fixed one; the names are what traces print, for example "ASSIGN_" for OP_ASSIGN.
const OpcodeDef DEFINITIONS[OP_COUNT] = {
    {"GOTO", OT_GOTO, nullptr},
    {"JUMP_TRUE", OT_JUMP_TRUE, nullptr},
    {"JUMP_FALSE", OT_JUMP_FALSE, nullptr},
    {"JUMP_NIL", OT_JUMP_NIL, nullptr},
    {"BREAK_AND", OT_BREAK_AND, nullptr},
    {"BREAK_OR", OT_BREAK_OR, nullptr},
    {"IF_LIST", OT_IF_LIST, nullptr},
    {"IF_RANGE", OT_IF_RANGE, nullptr},
    {"GO_INDIRECT", OT_GO_INDIRECT, nullptr},
    {"CALL", OT_CALL, nullptr},
    {"RETURN", OT_RETURN, nullptr},
    {"RETURN_NIL", OT_RETURN_NIL, nullptr},
    {"ENTER", OT_CALL_BUILTIN, h(H_ENTER)},
    {"TEXIT", OT_TEXIT, nullptr},
    {"CALL_BUILTIN", OT_CALL_BUILTIN, nullptr},
    {"PUSH", OT_PUSH, nullptr},
    {"DISCARD", OT_CALL_BUILTIN, h(H_DISCARD)},
    {"DUPLICATE", OT_CALL_BUILTIN, h(H_DUPLICATE)},
    {"SWAP", OT_CALL_BUILTIN, h(H_SWAP)},
    {"GET_ARGLIST", OT_CALL_BUILTIN, h(H_GET_ARGLIST)},
    {"TAG_SEARCH", OT_TAG_SEARCH, nullptr},
    {"SUBSCRIPT", OT_CALL_BUILTIN, h(H_SUBSCRIPT)},
    {"CONS", OT_CONS, nullptr},
    {"RCONS", OT_RCONS, nullptr},
    {"MAKE_LIST", OT_MAKE_LIST, nullptr},
    {"CAT_LIST", OT_CALL_BUILTIN, h(H_CAT_LIST)},
    {"NOT", OT_CALL_BUILTIN, h(H_NOT)},
    {"RANGE", OT_CALL_BUILTIN, h(H_RANGE)},
    {"CAT_STRING", OT_CALL_BUILTIN, h(H_CAT_STRING)},
    {"ADD", OT_CALL_BUILTIN, h(H_ADD)},
    {"SUBTRACT", OT_CALL_BUILTIN, h(H_SUBTRACT)},
    {"NEGATE", OT_CALL_BUILTIN, h(H_NEGATE)},
    {"MULTIPLY", OT_CALL_BUILTIN, h(H_MULTIPLY)},
    {"DIVIDE", OT_CALL_BUILTIN, h(H_DIVIDE)},
    {"DEREFERENCE", OT_CALL_BUILTIN, h(H_DEREFERENCE)},
    {"ASSIGN_", OT_CALL_BUILTIN, h(H_ASSIGN)},
    {"POP_ASSIGN", OT_CALL_BUILTIN, h(H_POP_ASSIGN)},
    {"POP_ASN_VAR", OT_POP_ASN_VAR, nullptr},
    {"INCREMENT", OT_CALL_BUILTIN, h(H_INCREMENT)},
    {"DECREMENT", OT_CALL_BUILTIN, h(H_DECREMENT)},
    {"LOOK_INC", OT_CALL_BUILTIN, h(H_LOOK_INC)},
    {"LOOK_DEC", OT_CALL_BUILTIN, h(H_LOOK_DEC)},
    {"INC_VAR", OT_INC_VAR, nullptr},
    {"DEC_VAR", OT_DEC_VAR, nullptr},
    {"REVERSE", OT_CALL_BUILTIN, h(H_REVERSE)},
    {"TEST_EQ", OT_CALL_BUILTIN, h(H_TEST_EQ)},
    {"TEST_NE", OT_CALL_BUILTIN, h(H_TEST_NE)},
    {"TEST_LT", OT_CALL_BUILTIN, h(H_TEST_LT)},
    {"TEST_LE", OT_CALL_BUILTIN, h(H_TEST_LE)},
    {"TEST_GT", OT_CALL_BUILTIN, h(H_TEST_GT)},
    {"TEST_GE", OT_CALL_BUILTIN, h(H_TEST_GE)},
    {"TEST_VAR_EQ", OT_TEST_VAR_EQ, nullptr},
    {"MATCH_VAR_EQ", OT_MATCH_VAR_EQ, nullptr},
    {"TARGET_GEN", OT_TARGET_GEN, nullptr},
    {"GEN", OT_CALL_BUILTIN, h(H_GEN)},
    {"MODULO", OT_CALL_BUILTIN, h(H_MODULO)},
};

// Indexed by OpType value, so the names follow that enum's order, not the alphabet: MAKE_LIST,
// CONS and RCONS come after TEST_VAR_EQ.
const char* const TYPE_NAMES[OT_COUNT] = {
    "BREAK_AND", "BREAK_OR", "CALL", "CALL_BUILTIN", "DEC_VAR", "GOTO", "GO_INDIRECT",
    "IF_LIST", "IF_RANGE", "INC_VAR", "JUMP_FALSE", "JUMP_NIL", "JUMP_TRUE", "POP_ASN_VAR",
    "PUSH", "TAG_SEARCH", "TARGET_GEN", "TEST_VAR_EQ", "MAKE_LIST", "CONS", "RCONS",
    "MATCH_VAR_EQ", "RETURN", "RETURN_NIL", "TEXIT",
};

// Alphabetical, as the templates know them.
const RoutineDef BUILTINS[] = {
    {"abort", builtin::abortRun},   {"bin", builtin::bin},     {"cons", builtin::cons},     {"dot", builtin::dot},
    {"el", builtin::el},      {"find", builtin::find},    {"first", builtin::first},    {"gen", builtin::gen},
    {"getenv", builtin::getenv},  {"high", builtin::high},    {"isnil", builtin::isnil},    {"left", builtin::left},
    {"length", builtin::length},  {"listcat", builtin::listcat}, {"low", builtin::low},      {"lower", builtin::lower},
    {"output", builtin::output},  {"pack", builtin::pack},    {"readlist", builtin::readlist}, {"rest", builtin::rest},
    {"right", builtin::right},   {"sort", builtin::sort},    {"spaces", builtin::spaces},   {"substr", builtin::substr},
    {"sysndx", builtin::sysndx},  {"tag", builtin::tag},     {"taglist", builtin::taglist},  {"tcons", builtin::tcons},
    {"trace", builtin::trace},   {"trim", builtin::trim},    {"type", builtin::type},     {"unbin", builtin::unbin},
    {"unpack", builtin::unpack},  {"unquote", builtin::unquote}, {"unzone", builtin::unzone},   {"upper", builtin::upper},
    {"vcons", builtin::vcons},   {"warning", builtin::warning}, {"write", builtin::write},    {"writelist", builtin::writelist},
    {"zeroes", builtin::zeroes},  {"zone", builtin::zone},
};

} // namespace

// There is no range check, so def must be below OP_COUNT.
const OpcodeDef& opcodeDef(OpDef def) { return DEFINITIONS[def]; }

// Type bytes at or past OT_COUNT give null, which dumps show as unknown.
const char* opTypeName(uint8_t type) { return type < OT_COUNT ? TYPE_NAMES[type] : nullptr; }

const RoutineDef* findBuiltin(const std::string& name)
{
    // A linear scan that ignores case, so "SUBSTR" finds substr; the first match wins, and a name
    // not in the table gives null.
    for (const RoutineDef& b : BUILTINS) {
        if (strcmpNoCase(b.name, name.c_str()) == 0) {
            return &b;
        }
    }
    return nullptr;
}

// An empty chain's tail is the head link itself, so the first append fills head.
CodeChain::CodeChain() : tail(&head) {}

CodeChain::~CodeChain() { clear(); }

void CodeChain::clear() noexcept
{
    // Unlinked one by one: a long chain must not nest destructor calls.
    while (head) {
        // The rest is taken out before head is replaced, so the old head is destroyed with an
        // empty next link and each destruction frees only one instruction.
        std::unique_ptr<Opcode> rest = std::move(head->next);
        head = std::move(rest);
    }
    // Resetting tail keeps later appends from writing into a freed link.
    tail = &head;
}

FunctionRecord::FunctionRecord() = default;

FunctionRecord::~FunctionRecord()
{
    // The instructions are cleared first, then the local symbol table is reset, then the three
    // object lists linked through next are released.
    code.clear();
    localTable.reset();
    release(locals);
    release(temporaries);
    release(params);
}

} // namespace Zumbrelo
