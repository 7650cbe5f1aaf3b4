/*
 * Replaces an arithmetic node over two numeric constants with one new constant. The operator and
 * result type choose the new constant's kind, and that constant's add, multiply or divide computes
 * its value.
 */
#include "language/ExprFolding.h"

#include <memory>

#include "language/ExprConst.h"
#include "language/TreeArena.h"
#include "language/Types.h"

namespace {

const ConstExpr* numericConstant(const ExprNode* node)
{
    // Both the static type and the node class must be those of a numeric constant, so a variable
    // or computed value of numeric type is not folded.
    if (node == nullptr || node->getType() == nullptr || !node->getType()->isNumeric())
        return nullptr;
    if (dynamic_cast<const IntConst*>(node) == nullptr && dynamic_cast<const FloatConst*>(node) == nullptr)
        return nullptr;
    return static_cast<const ConstExpr*>(node);
}

// A negated copy, so that a subtraction leaves its operand (perhaps a named constant's
// value) as it was.
std::unique_ptr<ConstExpr> negatedCopy(const ConstExpr& constant)
{
    std::unique_ptr<ConstExpr> copy;
    if (const auto* integer = dynamic_cast<const IntConst*>(&constant))
        copy = std::make_unique<IntConst>(integer->getValue());
    else
        copy = std::make_unique<FloatConst>(static_cast<const FloatConst&>(constant).getValue());
    copy->negate();
    return copy;
}

} // namespace

ConstExpr* foldConstants(TreeArena& arena, char op, TypeInfo* resultType, ExprNode* left, ExprNode* right)
{
    const ConstExpr* l = numericConstant(left);
    const ConstExpr* r = numericConstant(right);
    if (l == nullptr || r == nullptr || resultType == nullptr)
        return nullptr;
    // Division ignores resultType and always makes a Float: 1 / 4 folds to 0.25.
    if (op == '/') {
        auto* quotient = arena.make<FloatConst>(0.0f);
        quotient->divide(*l, *r);
        return quotient;
    }
    ConstExpr* result = nullptr;
    if (resultType->isInteger())
        result = arena.make<IntConst>(0);
    else if (resultType->isFloat())
        result = arena.make<FloatConst>(0.0f);
    else
        return nullptr;
    switch (op) {
    case '+':
        result->add(*l, *r);
        break;
    case '-':
        // Subtraction is addition of a negated copy: 5 - 3 folds as 5 + (-3) = 2.
        result->add(*l, *negatedCopy(*r));
        break;
    case '*':
        result->multiply(*l, *r);
        break;
    default:
        return nullptr;
    }
    return result;
}
