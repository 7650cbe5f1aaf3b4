// Code generation of calls, handler values, object and array creation, and of the
// lvalues: variables (fields of the procedure's frame object), members and elements.

#include "language/CodeGenEmit.h"
#include "language/CodeGenTrace.h"
#include "language/ExprCall.h"
#include "language/ExprLvalue.h"
#include "language/ExprObject.h"
#include "language/InternalError.h"
#include "language/Symbol.h"
#include "language/Types.h"

using namespace codegen;

// Calls -------------------------------------------------------------------------------

void FuncExpr::xgen(CodeStream& code)
{
    // While the frame is live, an internal-error report shows "in call to" and the procedure name.
    FuncTraceBack frame(mProc);
    CodeGenTraceScope trace("FuncExpr::xgen for " + (mProc != nullptr ? mProc->getName() : std::string()));
    if (mProc == nullptr) {
        QEL_INTERNAL_ERROR("proc");
        return;
    }
    // The list holds the last source argument first: pushing it in list order leaves the
    // first argument on top, matched with the parameters from the last.
    const auto& parameters = mProc->getParameters();
    auto parameter = parameters.rbegin();
    // Counts down from the argument count, so the first list element, which is the last source
    // argument, is reported by its source position. For example, with three arguments the report
    // reads 3rd, 2nd, then 1st.
    auto number = static_cast<uint32_t>(mArgs->size());
    for (ExprNode* argument : mArgs->exprs()) {
        // Arguments beyond the procedure's parameter count generate no code.
        if (parameter == parameters.rend())
            break;
        ArgTraceBack argumentFrame(number--);
        // Each argument is coerced to its parameter's type. An Integer constant passed to a Float
        // parameter is folded to a Float constant instead.
        xgenAs(code, (*parameter)->getType(), argument);
        ++parameter;
    }
    // The receiver is pushed after all arguments, so it sits on top. Its own genInvoke picks the
    // instruction: INVOKE by default, or the supertype's class with INVOKESTATIC for SUPER. With
    // no receiver, the procedure is called as a built-in.
    if (mReceiver != nullptr) {
        mReceiver->xgen(code);
        mReceiver->genInvoke(code, mProc);
    } else {
        symbol(code, opcodes::INVOKEBUILTIN, mProc);
    }
}

void SuperExpr::xgen(CodeStream& code)
{
    if (mObjectExpr != nullptr)
        mObjectExpr->xgen(code);
}

void SuperExpr::genInvoke(CodeStream& code, ProcSymbol* proc)
{
    TypeInfo* type = getType();
    if (!QEL_CHECK(type != nullptr && type->isUserType(), "supertype"))
        return;
    // The class pushed is that of the static supertype, so INVOKESTATIC names the procedure
    // together with that class.
    classOperand(code, opcodes::B2CPUSH, static_cast<UserType*>(type)->getClassSymbol());
    symbol(code, opcodes::INVOKESTATIC, proc);
}

void SuperExpr::genHandler(CodeStream&, ProcSymbol*)
{
    // The machine refuses a handler bound on SUPER; the parser reports it as a compile
    // error, so reaching this is an internal error.
    QEL_INTERNAL_ERROR("handler on SUPER");
}

// Objects and arrays ------------------------------------------------------------------

void DupExpr::xgen(CodeStream& code)
{
    // Depth counts from the top of the stack, which is 0. Depth 0 is plain DUP; depth n copies the
    // entry n below the top.
    if (mDepth == 0)
        op(code, opcodes::DUP);
    else
        immediate(code, opcodes::RDUP, mDepth);
}

void HboundExpr::xgen(CodeStream& code)
{
    mArray->xgen(code);
    op(code, opcodes::ARRAYLENGTH);
}

void ThisExpr::xgen(CodeStream& code)
{
    VarSymbol* thisVariable = getThisVariable();
    if (!QEL_CHECK(thisVariable != nullptr, "thisVariable"))
        return;
    // THIS is read like any other variable: as an object field of the current frame object.
    op(code, opcodes::GETFRAME);
    symbol(code, opcodes::GETOFIELD, thisVariable);
}

void HandlerExpr::xgen(CodeStream& code)
{
    mObject->xgen(code);
    // The object is pushed first; genHandler then builds the handler with BUILDHANDLER, or reports
    // an internal error for SUPER.
    mObject->genHandler(code, mProc);
}

void NewExpr::xgen(CodeStream& code)
{
    // The init call, if any, is generated after NEWOBJ, so the new object is on the stack when it
    // runs.
    classOperand(code, opcodes::B2CPUSH, mClassSymbol);
    op(code, opcodes::NEWOBJ);
    if (mInitCall != nullptr)
        mInitCall->xgen(code);
}

void NewArrayExpr::xgen(CodeStream& code)
{
    // The size is coerced to Integer before the element type emits its own array-creation
    // instruction.
    xgenAs(code, TypeList::integerType(), mSize);
    if (mElementType != nullptr)
        mElementType->emitNewArray(code);
    else
        QEL_INTERNAL_ERROR("elementType");
}

// Lvalues -----------------------------------------------------------------------------

void LvalueExpr::xgenl(CodeStream&) {}

void LvalueExpr::xgenset(CodeStream&) {}

void VarLvalue::xgen(CodeStream& code)
{
    traceVariableAccess("VarLvalue::xgen", mSymbol->getName());
    // Keeps trace lines written while generating this access one indentation level deeper.
    DumpLevel level;
    op(code, opcodes::GETFRAME);
    // A variable is a field of the frame object that the procedure's prologue set with SETFRAME,
    // so it is loaded from the object GETFRAME pushes.
    checkedType(getType()).emitLoadField(code, mSymbol);
}

void VarLvalue::xgenl(CodeStream& code)
{
    traceVariableAccess("VarLvalue::xgenl", mSymbol->getName());
    DumpLevel level;
    op(code, opcodes::GETFRAME);
    // Pushes a reference to the field rather than its value. FOR keeps such a reference on the
    // stack for the whole loop.
    symbol(code, opcodes::LDRFIELD, mSymbol);
}

void VarLvalue::xgenset(CodeStream& code)
{
    traceVariableAccess("VarLvalue::xgenset", mSymbol->getName());
    DumpLevel level;
    op(code, opcodes::GETFRAME);
    // The value to store is already on the stack, pushed by SetNode; the frame object goes on top
    // of it before the typed store.
    checkedType(getType()).emitStoreField(code, mSymbol);
}

void DotLvalue::xgen(CodeStream& code)
{
    // Same as VarLvalue, but the object comes from the member's object expression instead of the
    // frame.
    mObject->xgen(code);
    checkedType(getType()).emitLoadField(code, mMemberSymbol);
}

void DotLvalue::xgenl(CodeStream& code)
{
    mObject->xgen(code);
    symbol(code, opcodes::LDRFIELD, mMemberSymbol);
}

void DotLvalue::xgenset(CodeStream& code)
{
    mObject->xgen(code);
    checkedType(getType()).emitStoreField(code, mMemberSymbol);
}

void SubscriptLvalue::xgen(CodeStream& code)
{
    // The element is reached through a reference: LDRENTRY makes it, and the element type loads
    // through it.
    xgenl(code);
    checkedType(getType()).emitLoadRef(code);
}

void SubscriptLvalue::xgenl(CodeStream& code)
{
    // A Float index is truncated: the machine indexes with Integers.
    xgenAs(code, TypeList::integerType(), mIndex);
    // The index is pushed below the array; LDRENTRY takes both and leaves a reference to the
    // entry.
    mArray->xgen(code);
    op(code, opcodes::LDRENTRY);
}

void SubscriptLvalue::xgenset(CodeStream& code)
{
    // The value pushed by SetNode stays below the reference, which the element type's store then
    // consumes.
    xgenl(code);
    checkedType(getType()).emitStoreRef(code);
}
