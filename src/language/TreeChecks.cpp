/*
 * Holds the type and structure checks, and the expression builders, that turn parsed statements
 * and operators into tree nodes. A TreeCheck is empty when the construct is accepted and otherwise
 * holds a TreeError: a message key with named arguments. Builders make their nodes in the
 * TreeArena and answer a TypedNode of node, type and optional error. A refused two-operand
 * operator still answers its left operand so the caller can go on with a usable expression.
 * Constant operands of +, -, * and / are folded when foldConstants manages it.
 */
#include "language/TreeChecks.h"

#include "language/ExprFolding.h"
#include "language/ExprConst.h"
#include "language/ExprOps.h"
#include "language/StmtNodes.h"
#include "language/Symbol.h"
#include "language/TreeArena.h"
#include "language/Types.h"

std::string typeNameOf(const TypeInfo* type)
{
    // A missing type becomes "none", so every message argument has text.
    return type != nullptr ? type->getName() : std::string("none");
}

namespace {

TreeError incompatibleTypes(const std::string& operatorText)
{
    return {"INCOMPATIBLE_TYPES", {{"operator", operatorText}}};
}

bool isNumeric(const TypeInfo* type)
{
    return type != nullptr && type->isNumeric();
}

// The left operand kept after a refused two-operand operator.
TypedNode refused(ExprNode* left, const std::string& operatorText)
{
    // The caller keeps left in place of the whole expression; a null left gives a null type.
    return {left, left != nullptr ? left->getType() : nullptr, incompatibleTypes(operatorText)};
}

TypedNode built(ExprNode* node)
{
    return {node, node->getType(), std::nullopt};
}

} // namespace

// Statements --------------------------------------------------------------------------

TreeCheck checkAssignment(TypeInfo* targetType, TypeInfo* valueType)
{
    // Accepted only when the target type names a type it can take the value as; a missing target
    // type is refused.
    if (targetType != nullptr && targetType->assignableFrom(valueType) != nullptr)
        return std::nullopt;
    return TreeError{"INCOMPATIBLE_ASSIGNMENT", {{"lefttype", typeNameOf(targetType)}, {"righttype", typeNameOf(valueType)}}};
}

TreeCheck checkArgumentCount(const ProcSymbol& proc, size_t found)
{
    const size_t needs = proc.getParameters().size();
    // The count must match exactly: two parameters with three arguments gives found "3", needs
    // "2".
    if (found == needs)
        return std::nullopt;
    return TreeError{"WRONG_ARG_COUNT",
                     {{"procname", proc.getName()}, {"found", std::to_string(found)}, {"needs", std::to_string(needs)}}};
}

TreeCheck checkExec(TypeInfo* handlerType)
{
    if (handlerType != nullptr && handlerType->isHandler())
        return std::nullopt;
    return TreeError{"INVALID_EXEC", {{"type", typeNameOf(handlerType)}}};
}

TreeCheck checkArraySize(TypeInfo* sizeType, const std::string& arrayName)
{
    if (isNumeric(sizeType))
        return std::nullopt;
    return TreeError{"INVALID_ARRAY_SIZE", {{"type", typeNameOf(sizeType)}, {"name", arrayName}}};
}

TreeCheck checkForStep(const ExprNode* step)
{
    // A missing step is accepted here; its type is checked in checkForParts.
    if (step != nullptr && step->isZero())
        return TreeError{"STEP_CANT_BE_ZERO", {}};
    return std::nullopt;
}

TreeCheck checkForParts(TypeInfo* variable, TypeInfo* start, TypeInfo* final, const ExprNode* step,
                        const std::string& forText)
{
    // A null step means no STEP clause and passes; otherwise all four parts must be numeric.
    if (isNumeric(variable) && isNumeric(start) && isNumeric(final) && (step == nullptr || isNumeric(step->getType())))
        return std::nullopt;
    return incompatibleTypes(forText);
}

TreeCheck checkCaseValue(TypeInfo* selectorType, TypeInfo* valueType, const std::string& caseText)
{
    if (selectorType != nullptr && selectorType->comparableWith(valueType) != nullptr)
        return std::nullopt;
    return incompatibleTypes(caseText);
}

TreeCheck checkHighBound(TypeInfo* operandType, const std::string& hboundText)
{
    if (operandType != nullptr && operandType->isArray())
        return std::nullopt;
    return incompatibleTypes(hboundText);
}

TreeCheck checkCondition(TypeInfo* conditionType)
{
    // A missing condition type is refused, like any type that is neither integer nor boolean.
    if (conditionType != nullptr && conditionType->isIntegerOrBoolean())
        return std::nullopt;
    return TreeError{"ILLEGAL_CONDITION_TYPE", {{"type", typeNameOf(conditionType)}}};
}

TreeCheck appendStatement(BodyNode& body, StmtNode& statement, const std::string& className,
                          const std::string& procName)
{
    TreeCheck error;
    // The statement is appended even when refused, so the body keeps every parsed statement. Super
    // init calls depend on the body accepting them; any other init call is always refused.
    if (statement.isSuperInitCall()) {
        if (!body.acceptSuperInitCall())
            error = TreeError{"CANT_CALL_SUPER_INIT_HERE", {{"class", className}, {"proc", procName}}};
    } else if (statement.isInitCall()) {
        error = TreeError{"CANT_CALL_INIT", {}};
    }
    body.addLast(&statement);
    return error;
}

StmtNode* findExitTarget(const std::vector<StmtNode*>& controlStack, const std::string& word, TreeCheck& error)
{
    // Searches from the innermost construct outwards, so an exit inside nested loops leaves the
    // closest one labelled word; null entries are skipped. On success error is left as it was.
    for (auto it = controlStack.rbegin(); it != controlStack.rend(); ++it)
        if (*it != nullptr && (*it)->label == word)
            return *it;
    // No enclosing construct has that label: the error is set and null answered.
    error = TreeError{"INVALID_EXIT", {{"type", word}}};
    return nullptr;
}

// Operators ---------------------------------------------------------------------------

TypedNode buildArithmetic(TreeArena& arena, Arithmetic op, const std::string& operatorText, ExprNode* left,
                          ExprNode* right)
{
    TypeInfo* leftType = left->getType();
    TypeInfo* rightType = right->getType();
    // Folding is tried only when both operands are constant.
    const bool constants = left->isConstant() && right->isConstant();
    switch (op) {
    case Arithmetic::Plus:
    case Arithmetic::Minus:
    case Arithmetic::Times: {
        // The result type comes from the left type; a missing left type or a non-numeric result
        // refuses the operator.
        TypeInfo* result = leftType != nullptr ? leftType->arithmeticResult(rightType) : nullptr;
        if (!isNumeric(result))
            return refused(left, operatorText);
        const char symbol = op == Arithmetic::Plus ? '+' : op == Arithmetic::Minus ? '-' : '*';
        // foldConstants may answer null, in which case an ordinary node is built below.
        if (constants)
            if (ExprNode* folded = foldConstants(arena, symbol, result, left, right))
                return built(folded);
        if (op == Arithmetic::Plus)
            return built(arena.make<PlusExpr>(result, left, right));
        if (op == Arithmetic::Minus)
            return built(arena.make<MinusExpr>(result, left, right));
        return built(arena.make<TimesExpr>(result, left, right));
    }
    default:
        break;
    }
    // Division, integer division, modulo and exponent need each operand numeric but take no common
    // result type.
    if (!isNumeric(leftType) || !isNumeric(rightType))
        return refused(left, operatorText);
    switch (op) {
    case Arithmetic::Divide:
        // Division folds with the float type, so a folded quotient is float even for two integer
        // constants. Integer division and modulo are never folded.
        if (constants)
            if (ExprNode* folded = foldConstants(arena, '/', TypeList::floatType(), left, right))
                return built(folded);
        return built(arena.make<DivExpr>(left, right));
    case Arithmetic::IntegerDivide:
        return built(arena.make<IDivExpr>(left, right));
    case Arithmetic::Mod:
        return built(arena.make<ModExpr>(left, right));
    // Any operator not named above builds an exponent node.
    default:
        return built(arena.make<ExpExpr>(left, right));
    }
}

TypedNode buildNegation(TreeArena& arena, ExprNode* operand)
{
    // A constant operand is negated in place and the same node answered.
    if (auto* constant = dynamic_cast<ConstExpr*>(operand)) {
        if (constant->negate())
            return built(constant);
        // Unlike refused, no node is kept when a constant cannot change sign.
        return {nullptr, nullptr, TreeError{"INVALID_SIGN_CHANGE", {}}};
    }
    if (!isNumeric(operand->getType()))
        return {nullptr, nullptr, incompatibleTypes("Unary Minus")};
    // Only a non-constant numeric operand gets its own negation node.
    return built(arena.make<NegExpr>(operand));
}

TypedNode buildNot(TreeArena& arena, const std::string& operatorText, ExprNode* operand)
{
    TypeInfo* type = operand->getType();
    // NOT keeps its operand's type, so it needs integer or boolean.
    if (type == nullptr || !type->isIntegerOrBoolean())
        return {nullptr, nullptr, incompatibleTypes(operatorText)};
    return built(arena.make<NotExpr>(type, operand));
}

TypedNode buildComparison(TreeArena& arena, Comparison op, const std::string& operatorText, ExprNode* left,
                          ExprNode* right)
{
    TypeInfo* leftType = left->getType();
    // The node is built with the type both operands compare as; no such type refuses the
    // comparison.
    TypeInfo* compareType = leftType != nullptr ? leftType->comparableWith(right->getType()) : nullptr;
    if (compareType == nullptr)
        return refused(left, operatorText);
    switch (op) {
    case Comparison::Eq:
        return built(arena.make<EqExpr>(compareType, left, right));
    case Comparison::Neq:
        return built(arena.make<NeqExpr>(compareType, left, right));
    case Comparison::Lt:
        return built(arena.make<LtExpr>(compareType, left, right));
    case Comparison::Le:
        return built(arena.make<LeExpr>(compareType, left, right));
    case Comparison::Ge:
        return built(arena.make<GeExpr>(compareType, left, right));
    default:
        return built(arena.make<GtExpr>(compareType, left, right));
    }
}

TypedNode startChain(TreeArena& arena, Chain op, const std::string& operatorText, ExprNode* left, ExprNode* right)
{
    TypeInfo* leftType = left->getType();
    if (op == Chain::Concat) {
        // The machine's concatenation reads string lengths: any other operand would fail at run time.
        const TypeInfo* rightType = right->getType();
        // Both sides must be strings, checked for null first.
        if (leftType == nullptr || !leftType->isString() || rightType == nullptr || !rightType->isString())
            return refused(left, operatorText);
        auto* concat = arena.make<ConcatExpr>();
        concat->addOperand(left);
        concat->addOperand(right);
        return built(concat);
    }
    // AND, OR and XOR take the type the two operands combine to.
    TypeInfo* type = leftType != nullptr ? leftType->logicalResult(right->getType()) : nullptr;
    if (type == nullptr)
        return refused(left, operatorText);
    NaryCondExpr* chain = nullptr;
    if (op == Chain::And)
        chain = arena.make<AndExpr>(type);
    else if (op == Chain::Or)
        chain = arena.make<OrExpr>(type);
    else
        chain = arena.make<XorExpr>(type);
    // The chain starts with two operands; extendChain adds any later ones.
    chain->addOperand(left);
    chain->addOperand(right);
    return built(chain);
}

TreeCheck extendChain(ExprNode* chain, TypeInfo* chainType, const std::string& operatorText, ExprNode* operand)
{
    TypeInfo* operandType = operand->getType();
    // A concatenation accepts only string operands; a refused operand leaves the chain as it was.
    if (auto* concat = dynamic_cast<ConcatExpr*>(chain)) {
        if (operandType == nullptr || !operandType->isString())
            return incompatibleTypes(operatorText);
        concat->addOperand(operand);
        return std::nullopt;
    }
    auto* logical = dynamic_cast<NaryCondExpr*>(chain);
    // A chain that is neither concatenation nor logical, or a missing chain type, refuses the
    // operand; the chain type comes from the caller, not from the node.
    if (logical == nullptr || chainType == nullptr || chainType->logicalResult(operandType) == nullptr)
        return incompatibleTypes(operatorText);
    logical->addOperand(operand);
    return std::nullopt;
}
