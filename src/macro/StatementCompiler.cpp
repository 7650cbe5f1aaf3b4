/*
 * Compiles statements from the lexer's token stream into code chains. statement looks at the
 * current token's type and keyword and dispatches to one routine per statement kind. Each routine
 * consumes its tokens, emits opcodes to the chain in the CompileContext and leaves the lexer on
 * the token after the statement. Control structures use private labels, which are defined at the
 * chain's tail once the code they skip has been emitted. block compiles nested statements up to
 * one of its stop words and leaves that word for the caller to consume.
 */
#include "macro/StatementCompiler.h"

#include <cstdlib>
#include <ostream>

#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/Expression.h"
#include "util/StringUtil.h"

namespace Zumbrelo {

namespace {

// MACROFLAG through EXPLICITDECL must stay consecutive and last among the real codes, because
// optionsStatement accepts exactly that range.
enum Keyword {
    K_SEMICOLON = 0, K_LABEL = 1, K_MACRO = 2, K_TARGET = 3, K_INCLUDE = 4, K_ENTER = 5, K_IF = 6,
    K_ELSIF = 7, K_ELSE = 8, K_LOOP = 9, K_FOR = 10, K_WHILE = 11, K_EXIT = 12, K_CASE = 13,
    K_WHEN = 14, K_GOTO = 15, K_STATIC = 16, K_FUNCTION = 17, K_RETURN = 18, K_END = 19,
    K_LOCAL = 20, K_GLOBAL = 21, K_ELSEIF = 22, K_OPTIONS = 23, K_MACROFLAG = 24, K_SUBFLAG = 25,
    K_SUBPARENS = 26, K_SUBDOT = 27, K_EXPLICITDECL = 28, K_NONE = -1
};

struct KeywordEntry {
    const char* name;
    Keyword code;
};

// Searched in this order; the first name equal to the token wins.
const KeywordEntry KEYWORDS[] = {
    {";", K_SEMICOLON}, {"<<", K_LABEL}, {"MACRO", K_MACRO}, {"TARGET", K_TARGET},
    {"INCLUDE", K_INCLUDE}, {"ENTER", K_ENTER}, {"IF", K_IF}, {"ELSIF", K_ELSIF},
    {"ELSEIF", K_ELSEIF}, {"ELSE", K_ELSE}, {"LOOP", K_LOOP}, {"FOR", K_FOR},
    {"WHILE", K_WHILE}, {"EXIT", K_EXIT}, {"CASE", K_CASE}, {"WHEN", K_WHEN},
    {"GOTO", K_GOTO}, {"STATIC", K_STATIC}, {"FUNCTION", K_FUNCTION}, {"RETURN", K_RETURN},
    {"END", K_END}, {"LOCAL", K_LOCAL}, {"GLOBAL", K_GLOBAL}, {"OPTIONS", K_OPTIONS},
    {"MACROFLAG", K_MACROFLAG}, {"SUBFLAG", K_SUBFLAG}, {"SUBPARENS", K_SUBPARENS},
    {"SUBDOT", K_SUBDOT}, {"EXPLICITDECL", K_EXPLICITDECL},
};

// A linear search; a token equal to no entry answers K_NONE and is compiled as an expression.
Keyword keywordOf(const Lexer& lex)
{
    for (const KeywordEntry& k : KEYWORDS) {
        if (lex.is(k.name)) {
            return k.code;
        }
    }
    return K_NONE;
}

} // namespace

StatementCompiler::StatementCompiler() : mLex(Engine::instance().lexer()) {}

// The position of the current token; callers take it before next() so that code and messages point
// at the statement's start.
SourcePos StatementCompiler::here() const { return SourcePos{mLex.current().file, mLex.current().line}; }

// Stops at end of file or at a stop word without consuming it, and the caller must then match that
// word. A stop word is noticed only where a statement could start.
void StatementCompiler::block(const CompileContext& ctx, std::initializer_list<const char*> stops)
{
    while (mLex.current().type != TokenType::EndOfFile) {
        for (const char* stop : stops) {
            if (mLex.is(stop)) {
                return;
            }
        }
        statement(ctx);
    }
}

void StatementCompiler::statement(const CompileContext& ctx)
{
    // Template text arrives as its own token types and is handled before any keyword lookup.
    const Token& tok = mLex.current();
    switch (tok.type) {
    case TokenType::EndOfFile:
        return;
    case TokenType::TextLine:
        textLines(ctx);
        return;
    case TokenType::Fragment:
    case TokenType::SubFlag:
        substitutedLine(ctx);
        return;
    default:
        break;
    }
    const Keyword k = keywordOf(mLex);
    switch (k) {
    case K_SEMICOLON:
        // An empty statement.
        mLex.next();
        return;
    case K_LABEL: label(ctx); return;
    case K_MACRO:
    case K_TARGET:
        // The mode changes before any following line is read.
        mLex.setMacroMode(k == K_MACRO ? MODE_STATEMENT : MODE_TEMPLATE);
        mLex.next();
        mLex.check(";");
        mLex.match(";");
        return;
    case K_INCLUDE: includeStatement(); return;
    case K_ENTER: enterStatement(ctx); return;
    case K_IF: ifStatement(ctx); return;
    case K_LOOP: loopStatement(ctx); return;
    case K_WHILE: whileStatement(ctx); return;
    case K_FOR: forStatement(ctx); return;
    case K_EXIT: exitStatement(ctx); return;
    case K_CASE: caseStatement(ctx); return;
    case K_GOTO: gotoStatement(ctx); return;
    // STATIC is followed either by a function definition or by declarations, and both are compiled
    // as static.
    case K_STATIC:
        mLex.next();
        if (mLex.is("FUNCTION")) {
            functionStatement(ctx, true);
        } else {
            declarations(ctx, true);
        }
        return;
    case K_FUNCTION: functionStatement(ctx, false); return;
    case K_RETURN: returnStatement(ctx); return;
    case K_LOCAL:
        mLex.next();
        declarations(ctx, false);
        return;
    case K_GLOBAL: globalStatement(ctx); return;
    case K_OPTIONS: optionsStatement(); return;
    // ELSIF, ELSEIF, ELSE and WHEN are consumed only inside the IF and CASE routines, so reaching
    // them here means they stand outside their structure.
    case K_ELSIF:
    case K_ELSEIF:
    case K_ELSE:
        compileError("control structure nesting error:  %.30s outside of %s", {tok.text, "IF"});
    case K_WHEN:
        compileError("control structure nesting error:  %.30s outside of %s", {tok.text, "CASE"});
    // The word after END names the structure, and a bare END; reports a control structure.
    // Example: a stray END LOOP; reports end LOOP found outside LOOP.
    case K_END: {
        std::string word = mLex.peek();
        if (word == ";") {
            word.clear();
        }
        compileError("control structure nesting error:  end %s found outside %s",
                     {word, word.empty() ? std::string("control structure") : word});
    }
    // These keywords are valid only inside OPTIONS.
    case K_MACROFLAG:
    case K_SUBFLAG:
    case K_SUBPARENS:
    case K_SUBDOT:
    case K_EXPLICITDECL:
        fatalError("no case to compile keyword statement \"%s\"", {tok.text});
    case K_NONE:
        break;
    }
    // Anything else starts an expression statement.
    expressionStatement(ctx);
}

void StatementCompiler::textLines(const CompileContext& ctx)
{
    const Token first = mLex.current();
    const SourcePos pos{first.file, first.line};
    uint32_t count = 1;
    mLex.next();
    while (mLex.current().type == TokenType::TextLine && mLex.current().file == first.file &&
           mLex.current().line == first.line + count) {
        ++count;
        mLex.next();
    }
    CodeChain& chain = *ctx.chain;
    emitValue(chain, OP_PUSH, Engine::instance().ceol(), pos);
    emit(chain, OP_GEN, pos);
    ObjectRef lines(makeInteger(static_cast<int32_t>(count)));
    emitValue(chain, OP_PUSH, lines.get(), pos);
    emitTargetGen(chain, first.offset, pos);
}

// Compiles one line that mixes literal fragments with substitutions into code that concatenates
// the pieces left to right and generates the result. Example: fragment a, substitution x, fragment
// b emits push a, the code for x, CAT_STRING, push b, CAT_STRING, GEN. The line ends at a token
// from another line or file, at a text line or at end of file.
void StatementCompiler::substitutedLine(const CompileContext& ctx)
{
    const Token first = mLex.current();
    const SourcePos pos{first.file, first.line};
    CodeChain& chain = *ctx.chain;
    const LexOptions& options = mLex.options();
    emitValue(chain, OP_PUSH, Engine::instance().ceol(), pos);
    emit(chain, OP_GEN, pos);
    bool firstPiece = true;
    auto sameLine = [&]() {
        const Token& t = mLex.current();
        return t.type != TokenType::EndOfFile && t.type != TokenType::TextLine && t.file == first.file &&
               t.line == first.line;
    };
    while (sameLine()) {
        const Token tok = mLex.current();
        // Empty fragments add no piece.
        if (tok.type == TokenType::Fragment && tok.text.empty()) {
            mLex.next();
            continue;
        }
        if (tok.type == TokenType::Fragment) {
            ObjectRef text(makeString(tok.text));
            emitValue(chain, OP_PUSH, text.get(), here());
            mLex.next();
        } else if (tok.type == TokenType::SubFlag) {
            // A leading nil gives the concatenation a left operand, so a substitution can always
            // be followed by CAT_STRING.
            if (firstPiece) {
                emitValue(chain, OP_PUSH, nullptr, pos);
            }
            mLex.next();
            const Token& after = mLex.current();
            // The subflag followed by the subdot operator and a name looks that name up as a tag
            // in the engine's speclist instead of parsing an expression.
            if (after.type == TokenType::Operator && !options.subDot.empty() && after.text == options.subDot) {
                mLex.next();
                ObjectRef tag(makeString(mLex.current().text));
                const SourcePos tagPos = here();
                mLex.next();
                emitValue(chain, OP_PUSH, Engine::instance().speclist(), tagPos);
                emitValue(chain, OP_TAG_SEARCH, tag.get(), tagPos);
            } else {
                ExpTree tree = parseSubstitutionTerm(ctx);
                mLex.resetSubstitution();
                generateCode(chain, std::move(tree), ctx);
            }
            emit(chain, OP_CAT_STRING, pos);
            firstPiece = false;
            continue;
        } else {
            // Anything else after a substitution is literal text.
            ObjectRef text(makeString(tok.text));
            emitValue(chain, OP_PUSH, text.get(), here());
            mLex.resetSubstitution();
            mLex.next();
        }
        // After the first piece, each one is joined to what came before.
        if (!firstPiece) {
            emit(chain, OP_CAT_STRING, pos);
        }
        firstPiece = false;
    }
    // The whole concatenated line is generated as one value.
    emit(chain, OP_GEN, pos);
}

// Defines << name >> at the current end of the chain. A name already defined as a label only draws
// a warning, and the first definition is kept. findOrAddLabel hands back the same symbol a GOTO
// looked up, so a jump can name a label defined later.
void StatementCompiler::label(const CompileContext& ctx)
{
    mLex.next();
    const std::string name = mLex.current().text;
    mLex.next();
    mLex.expect(">>");
    Object* symbol = ctx.labelTable->findOrAddLabel(name);
    if (symbol->symType == SymType::Label) {
        compileWarning("duplicate definition for label %s -- discarded", {name});
        return;
    }
    defineLabel(symbol, ctx.chain->tail);
}

void StatementCompiler::includeStatement()
{
    mLex.next();
    const Token name = mLex.current();
    // A name that is not a string constant only draws a warning; its text is still used.
    if (name.type != TokenType::String) {
        compileWarning("Include name %s is not a string constant", {name.text});
    }
    mLex.next();
    if (!mLex.is(";")) {
        mLex.expect(";");
    }
    // The included lines come next, as if they stood here.
    mLex.pushInclude(name.text, MODE_TEMPLATE);
    // Moves onto the first token of the included text, so the caller continues with it.
    mLex.next();
}

// Compiles ENTER expr; into the expression's code followed by OP_ENTER.
void StatementCompiler::enterStatement(const CompileContext& ctx)
{
    const SourcePos pos = here();
    mLex.next();
    generateCode(*ctx.chain, parseExpression(ctx), ctx);
    emit(*ctx.chain, OP_ENTER, pos);
    mLex.expect(";");
}

// Each condition jumps when false to a fresh next-clause label. Each clause ends with a jump to
// the exit label, and the previous next-clause label is defined right after that jump. Example: IF
// a THEN s1 ELSE s2 END IF emits a, JUMP_FALSE L1, s1, GOTO exit, L1:, s2, exit:.
void StatementCompiler::ifStatement(const CompileContext& ctx)
{
    CodeChain& chain = *ctx.chain;
    ObjectRef exitLabel = makePrivateLabel("control structure exit");
    ObjectRef nextClause = makePrivateLabel("next clause");
    SourcePos pos = here();
    mLex.next();
    generateCode(chain, parseExpression(ctx), ctx);
    emitJump(chain, OP_JUMP_FALSE, nextClause.get(), pos);
    mLex.expect("THEN");
    block(ctx, {"ELSIF", "ELSEIF", "ELSE", "END"});
    for (;;) {
        pos = here();
        if (mLex.match("ELSIF") || mLex.match("ELSEIF")) {
            emitJump(chain, OP_GOTO, exitLabel.get(), pos);
            defineLabel(nextClause.get(), chain.tail);
            nextClause = makePrivateLabel("next clause");
            generateCode(chain, parseExpression(ctx), ctx);
            emitJump(chain, OP_JUMP_FALSE, nextClause.get(), pos);
            mLex.expect("THEN");
            block(ctx, {"ELSIF", "ELSEIF", "ELSE", "END"});
        } else if (mLex.match("ELSE")) {
            emitJump(chain, OP_GOTO, exitLabel.get(), pos);
            defineLabel(nextClause.get(), chain.tail);
            nextClause = makePrivateLabel("next clause");
            // The ELSE block stops only at END, so an ELSIF after ELSE is met by statement and
            // reported as outside IF.
            block(ctx, {"END"});
        } else {
            break;
        }
    }
    mLex.expectEnd("IF");
    defineLabel(exitLabel.get(), chain.tail);
    // The last next-clause label is defined at the end as well, so a false last condition with no
    // ELSE lands after the IF; after an ELSE nothing jumps to it.
    defineLabel(nextClause.get(), chain.tail);
}

// Compiles the body with a copy of the context carrying this loop's exit label, so an EXIT binds
// to the innermost loop and outer contexts are untouched. Returns END's position for the back
// jump.
SourcePos StatementCompiler::loopBody(const CompileContext& ctx, Object* exitLabel)
{
    CompileContext inner = ctx;
    inner.exitLabel = exitLabel;
    block(inner, {"END"});
    const SourcePos end = here();
    mLex.expectEnd("LOOP");
    return end;
}

void StatementCompiler::loopStatement(const CompileContext& ctx)
{
    CodeChain& chain = *ctx.chain;
    ObjectRef exitLabel = makePrivateLabel("control structure exit");
    mLex.next();
    // The start is the chain's tail before the body, so the closing GOTO returns to the body's
    // first instruction.
    const CodePosition start = chain.tail;
    const SourcePos end = loopBody(ctx, exitLabel.get());
    emitToPosition(chain, OP_GOTO, start, end);
    defineLabel(exitLabel.get(), chain.tail);
}

void StatementCompiler::whileStatement(const CompileContext& ctx)
{
    CodeChain& chain = *ctx.chain;
    ObjectRef exitLabel = makePrivateLabel("control structure exit");
    const SourcePos pos = here();
    mLex.next();
    // The start lies before the condition code, so the condition is evaluated again on every pass.
    const CodePosition start = chain.tail;
    generateCode(chain, parseExpression(ctx), ctx);
    emitJump(chain, OP_JUMP_FALSE, exitLabel.get(), pos);
    mLex.expect("LOOP");
    const SourcePos end = loopBody(ctx, exitLabel.get());
    emitToPosition(chain, OP_GOTO, start, end);
    defineLabel(exitLabel.get(), chain.tail);
}

// EXIT WHEN cond jumps to the loop's exit only when cond is true; a plain EXIT always jumps.
void StatementCompiler::exitStatement(const CompileContext& ctx)
{
    if (ctx.exitLabel == nullptr) {
        compileError("EXIT is illegal outside of a loop");
    }
    const SourcePos pos = here();
    mLex.next();
    if (mLex.match("WHEN")) {
        generateCode(*ctx.chain, parseExpression(ctx), ctx);
        emitJump(*ctx.chain, OP_JUMP_TRUE, ctx.exitLabel, pos);
    } else {
        emitJump(*ctx.chain, OP_GOTO, ctx.exitLabel, pos);
    }
    mLex.expect(";");
}

// The selector is evaluated once and stored in a private variable, which each WHEN compares with
// its choices through TEST_VAR_EQ. Clauses are chained with next-clause and exit labels, as in IF.
// WHEN OTHERS emits no test, so it runs whenever it is reached.
void StatementCompiler::caseStatement(const CompileContext& ctx)
{
    CodeChain& chain = *ctx.chain;
    const SourcePos pos = here();
    mLex.next();
    generateCode(chain, parseExpression(ctx), ctx);
    ObjectRef selector = privateVariable("private CASE var", ctx);
    emitValue(chain, OP_POP_ASN_VAR, selector.get(), pos);
    mLex.expect("IS");
    ObjectRef exitLabel = makePrivateLabel("control structure exit");
    ObjectRef nextClause = makePrivateLabel("next clause");
    bool earlier = false;
    while (mLex.is("WHEN")) {
        const SourcePos whenPos = here();
        mLex.next();
        // Every clause but the first begins by closing the previous one with a jump to the exit
        // and defining that clause's next-clause label here.
        if (earlier) {
            emitJump(chain, OP_GOTO, exitLabel.get(), whenPos);
            defineLabel(nextClause.get(), chain.tail);
            nextClause = makePrivateLabel("next clause");
        }
        earlier = true;
        if (mLex.match("OTHERS")) {
            mLex.expect("=>");
        } else {
            generateCode(chain, parseChoices(ctx), ctx);
            mLex.expect("=>");
            emitValue(chain, OP_TEST_VAR_EQ, selector.get(), whenPos);
            emitJump(chain, OP_JUMP_FALSE, nextClause.get(), whenPos);
        }
        block(ctx, {"WHEN", "END"});
    }
    mLex.expectEnd("CASE");
    defineLabel(exitLabel.get(), chain.tail);
    // The last next-clause label lands at the end, so a selector that matches no WHEN runs no
    // clause.
    defineLabel(nextClause.get(), chain.tail);
}

void StatementCompiler::gotoStatement(const CompileContext& ctx)
{
    const SourcePos pos = here();
    mLex.next();
    const std::string name = mLex.current().text;
    mLex.next();
    // The label may still be undefined; a later << name >> defines this same symbol.
    emitJump(*ctx.chain, OP_GOTO, ctx.labelTable->findOrAddLabel(name), pos);
    mLex.expect(";");
}

// RETURN; returns nil; otherwise the expression's result passes through OP_DEREFERENCE before
// OP_RETURN.
void StatementCompiler::returnStatement(const CompileContext& ctx)
{
    if (ctx.function == nullptr) {
        compileError("RETURN is illegal outside of a function");
    }
    const SourcePos pos = here();
    mLex.next();
    if (mLex.match(";")) {
        emit(*ctx.chain, OP_RETURN_NIL, pos);
        return;
    }
    generateCode(*ctx.chain, parseExpression(ctx), ctx);
    emit(*ctx.chain, OP_DEREFERENCE, pos);
    emit(*ctx.chain, OP_RETURN, pos);
    mLex.expect(";");
}

// Every name in the list must be an identifier. A name already declared as a global reference is
// accepted again without change, while one declared as anything else is an error. A new name gets
// a local GlobalRef symbol whose first points at the global variable, and addRef accounts for that
// reference.
void StatementCompiler::globalStatement(const CompileContext& ctx)
{
    mLex.next();
    do {
        const Token& tok = mLex.current();
        if (tok.type != TokenType::Identifier) {
            compileError("invalid global name %s", {tok.text});
        }
        Object* existing = ctx.declTable->find(tok.text);
        if (existing != nullptr && existing->symType != SymType::GlobalRef) {
            compileError("global symbol %s conflicts with previous declaration", {tok.text});
        }
        if (existing == nullptr) {
            Object* global = globalVariable(tok.text);
            Object* ref = ctx.declTable->addNew(tok.text, SymType::GlobalRef, "global symbol %s conflicts with previous declaration");
            addRef(global);
            ref->first = global;
        }
        mLex.next();
    } while (mLex.match(","));
    mLex.expect(";");
}

// Reads option(argument) clauses until a token that is not an option keyword, then expects ';'.
// Example: OPTIONS MACROFLAG("#", 1) SUBPARENS("()"); sets the macro flag to #, both flag columns
// to 1 and the substitution parentheses to ().
void StatementCompiler::optionsStatement()
{
    mLex.next();
    LexOptions& options = mLex.options();
    auto stringArgument = [&](const char* option) {
        if (mLex.current().type != TokenType::String) {
            compileError("options %s must have string argument", {option});
        }
        std::string text = mLex.current().text;
        mLex.next();
        return text;
    };
    auto numberArgument = [&](const char* message) {
        if (mLex.current().type != TokenType::Number) {
            compileError(message);
        }
        const int32_t value = std::atoi(mLex.current().text.c_str());
        mLex.next();
        return value;
    };
    for (;;) {
        const Keyword k = keywordOf(mLex);
        if (k < K_MACROFLAG || k > K_EXPLICITDECL) {
            break;
        }
        mLex.next();
        mLex.expect("(");
        switch (k) {
        case K_MACROFLAG: {
            options.macroFlag = stringArgument("macroflag");
            if (mLex.match(",")) {
                options.flagStart = numberArgument("options macroflag must have numeric start col");
                // The end column defaults to the start column when only one number is given.
                options.flagEnd = options.flagStart;
                if (mLex.match(",")) {
                    options.flagEnd = numberArgument("options macroflag must have numeric end col");
                }
            }
            break;
        }
        case K_SUBFLAG: options.subFlag = stringArgument("subflag"); break;
        case K_SUBDOT: options.subDot = stringArgument("subdot"); break;
        case K_SUBPARENS: {
            const std::string parens = stringArgument("subparens");
            // Only the first two characters are kept; a shorter string leaves the setting
            // unchanged.
            if (parens.size() < 2) {
                compileWarning("options subparens doesn't have two chars, ignoring");
            } else {
                options.subParens = parens.substr(0, 2);
            }
            break;
        }
        default:
            if (mLex.current().type != TokenType::Number) {
                compileError("options %s must have string argument", {"explicitdecl"});
            }
            // Any nonzero number turns explicit declarations on.
            options.explicitDecl = std::atoi(mLex.current().text.c_str()) != 0;
            mLex.next();
            break;
        }
        mLex.expect(")");
    }
    mLex.expect(";");
}

// The value is discarded, so the statement runs only for its effects.
void StatementCompiler::expressionStatement(const CompileContext& ctx)
{
    const SourcePos pos = here();
    generateCode(*ctx.chain, parseExpression(ctx), ctx);
    emit(*ctx.chain, OP_DISCARD, pos);
    mLex.expect(";");
}

// Makes a variable symbol that is entered in no symbol table, so no source name reaches it. Inside
// a function it is chained onto the function's temporaries, and addRef accounts for the reference
// that chain holds.
ObjectRef StatementCompiler::privateVariable(const char* name, const CompileContext& ctx)
{
    ObjectRef var(makeSymbol(name, SymType::Variable));
    if (FunctionRecord* fn = ctx.record()) {
        // Saved and restored across recursive calls like the locals.
        addRef(var.get());
        var->next = fn->temporaries;
        fn->temporaries = var.get();
    }
    return var;
}

// Looks the name up in the function's local table first, then the unit's. A variable is used as it
// is, a global reference yields its global variable, and any other kind of symbol is reported with
// message. An unknown name is added as a variable to the innermost table present.
Object* StatementCompiler::controlVariable(const std::string& name, const CompileContext& ctx, const char* message)
{
    SymTab* tables[2] = {ctx.record() != nullptr ? ctx.record()->localTable.get() : nullptr, ctx.unit->localTable};
    for (SymTab* table : tables) {
        if (table == nullptr) {
            continue;
        }
        if (Object* s = table->find(name)) {
            if (s->symType == SymType::Variable) {
                return s;
            }
            if (s->symType == SymType::GlobalRef) {
                return s->first;
            }
            compileError(message, {name});
        }
    }
    SymTab* innermost = tables[0] != nullptr ? tables[0] : tables[1];
    return innermost->findOrAdd(name, SymType::Variable, message);
}

} // namespace Zumbrelo
