// The type-dependent half of code generation: which instruction each type appends for
// each operation. Operations a type lacks are internal errors: logged with the live
// trace frames, counted so that the compilation fails, and nothing is appended.

#include <string>

#include "language/CodeGenEmit.h"
#include "language/BuiltIns.h"
#include "language/ExprNode.h"
#include "language/InternalError.h"
#include "language/Symbol.h"
#include "language/Types.h"

using namespace codegen;

namespace {

// Wraps the operation in the condition text that QEL_INTERNAL_ERROR reports; for "add" it reads
// NULL == "Illegal to " "add" " this type!".
void illegal(const char* operation)
{
    const std::string condition = std::string("NULL == \"Illegal to \" \"") + operation + "\" \" this type!\"";
    QEL_INTERNAL_ERROR(condition.c_str());
}

void notABoolean()
{
    QEL_INTERNAL_ERROR("NULL == \"This type cannot be used as a boolean!\"");
}

} // namespace

// Defaults ----------------------------------------------------------------------------

void TypeInfo::emitCoerceFrom(CodeStream&, TypeInfo*) {}

// A type overrides only the operations it supports; any other operation reaches these defaults,
// which log and append nothing.
void TypeInfo::emitCompare(CodeStream&)
{
    illegal("compare");
}

void TypeInfo::emitAdd(CodeStream&)
{
    illegal("add");
}

void TypeInfo::emitSubtract(CodeStream&)
{
    illegal("subtract");
}

void TypeInfo::emitMultiply(CodeStream&)
{
    illegal("multiply");
}

void TypeInfo::emitDivide(CodeStream&)
{
    illegal("divide");
}

void TypeInfo::emitExponentiate(CodeStream&)
{
    illegal("exponentiate");
}

void TypeInfo::emitNegate(CodeStream&)
{
    illegal("negate");
}

void TypeInfo::emitPushOne(CodeStream&)
{
    illegal("push constant 1 of");
}

void TypeInfo::emitNot(CodeStream&)
{
    illegal("'not'");
}

void TypeInfo::emitNewArray(CodeStream&)
{
    illegal("create an array of");
}

// A type that cannot be a condition reports this instead of branching, and no jump is appended.
void TypeInfo::emitBranchOnExpr(CodeStream&, ExprNode*, bool, OpLabel*, OpLabel*)
{
    notABoolean();
}

void TypeInfo::emitBranchOnValue(CodeStream&, bool, OpLabel*, OpLabel*)
{
    notABoolean();
}

// Integer and Boolean -----------------------------------------------------------------

void IntegerValueType::emitCompare(CodeStream& code)
{
    op(code, opcodes::ICMP);
}

void IntegerValueType::emitStoreRef(CodeStream& code)
{
    op(code, opcodes::SETIREF);
}

void IntegerValueType::emitLoadRef(CodeStream& code)
{
    op(code, opcodes::GETIREF);
}

// Field access passes the member symbol as the instruction's operand.
void IntegerValueType::emitStoreField(CodeStream& code, Symbol* member)
{
    symbol(code, opcodes::SETIFIELD, member);
}

void IntegerValueType::emitLoadField(CodeStream& code, Symbol* member)
{
    symbol(code, opcodes::GETIFIELD, member);
}

void IntegerValueType::emitNewArray(CodeStream& code)
{
    op(code, opcodes::NEWIARRAY);
}

// Emits one conditional jump, and the other outcome goes on to the next instruction: with
// jumpIfTrue a nonzero value jumps to trueLabel (IFNE), otherwise a zero value jumps to falseLabel
// (IFEQ), and the unused label is not referenced.
void IntegerValueType::emitBranchOnValue(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel)
{
    if (jumpIfTrue)
        jump(code, opcodes::IFNE, trueLabel);
    else
        jump(code, opcodes::IFEQ, falseLabel);
}

// Integer -----------------------------------------------------------------------------

void IntegerType::emitCoerceFrom(CodeStream& code, TypeInfo* source)
{
    // Only a Float source needs F2I; an Integer, any other type or a null source appends nothing.
    if (source != nullptr && source->isFloat())
        op(code, opcodes::F2I);
}

void IntegerType::emitAdd(CodeStream& code)
{
    op(code, opcodes::IADD);
}

void IntegerType::emitSubtract(CodeStream& code)
{
    op(code, opcodes::ISUB);
}

void IntegerType::emitMultiply(CodeStream& code)
{
    op(code, opcodes::IMUL);
}

void IntegerType::emitDivide(CodeStream& code)
{
    op(code, opcodes::IDIV);
}

void IntegerType::emitExponentiate(CodeStream& code)
{
    // Exponentiation uses no arithmetic instruction; the operands go to the floatExpInt built-in
    // through INVOKEBUILTIN.
    symbol(code, opcodes::INVOKEBUILTIN, &floatExpInt());
}

void IntegerType::emitNegate(CodeStream& code)
{
    op(code, opcodes::INEG);
}

void IntegerType::emitPushOne(CodeStream& code)
{
    op(code, opcodes::LDICONST_1);
}

void IntegerType::emitNot(CodeStream& code)
{
    op(code, opcodes::INOT);
}

// An Integer condition is first computed as a value and then tested against zero, unlike
// BooleanType, which hands the branching to the expression.
void IntegerType::emitBranchOnExpr(CodeStream& code, ExprNode* expr, bool jumpIfTrue, OpLabel* trueLabel,
                                   OpLabel* falseLabel)
{
    expr->xgen(code);
    emitBranchOnValue(code, jumpIfTrue, trueLabel, falseLabel);
}

// Boolean -----------------------------------------------------------------------------

void BooleanType::emitCoerceFrom(CodeStream& code, TypeInfo* source)
{
    // A null source appends nothing; an Integer becomes a Boolean through ISNE, a Float is an
    // internal error, and any other source appends nothing.
    if (source == nullptr)
        return;
    if (source->isInteger())
        op(code, opcodes::ISNE);
    else if (source->isFloat())
        QEL_INTERNAL_ERROR("NULL == \"Can't coerce float to boolean!\"");
}

void BooleanType::emitNot(CodeStream& code)
{
    // Boolean negation is ISEQ, not the INOT that IntegerType uses.
    op(code, opcodes::ISEQ);
}

void BooleanType::emitBranchOnExpr(CodeStream& code, ExprNode* expr, bool jumpIfTrue, OpLabel* trueLabel,
                                   OpLabel* falseLabel)
{
    // genCond lets the expression emit the jumps itself instead of leaving a value for
    // emitBranchOnValue.
    expr->genCond(code, jumpIfTrue, trueLabel, falseLabel);
}

// Float -------------------------------------------------------------------------------

void FloatType::emitCoerceFrom(CodeStream& code, TypeInfo* source)
{
    // The mirror of IntegerType::emitCoerceFrom: only an Integer source is widened, with I2F.
    if (source != nullptr && source->isInteger())
        op(code, opcodes::I2F);
}

void FloatType::emitCompare(CodeStream& code)
{
    op(code, opcodes::FCMP);
}

void FloatType::emitStoreRef(CodeStream& code)
{
    op(code, opcodes::SETFREF);
}

void FloatType::emitLoadRef(CodeStream& code)
{
    op(code, opcodes::GETFREF);
}

void FloatType::emitStoreField(CodeStream& code, Symbol* member)
{
    symbol(code, opcodes::SETFFIELD, member);
}

void FloatType::emitLoadField(CodeStream& code, Symbol* member)
{
    symbol(code, opcodes::GETFFIELD, member);
}

void FloatType::emitAdd(CodeStream& code)
{
    op(code, opcodes::FADD);
}

void FloatType::emitSubtract(CodeStream& code)
{
    op(code, opcodes::FSUB);
}

void FloatType::emitMultiply(CodeStream& code)
{
    op(code, opcodes::FMUL);
}

void FloatType::emitDivide(CodeStream& code)
{
    op(code, opcodes::FDIV);
}

void FloatType::emitExponentiate(CodeStream& code)
{
    // Float power also calls a built-in, floatExpFloat instead of IntegerType's floatExpInt.
    symbol(code, opcodes::INVOKEBUILTIN, &floatExpFloat());
}

void FloatType::emitNegate(CodeStream& code)
{
    op(code, opcodes::FNEG);
}

void FloatType::emitPushOne(CodeStream& code)
{
    op(code, opcodes::LDFCONST_1);
}

void FloatType::emitNewArray(CodeStream& code)
{
    op(code, opcodes::NEWFARRAY);
}

// String ------------------------------------------------------------------------------

void StringType::emitCompare(CodeStream& code)
{
    op(code, opcodes::STRCMP);
}

void StringType::emitStoreRef(CodeStream& code)
{
    op(code, opcodes::SETSREF);
}

void StringType::emitLoadRef(CodeStream& code)
{
    op(code, opcodes::GETSREF);
}

void StringType::emitStoreField(CodeStream& code, Symbol* member)
{
    symbol(code, opcodes::SETSFIELD, member);
}

void StringType::emitLoadField(CodeStream& code, Symbol* member)
{
    symbol(code, opcodes::GETSFIELD, member);
}

void StringType::emitNewArray(CodeStream& code)
{
    op(code, opcodes::NEWSARRAY);
}

// Object values: null, arrays, handlers and classes share the object loads and stores.

void ObjectValueType::emitStoreRef(CodeStream& code)
{
    op(code, opcodes::SETOREF);
}

void ObjectValueType::emitLoadRef(CodeStream& code)
{
    op(code, opcodes::GETOREF);
}

void ObjectValueType::emitStoreField(CodeStream& code, Symbol* member)
{
    symbol(code, opcodes::SETOFIELD, member);
}

void ObjectValueType::emitLoadField(CodeStream& code, Symbol* member)
{
    symbol(code, opcodes::GETOFIELD, member);
}

void NullType::emitCompare(CodeStream& code)
{
    // Null uses OCMP, the same compare instruction as UserType, while handlers use HCMP.
    op(code, opcodes::OCMP);
}

void HandlerType::emitCompare(CodeStream& code)
{
    op(code, opcodes::HCMP);
}

void HandlerType::emitNewArray(CodeStream& code)
{
    // Arrays of handlers and arrays of classes are both created with NEWOARRAY.
    op(code, opcodes::NEWOARRAY);
}

void UserType::emitCompare(CodeStream& code)
{
    op(code, opcodes::OCMP);
}

void UserType::emitNewArray(CodeStream& code)
{
    op(code, opcodes::NEWOARRAY);
}

void UserType::emitCoerceFrom(CodeStream& code, TypeInfo* source)
{
    // Assigning null to a class needs no conversion.
    if (source != nullptr && source->isNull())
        return;
    // A missing source is logged here and then handled as an incompatible one below.
    if (source == nullptr)
        QEL_INTERNAL_ERROR("source");
    // The message names the target by its class symbol when it has one, otherwise by its type
    // name; a missing source prints as empty.
    const std::string incompatible = "Can't coerce value of type " +
                                     (source != nullptr ? source->getName() : std::string()) + " to " +
                                     (mClassSymbol != nullptr ? mClassSymbol->getName() : getName()) + " (see log)";
    if (source == nullptr || !source->isUserType()) {
        QEL_INTERNAL_ERROR(incompatible.c_str());
        return;
    }
    // An upcast, where the source is this class or one derived from it, needs no code.
    if (static_cast<UserType*>(source)->isSameOrDerivedFrom(this))
        return;
    // Otherwise the value is narrowed: when this class derives from the source, a DOWNCAST to this
    // class is appended, matching UserType::assignableFrom, which accepts a base class value.
    if (!isSameOrDerivedFrom(source))
        QEL_INTERNAL_ERROR(incompatible.c_str());
    classOperand(code, opcodes::DOWNCAST, mClassSymbol);
}
