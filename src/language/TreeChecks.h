#pragma once
// The checks that the grammar's reductions make before they build a node, and the typing
// of operators: each answers the compile error it found (message key and named
// arguments) for the reduction to report, and builds what the rules say is built.

#include <optional>
#include <string>
#include <utility>
#include <vector>

class BodyNode;
class ExprNode;
class ProcSymbol;
class StmtNode;
class TreeArena;
class TypeInfo;

// A compile error found while building the tree.
struct TreeError {
    std::string key;
    std::vector<std::pair<std::string, std::string>> args;
};
using TreeCheck = std::optional<TreeError>;

// A type's name as the messages print it; "none" for a value without a type (a SUB's call,
// or an operand refused earlier), so that no message reads "not a .".
std::string typeNameOf(const TypeInfo* type);

// Statements --------------------------------------------------------------------------

// INCOMPATIBLE_ASSIGNMENT (lefttype, righttype) unless the target's type accepts the value's.
TreeCheck checkAssignment(TypeInfo* targetType, TypeInfo* valueType);
// WRONG_ARG_COUNT (procname, found, needs) unless the counts agree.
TreeCheck checkArgumentCount(const ProcSymbol& proc, size_t found);
// INVALID_EXEC (type) unless the lvalue holds a handler.
TreeCheck checkExec(TypeInfo* handlerType);
// INVALID_ARRAY_SIZE (type, name) unless the size is numeric.
TreeCheck checkArraySize(TypeInfo* sizeType, const std::string& arrayName);
// STEP_CANT_BE_ZERO when the step is a constant zero.
TreeCheck checkForStep(const ExprNode* step);
// INCOMPATIBLE_TYPES (operator: the FOR keyword as written) unless the variable, the start,
// the final value and the step (null when absent) are all numeric.
TreeCheck checkForParts(TypeInfo* variable, TypeInfo* start, TypeInfo* final, const ExprNode* step,
                        const std::string& forText);
// INCOMPATIBLE_TYPES (operator: the CASE keyword as written) unless the value can be
// compared with the SELECT's selector.
TreeCheck checkCaseValue(TypeInfo* selectorType, TypeInfo* valueType, const std::string& caseText);
// INCOMPATIBLE_TYPES (operator: the HBOUND keyword as written) unless the operand is an array.
TreeCheck checkHighBound(TypeInfo* operandType, const std::string& hboundText);
// ILLEGAL_CONDITION_TYPE (type) unless the condition is an Integer or a Boolean.
TreeCheck checkCondition(TypeInfo* conditionType);
// Appends the statement to the open body in every case; CANT_CALL_SUPER_INIT_HERE (class,
// proc) for a call of init on SUPER that the body does not accept, CANT_CALL_INIT for any
// other call of an init procedure.
TreeCheck appendStatement(BodyNode& body, StmtNode& statement, const std::string& className,
                          const std::string& procName);
// The innermost open control statement whose opening keyword is exactly word (searched
// from the top of the stack, the last element), or null: INVALID_EXIT (type).
StmtNode* findExitTarget(const std::vector<StmtNode*>& controlStack, const std::string& word, TreeCheck& error);

// Operators ---------------------------------------------------------------------------

// The node an operator reduction builds, with its type; after an error the node and type
// are what the reduction keeps (the left operand's for a two-operand operator, none after
// a refused unary minus).
struct TypedNode {
    ExprNode* node = nullptr;
    TypeInfo* type = nullptr;
    TreeCheck error;
};

enum class Arithmetic { Plus, Minus, Times, Divide, IntegerDivide, Mod, Power };
enum class Comparison { Eq, Neq, Lt, Le, Ge, Gt };
enum class Chain { And, Or, Xor, Concat };

// operatorText is the operator as written, the argument of INCOMPATIBLE_TYPES. Constant
// operands of +, -, * and / are folded into one constant.
TypedNode buildArithmetic(TreeArena& arena, Arithmetic op, const std::string& operatorText, ExprNode* left,
                          ExprNode* right);
// A constant is negated in place (INVALID_SIGN_CHANGE when it cannot be); a named
// constant's value must be copied by the caller first.
TypedNode buildNegation(TreeArena& arena, ExprNode* operand);
TypedNode buildNot(TreeArena& arena, const std::string& operatorText, ExprNode* operand);
TypedNode buildComparison(TreeArena& arena, Comparison op, const std::string& operatorText, ExprNode* left,
                          ExprNode* right);
// The first two operands of an AND, OR, XOR or & chain; & joins strings only (a number
// is turned into one with STR first).
TypedNode startChain(TreeArena& arena, Chain op, const std::string& operatorText, ExprNode* left, ExprNode* right);
// A further operand appended to a chain that startChain built.
TreeCheck extendChain(ExprNode* chain, TypeInfo* chainType, const std::string& operatorText, ExprNode* operand);
