/*
 * Construction, side-effect checks and debug dumps for the object, array and stack expressions.
 * Their static types are fixed (Integer for HBOUND, the handler type, the general array type) or
 * come from the class symbol.
 */
#include "language/ExprObject.h"

#include "language/ExprCall.h"
#include "language/ProcNodes.h"
#include "language/Symbol.h"
#include "language/Types.h"

void DupExpr::dump(int) const
{
    DumpLevel frame;
    // The depth is widened to unsigned so that a uint8_t prints as a number, not as a character.
    debugstream << frame.outer() << "dup " << static_cast<unsigned>(mDepth) << std::endl;
}

void ParamExpr::dump(int) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "ParamExpr" << std::endl;
}

// HBOUND is an Integer whatever the array's element type, and its side effects are those of the
// array expression.
HboundExpr::HboundExpr(ExprNode* array) : ExprNode(TypeList::integerType()), mArray(array) {}

bool HboundExpr::hasSideEffects() const
{
    return mArray->hasSideEffects();
}

void HboundExpr::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "HboundExpr" << std::endl;
    mArray->dump(depth + 1);
}

ThisExpr::ThisExpr(ClassSymbol* classSymbol)
    : ExprNode(classSymbol != nullptr ? classSymbol->getType() : nullptr), mClassSymbol(classSymbol)
{
}

VarSymbol* ThisExpr::getThisVariable() const
{
    // Found through the class's init procedure and then its init node; a null class or a missing
    // init node gives null.
    InitProcNode* init = mClassSymbol != nullptr ? mClassSymbol->getInitProc()->getInitNode() : nullptr;
    return init != nullptr ? init->getThisVariable() : nullptr;
}

void ThisExpr::dump(int) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "THIS (generated)" << std::endl;
}

HandlerExpr::HandlerExpr(ExprNode* object, ProcSymbol* proc)
    : ExprNode(TypeList::handlerType()), mObject(object), mProc(proc)
{
}

// Only the object expression is checked; the method symbol adds no side effects.
bool HandlerExpr::hasSideEffects() const
{
    return mObject->hasSideEffects();
}

void HandlerExpr::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "HandlerExpr" << std::endl;
    mObject->dump(depth + 1);
    debugstream << frame.outer() << "  " << (mProc != nullptr ? mProc->getName() : std::string()) << std::endl;
}

NewExpr::NewExpr(ClassSymbol* classSymbol, FuncExpr* initCall)
    : ExprNode(classSymbol != nullptr ? classSymbol->getType() : nullptr), mClassSymbol(classSymbol),
      mInitCall(initCall)
{
}

void NewExpr::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "new " << (mClassSymbol != nullptr ? mClassSymbol->getName() : std::string())
                << std::endl;
    // With no init call, the dump says so instead of showing a call.
    if (mInitCall != nullptr)
        mInitCall->dump(depth + 1);
    else
        debugstream << frame.outer() << "  (no init())" << std::endl;
}

// The type is the general array type whatever the element type; the element type is kept apart in
// mElementType.
NewArrayExpr::NewArrayExpr(TypeInfo* elementType, ExprNode* size)
    : ExprNode(TypeList::arrayType()), mSize(size), mElementType(elementType)
{
}

void NewArrayExpr::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "new array(" << std::endl;
    mSize->dump(depth + 1);
    debugstream << frame.outer() << ")" << " as " << (mElementType != nullptr ? mElementType->getName() : std::string())
                << std::endl;
}
