/*
 * Prints statement nodes for debugging. Each dump opens a DumpLevel frame, prints the node kind at
 * the outer indent and dumps its children at depth + 1 in source order. Missing children are
 * either printed as NULL or left out, so a partly built tree can still be dumped.
 */
#include "language/StmtNodes.h"

#include "language/ExprNode.h"

void IfClause::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "IfClause " << std::endl;
    // An ELSE clause has no condition and is shown as "NULL condition".
    if (mCondition != nullptr)
        mCondition->dump(depth + 1);
    else
        debugstream << frame.outer() << "  NULL condition" << std::endl;
    mBody.dump(depth + 1);
}

void IfNode::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "IfNode" << std::endl;
    for (const IfClause* clause : mClauses)
        clause->dump(depth + 1);
}

void DoNode::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "DoNode" << std::endl;
    // Both conditions go through one loop so a missing one prints " NULL" on the label's line.
    const std::pair<const char*, const ExprNode*> conditions[] = {{"  top", mTopCondition},
                                                                  {"  end", mEndCondition}};
    for (const auto& [name, condition] : conditions) {
        debugstream << frame.outer() << name;
        if (condition != nullptr) {
            debugstream << std::endl;
            condition->dump(depth + 1);
        } else {
            debugstream << " NULL" << std::endl;
        }
    }
    mBody.dump(depth + 1);
}

void ForNode::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "ForNode" << std::endl;
    // Parts print in the order variable, start, final, step; a null step is left out.
    const ExprNode* parts[] = {mVariable, mStart, mFinal, mStep};
    for (const ExprNode* part : parts)
        if (part != nullptr)
            part->dump(depth + 1);
    mBody.dump(depth + 1);
}

// mOwnedValues is declared before mValues, so it exists when mValues takes its pointer.
CaseClause::CaseClause() : mOwnedValues(std::make_unique<ExprList>()), mValues(mOwnedValues.get()) {}

CaseClause::~CaseClause() = default;

// Only the header is printed; SelectNode prints the clause's values and body itself.
void CaseClause::dump(int) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "CaseClause" << std::endl;
}

void SelectNode::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "SelectNode" << std::endl;
    if (mSelector != nullptr)
        mSelector->dump(depth + 1);
    for (const CaseClause* clause : mCases) {
        debugstream << frame.outer();
        // Values are joined as "case 1 , 2 :"; a CASE ELSE clause, with an empty list, prints only
        // ":".
        bool first = true;
        for (const ExprNode* value : clause->getValues()->exprs()) {
            debugstream << (first ? "case" : ",") << " ";
            value->dump(depth + 1);
            first = false;
        }
        debugstream << ":" << std::endl;
        clause->body().dump(depth + 1);
    }
}

void ExitNode::dump(int) const
{
    DumpLevel frame;
    // The target's label is printed, or nothing when there is no target.
    debugstream << frame.outer() << "ExitNode for " << (mTarget != nullptr ? mTarget->label : std::string())
                << std::endl;
}

void SetNode::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "SetNode" << std::endl;
    // Target and value are each skipped when null.
    if (mTarget != nullptr)
        mTarget->dump(depth + 1);
    if (mValue != nullptr)
        mValue->dump(depth + 1);
}

void CallNode::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "CallNode" << std::endl;
    mCall.dump(depth + 1);
}

void CallIndNode::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "CallIndNode" << std::endl;
    // The handler is printed only when set.
    if (mHandler != nullptr)
        mHandler->dump(depth + 1);
}

void EndProlog::dump(int) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "EndProlog ------" << std::endl;
}
