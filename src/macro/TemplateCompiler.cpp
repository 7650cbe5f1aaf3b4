/*
 * Compiles one template file and then binds its loose ends. compileTemplate gives the dictionary
 * entry fresh local and function tables, plus call and label tables that live only for this
 * compile. It runs the statement compiler until end of file, picks the breakline function, and
 * then resolves calls and labels. Functions in the local table are collected into staticFunctions
 * before that table is dropped. On a raised error the lexer is unwound to its entry depth, the
 * entry's code and function table are emptied, and the error is raised again.
 */
#include <ostream>

#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/StatementCompiler.h"

namespace Zumbrelo {

namespace {

// Searches this template's local table, then its function table, then the function tables of
// templates on the engine's template stack from the innermost outwards. It skips this template's
// own stack entry and any entry without a function table. The first match wins, so a local
// function hides an outer one of the same name.
Object* findFunction(CompileUnit& unit, const std::string& name)
{
    if (Object* s = unit.localTable->find(name)) {
        return s;
    }
    if (Object* s = unit.functionTable->find(name)) {
        return s;
    }
    // Templates that entered this one, innermost first (the top is this template).
    auto& stack = Engine::instance().templateStack();
    for (size_t i = stack.size(); i-- > 0;) {
        FileDict* dict = stack[i].dict;
        if (dict == unit.dict || !dict->functionTable) {
            continue;
        }
        if (Object* s = dict->functionTable->find(name)) {
            return s;
        }
    }
    return nullptr;
}

// Lists the source line of each opcode still waiting on the entry, for the messages.
void writeLines(std::ostream& out, const Object* entry)
{
    for (const Opcode* op : entry->waiting) {
        out << " " << op->line;
    }
    out << "\n";
}

} // namespace

// Each call-table entry carries the opcodes waiting on its name. A template function is assigned
// as their value, and a built-in turns them into OT_CALL_BUILTIN. A name with neither is reported
// and remembered, so every unresolved name is listed before the single compile error.
void resolveCalls(CompileUnit& unit)
{
    std::ostream& out = Engine::instance().messages();
    bool unresolved = false;
    std::vector<Object*> entries;
    unit.callTable->forEach([&](Object* s) { entries.push_back(s); });
    for (Object* entry : entries) {
        if (entry->symType != SymType::Unresolved) {
            compileError("bad unresolved-call table entry for function %s", {entry->bytes});
        }
        if (Object* target = findFunction(unit, entry->bytes)) {
            // A name that is found but is not a function aborts at once, after its lines are
            // written.
            if (target->symType != SymType::Function) {
                out << "Erroneous CALL to non-function " << entry->bytes << " at line(s)";
                writeLines(out, entry);
                out.flush();
                compileError("compile aborted");
            }
            for (Opcode* op : entry->waiting) {
                op->value.assign(target);
            }
        } else if (const RoutineDef* builtin = findBuiltin(entry->bytes)) {
            for (Opcode* op : entry->waiting) {
                op->type = OT_CALL_BUILTIN;
                op->routine = builtin;
            }
        } else {
            out << "Function " << entry->bytes << " unresolved: line(s)";
            writeLines(out, entry);
            unresolved = true;
            continue;
        }
        // Only resolved entries drop their waiting opcodes, because the continue above skips this
        // for unresolved ones.
        entry->waiting.clear();
    }
    out.flush();
    if (unresolved) {
        compileError("compile aborted due to unresolved call(s) above");
    }
}

void compileTemplate(const std::string& path, FileDict& dict)
{
    Engine& engine = Engine::instance();
    Lexer& lexer = engine.lexer();
    const size_t depth = lexer.includeDepth();
    if (depth == 0) {
        lexer.unwindTo(0); // no token of an earlier reading may be left waiting
    }
    // The value setFloor answers is set back on every exit path, so the enclosing reading resumes
    // at its own floor.
    const size_t floor = lexer.setFloor(depth);
    dict.localTable = std::make_unique<SymTab>(SYMTAB_BUCKETS);
    dict.functionTable = std::make_unique<SymTab>(SYMTAB_BUCKETS);
    auto calls = std::make_unique<SymTab>(SYMTAB_BUCKETS);
    auto labels = std::make_unique<SymTab>(SYMTAB_BUCKETS);
    CompileUnit unit{&dict, dict.localTable.get(), dict.functionTable.get(), calls.get(), labels.get()};
    try {
        HandlerScope handler;
        // If pushInclude fails, no statement is compiled, but breakline selection and resolution
        // still run over the empty tables.
        if (lexer.pushInclude(path, MODE_TEMPLATE)) {
            lexer.next();
            CompileContext ctx;
            ctx.unit = &unit;
            ctx.chain = &dict.mainChain;
            ctx.templateLevel = true;
            ctx.declTable = unit.localTable;
            ctx.labelTable = unit.labelTable;
            StatementCompiler compiler;
            while (lexer.current().type != TokenType::EndOfFile) {
                compiler.statement(ctx);
            }
        }
        // A breakline function in the function table sets breaklineInherited to true. Failing
        // that, a local one is taken with the flag false; otherwise breakline is set to null.
        Object* breakline = dict.functionTable->find("breakline");
        if (isSymbol(breakline, SymType::Function)) {
            dict.breakline.assign(breakline);
            dict.breaklineInherited = true;
        } else {
            breakline = dict.localTable->find("breakline");
            dict.breakline.assign(isSymbol(breakline, SymType::Function) ? breakline : nullptr);
            dict.breaklineInherited = false;
        }
        resolveCalls(unit);
        calls.reset();
        resolveLabels(*labels);
        labels.reset();
        // Local functions are collected into staticFunctions before the reset on the next
        // statement drops the table.
        dict.localTable->forEach([&dict](Object* s) {
            if (s->symType == SymType::Function) {
                dict.staticFunctions.emplace_back(s);
            }
        });
        dict.localTable.reset();
        lexer.setFloor(floor);
    } catch (const RaisedError& error) {
        // Unwinding to the entry depth pops any file this compile pushed, nested includes
        // included. The function table is replaced with an empty one before the same error code is
        // raised again.
        lexer.unwindTo(depth);
        lexer.setFloor(floor);
        calls.reset();
        labels.reset();
        dict.discardCode();
        dict.functionTable = std::make_unique<SymTab>(SYMTAB_BUCKETS);
        raiseError(error.code);
    } catch (...) {
        // Other exceptions only restore the lexer; the tables and code are left as they stand.
        lexer.unwindTo(depth);
        lexer.setFloor(floor);
        throw;
    }
}

} // namespace Zumbrelo
