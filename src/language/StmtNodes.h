#pragma once
// Statement nodes: IF, DO, FOR, SELECT, EXIT, assignment, call, EXEC and the prologue
// markers. Bodies of block statements are held by value; everything else is a plain
// pointer into the compilation's tree.

#include <list>

#include "language/ExprCall.h"
#include "language/TreeNode.h"

class InitProcNode;
class LvalueExpr;

class IfClause : public StmtNode {
public:
    // A null condition makes the ELSE clause.
    explicit IfClause(ExprNode* condition) : mCondition(condition) {}
    ExprNode* getCondition() const { return mCondition; }
    BodyNode* getBody() override { return &mBody; }
    const BodyNode& body() const { return mBody; }

    using StmtNode::dump;
    void dump(int depth) const override;

private:
    ExprNode* mCondition;
    BodyNode mBody;
};

class IfNode : public StmtNode {
public:
    void addClauseLast(IfClause* clause) { mClauses.push_back(clause); }
    void addClauseFirst(IfClause* clause) { mClauses.push_front(clause); }
    const std::list<IfClause*>& clauses() const { return mClauses; }

    using StmtNode::dump;
    void dump(int depth) const override;

private:
    std::list<IfClause*> mClauses;
};

// DO ... LOOP: runs while every present condition holds; the top condition is tested
// before each pass, the end condition after it.
class DoNode : public StmtNode {
public:
    void setConditions(ExprNode* top, ExprNode* end)
    {
        mTopCondition = top;
        mEndCondition = end;
    }
    ExprNode* getTopCondition() const { return mTopCondition; }
    ExprNode* getEndCondition() const { return mEndCondition; }
    BodyNode* getBody() override { return &mBody; }

    using StmtNode::dump;
    void dump(int depth) const override;

private:
    ExprNode* mTopCondition = nullptr;
    ExprNode* mEndCondition = nullptr;
    BodyNode mBody;
};

class ForNode : public StmtNode {
public:
    // A null step counts up by one.
    void setParts(LvalueExpr* variable, ExprNode* start, ExprNode* final, ExprNode* step)
    {
        mVariable = variable;
        mStart = start;
        mFinal = final;
        mStep = step;
    }
    LvalueExpr* getVariable() const { return mVariable; }
    ExprNode* getStart() const { return mStart; }
    ExprNode* getFinal() const { return mFinal; }
    ExprNode* getStep() const { return mStep; }
    BodyNode* getBody() override { return &mBody; }

    using StmtNode::dump;
    void dump(int depth) const override;

private:
    LvalueExpr* mVariable = nullptr;
    ExprNode* mStart = nullptr;
    ExprNode* mFinal = nullptr;
    ExprNode* mStep = nullptr;
    BodyNode mBody;
};

class CaseClause : public StmtNode {
public:
    explicit CaseClause(ExprList* values) : mValues(values) {}
    // CASE ELSE: an empty value list, owned by the clause.
    CaseClause();
    ~CaseClause() override;

    ExprList* getValues() const { return mValues; }
    BodyNode* getBody() override { return &mBody; }
    const BodyNode& body() const { return mBody; }

    using StmtNode::dump;
    void dump(int depth) const override;

private:
    std::unique_ptr<ExprList> mOwnedValues;
    ExprList* mValues;
    BodyNode mBody;
};

class SelectNode : public StmtNode {
public:
    void addCase(CaseClause* clause) { mCases.push_back(clause); }
    void setSelector(ExprNode* selector) { mSelector = selector; }
    const std::list<CaseClause*>& cases() const { return mCases; }
    ExprNode* getSelector() const { return mSelector; }

    using StmtNode::dump;
    void dump(int depth) const override;

private:
    std::list<CaseClause*> mCases;
    ExprNode* mSelector = nullptr;
};

// EXIT: leaves its target (a DO, a FOR or the procedure).
class ExitNode : public StmtNode {
public:
    explicit ExitNode(StmtNode* target) : mTarget(target) {}
    StmtNode* getTarget() const { return mTarget; }

    using StmtNode::dump;
    void dump(int depth) const override;

private:
    StmtNode* mTarget;
};

// An assignment.
class SetNode : public StmtNode {
public:
    SetNode(LvalueExpr* target, ExprNode* value) : mTarget(target), mValue(value) {}
    LvalueExpr* getTarget() const { return mTarget; }
    ExprNode* getValue() const { return mValue; }

    using StmtNode::dump;
    void dump(int depth) const override;

private:
    LvalueExpr* mTarget;
    ExprNode* mValue;
};

// A procedure called as a statement; holds a copy of the call.
class CallNode : public StmtNode {
public:
    explicit CallNode(const FuncExpr& call) : mCall(call) {}
    const FuncExpr& getCall() const { return mCall; }
    FuncExpr& getCall() { return mCall; }
    bool isSuperInitCall() const override { return mCall.isSuperInitCall(); }
    bool isInitCall() const override { return mCall.isInitCall(); }

    using StmtNode::dump;
    void dump(int depth) const override;

private:
    FuncExpr mCall;
};

// EXEC: calls the handler value held by an lvalue.
class CallIndNode : public StmtNode {
public:
    explicit CallIndNode(LvalueExpr* handler) : mHandler(handler) {}
    LvalueExpr* getHandler() const { return mHandler; }

    using StmtNode::dump;
    void dump(int depth) const override;

private:
    LvalueExpr* mHandler;
};

// Marks the end of the statements generated at the start of a procedure.
class EndProlog : public StmtNode {
public:
    using StmtNode::dump;
    void dump(int depth) const override;
};

// The same in an init procedure: its parent is the InitProcNode, whose private
// initialisers run here.
class EndInitProlog : public EndProlog {};
