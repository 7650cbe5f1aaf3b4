// Reduction actions of expressions: operators with their type rules and constant folding,
// the OR, AND, XOR and & chains, built-in calls and HBOUND.

#include "language/BuiltIns.h"
#include "language/ExprCall.h"
#include "language/ExprConst.h"
#include "language/ExprFolding.h"
#include "language/ExprObject.h"
#include "language/ExprOps.h"
#include "language/InternalError.h"
#include "language/QelParser.h"
#include "language/Types.h"
#include "language/parser/QelYaccClass.h"
#include "language/parser/Qelred.h"
#include "language/parser/QelredSupport.h"
#include "language/parser/Tokens.h"
#include "util/XMsg.h"

namespace qelred {

namespace {

void incompatible(QelYaccClass& parser, const std::string& op)
{
    parser.reportError(XMsg("INCOMPATIBLE_TYPES", xargHelper<std::string>("operator", op)).str());
}

// Both operands carry an expression and a type; after an earlier error one may not, and
// the operator is then passed over (the element keeps the left operand).
bool haveOperands(Element* e0, Element* e2)
{
    return expression(e0) != nullptr && expression(e2) != nullptr && e0->type != nullptr && e2->type != nullptr;
}

Element* setExpression(Element* element, ExprNode* node)
{
    element->node = node;
    element->type = node->getType();
    return element;
}

template <class T>
NaryCondExpr* makeChain(TypeInfo* type)
{
    return arena().make<T>(type);
}

} // namespace

// 124 to 129: expr -> expr ('=' | NE | LT | GT | LE | GE) expr
Element* comparison(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, int32_t op)
{
    parser.result(e0);
    if (!haveOperands(e0, e2))
        return e0;
    TypeInfo* compared = e0->type->comparableWith(e2->type);
    if (compared == nullptr) {
        incompatible(parser, e1->lexeme.text);
        return e0;
    }
    ExprNode* left = expression(e0);
    ExprNode* right = expression(e2);
    ExprNode* node = nullptr;
    switch (op) {
    case qeltok::Equal: node = arena().make<EqExpr>(compared, left, right); break;
    case qeltok::NE: node = arena().make<NeqExpr>(compared, left, right); break;
    case qeltok::LT: node = arena().make<LtExpr>(compared, left, right); break;
    case qeltok::GT: node = arena().make<GtExpr>(compared, left, right); break;
    case qeltok::LE: node = arena().make<LeExpr>(compared, left, right); break;
    default: node = arena().make<GeExpr>(compared, left, right); break;
    }
    return setExpression(e0, node);
}

// 130 to 132: expr -> expr ('+' | '-' | '*') expr
Element* arithmetic(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, char op)
{
    parser.result(e0);
    if (!haveOperands(e0, e2))
        return e0;
    TypeInfo* result = e0->type->arithmeticResult(e2->type);
    if (result == nullptr || !result->isNumeric()) {
        incompatible(parser, e1->lexeme.text);
        return e0;
    }
    ExprNode* left = expression(e0);
    ExprNode* right = expression(e2);
    if (left->isConstant() && right->isConstant()) {
        if (ConstExpr* folded = foldConstants(arena(), op, result, left, right))
            return setExpression(e0, folded);
    }
    ExprNode* node = nullptr;
    if (op == '+')
        node = arena().make<PlusExpr>(result, left, right);
    else if (op == '-')
        node = arena().make<MinusExpr>(result, left, right);
    else
        node = arena().make<TimesExpr>(result, left, right);
    return setExpression(e0, node);
}

// 133 to 136: expr -> expr ('/' | IntegerDiv | Mod | '^') expr
Element* division(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, int32_t op)
{
    parser.result(e0);
    if (!haveOperands(e0, e2))
        return e0;
    if (!e0->type->isNumeric() || !e2->type->isNumeric()) {
        incompatible(parser, e1->lexeme.text);
        return e0;
    }
    ExprNode* left = expression(e0);
    ExprNode* right = expression(e2);
    if (op == qeltok::Slash && left->isConstant() && right->isConstant()) {
        if (ConstExpr* folded = foldConstants(arena(), '/', TypeList::floatType(), left, right))
            return setExpression(e0, folded);
    }
    ExprNode* node = nullptr;
    if (op == qeltok::Slash)
        node = arena().make<DivExpr>(left, right);
    else if (op == qeltok::IntegerDiv)
        node = arena().make<IDivExpr>(left, right);
    else if (op == qeltok::Mod)
        node = arena().make<ModExpr>(left, right);
    else
        node = arena().make<ExpExpr>(left, right);
    return setExpression(e0, node);
}

// 137: expr -> '-' expr
Element* negation(QelYaccClass& parser, Element* e0, Element* e1)
{
    parser.result(e0);
    ExprNode* operand = expression(e1);
    if (operand == nullptr || e1->type == nullptr)
        return e0;
    if (operand->isConstant()) {
        auto* constant = dynamic_cast<ConstExpr*>(operand);
        if (constant != nullptr && constant->negate())
            return parser.result(e1);
        parser.reportError(XMsg("INVALID_SIGN_CHANGE").str());
        return e0;
    }
    if (!e1->type->isNumeric()) {
        incompatible(parser, "Unary Minus");
        return e0;
    }
    return setExpression(e0, arena().make<NegExpr>(operand));
}

// 138: expr -> Not expr
Element* logicalNot(QelYaccClass& parser, Element* e0, Element* e1)
{
    parser.result(e0);
    ExprNode* operand = expression(e1);
    if (operand == nullptr || e1->type == nullptr)
        return e0;
    if (!e1->type->isIntegerOrBoolean()) {
        incompatible(parser, e0->lexeme.text);
        return e0;
    }
    return setExpression(e0, arena().make<NotExpr>(e1->type, operand));
}

// 141: concat_chain -> operand '&' operand; 140: concat_chain -> concat_chain '&' operand
Element* concatenation(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, bool extend)
{
    parser.result(e0);
    if (!haveOperands(e0, e2))
        return e0;
    if (extend) {
        auto* chain = dynamic_cast<ConcatExpr*>(e0->node);
        if (!QEL_CHECK(chain != nullptr, "catExpr"))
            return e0;
        if (!e2->type->isString()) {
            incompatible(parser, e1->lexeme.text);
            return e0;
        }
        chain->addOperand(expression(e2));
        return e0;
    }
    if (e0->type->arithmeticResult(e2->type) == nullptr) {
        incompatible(parser, e1->lexeme.text);
        return e0;
    }
    auto* chain = arena().make<ConcatExpr>();
    chain->addOperand(expression(e0));
    chain->addOperand(expression(e2));
    return setExpression(e0, chain);
}

// 143 to 150: or_chain, and_chain, xor_chain -> operand op operand | chain op operand
Element* logicalChain(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, int32_t op, bool extend)
{
    parser.result(e0);
    if (!haveOperands(e0, e2))
        return e0;
    TypeInfo* result = e0->type->logicalResult(e2->type);
    if (result == nullptr) {
        incompatible(parser, e1->lexeme.text);
        return e0;
    }
    if (extend) {
        auto* chain = dynamic_cast<NaryCondExpr*>(e0->node);
        if (QEL_CHECK(chain != nullptr, "expr"))
            chain->addOperand(expression(e2));
        return e0;
    }
    NaryCondExpr* chain = op == qeltok::Or    ? makeChain<OrExpr>(result)
                          : op == qeltok::And ? makeChain<AndExpr>(result)
                                              : makeChain<XorExpr>(result);
    chain->addOperand(expression(e0));
    chain->addOperand(expression(e2));
    return setExpression(e0, chain);
}

// 179: expr -> HBOUND '(' expr ')'
Element* highBound(QelYaccClass& parser, Element* e0, Element* e2)
{
    parser.result(e0);
    ExprNode* array = expression(e2);
    if (!QEL_CHECK(array != nullptr, "expr"))
        return e0;
    e0->node = arena().make<HboundExpr>(array);
    e0->type = TypeList::integerType();
    return e0;
}

// 154 to 176: expr -> keyword '(' arguments ')'
Element* builtInCall(QelYaccClass& parser, Element* e0, const std::vector<Element*>& arguments)
{
    parser.result(e0);
    const char* keyword = tokenToConstChar(e0->lexeme.token);
    const BuiltInSignature* signature = findBuiltInSignature(keyword, static_cast<int>(arguments.size()));
    if (signature == nullptr) {
        // The grammar takes one to three arguments for every keyword.
        unsigned needs = 0;
        for (const BuiltInSignature& known : builtInSignatures())
            if (std::string(known.keyword) == keyword)
                needs = static_cast<unsigned>(known.sourceArguments);
        const int32_t found = static_cast<int32_t>(arguments.size());
        parser.reportError(XMsg("WRONG_ARG_COUNT", xargHelper<std::string>("procname", e0->lexeme.text),
                                xargHelper<int32_t>("found", found), xargHelper<unsigned>("needs", needs))
                               .str());
        return e0;
    }
    std::vector<ExprNode*> nodes;
    for (Element* argument : arguments)
        nodes.push_back(expression(argument));
    return setExpression(e0, makeBuiltInCall(arena(), *signature, nodes));
}

} // namespace qelred
