// Code generation of procedures, bodies and statements.

#include "language/CodeGen.h"
#include "language/CodeGenEmit.h"
#include "language/CodeStream.h"
#include "language/CodeGenTrace.h"
#include "language/ExprLvalue.h"
#include "language/InternalError.h"
#include "language/ProcNodes.h"
#include "language/StmtNodes.h"
#include "language/SymbolTable.h"
#include "language/Symbol.h"
#include "language/Types.h"

using namespace codegen;

// The exit label of a statement that EXIT can leave, registered in the statement's
// exitInfo while the statement is generated.
struct ExitLabelRecord {
    // The label that EXIT jumps to; ExitNode reads it through the target's exitInfo.
    OpLabel* label;
};

namespace {

class ExitRegistration {
public:
    // exitInfo is set only while the registration lives, so an EXIT can find its target's label
    // only while that target is being generated.
    ExitRegistration(TreeNode& node, OpLabel* label) : mNode(node), mRecord{label} { mNode.exitInfo = &mRecord; }
    ~ExitRegistration() { mNode.exitInfo = nullptr; }
    ExitRegistration(const ExitRegistration&) = delete;
    ExitRegistration& operator=(const ExitRegistration&) = delete;

private:
    TreeNode& mNode;
    ExitLabelRecord mRecord;
};

// Pushes the number 0 of the value's own type and compares: the sign of a Float is
// decided in Float, so a step of 0.5 counts as positive. An Integer is its own sign.
void emitSign(CodeStream& code, TypeInfo* type)
{
    // For Integer this emits nothing; the value itself is tested by the following IFNE or IFGT.
    if (type != nullptr && type->isFloat()) {
        op(code, opcodes::LDFCONST_0);
        op(code, opcodes::FCMP);
    }
}

} // namespace

// Procedures --------------------------------------------------------------------------

void ProcNode::xgen(CodeStream& code)
{
    const std::string name = mFrameSymbol != nullptr ? mFrameSymbol->getName() : mProcSymbol->getName();
    CodeGenTraceScope trace("ProcNode for " + name);
    ProcTraceBack frame(mFrameSymbol);
    auto* frameClass = dynamic_cast<ClassSymbol*>(mFrameSymbol);
    if (!QEL_CHECK(frameClass != nullptr, "frameSymbol"))
        return;
    // EXIT out of the procedure jumps to this label, which is placed before xgenLeave, so the
    // function result is still returned.
    Label end(code);
    ExitRegistration exit(*this, end.get());
    // Each call makes a new frame object of the frame class and sets it as the frame; every
    // variable access goes through it with GETFRAME.
    code.emit(std::make_unique<MethodLabel>(*mProcSymbol));
    classOperand(code, opcodes::B2CPUSH, frameClass);
    op(code, opcodes::NEWOBJ);
    op(code, opcodes::SETFRAME);
    mBody->xgen(code);
    end.place();
    xgenLeave(code);
}

void ProcNode::xgenLeave(CodeStream& code)
{
    op(code, opcodes::RETURN);
}

void FunctionNode::xgenLeave(CodeStream& code)
{
    // The function's result is the result variable's field in the frame object, loaded just before
    // RETURN.
    if (QEL_CHECK(mResultVariable != nullptr && mResultVariable->getType() != nullptr, "resultVariable")) {
        op(code, opcodes::GETFRAME);
        mResultVariable->getType()->emitLoadField(code, mResultVariable);
    }
    op(code, opcodes::RETURN);
}

void EndInitProlog::xgen(CodeStream& code)
{
    // The end of an init procedure's prologue runs the procedure's private init at that point in
    // the body.
    auto* init = dynamic_cast<InitProcNode*>(parent);
    if (!QEL_CHECK(init != nullptr, "ipn"))
        return;
    init->getPrivateInit()->xgen(code);
}

void BodyNode::xgen(CodeStream& code)
{
    // Statements count from 1; the end of a procedure's prologue is number 0 and the
    // count starts again after it, so the 1st statement is the user's first.
    uint32_t number = 1;
    // For example, prologue statements count 1 and 2, the EndProlog is 0, and the user's first
    // statement is then 1.
    for (StmtNode* statement : mStatements) {
        const bool prologueEnd = dynamic_cast<EndProlog*>(statement) != nullptr;
        BodyTraceBack frame(prologueEnd ? 0 : number);
        statement->xgen(code);
        number = prologueEnd ? 1 : number + 1;
    }
}

// IF, DO, FOR, SELECT, EXIT -----------------------------------------------------------

void IfNode::xgen(CodeStream& code)
{
    // Each clause with a condition jumps to its own falseLabel when the condition fails. Every
    // body except the last jumps to end, and an ELSE clause has no condition and no falseLabel.
    Label end(code);
    uint32_t number = 1;
    for (auto it = mClauses.begin(); it != mClauses.end(); ++it, ++number) {
        IfClause* clause = *it;
        ExprNode* condition = clause->getCondition();
        std::unique_ptr<Label> falseLabel;
        if (condition != nullptr) {
            IfStmtTraceBack frame(number, "condition");
            Label trueLabel(code);
            falseLabel = std::make_unique<Label>(code);
            // The false sense jumps only on failure; success falls through to trueLabel, placed
            // right below.
            checkedType(condition->getType()).emitBranchOnExpr(code, condition, false, trueLabel.get(), falseLabel->get());
            trueLabel.place();
        }
        const char* part = number == 1 ? "IF clause" : condition != nullptr ? "ELSE IF clause" : "ELSE clause";
        IfStmtTraceBack frame(number, part);
        clause->getBody()->xgen(code);
        if (std::next(it) != mClauses.end())
            jump(code, opcodes::GOTO, end.get());
        if (falseLabel)
            falseLabel->place();
    }
    end.place();
}

void DoNode::xgen(CodeStream& code)
{
    // EXIT jumps to exitLabel, after the loop. The loop holds no stack values, so DoNode has no
    // leave code of its own here.
    Label top(code);
    Label exitLabel(code);
    ExitRegistration exit(*this, exitLabel.get());
    StmtTraceBack frame("DO");
    top.place();
    if (mTopCondition != nullptr) {
        Label body(code);
        // The top condition is tested before each pass; when it fails, control goes straight to
        // exitLabel.
        checkedType(mTopCondition->getType()).emitBranchOnExpr(code, mTopCondition, false, body.get(), exitLabel.get());
        body.place();
    }
    mBody.xgen(code);
    if (mEndCondition != nullptr)
        checkedType(mEndCondition->getType()).emitBranchOnExpr(code, mEndCondition, true, top.get(), exitLabel.get());
    else
        jump(code, opcodes::GOTO, top.get());
    exitLabel.place();
}

void ForNode::xgen(CodeStream& code)
{
    Label top(code);
    Label exitLabel(code);
    ExitRegistration exit(*this, exitLabel.get());
    StmtTraceBack frame("FOR");
    if (!QEL_CHECK(mVariable != nullptr && mStart != nullptr && mFinal != nullptr, "for parts"))
        return;
    TypeInfo* type = &checkedType(mVariable->getType());

    // The reference r to the variable stays on the stack with the final value f and the
    // step s, each evaluated once.
    mVariable->xgenl(code);
    // The stack goes from r, r to r, r, start. SWAP then puts r on top for the store, leaving just
    // r with the start value stored.
    op(code, opcodes::DUP);
    xgenAs(code, type, mStart);
    op(code, opcodes::SWAP);
    type->emitStoreRef(code);
    xgenAs(code, type, mFinal);
    bool constantStep = true;
    bool nonNegative = true;
    if (mStep == nullptr) {
        type->emitPushOne(code);
    } else {
        xgenAs(code, type, mStep);
        // A Float constant stepping an Integer variable is truncated (0.5 becomes 0), so
        // its sign and its zero are decided at run time like a variable step's.
        const bool truncated = !type->isFloat() && mStep->getType() != nullptr && mStep->getType()->isFloat();
        // The step is decided at compile time only for a constant that is not truncated. A
        // constant step also fixes the direction of the exit test by its sign.
        constantStep = mStep->isConstant() && !truncated;
        nonNegative = mStep->isNonNegative();
        if (!constantStep) {
            // A step of 0 at run time would loop forever.
            op(code, opcodes::DUP);
            emitSign(code, type);
            jump(code, opcodes::IFNE, top.get());
            op(code, opcodes::THROW);
        }
    }

    top.place();
    // With r f s on the stack, RDUP 1 copies f and RDUP 3 copies r. Loading through r gives r f s
    // f v.
    immediate(code, opcodes::RDUP, 1);
    immediate(code, opcodes::RDUP, 3);
    type->emitLoadRef(code);
    if (constantStep) {
        type->emitCompare(code);
        // A step that is not negative exits when f < v, for example f 10 with v 11; a negative
        // step exits when f > v.
        jump(code, nonNegative ? opcodes::IFLT : opcodes::IFGT, exitLabel.get());
    } else {
        // A positive step compares f with v, any other v with f: one IFLT serves both.
        Label ordered(code);
        // RDUP 2 copies s. A positive sign keeps f v in order; otherwise SWAP makes it v f, so the
        // same IFLT exits a downward loop once v < f.
        immediate(code, opcodes::RDUP, 2);
        emitSign(code, type);
        jump(code, opcodes::IFGT, ordered.get());
        op(code, opcodes::SWAP);
        ordered.place();
        type->emitCompare(code);
        jump(code, opcodes::IFLT, exitLabel.get());
    }

    mBody.xgen(code);

    // Loads v through r and adds a copy of s. RDUP 3 then copies r above the sum so the store
    // leaves r f s again.
    immediate(code, opcodes::RDUP, 2);
    type->emitLoadRef(code);
    immediate(code, opcodes::RDUP, 1);
    type->emitAdd(code);
    immediate(code, opcodes::RDUP, 3);
    type->emitStoreRef(code);
    jump(code, opcodes::GOTO, top.get());

    exitLabel.place();
    // Pops r, f and s. EXIT out of the loop jumps to exitLabel, placed just before, so those
    // values are dropped on that path as well.
    xgenLeave(code);
}

void ForNode::xgenLeave(CodeStream& code)
{
    for (int i = 0; i < 3; ++i)
        op(code, opcodes::POP);
}

void SelectNode::xgen(CodeStream& code)
{
    if (!QEL_CHECK(mSelector != nullptr, "selector"))
        return;
    Label end(code);
    TypeInfo* type = &checkedType(mSelector->getType());
    // The selector stays on the stack for the whole statement. Each value compares against a DUP
    // copy, and SelectNode's leave code pops it at the end.
    mSelector->xgen(code);
    uint32_t number = 1;
    for (CaseClause* clause : mCases) {
        Label body(code);
        Label next(code);
        {
            SelectStmtTraceBack frame(number, "values");
            const auto& values = clause->getValues()->exprs();
            // Every value but the last jumps to body on a match. The last one jumps to next on a
            // mismatch, so a clause with values 1, 2 tests 1 then 2 and otherwise falls to the
            // next clause.
            for (auto it = values.begin(); it != values.end(); ++it) {
                op(code, opcodes::DUP);
                xgenAs(code, type, *it);
                type->emitCompare(code);
                if (std::next(it) == values.end())
                    jump(code, opcodes::IFNE, next.get());
                else
                    jump(code, opcodes::IFEQ, body.get());
            }
        }
        SelectStmtTraceBack frame(number, "clause");
        body.place();
        clause->getBody()->xgen(code);
        jump(code, opcodes::GOTO, end.get());
        next.place();
        ++number;
    }
    end.place();
    xgenLeave(code);
}

void SelectNode::xgenLeave(CodeStream& code)
{
    op(code, opcodes::POP);
}

void CaseClause::xgenLeave(CodeStream& code)
{
    op(code, opcodes::POP);
}

void ExitNode::xgen(CodeStream& code)
{
    StmtTraceBack frame("EXIT");
    // Runs the leave code of each enclosing node below the target, such as FOR's three pops, so
    // the stack is balanced at the target's exit label. The target's own leave code follows that
    // label.
    for (TreeNode* node = parent; node != mTarget; node = node->parent) {
        if (!QEL_CHECK(node != nullptr, "node != NULL"))
            break;
        node->xgenLeave(code);
    }
    if (QEL_CHECK(mTarget != nullptr && mTarget->exitInfo != nullptr, "egi != NULL"))
        jump(code, opcodes::GOTO, mTarget->exitInfo->label);
}

// Assignment, calls, EXEC -------------------------------------------------------------

void SetNode::xgen(CodeStream& code)
{
    StmtTraceBack frame("SET");
    if (!QEL_CHECK(mTarget != nullptr && mValue != nullptr, "set parts"))
        return;
    // The value is pushed and coerced to the target's type first; each lvalue's xgenset expects it
    // below the object or reference it pushes.
    xgenAs(code, mTarget->getType(), mValue);
    mTarget->xgenset(code);
}

void CallNode::xgen(CodeStream& code)
{
    StmtTraceBack frame("CALL");
    mCall.xgen(code);
    // A procedure with a type returns a value, which a CALL statement discards.
    if (mCall.getProc() != nullptr && mCall.getProc()->getType() != nullptr)
        op(code, opcodes::POP);
}

void CallIndNode::xgen(CodeStream& code)
{
    StmtTraceBack frame("EXEC");
    if (!QEL_CHECK(mHandler != nullptr, "handler"))
        return;
    mHandler->xgen(code);
    // The handler value is pushed and then invoked through INVOKEINDIRECT.
    op(code, opcodes::INVOKEINDIRECT);
}

// Entry -------------------------------------------------------------------------------

bool generateCode(ClassSymbolTable& classes, CodeStream& code)
{
    // Success means no internal error was reported during this generation, since errors from
    // earlier runs are excluded by the count taken here.
    const uint32_t before = internalErrorCount();
    classes.generate(code);
    return internalErrorCount() == before;
}
