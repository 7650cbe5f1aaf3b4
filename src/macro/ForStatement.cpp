/*
 * Compiles the FOR statement into one of four code shapes chosen from the loop expression at
 * compile time: a single run for a scalar, a walk over a list (also used for every TAGGED loop), a
 * counted range, or a run-time dispatch that picks list, range or scalar once the value is known.
 * forStatement parses the header into ForParts and hands it to forList, forRange or forRunTime,
 * each of which moves the parsed trees into generateCode. Every shape keeps its loop state in
 * private variables, calls loopBody for the statements, and defines the exit label right after its
 * last instruction.
 */
#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/Expression.h"
#include "macro/StatementCompiler.h"
#include "util/StringUtil.h"

namespace Zumbrelo {

// Header pieces handed from forStatement to the shape generators; value and tagExpr are moved out
// when their code is generated, so each is used once. tagged is set by TAGGED alone, while tagVar
// and tagExpr stay empty unless written, so a bare TAGGED keeps every item.
struct ForParts {
    ExpTree value;
    bool reverse = false;
    bool tagged = false;
    Object* tagVar = nullptr;
    ExpTree tagExpr;
    ObjectRef exitLabel;
    SourcePos pos;
};

namespace {

// A built-in applied to the variable's value as its one argument.
void callOnValue(CodeChain& chain, const char* builtin, Object* value, const SourcePos& pos)
{
    // Pushes the value, makes the argument list from it and calls the named built-in, leaving the
    // result on the stack for the next pop.
    emitValue(chain, OP_PUSH, value, pos);
    emitValue(chain, OP_MAKE_LIST, nullptr, pos);
    emitRoutine(chain, findBuiltin(builtin), pos);
}

} // namespace

// FOR var IN [REVERSE] e [TAGGED [tagvar IN] [tagexpr]] LOOP s END LOOP ;
void StatementCompiler::forStatement(const CompileContext& ctx)
{
    ForParts parts;
    parts.pos = here();
    mLex.next();
    const Token& control = mLex.current();
    if (control.type != TokenType::Identifier) {
        compileError("invalid FOR control variable %s", {control.text});
    }
    Object* var = controlVariable(control.text, ctx, "invalid FOR control variable %s");
    mLex.next();
    mLex.expect("IN");
    parts.reverse = mLex.match("REVERSE");
    parts.value = parseExpression(ctx);
    parts.tagged = mLex.match("TAGGED");
    if (parts.tagged) {
        // The tag variable form needs the token after the current one to be IN; otherwise the
        // current token starts the tag expression. The two next calls below step past the variable
        // and IN.
        if (compareNoCase(mLex.peek(), "in") == 0) {
            if (mLex.current().type != TokenType::Identifier) {
                compileError("invalid FOR tag variable %s", {mLex.current().text});
            }
            parts.tagVar = controlVariable(mLex.current().text, ctx, "invalid FOR tag variable %s");
            mLex.next();
            mLex.next();
        }
        if (!mLex.is("LOOP")) {
            parts.tagExpr = parseExpression(ctx);
        }
    }
    mLex.expect("LOOP");
    // Made here so every shape can jump to it and define it after the loop's code.
    parts.exitLabel = makePrivateLabel("FOR loop exit");

    const ExpNode& e = *parts.value;
    Object* constant = e.isConstant() ? e.value.get() : nullptr;
    const bool constList = e.isConstant() && isList(constant);
    const bool constRange = e.isConstant() && isKind(constant, Kind::Range);
    const bool staticList = constList || e.isOperator(",");
    const bool staticRange = constRange || e.isOperator("..");
    // A scalar is a constant that is neither list nor range, or an operator whose result is never
    // a list or range; TAGGED never takes this path because tags need list items.
    if (!parts.tagged && ((e.isConstant() && !constList && !constRange) || isScalarOperator(e))) {
        // A scalar: the body runs once.
        generateCode(*ctx.chain, std::move(parts.value), ctx);
        emitValue(*ctx.chain, OP_POP_ASN_VAR, var, parts.pos);
        loopBody(ctx, parts.exitLabel.get());
        defineLabel(parts.exitLabel.get(), ctx.chain->tail);
    } else if (staticList || parts.tagged) {
        forList(ctx, var, parts, staticList);
    } else if (staticRange) {
        forRange(ctx, var, parts);
    } else {
        // Otherwise the kind of value is only known at run time.
        forRunTime(ctx, var, parts);
    }
}

void StatementCompiler::forList(const CompileContext& ctx, Object* var, ForParts& parts, bool staticList)
{
    CodeChain& chain = *ctx.chain;
    const SourcePos pos = parts.pos;
    // Holds the items not yet visited; the loop ends when it is nil.
    ObjectRef value = privateVariable("private FOR value", ctx);
    ObjectRef bodyLabel = makePrivateLabel("FOR loop body");
    generateCode(chain, std::move(parts.value), ctx);
    if (parts.reverse) {
        emit(chain, OP_REVERSE, pos);
    }
    if (staticList) {
        emitValue(chain, OP_POP_ASN_VAR, value.get(), pos);
    } else {
        // Not a list at run time: the body runs once with the value itself.
        ObjectRef prepare = makePrivateLabel("FOR loop prepare");
        // On the list path the list goes to the private value and control skips to prepare; the
        // other path assigns the value itself to var, sets the private value to nil so the next
        // turn exits, and jumps straight to the body, skipping the tag step.
        Opcode* branch = emitBranch(chain, OP_IF_LIST, pos);
        emitValue(*branch->subChain, OP_POP_ASN_VAR, value.get(), pos);
        emitJump(*branch->subChain, OP_GOTO, prepare.get(), pos);
        emitValue(chain, OP_POP_ASN_VAR, var, pos);
        emitValue(chain, OP_PUSH, nullptr, pos);
        emitValue(chain, OP_POP_ASN_VAR, value.get(), pos);
        emitJump(chain, OP_GOTO, bodyLabel.get(), pos);
        defineLabel(prepare.get(), chain.tail);
    }
    ObjectRef tagValue;
    // The tag expression is evaluated once, before the first turn, and kept for comparison.
    if (parts.tagExpr) {
        tagValue = privateVariable("private FOR tag var", ctx);
        generateCode(chain, std::move(parts.tagExpr), ctx);
        emitValue(chain, OP_POP_ASN_VAR, tagValue.get(), pos);
    }
    // Each turn starts here and exits on a nil remaining list; listTurn gets no exit label below
    // because this test already covers it.
    const CodePosition turn = chain.tail;
    emitValue(chain, OP_PUSH, value.get(), pos);
    emitJump(chain, OP_JUMP_NIL, parts.exitLabel.get(), pos);
    if (tagValue || parts.tagVar != nullptr) {
        callOnValue(chain, "tag", value.get(), pos);
        if (tagValue) {
            // Items whose tag does not match are dropped: the tag is discarded, the remaining list
            // is advanced by rest, and control returns to the turn without running the body.
            // Example: items tagged a, b, a with tag expression a run the body twice.
            ObjectRef match = makePrivateLabel("FOR tag match");
            emit(chain, OP_DUPLICATE, pos);
            emitValue(chain, OP_MATCH_VAR_EQ, tagValue.get(), pos);
            emitJump(chain, OP_JUMP_TRUE, match.get(), pos);
            emit(chain, OP_DISCARD, pos);
            callOnValue(chain, "rest", value.get(), pos);
            emitValue(chain, OP_POP_ASN_VAR, value.get(), pos);
            emitToPosition(chain, OP_GOTO, turn, pos);
            defineLabel(match.get(), chain.tail);
        }
        // The matching tag left on the stack goes to the tag variable or is discarded.
        if (parts.tagVar != nullptr) {
            emitValue(chain, OP_POP_ASN_VAR, parts.tagVar, pos);
        } else {
            emit(chain, OP_DISCARD, pos);
        }
    }
    listTurn(chain, var, value.get(), nullptr, pos);
    defineLabel(bodyLabel.get(), chain.tail);
    const SourcePos end = loopBody(ctx, parts.exitLabel.get());
    emitToPosition(chain, OP_GOTO, turn, end);
    defineLabel(parts.exitLabel.get(), chain.tail);
}

// var takes the first item's value, the private value the rest.
void StatementCompiler::listTurn(CodeChain& chain, Object* var, Object* value, Object* exitLabel, const SourcePos& pos)
{
    // Only forRunTime passes an exit label; forList does its own nil test at the top of each turn.
    if (exitLabel != nullptr) {
        emitValue(chain, OP_PUSH, value, pos);
        emitJump(chain, OP_JUMP_NIL, exitLabel, pos);
    }
    // first is taken before rest replaces the private value, so these two pairs must stay in this
    // order.
    callOnValue(chain, "first", value, pos);
    emitValue(chain, OP_POP_ASN_VAR, var, pos);
    callOnValue(chain, "rest", value, pos);
    emitValue(chain, OP_POP_ASN_VAR, value, pos);
}

void StatementCompiler::forRange(const CompileContext& ctx, Object* var, ForParts& parts)
{
    CodeChain& chain = *ctx.chain;
    const SourcePos pos = parts.pos;
    // Holds the far end of the range; the control variable itself is the counter.
    ObjectRef limit = privateVariable("private FOR value", ctx);
    ExpNode& e = *parts.value;
    if (e.isConstant()) {
        // A constant range object carries its two ends in first and second.
        emitValue(chain, OP_PUSH, e.value->first, pos);
        emitValue(chain, OP_PUSH, e.value->second, pos);
    } else {
        generateCode(chain, std::move(e.children[0]), ctx);
        generateCode(chain, std::move(e.children[1]), ctx);
    }
    // The low end is evaluated first either way.
    emitValue(chain, OP_POP_ASN_VAR, parts.reverse ? var : limit.get(), pos);
    emitValue(chain, OP_POP_ASN_VAR, parts.reverse ? limit.get() : var, pos);
    // Tested before each run, so a range such as 5..2 runs the body zero times; with 1..3 the body
    // sees 1, 2 and 3 and var ends at 4.
    const CodePosition test = chain.tail;
    emitValue(chain, OP_PUSH, var, pos);
    emitValue(chain, OP_PUSH, limit.get(), pos);
    emit(chain, parts.reverse ? OP_TEST_GE : OP_TEST_LE, pos);
    emitJump(chain, OP_JUMP_FALSE, parts.exitLabel.get(), pos);
    const SourcePos endPos = loopBody(ctx, parts.exitLabel.get());
    // Stepped after the body, carrying the body's end position.
    emitValue(chain, parts.reverse ? OP_DEC_VAR : OP_INC_VAR, var, endPos);
    emitToPosition(chain, OP_GOTO, test, endPos);
    defineLabel(parts.exitLabel.get(), chain.tail);
}

void StatementCompiler::forRunTime(const CompileContext& ctx, Object* var, ForParts& parts)
{
    CodeChain& chain = *ctx.chain;
    const SourcePos pos = parts.pos;
    ObjectRef value = privateVariable("private FOR value", ctx);
    // Holds the label the body's end jumps to through OP_GO_INDIRECT: the next list item, the next
    // range step, or the exit.
    ObjectRef goVar = privateVariable("private FOR GO-IND var", ctx);
    ObjectRef bodyLabel = makePrivateLabel("FOR loop body");
    Object* exitLabel = parts.exitLabel.get();
    generateCode(chain, std::move(parts.value), ctx);
    // REVERSE is applied before the kind of value is known.
    if (parts.reverse) {
        emit(chain, OP_REVERSE, pos);
    }

    // A list (or nil): the next turn takes the following item.
    Opcode* listBranch = emitBranch(chain, OP_IF_LIST, pos);
    CodeChain& listChain = *listBranch->subChain;
    ObjectRef listNext = makePrivateLabel("GO-IND val");
    // The list path stores the list and aims goVar at listNext; listTurn with the exit label then
    // tests for nil on every turn, the first included, so an empty list runs the body zero times.
    emitValue(listChain, OP_POP_ASN_VAR, value.get(), pos);
    emitValue(listChain, OP_PUSH, listNext.get(), pos);
    emitValue(listChain, OP_POP_ASN_VAR, goVar.get(), pos);
    defineLabel(listNext.get(), listChain.tail);
    listTurn(listChain, var, value.get(), exitLabel, pos);
    emitJump(listChain, OP_GOTO, bodyLabel.get(), pos);

    // A range: the next turn steps the control variable.
    Opcode* rangeBranch = emitBranch(chain, OP_IF_RANGE, pos);
    CodeChain& rangeChain = *rangeBranch->subChain;
    ObjectRef rangeNext = makePrivateLabel("GO-IND val");
    ObjectRef rangeTest = makePrivateLabel("FOR range test");
    // Range ends are looked up by the tags lo and hi; REVERSE swaps them so the count starts at hi
    // and goes down to lo.
    ObjectRef lo(makeString(parts.reverse ? "hi" : "lo"));
    ObjectRef hi(makeString(parts.reverse ? "lo" : "hi"));
    // The range is stored first so both tag searches can read it; the second search then
    // overwrites the private value with the limit, so var must be read before it.
    emitValue(rangeChain, OP_POP_ASN_VAR, value.get(), pos);
    emitValue(rangeChain, OP_PUSH, value.get(), pos);
    emitValue(rangeChain, OP_TAG_SEARCH, lo.get(), pos);
    emitValue(rangeChain, OP_POP_ASN_VAR, var, pos);
    emitValue(rangeChain, OP_PUSH, value.get(), pos);
    emitValue(rangeChain, OP_TAG_SEARCH, hi.get(), pos);
    emitValue(rangeChain, OP_POP_ASN_VAR, value.get(), pos);
    emitValue(rangeChain, OP_PUSH, rangeNext.get(), pos);
    emitValue(rangeChain, OP_POP_ASN_VAR, goVar.get(), pos);
    // Tested before each run, as in forRange.
    defineLabel(rangeTest.get(), rangeChain.tail);
    emitValue(rangeChain, OP_PUSH, var, pos);
    emitValue(rangeChain, OP_PUSH, value.get(), pos);
    emit(rangeChain, parts.reverse ? OP_TEST_GE : OP_TEST_LE, pos);
    emitJump(rangeChain, OP_JUMP_FALSE, exitLabel, pos);
    emitJump(rangeChain, OP_GOTO, bodyLabel.get(), pos);
    // Reached only through goVar after the body: step, then test again.
    defineLabel(rangeNext.get(), rangeChain.tail);
    emitValue(rangeChain, parts.reverse ? OP_DEC_VAR : OP_INC_VAR, var, pos);
    emitJump(rangeChain, OP_GOTO, rangeTest.get(), pos);

    // Anything else: the body runs once, then the loop exits.
    emitValue(chain, OP_POP_ASN_VAR, var, pos);
    emitValue(chain, OP_PUSH, exitLabel, pos);
    emitValue(chain, OP_POP_ASN_VAR, goVar.get(), pos);
    defineLabel(bodyLabel.get(), chain.tail);
    const SourcePos end = loopBody(ctx, exitLabel);
    // One indirect jump serves all three paths.
    emitValue(chain, OP_GO_INDIRECT, goVar.get(), end);
    defineLabel(exitLabel, chain.tail);
}

} // namespace Zumbrelo
