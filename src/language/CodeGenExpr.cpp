// Code generation of expressions: constants, operators, comparisons, conditions and
// concatenation. Typed instructions come from the value's type.

#include "language/BuiltIns.h"
#include "language/CodeGenEmit.h"
#include "language/ExprConst.h"
#include "language/ExprOps.h"
#include "language/InternalError.h"
#include "language/Types.h"

using namespace codegen;

// On a null type, reports an internal error and returns the null type, so generation can go on and
// the failure is counted by generateCode.
TypeInfo& checkedType(TypeInfo* type)
{
    if (type != nullptr)
        return *type;
    QEL_INTERNAL_ERROR("type");
    return *TypeList::nullType();
}

void xgenAs(CodeStream& code, TypeInfo* target, ExprNode* expr)
{
    if (!QEL_CHECK(expr != nullptr, "expr"))
        return;
    // An Integer constant headed for a Float is folded at compile time. For example, 3 becomes a
    // FloatConst 3.0 and loads with floatConstant, so no coercion instruction is emitted. With a
    // null target the value is left in its own type.
    if (target != nullptr && target->isFloat()) {
        if (auto* integer = dynamic_cast<IntConst*>(expr)) {
            FloatConst folded(static_cast<float>(integer->getValue()));
            folded.xgen(code);
            return;
        }
    }
    expr->xgen(code);
    if (target != nullptr)
        target->emitCoerceFrom(code, expr->getType());
}

// Defaults --------------------------------------------------------------------------

void ExprNode::emitOperator(CodeStream&) {}

void ExprNode::genInvoke(CodeStream& code, ProcSymbol* proc)
{
    // The default for a receiver that is an ordinary object: a dispatching INVOKE.
    symbol(code, opcodes::INVOKE, proc);
}

void ExprNode::genHandler(CodeStream& code, ProcSymbol* proc)
{
    symbol(code, opcodes::BUILDHANDLER, proc);
}

void ExprNode::genPowerOf(CodeStream& code, ExprNode* base)
{
    // The base is always coerced to Float. The exponent stays in its own type, which picks the
    // exponentiation instruction.
    xgenAs(code, TypeList::floatType(), base);
    xgen(code);
    checkedType(getType()).emitExponentiate(code);
}

void ExprNode::genCond(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel)
{
    // Pushes the value and lets its type branch on it. Constants, NOT, AND/OR/XOR and comparisons
    // override this to jump without building a value.
    xgen(code);
    checkedType(getType()).emitBranchOnValue(code, jumpIfTrue, trueLabel, falseLabel);
}

// Constants ---------------------------------------------------------------------------

void IntConst::xgen(CodeStream& code)
{
    intConstant(code, mValue);
}

void IntConst::genCond(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel)
{
    // A constant condition needs no test: it jumps only when its truth matches the sense asked
    // for, and otherwise emits nothing and falls through. For example, 0 with jumpIfTrue false
    // emits GOTO falseLabel.
    if ((mValue != 0) == jumpIfTrue)
        jump(code, opcodes::GOTO, jumpIfTrue ? trueLabel : falseLabel);
}

void IntConst::genPowerOf(CodeStream& code, ExprNode* base)
{
    TypeInfo* floatType = TypeList::floatType();
    // Exponents 0, 1 and 2 get inline code: 0 loads 1.0 without evaluating the base, 1 leaves the
    // base as it is, and 2 squares it with DUP FMUL. Any other value calls a built-in, the one for
    // negative exponents when the value is below 0.
    if (mValue == 0) {
        op(code, opcodes::LDFCONST_1); // the base is not evaluated
        return;
    }
    xgenAs(code, floatType, base);
    if (mValue == 1)
        return;
    if (mValue == 2) {
        op(code, opcodes::DUP);
        op(code, opcodes::FMUL);
        return;
    }
    intConstant(code, mValue);
    symbol(code, opcodes::INVOKEBUILTIN, mValue < 0 ? &floatExpInt() : &floatExpPosInt());
}

void FloatConst::xgen(CodeStream& code)
{
    floatConstant(code, mValue);
}

void StringConst::xgen(CodeStream& code)
{
    stringConstant(code, mText);
}

void NullConst::xgen(CodeStream& code)
{
    op(code, opcodes::LDOCONST_NULL);
}

// Arithmetic --------------------------------------------------------------------------

void BinOpExpr::xgen(CodeStream& code)
{
    // Both operands are coerced to the result type, so an Integer plus a Float adds in Float.
    xgenAs(code, getType(), mLeft);
    xgenAs(code, getType(), mRight);
    emitOperator(code);
}

void PlusExpr::emitOperator(CodeStream& code)
{
    checkedType(getType()).emitAdd(code);
}

void MinusExpr::emitOperator(CodeStream& code)
{
    checkedType(getType()).emitSubtract(code);
}

void TimesExpr::emitOperator(CodeStream& code)
{
    checkedType(getType()).emitMultiply(code);
}

void DivExpr::emitOperator(CodeStream& code)
{
    checkedType(getType()).emitDivide(code);
}

void IDivExpr::emitOperator(CodeStream& code)
{
    // Shares DivExpr's code, so the division instruction comes only from the expression's type.
    checkedType(getType()).emitDivide(code);
}

void ModExpr::emitOperator(CodeStream& code)
{
    // Always the Integer remainder, whatever the operand types.
    op(code, opcodes::IREM);
}

void ExpExpr::xgen(CodeStream& code)
{
    // Dispatches on the exponent node, so a constant exponent gets IntConst's inline forms.
    getRight()->genPowerOf(code, getLeft());
}

void NegExpr::xgen(CodeStream& code)
{
    getOperand()->xgen(code);
    checkedType(getType()).emitNegate(code);
}

// NOT ---------------------------------------------------------------------------------

void NotExpr::xgen(CodeStream& code)
{
    // The operand is coerced to Integer before the type's NOT.
    xgenAs(code, TypeList::integerType(), mOperand);
    checkedType(getType()).emitNot(code);
}

void NotExpr::genCond(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel)
{
    // Emits nothing of its own: it asks the operand for the opposite sense and swaps the two
    // labels.
    mOperand->genCond(code, !jumpIfTrue, falseLabel, trueLabel);
}

// AND, OR, XOR ------------------------------------------------------------------------

void NaryCondExpr::xgen(CodeStream& code)
{
    // For a, b, c this emits a b op c op, folding left to right.
    bool first = true;
    for (ExprNode* operand : mOperands.exprs()) {
        operand->xgen(code);
        if (!first)
            emitOperator(code);
        first = false;
    }
}

void NaryCondExpr::genShortCircuitStep(CodeStream&, ExprNode*, OpLabel*, OpLabel*) {}

void NaryCondExpr::genCond(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel)
{
    const auto& operands = mOperands.exprs();
    // The first operand runs in every case, so only the later ones are checked. If any of them has
    // side effects, short-circuiting could skip them.
    bool laterSideEffects = false;
    for (auto it = std::next(operands.begin()); operands.size() > 1 && it != operands.end(); ++it)
        laterSideEffects = laterSideEffects || (*it)->hasSideEffects();
    if (operands.empty() || laterSideEffects) {
        // Every operand must run: the combined value decides.
        xgen(code);
        if (jumpIfTrue)
            jump(code, opcodes::IFNE, trueLabel);
        else
            jump(code, opcodes::IFEQ, falseLabel);
        return;
    }
    // Each operand but the last jumps out early; the last decides with the caller's own sense and
    // labels.
    for (auto it = operands.begin(); it != std::prev(operands.end()); ++it)
        genShortCircuitStep(code, *it, trueLabel, falseLabel);
    operands.back()->genCond(code, jumpIfTrue, trueLabel, falseLabel);
}

void AndExpr::genShortCircuitStep(CodeStream& code, ExprNode* operand, OpLabel*, OpLabel* falseLabel)
{
    // Jumps to falseLabel when the operand is false; when it is true, execution falls through to
    // the next label, placed right after.
    Label next(code);
    operand->genCond(code, false, next.get(), falseLabel);
    next.place();
}

void OrExpr::genShortCircuitStep(CodeStream& code, ExprNode* operand, OpLabel* trueLabel, OpLabel*)
{
    Label next(code);
    // Jumps to trueLabel when the operand is true; when it is false, execution falls through to
    // the next operand.
    operand->genCond(code, true, trueLabel, next.get());
    next.place();
}

void AndExpr::emitOperator(CodeStream& code)
{
    op(code, opcodes::IAND);
}

void OrExpr::emitOperator(CodeStream& code)
{
    op(code, opcodes::IOR);
}

void XorExpr::emitOperator(CodeStream& code)
{
    op(code, opcodes::IXOR);
}

void XorExpr::genCond(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel)
{
    // XOR depends on every operand, so it is always computed in full and then tested against zero.
    xgen(code);
    if (jumpIfTrue)
        jump(code, opcodes::IFNE, trueLabel);
    else
        jump(code, opcodes::IFEQ, falseLabel);
}

// Comparisons -------------------------------------------------------------------------

void BinCondExpr::genOperands(CodeStream& code)
{
    // An Integer compared with 0 is its own comparison result.
    auto* zero = dynamic_cast<IntConst*>(mRight);
    // Comparing an Integer with the constant 0 pushes only the left operand; it is then tested
    // directly. For example, x < 0 becomes push x, then IFLT, with no compare instruction.
    const bool integerCompare = mCompareType != nullptr && mCompareType->isInteger();
    xgenAs(code, mCompareType, mLeft);
    if (integerCompare && zero != nullptr && zero->getType()->isInteger() && zero->isZero())
        return;
    xgenAs(code, mCompareType, mRight);
    if (mCompareType != nullptr)
        mCompareType->emitCompare(code);
}

void BinCondExpr::xgen(CodeStream& code)
{
    genOperands(code);
    emitOperator(code);
}

void BinCondExpr::genCond(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel)
{
    // The caller's sense picks which of the pair generated by QEL_COMPARISON_CODE jumps.
    genOperands(code);
    if (jumpIfTrue)
        jump(code, jumpWhenTrue(), trueLabel);
    else
        jump(code, jumpWhenFalse(), falseLabel);
}

// Each comparison gets a value-producing instruction and two jumps, the second being the inverse
// of the first. For example, LtExpr uses IFLT when jumping on true and IFGE when jumping on false.
#define QEL_COMPARISON_CODE(Name, isOp, whenTrue, whenFalse) \
    void Name::emitOperator(CodeStream& code)                \
    {                                                        \
        op(code, opcodes::isOp);                             \
    }                                                        \
    const OpJump* Name::jumpWhenTrue() const                 \
    {                                                        \
        return opcodes::whenTrue;                            \
    }                                                        \
    const OpJump* Name::jumpWhenFalse() const                \
    {                                                        \
        return opcodes::whenFalse;                           \
    }
QEL_COMPARISON_CODE(EqExpr, ISEQ, IFEQ, IFNE)
QEL_COMPARISON_CODE(NeqExpr, ISNE, IFNE, IFEQ)
QEL_COMPARISON_CODE(LtExpr, ISLT, IFLT, IFGE)
QEL_COMPARISON_CODE(LeExpr, ISLE, IFLE, IFGT)
QEL_COMPARISON_CODE(GeExpr, ISGE, IFGE, IFLT)
QEL_COMPARISON_CODE(GtExpr, ISGT, IFGT, IFLE)
#undef QEL_COMPARISON_CODE

// Concatenation -----------------------------------------------------------------------

void ConcatExpr::xgen(CodeStream& code)
{
    // With no operands, nothing is pushed.
    const auto& operands = mOperands.exprs();
    if (operands.empty())
        return;
    // The last operand first, with the running total length on top.
    auto it = operands.rbegin();
    (*it)->xgen(code);
    // For the list "ab", "c": "c" is pushed and measured (1), then "ab" is pushed, swapped under
    // the total, copied, measured and added, giving 3. NEWSTRING then uses the total of 3.
    op(code, opcodes::DUP);
    op(code, opcodes::STRINGLENGTH);
    for (++it; it != operands.rend(); ++it) {
        (*it)->xgen(code);
        op(code, opcodes::SWAP);
        immediate(code, opcodes::RDUP, 1);
        op(code, opcodes::STRINGLENGTH);
        op(code, opcodes::IADD);
    }
    op(code, opcodes::NEWSTRING);
    // One SWAP/APPENDSTRING per operand takes them off in list order, since the list's first
    // operand was pushed last.
    for (size_t n = 0; n < operands.size(); ++n) {
        op(code, opcodes::SWAP);
        op(code, opcodes::APPENDSTRING);
    }
}
