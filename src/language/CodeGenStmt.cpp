// Code generation of statement bodies and statements.

#include "language/CodeGenTrace.h"
#include "language/StmtNodes.h"

void BodyNode::xgen(CodeStream& code)
{
    // Statements count from 1; the end of a procedure's prologue is number 0 and the
    // count starts again after it, so the 1st statement is the user's first.
    uint32_t number = 1;
    for (StmtNode* statement : mStatements) {
        const bool prologueEnd = dynamic_cast<EndProlog*>(statement) != nullptr;
        BodyTraceBack frame(prologueEnd ? 0 : number);
        statement->xgen(code);
        number = prologueEnd ? 1 : number + 1;
    }
}
