#pragma once
// The syntax tree of a procedure: the node base, statement bodies and expression lists.
// A node refers to its children through plain pointers and never deletes them; the
// nodes a compilation builds belong to its TreeArena, and parts held by value (a body
// inside a loop, a call inside a call statement) die with their owner.

#include <cstdint>
#include <list>
#include <string>

#include "language/Dumpable.h"

class BodyNode;
class CodeStream;
class ExprNode;
class StmtNode;
struct ExitLabelRecord;

class TreeNode : public Dumpable {
public:
    TreeNode() = default;
    // A copy keeps parent, exit record and label.
    TreeNode(const TreeNode&) = default;
    TreeNode& operator=(const TreeNode&) = delete;
    ~TreeNode() override = default;

    using Dumpable::dump;
    void dump(int depth) const override = 0;
    // Appends the node's code.
    virtual void xgen(CodeStream& code);
    // Statements: what runs when control leaves the statement other than through its end.
    virtual void xgenLeave(CodeStream& code);

    // The enclosing control statement (set when the node is opened on the control stack).
    TreeNode* parent = nullptr;
    // The code generator's exit record while this statement is generated.
    ExitLabelRecord* exitInfo = nullptr;
    // The opening keyword of a DO, FOR or procedure as written; EXIT matches it.
    std::string label;
};

class StmtNode : public TreeNode {
public:
    // True only for a call of init on SUPER.
    virtual bool isSuperInitCall() const { return false; }
    // True only for a call of an init procedure.
    virtual bool isInitCall() const { return false; }
    // The body that statements nested in this one go into while it is open.
    virtual BodyNode* getBody() { return nullptr; }
};

// An ordered statement list.
class BodyNode : public TreeNode {
public:
    void addLast(StmtNode* statement);
    void addFirst(StmtNode* statement);
    bool getHasStatements() const { return mHasStatements; }
    void setHasStatements(bool value) { mHasStatements = value; }
    const std::list<StmtNode*>& statements() const { return mStatements; }

    // Whether a call of init on SUPER may be appended now.
    virtual bool acceptSuperInitCall() { return false; }
    virtual bool hasSuperInitCall() const { return false; }

    using TreeNode::dump;
    void dump(int depth) const override;
    void xgen(CodeStream& code) override;

protected:
    void dumpStatements(int depth) const;

private:
    std::list<StmtNode*> mStatements;
    bool mHasStatements = false;
};

// The body of an init procedure: a call of the base class's init is accepted only as its
// first user statement.
class InitBodyNode : public BodyNode {
public:
    bool acceptSuperInitCall() override;
    bool hasSuperInitCall() const override { return mSuperInitCallSeen; }

    using BodyNode::dump;
    void dump(int depth) const override;

private:
    bool mSuperInitCallSeen = false;
};

// An ordered list of expressions: arguments (stored last first), CASE values, operands.
class ExprList : public TreeNode {
public:
    void addLast(ExprNode* expr) { mExprs.push_back(expr); }
    void addFirst(ExprNode* expr) { mExprs.push_front(expr); }
    size_t size() const { return mExprs.size(); }
    bool hasSideEffects() const;
    const std::list<ExprNode*>& exprs() const { return mExprs; }

    using TreeNode::dump;
    void dump(int depth) const override;

private:
    std::list<ExprNode*> mExprs;
};
