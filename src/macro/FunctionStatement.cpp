/*
 * Compiles declarations, function definitions and their parameter lists, and checks the labels of
 * a function body. functionStatement registers the function symbol, reads its parameters through
 * parseParameters, compiles the body with block in a fresh context whose code, local table and
 * label table belong to that function, and then links the per-call variables into the record's
 * locals list before dropping the local table. resolveLabels reports every label still unresolved
 * before aborting, so all of them are listed in one compile.
 */
#include <ostream>

#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/Expression.h"
#include "macro/StatementCompiler.h"
#include "util/StringUtil.h"

namespace Zumbrelo {

// name [ := initializer ] { , name [ := initializer ] } ;
void StatementCompiler::declarations(const CompileContext& ctx, bool isStatic)
{
    // Template-level and STATIC initializers run once, from the static chain.
    CodeChain& target = (isStatic || ctx.templateLevel) ? ctx.unit->dict->staticChain : *ctx.chain;
    // A comma ends each declaration because the initializer is parsed at range level, below the
    // list level; a repeated name fails in addNew.
    do {
        const Token& tok = mLex.current();
        if (tok.type != TokenType::Identifier) {
            compileError("Declaration for local variable \"%s\" does not indicate a variable identifier", {tok.text});
        }
        Object* var = ctx.declTable->addNew(tok.text, SymType::Variable, "Symbol %s already defined");
        // Only STATIC inside a function marks the variable static; at template level the flag
        // stays false even though the initializer goes to the static chain.
        var->staticLocal = isStatic && ctx.function != nullptr;
        const SourcePos pos = here();
        mLex.next();
        if (mLex.match(":=")) {
            generateCode(target, parseRangeLevel(ctx), ctx);
            emitValue(target, OP_POP_ASN_VAR, var, pos);
        }
    } while (mLex.match(","));
    mLex.expect(";");
}

void StatementCompiler::parseParameters(const CompileContext& ctx, FunctionRecord& record)
{
    // tail points at the link to fill next, so parameters keep their source order in the chain
    // starting at record.params.
    Object** tail = &record.params;
    if (mLex.is(")")) {
        return;
    }
    for (;;) {
        const Token& tok = mLex.current();
        if (tok.type != TokenType::Identifier) {
            compileError("invalid function parameter \"%s\"", {tok.text});
        }
        Object* param = makeSymbol(tok.text, SymType::Variable);
        addRef(param);
        *tail = param;
        tail = &param->next;
        mLex.next();
        if (mLex.match(":=")) {
            ExpTree init = parseRangeLevel(ctx);
            // Only a constant default is kept, with its own reference, in the parameter's first
            // slot; any other initializer is parsed and then dropped with a warning.
            if (init->isConstant()) {
                addRef(init->value.get());
                param->first = init->value.get();
            } else {
                compileWarning("non-constant formal argument initializer for %s discarded", {param->bytes});
            }
        }
        // Parameters are separated by ;, a comma is taken with a warning, and any other token ends
        // the list for the caller's expect of ).
        if (mLex.match(";")) {
            continue;
        }
        if (mLex.is(",")) {
            compileWarning("comma accepted as formal argument separator");
            mLex.next();
            continue;
        }
        return;
    }
}

// FUNCTION name ( params ) IS BEGIN s END [ name ] ;
void StatementCompiler::functionStatement(const CompileContext& ctx, bool isStatic)
{
    mLex.next();
    const Token& tok = mLex.current();
    if (tok.type != TokenType::Identifier) {
        compileError("invalid function name \"%s\"", {tok.text});
    }
    const std::string name = tok.text;
    // STATIC functions go into the unit's localTable, all others into functionTable.
    SymTab* table = isStatic ? ctx.unit->localTable : ctx.unit->functionTable;
    Object* function = table->addNew(name, SymType::Function, "duplicate definition for function %s");
    FunctionRecord& record = *function->function;
    mLex.next();
    mLex.expect("(");
    parseParameters(ctx, record);
    mLex.expect(")");
    mLex.expect("IS");
    mLex.expect("BEGIN");

    record.localTable = std::make_unique<SymTab>(SYMTAB_BUCKETS);
    SymTab labels(SYMTAB_BUCKETS);
    // The body gets its own context: code goes to the record, declarations to the fresh local
    // table, and GOTO labels to a table that lives only for this call.
    CompileContext body;
    body.unit = ctx.unit;
    body.chain = &record.code;
    body.exitLabel = nullptr;
    body.templateLevel = false;
    body.declTable = record.localTable.get();
    body.labelTable = &labels;
    body.function = function;
    block(body, {"END"});
    mLex.expect("END");
    // The name after END is optional but must match without regard to case; a different word
    // fails, and after a correct name anything but ; fails.
    const bool named = mLex.current().type == TokenType::Identifier && compareNoCase(mLex.current().text, name) == 0;
    const std::string after = mLex.current().text;
    if (named) {
        mLex.next();
    }
    if (!mLex.is(";")) {
        if (!named) {
            compileError("found inappropriate \"end %s\" at end of function %s", {after, name});
        }
        compileError("found \"%s\" instead of required \";\" after \"end %s\"", {mLex.current().text, name});
    }
    // Falling off the end of the body returns nil.
    emit(record.code, OP_RETURN_NIL, here());
    resolveLabels(labels);

    // Non-static locals and the temporaries are the per-call locals.
    std::vector<Object*> perCall;
    // Collected first and detached afterwards, so the table is not changed while forEach walks it.
    record.localTable->forEach([&](Object* s) {
        if (s->symType == SymType::Variable && !s->staticLocal) {
            perCall.push_back(s);
        }
    });
    // Each per-call variable is pushed onto the front of the temporaries chain, so locals lists
    // them in reverse of collection order, followed by the temporaries.
    Object* chain = record.temporaries;
    record.temporaries = nullptr;
    for (Object* s : perCall) {
        record.localTable->detach(s); // the chain's reference moves along
        s->next = chain;
        chain = s;
    }
    record.locals = chain;
    record.localTable.reset();
    // Steps past the closing ;.
    mLex.next();
}

void resolveLabels(SymTab& labels)
{
    // Every unresolved label is printed with the lines of the opcodes waiting on it before the
    // single abort; a symbol that is neither a label nor unresolved is a fatal error.
    bool unresolved = false;
    std::ostream& out = Engine::instance().messages();
    labels.forEach([&](Object* s) {
        if (s->symType == SymType::Unresolved) {
            unresolved = true;
            out << "Label " << s->bytes << " unresolved: line(s)";
            for (const Opcode* op : s->waiting) {
                out << " " << op->line;
            }
            out << "\n";
        } else if (s->symType != SymType::Label) {
            fatalError("bad symbol %s (type %u) in GOTO table!", {s->bytes, static_cast<unsigned>(s->symType)});
        }
    });
    out.flush();
    if (unresolved) {
        compileError("compile aborted due to unresolved label(s) above");
    }
}

} // namespace Zumbrelo
