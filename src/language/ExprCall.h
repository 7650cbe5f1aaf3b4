#pragma once
// Calls of procedures as expressions.

#include <memory>

#include "language/ExprNode.h"

class ExprList;

// A call: receiver (null for a built-in procedure), procedure, arguments. The argument
// list holds the source arguments last first.
class FuncExpr : public ExprNode {
public:
    // A null argument list gives an empty one owned by the call.
    FuncExpr(ProcSymbol* proc, ExprNode* receiver, ExprList* args);
    FuncExpr(const FuncExpr& other);
    ~FuncExpr() override;

    ProcSymbol* getProc() const { return mProc; }
    ExprNode* getReceiver() const { return mReceiver; }
    ExprList* getArgs() const { return mArgs; }

    // A call of init on SUPER.
    bool isSuperInitCall() const;
    bool isInitCall() const;
    bool hasSideEffects() const override;

    using ExprNode::dump;
    void dump(int depth) const override;

private:
    ExprNode* mReceiver;
    ProcSymbol* mProc;
    ExprList* mArgs;
    std::unique_ptr<ExprList> mOwnedArgs;
};

class VarSymbol;

// SUPER: the current object seen as its parent class. Calls and handlers made on it are
// bound to the parent class's method instead of being dispatched on the object.
class SuperExpr : public ExprNode {
public:
    SuperExpr(TypeInfo* type, ExprNode* objectExpr);
    explicit SuperExpr(ExprNode* objectExpr);
    ExprNode* getObjectExpr() const { return mObjectExpr; }

    using ExprNode::dump;
    void dump(int depth) const override;

private:
    ExprNode* mObjectExpr;
};
