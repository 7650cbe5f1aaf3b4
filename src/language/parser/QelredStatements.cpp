// Reduction actions of statements: statements are added to the innermost open structure
// as they are parsed; structures push their node at their head and pop it at their end.

#include "language/ExprCall.h"
#include "language/ExprLvalue.h"
#include "language/ExprObject.h"
#include "language/ExprOps.h"
#include "language/InternalError.h"
#include "language/QelParser.h"
#include "language/StmtNodes.h"
#include "language/TreeChecks.h"
#include "language/TreeProlog.h"
#include "language/Symbol.h"
#include "language/SymbolTable.h"
#include "language/Types.h"
#include "language/parser/GrammarState.h"
#include "language/parser/QelYaccClass.h"
#include "language/parser/Qelred.h"
#include "language/parser/QelredSupport.h"
#include "language/parser/Tokens.h"
#include "util/XMsg.h"

namespace qelred {

namespace {

// Yields an empty string when the table is null or has no owner, so callers can pass a missing
// parent scope straight through.
std::string ownerName(SymbolTable* table)
{
    Symbol* owner = table != nullptr ? table->getOwner() : nullptr;
    return owner != nullptr ? owner->getName() : std::string();
}

} // namespace

// 69: stmt_list -> stmt_list stmt; 70: stmt_list -> stmt
void addStatement(QelYaccClass& parser, Element* element)
{
    // A null node comes from an earlier error or from an EOL-only statement, whose action clears
    // its node, so nothing is appended.
    TreeNode* node = element != nullptr ? element->node : nullptr;
    if (node == nullptr)
        return;
    // Tracing happens only when a trace stream is set; "NULL" is printed when no structure is
    // open.
    if (!parserTrace().isNull())
        parserTrace() << "Adding " << dumpTypeName(*node) << " to "
                      << (controlStack().top() != nullptr ? dumpTypeName(*controlStack().top()) : std::string("NULL"))
                      << std::endl;
    // A node that is not a statement is dropped here without any error being reported.
    auto* statement = dynamic_cast<StmtNode*>(node);
    if (statement == nullptr)
        return;
    // Statements go into the body of the innermost open structure on the control stack; with no
    // open body the statement is dropped.
    BodyNode* body = controlStack().currentBody();
    if (body == nullptr)
        return;
    parser.result(element);
    SymbolTable* scope = scopeStack().top();
    // The owner names of the current scope's parent and of the scope itself go to appendStatement;
    // any check it returns is reported as a non-fatal error, and the statement is not withdrawn.
    reportCheck(parser, appendStatement(*body, *statement, ownerName(scope != nullptr ? scope->getParent() : nullptr),
                                        ownerName(scope)));
}

// 73: stmt -> EOL
Element* emptyStatement(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    // Clearing the node makes addStatement skip this element.
    e0->node = nullptr;
    return e0;
}

// 75: local_decl -> ID AS type; 76: local_decl -> ID '(' expr ')' AS type
Element* localDeclaration(QelYaccClass& parser, Element* e0, Element* size, Element* type)
{
    parser.result(e0);
    SymbolTable* scope = scopeStack().top();
    if (scope == nullptr)
        return e0;
    // A plain declaration produces no statement; only an array declaration with a valid size
    // leaves a node, the allocation, for addStatement to append.
    e0->node = nullptr;
    if (size == nullptr) {
        // Rule 75 has no size element, so the scope adopts a scalar symbol marked LocalID.
        scope->adopt(std::make_unique<VarSymbol>(e0->lexeme.text, type->type, qeltok::LocalID));
        return e0;
    }
    ArraySymbol* array = scope->adopt(std::make_unique<ArraySymbol>(e0->lexeme.text, type->type, qeltok::LocalID));
    // The size expression is taken before the checks and may be null after an earlier error in it.
    ExprNode* count = expression(size);
    // A null result from adopt skips the allocation entirely.
    if (array == nullptr)
        return e0;
    // When the size type is rejected or the size expression is missing, the symbol stays declared
    // but no allocation statement is produced.
    if (reportCheck(parser, checkArraySize(size->type, e0->lexeme.text)) || count == nullptr)
        return e0;
    // The allocation targets a VarLvalue naming the new array and uses the size expression as its
    // element count; this node is the statement appended to the body.
    e0->node = makeArrayAllocation(arena(), arena().make<VarLvalue>(array), *array, count);
    return e0;
}

// 77: assignment -> lvalue '=' expr
Element* assignment(QelYaccClass& parser, Element* e0, Element* e2)
{
    parser.result(e0);
    // Only an lvalue on the left can be assigned; a missing type on either side means an earlier
    // error, and no SetNode is built.
    auto* target = dynamic_cast<LvalueExpr*>(e0->node);
    if (e0->type == nullptr || e2->type == nullptr || target == nullptr)
        return e0;
    // The check takes the destination type first and the value type second, the same order
    // checkArguments uses for parameter and argument.
    if (reportCheck(parser, checkAssignment(e0->type, e2->type)))
        return e0;
    ExprNode* value = expression(e2);
    // A value with a type but no expression node fails the internal check and leaves no
    // assignment.
    if (!QEL_CHECK(value != nullptr, "valueNode"))
        return e0;
    e0->node = arena().make<SetNode>(target, value);
    return e0;
}

// 78: call_stmt -> CALL proc_ref args
Element* callStatement(QelYaccClass& parser, Element* e1, Element* e2)
{
    parser.result(e1);
    // Only a procedure symbol can be called; for anything else the element is returned untouched.
    auto* proc = dynamic_cast<ProcSymbol*>(e1->symbol);
    if (proc == nullptr)
        return e1;
    // Without an argument element or list, checkArguments checks the procedure's parameter count
    // against zero.
    auto* args = e2 != nullptr ? dynamic_cast<ExprList*>(e2->node) : nullptr;
    // Argument errors are reported, but the call node is still built.
    checkArguments(parser, *proc, args);
    // The call wraps a FuncExpr built from the procedure, the expression of the procedure
    // reference and the argument list.
    e1->node = arena().make<CallNode>(FuncExpr(proc, expression(e1), args));
    return e1;
}

// 79: exec_stmt -> EXEC lvalue
Element* execStatement(QelYaccClass& parser, Element* e1)
{
    parser.result(e1);
    auto* handler = dynamic_cast<LvalueExpr*>(e1->node);
    // A rejected type or a target that is not an lvalue clears the node, so addStatement adds
    // nothing.
    if (reportCheck(parser, checkExec(e1->type)) || handler == nullptr) {
        e1->node = nullptr;
        return e1;
    }
    // The statement calls indirectly through the value held in the handler lvalue.
    e1->node = arena().make<CallIndNode>(handler);
    return e1;
}

// 113: exit_stmt -> EXIT exit_target
Element* exitStatement(QelYaccClass& parser, Element* e1)
{
    parser.result(e1);
    TreeCheck error;
    // The open structures are searched by the EXIT target's text; loopStart stores a loop
    // keyword's text as each loop's label, and error is filled when no target fits.
    StmtNode* target = findExitTarget(controlStack().nodes(), e1->lexeme.text, error);
    if (reportCheck(parser, error) || target == nullptr) {
        e1->node = nullptr;
        return e1;
    }
    auto* exit = arena().make<ExitNode>(target);
    // The parent is the innermost open structure, which differs from the target when the EXIT sits
    // inside a nested IF or SELECT.
    exit->parent = controlStack().top();
    e1->node = exit;
    return e1;
}

// 118: if_head -> IF cond THEN; 119: elseif_head -> ELSEIF cond THEN; 120: else_head -> ELSE
Element* ifArm(QelYaccClass& parser, Element* condition, Element* keyword, bool closesPrevious)
{
    // IF and ELSEIF arms carry their result on the condition element; ELSE has no condition, so
    // the keyword element carries it.
    Element* result = condition != nullptr ? condition : keyword;
    parser.result(result);
    // ELSEIF and ELSE first pop the arm pushed by the preceding head, so only one arm of an IF is
    // open at a time.
    if (closesPrevious)
        controlStack().pop();
    // For ELSE the test is null, and the internal check applies only when there is a condition.
    ExprNode* test = expression(condition);
    if (condition != nullptr)
        QEL_CHECK(test != nullptr, "theExpr");
    auto* arm = arena().make<IfClause>(test);
    // The new arm receives the following statements until the next arm or the closing line pops
    // it.
    controlStack().push(arm);
    // The condition element now carries the arm instead of the test expression.
    if (condition != nullptr)
        condition->node = arm;
    return result;
}

// 84: if_part -> if_head EOL stmt_list; 88: else_part -> else_head EOL stmt_list
Element* openArm(QelYaccClass& parser, Element* result)
{
    parser.result(result);
    // After the arm's statement list the arm is still on top of the stack; it stays there, and the
    // element now carries it.
    auto* arm = dynamic_cast<IfClause*>(controlStack().top());
    QEL_CHECK(arm != nullptr, "ifClause");
    result->node = arm;
    return result;
}

// 80 to 83, 85, 86: the IF statement assembled from its arms
Element* ifStatement(QelYaccClass& parser, Element* first, Element* middle, Element* last)
{
    // Arms end up in source order. For IF a … ELSEIF b … ELSE … END IF, elseIfArms has built an
    // IfNode holding [b]; addClauseFirst makes it [a, b], and addClauseLast makes it [a, b, else].
    Element* result = middle != nullptr ? middle : first;
    parser.result(result);
    auto* firstArm = dynamic_cast<IfClause*>(first->node);
    IfNode* node = middle != nullptr ? dynamic_cast<IfNode*>(middle->node) : arena().make<IfNode>();
    if (!QEL_CHECK(node != nullptr, "ifNode") || !QEL_CHECK(firstArm != nullptr, "ifClause"))
        return result;
    node->addClauseFirst(firstArm);
    if (last != nullptr) {
        auto* lastArm = dynamic_cast<IfClause*>(last->node);
        if (QEL_CHECK(lastArm != nullptr, "ifClause"))
            node->addClauseLast(lastArm);
    }
    result->node = node;
    return result;
}

// 85: elseif_parts -> elseif_parts elseif_part; 86: elseif_parts -> elseif_part
Element* elseIfArms(QelYaccClass& parser, Element* arms, Element* arm)
{
    // The first ELSEIF creates the IfNode; each later one is appended, so the order of the ELSEIF
    // arms is kept.
    Element* result = arms != nullptr ? arms : arm;
    parser.result(result);
    auto* clause = dynamic_cast<IfClause*>(arm->node);
    IfNode* node = arms != nullptr ? dynamic_cast<IfNode*>(arms->node) : arena().make<IfNode>();
    if (!QEL_CHECK(clause != nullptr, "ifClause") || !QEL_CHECK(node != nullptr, "ifNode"))
        return result;
    node->addClauseLast(clause);
    result->node = node;
    return result;
}

// 89, 90, 93, 27, 28: the closing lines pop what their head pushed
Element* closeStructure(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    // Exactly one entry is popped: the loop pushed by its start, or, for END IF, the last arm
    // pushed by ifArm.
    controlStack().pop();
    return e0;
}

// 121: for_start -> FOR; 122: do_start -> DO
Element* loopStart(QelYaccClass& parser, Element* e0, bool isFor)
{
    parser.result(e0);
    // The loop is pushed before its head is parsed, so it stays open through its head and body
    // until its closing line pops it.
    StmtNode* node = isFor ? static_cast<StmtNode*>(arena().make<ForNode>()) : arena().make<DoNode>();
    node->label = e0->lexeme.text;
    controlStack().push(node);
    e0->node = node;
    return e0;
}

// 91: for_head -> for_start lvalue '=' expr TO expr; 92: ... STEP expr
Element* forHead(QelYaccClass& parser, Element* e0, Element* variable, Element* start, Element* final,
                 Element* step)
{
    parser.result(e0);
    // A missing loop node means an earlier error and the action returns silently; missing parts
    // trip internal checks instead.
    auto* loop = dynamic_cast<ForNode*>(e0->node);
    auto* target = dynamic_cast<LvalueExpr*>(variable->node);
    if (loop == nullptr || !QEL_CHECK(target != nullptr, "lval") || !QEL_CHECK(expression(start), "start") ||
        !QEL_CHECK(expression(final), "final"))
        return e0;
    ExprNode* increment = step != nullptr ? expression(step) : nullptr;
    // STEP is optional; when it is present its expression must exist, and a rejected step is
    // reported without stopping the header.
    if (step != nullptr) {
        if (!QEL_CHECK(increment != nullptr, "step"))
            return e0;
        reportCheck(parser, checkForStep(increment));
    }
    // The variable's type is checked against the start and final types, with the increment passed
    // along when present; errors are reported, but the parts are still stored.
    reportCheck(parser, checkForParts(target->getType(), start->type, final->type, increment, e0->lexeme.text));
    loop->setParts(target, expression(start), expression(final), increment);
    return e0;
}

// 94 to 98: do_stmt with its conditions
Element* doStatement(QelYaccClass& parser, Element* e0, Element* top, Element* end, bool until)
{
    parser.result(e0);
    auto* loop = dynamic_cast<DoNode*>(e0->node);
    if (!QEL_CHECK(loop != nullptr, "doNode"))
        return e0;
    // An UNTIL condition is wrapped in a boolean NOT, so the loop stores only while-style tests;
    // for example, DO UNTIL x stores NOT x.
    auto condition = [until](Element* element) -> ExprNode* {
        ExprNode* test = expression(element);
        // An absent condition gives null without an internal check.
        if (element == nullptr || !QEL_CHECK(test != nullptr, "theExpr"))
            return nullptr;
        return until ? arena().make<NotExpr>(TypeList::booleanType(), test) : test;
    };
    // Either condition may be absent, and the single until flag applies to whichever conditions
    // are present.
    loop->setConditions(top != nullptr ? condition(top) : nullptr, end != nullptr ? condition(end) : nullptr);
    return e0;
}

// 99, 100: select_stmt -> select_head [EOL] case_list END SELECT
Element* selectStatement(QelYaccClass& parser, Element* head, Element* cases)
{
    // The cases element carries the SelectNode built by caseList; the selector comes from the
    // head's expression.
    parser.result(cases);
    auto* node = dynamic_cast<SelectNode*>(cases->node);
    ExprNode* selector = expression(head);
    if (!QEL_CHECK(node != nullptr, "selNode") || !QEL_CHECK(selector != nullptr, "exprNode"))
        return cases;
    node->setSelector(selector);
    // Each CASE value is checked against the selector's type; a CASE ELSE arm has no value list
    // and is skipped, and errors do not stop the loop.
    for (CaseClause* arm : node->cases())
        if (ExprList* values = arm->getValues())
            for (ExprNode* value : values->exprs())
                reportCheck(parser, checkCaseValue(selector->getType(), value->getType(), "CASE"));
    return cases;
}

// 102, 103: case_list -> case_list (case_clause | case_else_clause); 104: case_list -> case_clause
Element* caseList(QelYaccClass& parser, Element* list, Element* clause)
{
    // The first clause creates the SelectNode; each later clause, including CASE ELSE, is appended
    // in source order.
    Element* result = list != nullptr ? list : clause;
    parser.result(result);
    auto* arm = dynamic_cast<CaseClause*>(clause->node);
    SelectNode* node = list != nullptr ? dynamic_cast<SelectNode*>(list->node) : arena().make<SelectNode>();
    if (!QEL_CHECK(node != nullptr, "selNode") || !QEL_CHECK(arm != nullptr, "clause"))
        return result;
    node->addCase(arm);
    result->node = node;
    return result;
}

// 106, 107: case_clause -> case_head EOL stmt_list; case_else_clause -> case_else_head EOL stmt_list
Element* caseClause(QelYaccClass& parser, Element* result)
{
    parser.result(result);
    // The CaseClause that caseHead pushed is popped once its statements are read and becomes this
    // element's node.
    result->node = controlStack().pop();
    return result;
}

// 109: case_head -> CASE case_values; 110: case_else_head -> CASE ELSE
Element* caseHead(QelYaccClass& parser, Element* result, Element* values)
{
    parser.result(result);
    auto* list = values != nullptr ? dynamic_cast<ExprList*>(values->node) : nullptr;
    // A head without values (CASE ELSE) gets a clause with no value list; the pushed clause
    // receives the following statements.
    controlStack().push(list != nullptr ? arena().make<CaseClause>(list) : arena().make<CaseClause>());
    return result;
}

// 111: case_values -> case_values ',' expr; 112: case_values -> expr
Element* caseValue(QelYaccClass& parser, Element* list, Element* value)
{
    // CASE values are appended in source order, unlike argument lists, which are kept last first.
    return extendList(parser, list, value, false);
}

// 123: cond -> expr
Element* condition(QelYaccClass& parser, Element* e0)
{
    parser.result(e0);
    // A condition without a type fails the internal check; otherwise a type unfit for a condition
    // is reported, and the expression passes through unchanged.
    if (!QEL_CHECK(e0->type != nullptr, "typ"))
        return e0;
    reportCheck(parser, checkCondition(e0->type));
    return e0;
}

} // namespace qelred
