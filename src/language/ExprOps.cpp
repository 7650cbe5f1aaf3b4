/*
 * Constructors, side-effect checks and dumps of the operator nodes. Each dump prints the operator
 * text, then its operands one level deeper in source order.
 */
#include "language/ExprOps.h"

#include "language/Types.h"

bool BinOpExpr::hasSideEffects() const
{
    // Either operand's side effects give the whole expression side effects; the right operand is
    // not asked when the left already has some.
    return mLeft->hasSideEffects() || mRight->hasSideEffects();
}

void BinOpExpr::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "BinOpExpr " << operatorText() << std::endl;
    mLeft->dump(depth + 1);
    mRight->dump(depth + 1);
}

DivExpr::DivExpr(ExprNode* left, ExprNode* right) : BinOpExpr(TypeList::floatType(), left, right) {}

IDivExpr::IDivExpr(ExprNode* left, ExprNode* right) : BinOpExpr(TypeList::integerType(), left, right) {}

ModExpr::ModExpr(ExprNode* left, ExprNode* right) : BinOpExpr(TypeList::integerType(), left, right) {}

ExpExpr::ExpExpr(ExprNode* left, ExprNode* right) : BinOpExpr(TypeList::floatType(), left, right) {}

void NaryCondExpr::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "NaryCondExpr " << operatorText() << std::endl;
    // The chain's operands are dumped by its ExprList.
    mOperands.dump(depth + 1);
}

// A comparison is Boolean whatever it compares; compareType only records how the operands are
// compared.
BinCondExpr::BinCondExpr(TypeInfo* compareType, ExprNode* left, ExprNode* right)
    : CondExpr(TypeList::booleanType()), mCompareType(compareType), mLeft(left), mRight(right)
{
}

bool BinCondExpr::hasSideEffects() const
{
    return mLeft->hasSideEffects() || mRight->hasSideEffects();
}

void BinCondExpr::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "BinCondExpr " << operatorText() << " (type "
                << (mCompareType != nullptr ? mCompareType->getName() : std::string()) << ")" << std::endl;
    mLeft->dump(depth + 1);
    mRight->dump(depth + 1);
}

bool NotExpr::hasSideEffects() const
{
    return mOperand->hasSideEffects();
}

void NotExpr::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "not" << std::endl;
    mOperand->dump(depth + 1);
}

// A unary operator takes its operand's type, so negating an Integer stays Integer; a null operand
// gives a null type.
UnOpExpr::UnOpExpr(ExprNode* operand) : ExprNode(operand != nullptr ? operand->getType() : nullptr), mOperand(operand)
{
}

bool UnOpExpr::hasSideEffects() const
{
    return mOperand->hasSideEffects();
}

void UnOpExpr::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "UnOpExpr " << operatorText() << std::endl;
    mOperand->dump(depth + 1);
}

ConcatExpr::ConcatExpr() : ExprNode(TypeList::stringType()) {}

void ConcatExpr::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "ConcatExpr" << std::endl;
    mOperands.dump(depth + 1);
}
