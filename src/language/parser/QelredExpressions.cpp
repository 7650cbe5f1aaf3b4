// Reduction actions of expressions: operators with their type rules and constant folding,
// the OR, AND, XOR and & chains, built-in calls and HBOUND.

#include "language/BuiltIns.h"
#include "language/ExprCall.h"
#include "language/ExprConst.h"
#include "language/ExprObject.h"
#include "language/TreeChecks.h"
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

// Both operands carry an expression; after an earlier error one may not, and the operator
// is then passed over (the element keeps the left operand).
bool haveOperands(Element* e0, Element* e2)
{
    return expression(e0) != nullptr && expression(e2) != nullptr;
}

// Takes the built node (or, after an error, what the rules keep) into the element.
Element* take(QelYaccClass& parser, Element* element, const TypedNode& built)
{
    reportCheck(parser, built.error);
    if (built.node != nullptr) {
        element->node = built.node;
        element->type = built.type;
    }
    return element;
}

Comparison comparisonOf(int32_t op)
{
    switch (op) {
    case qeltok::Equal: return Comparison::Eq;
    case qeltok::NE: return Comparison::Neq;
    case qeltok::LT: return Comparison::Lt;
    case qeltok::GT: return Comparison::Gt;
    case qeltok::LE: return Comparison::Le;
    default: return Comparison::Ge;
    }
}

Arithmetic arithmeticOf(int32_t op)
{
    switch (op) {
    case qeltok::Plus: return Arithmetic::Plus;
    case qeltok::Minus: return Arithmetic::Minus;
    case qeltok::Star: return Arithmetic::Times;
    case qeltok::Slash: return Arithmetic::Divide;
    case qeltok::IntegerDiv: return Arithmetic::IntegerDivide;
    case qeltok::Mod: return Arithmetic::Mod;
    default: return Arithmetic::Power;
    }
}

Chain chainOf(int32_t op)
{
    switch (op) {
    case qeltok::Or: return Chain::Or;
    case qeltok::And: return Chain::And;
    case qeltok::Xor: return Chain::Xor;
    default: return Chain::Concat;
    }
}

} // namespace

// 124 to 129: expr -> expr ('=' | NE | LT | GT | LE | GE) expr
Element* comparison(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, int32_t op)
{
    parser.result(e0);
    if (!haveOperands(e0, e2))
        return e0;
    return take(parser, e0,
                buildComparison(arena(), comparisonOf(op), e1->lexeme.text, expression(e0), expression(e2)));
}

// 130 to 136: expr -> expr ('+' | '-' | '*' | '/' | IntegerDiv | Mod | '^') expr
Element* arithmetic(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, int32_t op)
{
    parser.result(e0);
    refuseLimitLiteral(parser, e0);
    refuseLimitLiteral(parser, e2);
    if (!haveOperands(e0, e2))
        return e0;
    return take(parser, e0,
                buildArithmetic(arena(), arithmeticOf(op), e1->lexeme.text, expression(e0), expression(e2)));
}

// 137: expr -> '-' expr
Element* negation(QelYaccClass& parser, Element* e0, Element* e1)
{
    parser.result(e0);
    e1->limitLiteral = false; // -2147483648: this minus is the one it was read after
    if (expression(e1) == nullptr)
        return e0;
    return take(parser, e0, buildNegation(arena(), expression(e1)));
}

// 138: expr -> Not expr
Element* logicalNot(QelYaccClass& parser, Element* e0, Element* e1)
{
    parser.result(e0);
    if (expression(e1) == nullptr)
        return e0;
    return take(parser, e0, buildNot(arena(), e0->lexeme.text, expression(e1)));
}

// 140, 141, 143 to 150: the &, OR, AND and XOR chains: operand op operand starts one,
// chain op operand extends it
Element* chain(QelYaccClass& parser, Element* e0, Element* e1, Element* e2, int32_t op, bool extend)
{
    parser.result(e0);
    if (!haveOperands(e0, e2))
        return e0;
    if (extend) {
        reportCheck(parser, extendChain(expression(e0), e0->type, e1->lexeme.text, expression(e2)));
        return e0;
    }
    return take(parser, e0, startChain(arena(), chainOf(op), e1->lexeme.text, expression(e0), expression(e2)));
}

// 179: expr -> HBOUND '(' expr ')'
Element* highBound(QelYaccClass& parser, Element* e0, Element* e2)
{
    parser.result(e0);
    ExprNode* array = expression(e2);
    if (!QEL_CHECK(array != nullptr, "expr"))
        return e0;
    reportCheck(parser, checkHighBound(array->getType(), e0->lexeme.text));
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
    FuncExpr* call = makeBuiltInCall(arena(), *signature, nodes);
    // Each argument must suit its parameter as in an assignment: str(true) would hand the
    // machine a Boolean where it reads a Float. An argument left out was reported already.
    if (call->getArgs() != nullptr && call->getArgs()->size() == call->getProc()->getParameters().size())
        checkArguments(parser, *call->getProc(), call->getArgs());
    e0->node = call;
    e0->type = call->getType();
    return e0;
}

} // namespace qelred
