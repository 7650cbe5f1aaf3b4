/*
 * Keeps a body's statements in order and records that one was added, lets an init body take a
 * SUPER init call only while that record is clear, and dumps each node as a header line followed
 * by its children one level deeper.
 */
#include "language/TreeNode.h"

#include "language/ExprNode.h"

void TreeNode::xgen(CodeStream&) {}

void TreeNode::xgenLeave(CodeStream&) {}

// Bodies ----------------------------------------------------------------------------

void BodyNode::addLast(StmtNode* statement)
{
    mStatements.push_back(statement);
    // Set by both ends of the list; appendPrologue clears it afterwards so that prologue
    // statements do not count.
    mHasStatements = true;
}

void BodyNode::addFirst(StmtNode* statement)
{
    mStatements.push_front(statement);
    mHasStatements = true;
}

void BodyNode::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "BodyNode" << std::endl;
    dumpStatements(depth);
}

void BodyNode::dumpStatements(int depth) const
{
    for (const StmtNode* statement : mStatements)
        statement->dump(depth + 1);
}

bool InitBodyNode::acceptSuperInitCall()
{
    // Refused once any statement has been recorded, so only the first user statement can be the
    // call.
    if (getHasStatements())
        return false;
    mSuperInitCallSeen = true;
    return true;
}

void InitBodyNode::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "InitBodyNode" << std::endl;
    debugstream << frame.outer() << "  hasSuperInitCall " << (mSuperInitCallSeen ? "yes" : "no") << std::endl;
    BodyNode::dump(depth + 1);
}

// Expression lists ------------------------------------------------------------------

bool ExprList::hasSideEffects() const
{
    for (const ExprNode* expr : mExprs)
        if (expr->hasSideEffects())
            return true;
    return false;
}

void ExprList::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "ExprList" << std::endl;
    for (const ExprNode* expr : mExprs)
        expr->dump(depth + 1);
}
