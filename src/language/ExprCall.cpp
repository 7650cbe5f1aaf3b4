/*
 * Implements call and SUPER expression nodes. A FuncExpr refers to its procedure, receiver and
 * argument list without owning them, and owns only an empty list it makes for itself. Its type is
 * the procedure's type.
 */
#include "language/ExprCall.h"

#include "language/Symbol.h"

// Calls -----------------------------------------------------------------------------

FuncExpr::FuncExpr(ProcSymbol* proc, ExprNode* receiver, ExprList* args)
    : ExprNode(proc != nullptr ? proc->getType() : nullptr), mReceiver(receiver), mProc(proc), mArgs(args)
{
    // With no arguments given, an owned empty list keeps mArgs non-null for hasSideEffects and
    // dump.
    if (mArgs == nullptr) {
        mOwnedArgs = std::make_unique<ExprList>();
        mArgs = mOwnedArgs.get();
    }
}

FuncExpr::FuncExpr(const FuncExpr& other)
    : ExprNode(other), mReceiver(other.mReceiver), mProc(other.mProc), mArgs(other.mArgs)
{
    // The copy shares the source's receiver, procedure and argument pointers. An owned list is
    // copied, however, so each node points at its own.
    if (other.mOwnedArgs) {
        mOwnedArgs = std::make_unique<ExprList>(*other.mOwnedArgs);
        mArgs = mOwnedArgs.get();
    }
}

FuncExpr::~FuncExpr() = default;

bool FuncExpr::isSuperInitCall() const
{
    return dynamic_cast<const SuperExpr*>(mReceiver) != nullptr && isInitCall();
}

bool FuncExpr::isInitCall() const
{
    return mProc != nullptr && mProc->isInitProc();
}

bool FuncExpr::hasSideEffects() const
{
    // A call to a user-defined procedure always counts as a side effect, whatever its arguments.
    if (mProc != nullptr && mProc->isUserDefined())
        return true;
    return (mReceiver != nullptr && mReceiver->hasSideEffects()) || mArgs->hasSideEffects();
}

void FuncExpr::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "FuncExpr" << std::endl;
    DumpLevel inner;
    if (mReceiver != nullptr) {
        debugstream << inner.outer() << "on" << std::endl;
        mReceiver->dump(depth + 1);
    }
    // A call on SUPER dumps neither the procedure name nor its arguments.
    if (dynamic_cast<const SuperExpr*>(mReceiver) == nullptr) {
        debugstream << inner.outer() << (mProc != nullptr ? mProc->getName() : std::string()) << "("
                    << std::endl;
        mArgs->dump(depth + 1);
        debugstream << inner.outer() << ")" << std::endl;
    }
}

// SUPER -----------------------------------------------------------------------------

SuperExpr::SuperExpr(TypeInfo* type, ExprNode* objectExpr) : ExprNode(type), mObjectExpr(objectExpr) {}

SuperExpr::SuperExpr(ExprNode* objectExpr)
    : ExprNode(objectExpr != nullptr ? objectExpr->getType() : nullptr), mObjectExpr(objectExpr)
{
}

void SuperExpr::dump(int) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "SuperExpr" << std::endl;
}
