/*
 * Builds the statements the compiler adds itself: one assignment per scope variable from the value
 * the caller left, closed by a prologue end, and the assignment that allocates a declared array.
 */
#include "language/TreeProlog.h"

#include "language/ExprLvalue.h"
#include "language/ExprObject.h"
#include "language/ProcNodes.h"
#include "language/StmtNodes.h"
#include "language/SymbolTable.h"
#include "language/TreeArena.h"

void appendPrologue(TreeArena& arena, ProcNode& node, const GeneralSymbolTable& scope)
{
    const auto* function = dynamic_cast<const FunctionNode*>(&node);
    const VarSymbol* result = function != nullptr ? function->getResultVariable() : nullptr;
    BodyNode* body = node.getBody();
    for (Symbol* symbol : scope.symbols()) {
        // Symbols of other categories and a function's result variable get no assignment.
        if (symbol->getCategory() != VariableCategory || symbol == result)
            continue;
        auto* variable = static_cast<VarSymbol*>(symbol);
        body->addLast(arena.make<SetNode>(arena.make<VarLvalue>(variable), arena.make<ParamExpr>(variable->getType())));
    }
    if (dynamic_cast<InitProcNode*>(&node) != nullptr) {
        auto* end = arena.make<EndInitProlog>();
        // Only the init form of the prologue end gets its procedure as parent.
        end->parent = &node;
        body->addLast(end);
    } else {
        body->addLast(arena.make<EndProlog>());
    }
    // Cleared so that the next statement counts as the first user one, which
    // InitBodyNode::acceptSuperInitCall requires of a SUPER init call.
    body->setHasStatements(false);
}

SetNode* makeArrayAllocation(TreeArena& arena, LvalueExpr* target, const ArraySymbol& array, ExprNode* size)
{
    return arena.make<SetNode>(target, arena.make<NewArrayExpr>(array.getElementType(), size));
}
