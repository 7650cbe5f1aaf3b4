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
    // Arguments last first, converted to the parameters' types, then the receiver and
    // the call; a built-in procedure without receiver.
    void xgen(CodeStream& code) override;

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
    // Over a new variable reference to the current object's variable.
    SuperExpr(TypeInfo* type, VarSymbol* variable);
    ~SuperExpr() override;
    ExprNode* getObjectExpr() const { return mObjectExpr; }

    void xgen(CodeStream& code) override;
    // The parent class's method, called statically.
    void genInvoke(CodeStream& code, ProcSymbol* proc) override;
    // Refused: a handler value on SUPER is a compile error, so it never reaches here.
    void genHandler(CodeStream& code, ProcSymbol* proc) override;

    using ExprNode::dump;
    void dump(int depth) const override;

private:
    std::unique_ptr<ExprNode> mOwnedObject;
    ExprNode* mObjectExpr;
};
