/*
 * Construction, side-effect checks and debug dumps of the three lvalue kinds; each takes its
 * static type from the variable symbol or the element type it is given.
 */
#include "language/ExprLvalue.h"

#include "language/Symbol.h"

// A null symbol gives a null type rather than failing.
VarLvalue::VarLvalue(VarSymbol* symbol) : LvalueExpr(symbol != nullptr ? symbol->getType() : nullptr), mSymbol(symbol)
{
}

void VarLvalue::dump(int) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "VarLvalue " << (mSymbol != nullptr ? mSymbol->getName() : std::string())
                << std::endl;
}

bool SubscriptLvalue::hasSideEffects() const
{
    // A subscript has side effects when either the array or the index expression has them.
    return mArray->hasSideEffects() || mIndex->hasSideEffects();
}

void SubscriptLvalue::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "SubscriptLvalue" << std::endl;
    DumpLevel inner;
    mArray->dump(depth + 1);
    debugstream << inner.outer() << "(" << std::endl;
    mIndex->dump(depth + 1);
    debugstream << inner.outer() << ")" << std::endl;
}

DotLvalue::DotLvalue(ExprNode* object, VarSymbol* memberSymbol)
    : LvalueExpr(memberSymbol != nullptr ? memberSymbol->getType() : nullptr), mObject(object),
      mMemberSymbol(memberSymbol)
{
}

bool DotLvalue::hasSideEffects() const
{
    return mObject->hasSideEffects();
}

void DotLvalue::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "DotLvalue" << std::endl;
    mObject->dump(depth + 1);
    // The member name is printed after the object's dump, so the output reads in source order.
    debugstream << frame.outer() << "  ." << (mMemberSymbol != nullptr ? mMemberSymbol->getName() : std::string())
                << std::endl;
}
