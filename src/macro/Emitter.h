#pragma once
// Appending instructions to code chains, labels and their resolution, and the code dump.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "macro/Code.h"

namespace Zumbrelo {

class SymTab;

// Where an instruction was compiled from.
struct SourcePos {
    FileDict* file = nullptr;
    uint32_t line = 0;
};

Opcode* emit(CodeChain& chain, OpDef def, const SourcePos& pos);
// The operand is a value (one more reference).
Opcode* emitValue(CodeChain& chain, OpDef def, Object* value, const SourcePos& pos);
// A jump to a label: a defined label gives its position, an unresolved one makes it wait.
Opcode* emitJump(CodeChain& chain, OpDef def, Object* label, const SourcePos& pos);
Opcode* emitToPosition(CodeChain& chain, OpDef def, CodePosition target, const SourcePos& pos);
// CALL_BUILTIN of a built-in routine.
Opcode* emitRoutine(CodeChain& chain, const RoutineDef* routine, const SourcePos& pos);
// A CALL waiting in the call table for the function of that name.
Opcode* emitCall(CodeChain& chain, SymTab& callTable, const std::string& name, const SourcePos& pos);
Opcode* emitTargetGen(CodeChain& chain, int64_t fileOffset, const SourcePos& pos);
// An IF_LIST or IF_RANGE with its own, empty code chain.
Opcode* emitBranch(CodeChain& chain, OpDef def, const SourcePos& pos);

// A label of one statement, not kept in any table (the caller holds the reference).
ObjectRef makePrivateLabel(const char* name);
// Every waiting instruction gets the position; the symbol becomes a label.
void defineLabel(Object* label, CodePosition position);

void dumpInstruction(std::ostream& out, const Opcode& op);
void dumpChain(std::ostream& out, const CodeChain& chain);

} // namespace Zumbrelo
