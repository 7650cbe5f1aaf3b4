/*
 * Appends instructions to a code chain, stamping each with its source file, line and a fresh id
 * from the engine, and with the operand its kind needs. Jumps to a defined label take its position
 * at once, while jumps to an unresolved label, and every CALL, are queued on that symbol to wait
 * for their target; defineLabel patches the label queues. When trace flag 'g' is on, each emit is
 * reported. dumpInstruction and dumpChain print chains, sub-chains included, in a fixed column
 * layout keyed by instruction ids.
 */
#include "macro/Emitter.h"

#include <cstdio>
#include <ostream>

#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/Printer.h"

namespace Zumbrelo {

namespace {

// The tail link receives the new instruction and tail then moves to its next link; the returned
// pointer stays valid while the chain owns the instruction.
Opcode* append(CodeChain& chain, uint8_t type, const SourcePos& pos)
{
    auto op = std::make_unique<Opcode>();
    op->type = type;
    op->file = pos.file;
    op->line = pos.line;
    op->id = Engine::instance().nextId();
    Opcode* raw = op.get();
    *chain.tail = std::move(op);
    chain.tail = &raw->next;
    return raw;
}

void traceEmit(const char* name, const SourcePos& pos)
{
    Engine& engine = Engine::instance();
    // Runs only with trace flag 'g'; an instruction with no file prints an empty name.
    if (engine.traceOn('g')) {
        engine.trace() << formatMessage("Emitting %s for file %s line %u\n",
                                        {name, pos.file != nullptr ? pos.file->name : std::string(), pos.line});
    }
}

// These are the types whose operand is a target instruction; dumps show that target's id.
bool isJumpType(uint8_t type)
{
    return type == OT_GOTO || type == OT_JUMP_TRUE || type == OT_JUMP_FALSE || type == OT_JUMP_NIL ||
           type == OT_BREAK_AND || type == OT_BREAK_OR;
}

// These are the types whose operand sits in value and is printed compactly in dumps.
bool hasValueOperand(uint8_t type)
{
    switch (type) {
    case OT_PUSH: case OT_TAG_SEARCH: case OT_POP_ASN_VAR: case OT_INC_VAR: case OT_DEC_VAR:
    case OT_TEST_VAR_EQ: case OT_MATCH_VAR_EQ: case OT_MAKE_LIST: case OT_CONS: case OT_RCONS:
    case OT_CALL: case OT_GO_INDIRECT:
        return true;
    default:
        return false;
    }
}

} // namespace

Opcode* emit(CodeChain& chain, OpDef def, const SourcePos& pos)
{
    const OpcodeDef& d = opcodeDef(def);
    traceEmit(d.name, pos);
    Opcode* op = append(chain, d.type, pos);
    // The handler is null except for rows with a fixed handler; emitRoutine replaces it
    // afterwards.
    op->routine = d.handler;
    return op;
}

Opcode* emitValue(CodeChain& chain, OpDef def, Object* value, const SourcePos& pos)
{
    Opcode* op = emit(chain, def, pos);
    // The instruction holds its own reference to the value.
    op->value.assign(value);
    Engine& engine = Engine::instance();
    if (engine.traceOn('g')) {
        engine.trace() << "  with ";
        printCompact(engine.trace(), value);
        engine.trace() << "\n";
    }
    return op;
}

Opcode* emitToPosition(CodeChain& chain, OpDef def, CodePosition target, const SourcePos& pos)
{
    Opcode* op = emit(chain, def, pos);
    op->target = target;
    return op;
}

Opcode* emitJump(CodeChain& chain, OpDef def, Object* label, const SourcePos& pos)
{
    // A defined label gives its position at once.
    if (isSymbol(label, SymType::Label)) {
        Opcode* op = emitToPosition(chain, def, label->position, pos);
        Engine& engine = Engine::instance();
        if (engine.traceOn('g')) {
            engine.trace() << "  to " << label->bytes << "\n";
        }
        return op;
    }
    // Any symbol that is neither a label nor unresolved is a fatal error.
    if (!isSymbol(label, SymType::Unresolved)) {
        fatalError("emit_unresolved was passed a bad target!");
    }
    // Target stays null and the instruction is queued on the label, so defineLabel can patch it
    // later.
    Opcode* op = emit(chain, def, pos);
    label->waiting.push_back(op);
    Engine& engine = Engine::instance();
    if (engine.traceOn('g')) {
        engine.trace() << "  to " << label->bytes << "\n";
    }
    return op;
}

Opcode* emitRoutine(CodeChain& chain, const RoutineDef* routine, const SourcePos& pos)
{
    // The CALL_BUILTIN row has no handler, so the routine given here is the one that runs.
    Opcode* op = emit(chain, OP_CALL_BUILTIN, pos);
    op->routine = routine;
    return op;
}

Opcode* emitCall(CodeChain& chain, SymTab& callTable, const std::string& name, const SourcePos& pos)
{
    // The call-table entry for the name is found or added as unresolved, and the CALL waits on it;
    // no value or target is set here.
    Object* entry = callTable.findOrAdd(name, SymType::Unresolved, "bad unresolved-call table entry for function %s");
    Opcode* op = emit(chain, OP_CALL, pos);
    entry->waiting.push_back(op);
    return op;
}

Opcode* emitTargetGen(CodeChain& chain, int64_t fileOffset, const SourcePos& pos)
{
    Opcode* op = emit(chain, OP_TARGET_GEN, pos);
    op->fileOffset = fileOffset;
    return op;
}

Opcode* emitBranch(CodeChain& chain, OpDef def, const SourcePos& pos)
{
    Opcode* op = emit(chain, def, pos);
    // The sub-chain gets its own id so dumps can show which chain an IF_LIST or IF_RANGE
    // instruction owns.
    op->subChain = std::make_unique<CodeChain>();
    op->subChain->id = Engine::instance().nextId();
    return op;
}

ObjectRef makePrivateLabel(const char* name)
{
    return ObjectRef(makeSymbol(name, SymType::Unresolved));
}

void defineLabel(Object* label, CodePosition position)
{
    // Every waiting jump gets the position, the queue is emptied and the symbol becomes a label,
    // so later jumps to it resolve at once.
    for (Opcode* op : label->waiting) {
        op->target = position;
    }
    label->waiting.clear();
    label->symType = SymType::Label;
    label->position = position;
}

void dumpInstruction(std::ostream& out, const Opcode& op)
{
    char buffer[64];
    const std::string file = op.file != nullptr ? op.file->name : std::string();
    // The columns are the file name cut to 12 characters, the line, and the instruction id in hex;
    // snprintf cuts anything that does not fit the 64-byte buffer.
    std::snprintf(buffer, sizeof buffer, "%-12.12s %5u %8X    ", file.c_str(), op.line, op.id);
    out << buffer;
    if (const char* name = opTypeName(op.type)) {
        std::snprintf(buffer, sizeof buffer, "%-14s    ", name);
    } else {
        std::snprintf(buffer, sizeof buffer, "<<unknown %02X>>    ", op.type);
    }
    out << buffer;
    if (isJumpType(op.type)) {
        // The target is whatever instruction now sits in the target link; 0 is printed when the
        // jump is unresolved or the link is still empty, as it is for a label at the chain's end.
        const Opcode* target = op.target != nullptr ? op.target->get() : nullptr;
        std::snprintf(buffer, sizeof buffer, "%8X", target != nullptr ? target->id : 0u);
        out << buffer;
    } else if (hasValueOperand(op.type)) {
        printCompact(out, op.value.get());
    } else if (op.type == OT_CALL_BUILTIN) {
        out << (op.routine != nullptr ? op.routine->name : "function at 00000000");
    } else if (op.type == OT_IF_LIST || op.type == OT_IF_RANGE) {
        std::snprintf(buffer, sizeof buffer, "opcode chain at %8X", op.subChain ? op.subChain->id : 0u);
        out << buffer;
    } else if (op.type == OT_TARGET_GEN) {
        out << "file offset " << op.fileOffset;
    } else if (op.type != OT_RETURN && op.type != OT_RETURN_NIL && op.type != OT_TEXIT) {
        out << "?";
    }
    out << "\n";
}

void dumpChain(std::ostream& out, const CodeChain& chain)
{
    HideVariableValues hidden;
    out << "*****  Dumping opcode chain  *****\n";
    for (const Opcode* op = chain.head.get(); op != nullptr; op = op->next.get()) {
        dumpInstruction(out, *op);
        // A sub-chain is dumped right after its owning instruction, inside its own banner lines,
        // nesting as deep as the branches do.
        if (op->subChain) {
            dumpChain(out, *op->subChain);
        }
    }
    out << "*****  End of opcode chain   *****\n";
}

} // namespace Zumbrelo
