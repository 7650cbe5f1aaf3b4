/*
 * Runs compiled opcode chains on the shared Machine operand stack and frame list, with template
 * entry and function calls built on top. execute walks an Opcode chain; each step takes op->next
 * unless the opcode picks a jump target, a sub-chain or a label position instead, and builtins run
 * through CALL_BUILTIN. callFunction pushes a Frame, binds the popped argument to the parameters,
 * saves locals when the function is already active, runs its chain and unwinds through leaveFrame
 * on every exit. enterTemplate compiles a template once, runs its static chain once and its main
 * chain on each entry, and marks it in use so it cannot recurse. Errors passing through execute
 * and callFunction add a location line to the messages and are raised again with the same code, so
 * one failure prints a trail of templates and functions.
 */
#include "macro/Interpreter.h"

#include <ostream>

#include "macro/BuiltinArgs.h"
#include "macro/Emitter.h"
#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/Machine.h"
#include "macro/Output.h"
#include "macro/Printer.h"
#include "macro/StatementCompiler.h"

namespace Zumbrelo {

namespace {

// A missing target gives null, and a null next opcode ends the chain in execute.
Opcode* jumpTarget(const Opcode& op) { return op.target != nullptr ? op.target->get() : nullptr; }

Object* pushedTruth(bool truth) { return truth ? Engine::instance().trueValue() : nullptr; }

// Works on the variable held in the opcode itself, not on the stack, which is left untouched; the
// sum is done in uint32_t so it wraps, INT32_MAX + 1 giving INT32_MIN.
void incrementVariable(const Opcode& op, int32_t delta, const char* message)
{
    Object* var = op.value.get();
    if (!isSymbol(var, SymType::Variable)) {
        executionError(message, {var});
    }
    const uint32_t v = static_cast<uint32_t>(integerOf(var)) + static_cast<uint32_t>(delta);
    setVariable(var, makeInteger(static_cast<int32_t>(v)));
}

// The tag name comes from the opcode and must be a string. A popped list, or null as the empty
// list, is searched for the first cell whose tag matches through tagMatches; a range answers only
// the names lo and hi. Any other value or a missed name pushes null.
void tagSearch(const Opcode& op)
{
    Machine& m = Machine::instance();
    Object* name = op.value.get();
    if (!isKind(name, Kind::String)) {
        executionError("TAG_SEARCH does not contain a string, but %O", {name});
    }
    ObjectRef value = m.popValue();
    Object* v = value.get();
    Object* found = nullptr;
    if (v == nullptr || v->kind == Kind::ListCell) {
        for (Object* item = v; item != nullptr; item = item->next) {
            if (item->first != nullptr && tagMatches(item->first, name->bytes)) {
                found = item->second;
                break;
            }
        }
    } else if (v->kind == Kind::Range) {
        if (name->bytes == "lo") {
            found = v->first;
        } else if (name->bytes == "hi") {
            found = v->second;
        }
    }
    m.push(found);
}

// Copies count lines of target-mode text from the opcode's file, starting at its recorded offset,
// to the output. Pieces are read at most 99 bytes at a time, so a long line arrives in several
// pieces; partial marks a piece that did not end in a line feed, and that line is counted only
// when its last piece comes.
void targetGen(const Opcode& op)
{
    Machine& m = Machine::instance();
    ObjectRef count = m.popValue();
    if (!isKind(count.get(), Kind::Integer)) {
        executionError("bad TARGET GEN calling sequence:  need integer, not %O", {count.get()});
    }
    TemplateSource* file = op.file != nullptr ? op.file->file.get() : nullptr;
    if (file == nullptr || !file->seek(op.fileOffset)) {
        executionError("TARGET GEN error locating target-mode lines");
    }
    std::string piece;
    bool partial = false;
    for (int32_t done = 0; done < count->integer;) {
        piece.clear();
        if (!file->readPiece(piece, 99)) {
            // End of file right after an unterminated piece counts that last line as done; end of
            // file at a line boundary before count lines is an error.
            if (!partial) {
                executionError("TARGET GEN error reading lines");
            }
            ++done; // a last line without a line feed
            partial = false;
            continue;
        }
        // A piece ending in a lone carriage return loses it, and a carriage return right before
        // the final line feed is removed, so CR LF text is written with plain line feeds.
        if (!piece.empty() && piece.back() == '\r') {
            piece.pop_back();
        } else if (piece.size() >= 2 && piece[piece.size() - 2] == '\r' && piece.back() == '\n') {
            piece.erase(piece.size() - 2, 1); // files written with CR LF line ends
        }
        partial = piece.empty() || piece.back() != '\n';
        if (!partial) {
            ++done;
        }
        writeText(piece);
    }
}

// Compares the opcode's value with the popped value and pushes truth for equality; withCase is
// true for TEST_VAR_EQ and false for MATCH_VAR_EQ.
void testVariable(const Opcode& op, bool withCase)
{
    Machine& m = Machine::instance();
    ObjectRef value = m.popValue();
    m.push(pushedTruth(compareValues(op.value.get(), value.get(), withCase) == 0));
}

// Trace levels above 1 also show the top of the stack before each instruction is dumped.
void traceInstruction(const Opcode& op)
{
    Engine& engine = Engine::instance();
    Machine& m = Machine::instance();
    std::ostream& trace = engine.trace();
    if (m.traceLevel() > 1) {
        if (m.stackEmpty()) {
            trace << "===> empty stack\n";
        } else {
            trace << "===> " << compactText(m.top()) << "\n";
        }
    }
    dumpInstruction(trace, op);
}

// Unwinds one call frame: locals back, arguments released, count down.
void leaveFrame(FunctionRecord& record) noexcept
{
    Machine& m = Machine::instance();
    Frame& frame = m.frames().back();
    size_t i = 0;
    // Walks locals and then temporaries in the same order callFunction saved them, so index i
    // lines up with savedLocals. When nothing was saved, as on a function's first activation,
    // every local is set back to null.
    for (Object* list : {record.locals, record.temporaries}) {
        for (Object* local = list; local != nullptr; local = local->next) {
            Object* restored = i < frame.savedLocals.size() ? frame.savedLocals[i].get() : nullptr;
            // The restored value gains its reference before the old one is released.
            addRef(restored);
            Object* old = local->first;
            local->first = restored;
            release(old);
            ++i;
        }
    }
    // The frame is popped only after the restore, since savedLocals lives in it.
    m.frames().pop_back();
    --record.activeCalls;
}

// The tag is dereferenced first; a tag that is not a string never matches, and the comparison
// keeps case.
bool sameName(Object* tag, const std::string& name)
{
    tag = dereference(tag);
    if (!isKind(tag, Kind::String)) {
        return false;
    }
    ObjectRef text(makeString(name));
    return compareValues(tag, text.get(), true) == 0;
}

// The call's argument list: positional items take the parameters' names, and parameters
// with defaults that were not passed are appended.
ObjectRef bindArguments(Object* argument, Object* params)
{
    ObjectRef head;
    Object* last = nullptr;
    auto append = [&](Object* tag, Object* value) { appendListCell(head, last, tag, value); };
    Object* param = params;
    // Tagged items keep their tag. An untagged item takes the name of the parameter at the same
    // position, and untagged items beyond the last parameter stay untagged. The parameter advances
    // for every item, tagged or not.
    if (isList(argument)) {
        for (Object* item = argument; item != nullptr; item = item->next) {
            if (item->first != nullptr) {
                append(item->first, item->second);
            } else if (param != nullptr) {
                ObjectRef tag(makeString(param->bytes));
                append(tag.get(), item->second);
            } else {
                append(nullptr, item->second);
            }
            param = param != nullptr ? param->next : nullptr;
        }
    } else if (argument != nullptr) {
        ObjectRef tag(params != nullptr ? makeString(params->bytes) : nullptr);
        append(tag.get(), argument);
    }
    // A parameter's first field holds its default. With parameters a, b and c, c having a default,
    // a call with (1, 2) binds a to 1 and b to 2, and this loop appends c with its default because
    // no item is tagged c.
    for (Object* p = params; p != nullptr; p = p->next) {
        if (p->first == nullptr) {
            continue;
        }
        bool passed = false;
        for (Object* item = head.get(); item != nullptr && !passed; item = item->next) {
            passed = sameName(item->first, p->bytes);
        }
        if (!passed) {
            ObjectRef tag(makeString(p->bytes));
            append(tag.get(), p->first);
        }
    }
    return head;
}

} // namespace

void execute(const CodeChain& chain)
{
    Engine& engine = Engine::instance();
    Machine& m = Machine::instance();
    HandlerScope handler;
    // Trace flag u dumps the whole chain before it runs.
    if (engine.traceOn('u')) {
        dumpChain(engine.trace(), chain);
    }
    const Opcode* op = chain.head.get();
    try {
        while (op != nullptr) {
            m.countStep();
            if (m.traceLevel() != 0) {
                traceInstruction(*op);
            }
            // The following opcode is the default; jump, branch and return cases replace it.
            const Opcode* next = op->next.get();
            switch (op->type) {
            // A false left operand stays on the stack as the result of the and and control jumps
            // past the right operand; a true one is popped so the right operand's value takes its
            // place. BREAK_OR below is the mirror image.
            case OT_BREAK_AND:
                if (isFalse(m.peek())) {
                    next = jumpTarget(*op);
                } else {
                    m.pop();
                }
                break;
            case OT_BREAK_OR:
                if (isFalse(m.peek())) {
                    m.pop();
                } else {
                    next = jumpTarget(*op);
                }
                break;
            case OT_CALL:
                callFunction(op->value.get());
                break;
            // A builtin entry without a routine is reported the same way as an unknown opcode.
            case OT_CALL_BUILTIN:
                if (op->routine == nullptr || op->routine->routine == nullptr) {
                    executionError("opcode type %02X is not recognized", {static_cast<unsigned>(op->type)});
                }
                op->routine->routine();
                break;
            case OT_DEC_VAR:
                incrementVariable(*op, -1, "DEC_VAR not operating on a variable, but %O");
                break;
            case OT_INC_VAR:
                incrementVariable(*op, 1, "INC_VAR not operating on a variable, but %O");
                break;
            case OT_GOTO:
                next = jumpTarget(*op);
                break;
            // The opcode's operand is dereferenced and must be a label symbol; a label without a
            // position ends the chain.
            case OT_GO_INDIRECT: {
                Object* target = dereference(op->value.get());
                if (!isSymbol(target, SymType::Label)) {
                    executionError("GO_INDIRECT target is not a label symbol, but %O", {op->value.get()});
                }
                next = target->position != nullptr ? target->position->get() : nullptr;
                break;
            }
            // The value is only peeked, so it stays on the stack for the sub-chain. Null, None and
            // list values switch to the sub-chain; other values continue with the next opcode.
            case OT_IF_LIST: {
                Object* v = dereference(m.peek());
                if (v == nullptr || v->kind == Kind::None || v->kind == Kind::ListCell) {
                    next = op->subChain ? op->subChain->head.get() : nullptr;
                }
                break;
            }
            case OT_IF_RANGE:
                if (isKind(dereference(m.peek()), Kind::Range)) {
                    next = op->subChain ? op->subChain->head.get() : nullptr;
                }
                break;
            case OT_JUMP_FALSE:
                if (isFalse(m.popValue().get())) {
                    next = jumpTarget(*op);
                }
                break;
            // Unlike JUMP_FALSE, only a null value or a None object takes the jump.
            case OT_JUMP_NIL: {
                ObjectRef v = m.popValue();
                if (v.get() == nullptr || v->kind == Kind::None) {
                    next = jumpTarget(*op);
                }
                break;
            }
            case OT_JUMP_TRUE:
                if (!isFalse(m.popValue().get())) {
                    next = jumpTarget(*op);
                }
                break;
            case OT_POP_ASN_VAR: {
                Object* var = op->value.get();
                if (!isSymbol(var, SymType::Variable)) {
                    executionError("operand of POP_ASN_VAR not a variable, but %O", {var});
                }
                ObjectRef v = m.popValue();
                setVariable(var, v.get());
                break;
            }
            case OT_PUSH:
                m.push(op->value.get());
                break;
            case OT_TAG_SEARCH:
                tagSearch(*op);
                break;
            case OT_TARGET_GEN:
                targetGen(*op);
                break;
            case OT_TEST_VAR_EQ:
                testVariable(*op, true);
                break;
            case OT_MATCH_VAR_EQ:
                testVariable(*op, false);
                break;
            // The item is taken with pop, not popValue, so it is stored as it stands on the stack,
            // tagged with the opcode's value.
            case OT_MAKE_LIST: {
                ObjectRef v = m.pop();
                m.push(makeListCell(op->value.get(), v.get(), nullptr));
                break;
            }
            // Both build a cell tagged with the opcode's value in front of listTail of the tail
            // operand; they differ only in stack order, CONS having the value below the tail and
            // RCONS the tail below the value.
            case OT_CONS:
            case OT_RCONS: {
                ObjectRef tail;
                ObjectRef value;
                if (op->type == OT_CONS) {
                    tail = m.popValue();
                    value = m.pop();
                } else {
                    value = m.pop();
                    tail = m.popValue();
                }
                ObjectRef rest = listTail(tail.get());
                m.push(makeListCell(op->value.get(), value.get(), rest.get()));
                break;
            }
            // Ending the chain leaves any result already on the stack for the caller; RETURN_NIL
            // supplies null as that result.
            case OT_RETURN:
            case OT_TEXIT:
                next = nullptr;
                break;
            case OT_RETURN_NIL:
                m.push(nullptr);
                next = nullptr;
                break;
            default:
                executionError("opcode type %02X is not recognized", {static_cast<unsigned>(op->type)});
            }
            op = next;
        }
    } catch (const RaisedError& error) {
        std::ostream& out = engine.messages();
        out << formatMessage("    in template \"%s\" at line %u\n",
                             {op->file != nullptr ? op->file->name : std::string(), op->line});
        out.flush();
        raiseError(error.code);
    }
}

void callFunction(Object* function)
{
    if (!isSymbol(function, SymType::Function) || !function->function) {
        executionError("attempt to call non-function object %O", {function});
    }
    Machine& m = Machine::instance();
    // Endless recursion must end long before the native stack does.
    m.checkCallDepth(m.frames().size() + 1);
    FunctionRecord& record = *function->function;
    HandlerScope handler;
    // activeCalls and the frame are set up before anything that can fail, so each exit path,
    // normal or thrown, has exactly one leaveFrame to undo both.
    ++record.activeCalls;
    m.frames().push_back(Frame{function, ObjectRef(), {}});
    try {
        // The argument is popped inside the try, so a failure while binding still unwinds the
        // frame.
        ObjectRef argument = m.popValue();
        m.frames().back().arguments = bindArguments(argument.get(), record.params);
        // Only an activation nested in a running one saves the current values of locals and
        // temporaries, to be put back by leaveFrame; after a first-level call returns, its locals
        // are left null.
        const bool recursive = record.activeCalls > 1;
        for (Object* list : {record.locals, record.temporaries}) {
            for (Object* local = list; local != nullptr; local = local->next) {
                if (recursive) {
                    m.frames().back().savedLocals.emplace_back(local->first);
                }
                // Every local and temporary starts the call as null.
                setVariable(local, nullptr);
            }
        }
        execute(record.code);
    } catch (const RaisedError& error) {
        std::ostream& out = Engine::instance().messages();
        out << "    in function \"" << function->bytes << "\"\n";
        out.flush();
        leaveFrame(record);
        raiseError(error.code);
    } catch (...) {
        leaveFrame(record);
        throw;
    }
    leaveFrame(record);
}

void enterTemplate(const std::string& path)
{
    Engine& engine = Engine::instance();
    FileDict* dict = engine.dictionary().open(path);
    // A template already running is only warned about and not entered a second time.
    if (dict->inUse) {
        warning("Template file %s is already in use, recursion not allowed.", {path});
        return;
    }
    auto& stack = engine.templateStack();
    // level is this entry's position; pop trims the stack back below it, dropping any nested
    // entries that were left behind.
    stack.push_back(TemplateStackEntry{dict, ObjectRef(), false});
    const size_t level = stack.size();
    auto pop = [&]() noexcept {
        while (stack.size() >= level) {
            stack.pop_back();
        }
    };
    try {
        // Compilation runs once per template. A compile error is caught and recorded as failed,
        // and compiled is set anyway, so a broken template is not compiled again but each later
        // ENTER reports it.
        if (!dict->compiled) {
            try {
                HandlerScope handler;
                compileTemplate(path, *dict);
            } catch (const RaisedError&) {
                dict->failed = true;
            }
            dict->compiled = true;
        }
        TemplateStackEntry& entry = stack.back();
        // The template's own breakline wins; otherwise the stack is searched from the entry just
        // below downward for the nearest inherited breakline. With three entries, i takes the
        // values 1 and then 0.
        if (dict->breakline) {
            entry.breakline = dict->breakline;
            entry.breaklineInherited = dict->breaklineInherited;
        } else {
            for (size_t i = stack.size() - 1; i-- > 0;) {
                if (stack[i].breakline && stack[i].breaklineInherited) {
                    entry.breakline = stack[i].breakline;
                    entry.breaklineInherited = true;
                    break;
                }
            }
        }
        // The stack entry is removed before the error is reported.
        if (dict->failed) {
            pop();
            executionError("compilation errors in template %s; cannot ENTER it", {path});
        }
        // inUse is set only while the chains run and is cleared on both the normal and the
        // exception path.
        dict->inUse = true;
        if (engine.traceOn('e')) {
            engine.trace() << traceTime() << " Enter template " << path << "\n";
        }
        {
            HandlerScope handler;
            try {
                // staticRun is set before the static chain runs, so it is not run again even if it
                // fails.
                if (!dict->staticRun) {
                    dict->staticRun = true;
                    execute(dict->staticChain);
                }
                execute(dict->mainChain);
            } catch (...) {
                dict->inUse = false;
                throw;
            }
        }
        if (engine.traceOn('e')) {
            engine.trace() << traceTime() << " Exit  template " << path << "\n";
        }
        dict->inUse = false;
    } catch (...) {
        pop();
        throw;
    }
    pop();
}

int32_t runTemplateFile(const std::string& path)
{
    try {
        HandlerScope handler;
        enterTemplate(path);
        // The warning level is read after flushAreas, so warnings raised while flushing count too.
        flushAreas();
    } catch (const RaisedError&) {
        fatalError("Code generation aborted.");
    }
    return Machine::instance().warningLevel();
}

void resetRunState() noexcept
{
    Engine& engine = Engine::instance();
    Machine& m = Machine::instance();
    // Frames of template functions go through leaveFrame so their locals are restored and
    // activeCalls counted down; any other frame is just dropped.
    while (!m.frames().empty()) {
        Frame& frame = m.frames().back();
        if (frame.function != nullptr && frame.function->function) {
            leaveFrame(*frame.function->function);
        } else {
            m.frames().pop_back();
        }
    }
    m.clearStack();
    engine.templateStack().clear();
    // Unwinding the lexer to depth 0 pops every include entry, and popEntry clears each one's
    // in-use mark.
    engine.lexer().unwindTo(0);
    engine.dictionary().markAllFree();
}

} // namespace Zumbrelo
