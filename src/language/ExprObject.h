#pragma once
// Expressions about objects, arrays and the operand stack: copies of stack entries,
// parameter placeholders, array bounds, the object being initialised, handler values,
// and object and array creation.

#include <cstdint>

#include "language/ExprNode.h"

class ClassSymbol;
class FuncExpr;
class VarSymbol;

// A copy of the operand-stack entry depth places below the top when its code runs.
class DupExpr : public ExprNode {
public:
    DupExpr(TypeInfo* type, uint8_t depth) : ExprNode(type), mDepth(depth) {}
    uint8_t getDepth() const { return mDepth; }
    void xgen(CodeStream& code) override;

    using ExprNode::dump;
    void dump(int depth) const override;

private:
    uint8_t mDepth;
};

// A value the caller already left on the operand stack: emits nothing.
class ParamExpr : public ExprNode {
public:
    using ExprNode::ExprNode;
    using ExprNode::dump;
    void dump(int depth) const override;
};

// HBOUND: the high bound of an array.
class HboundExpr : public ExprNode {
public:
    explicit HboundExpr(ExprNode* array);
    ExprNode* getArray() const { return mArray; }
    void xgen(CodeStream& code) override;
    bool hasSideEffects() const override;

    using ExprNode::dump;
    void dump(int depth) const override;

private:
    ExprNode* mArray;
};

// The object being initialised, in compiler-generated member initialisers.
class ThisExpr : public ExprNode {
public:
    explicit ThisExpr(ClassSymbol* classSymbol);
    // The this variable of the class's init procedure.
    virtual VarSymbol* getThisVariable() const;
    void xgen(CodeStream& code) override;

    using ExprNode::dump;
    void dump(int depth) const override;

private:
    ClassSymbol* mClassSymbol;
};

// A handler value: a method bound to an object.
class HandlerExpr : public ExprNode {
public:
    HandlerExpr(ExprNode* object, ProcSymbol* proc);
    ExprNode* getObject() const { return mObject; }
    ProcSymbol* getProc() const { return mProc; }
    void xgen(CodeStream& code) override;
    bool hasSideEffects() const override;

    using ExprNode::dump;
    void dump(int depth) const override;

private:
    ExprNode* mObject;
    ProcSymbol* mProc;
};

// NEW: an object of the class, then its init call (null when none is made).
class NewExpr : public ExprNode {
public:
    NewExpr(ClassSymbol* classSymbol, FuncExpr* initCall);
    ClassSymbol* getClassSymbol() const { return mClassSymbol; }
    FuncExpr* getInitCall() const { return mInitCall; }
    void xgen(CodeStream& code) override;
    bool hasSideEffects() const override { return true; }

    using ExprNode::dump;
    void dump(int depth) const override;

private:
    ClassSymbol* mClassSymbol;
    FuncExpr* mInitCall;
};

class NewArrayExpr : public ExprNode {
public:
    NewArrayExpr(TypeInfo* elementType, ExprNode* size);
    TypeInfo* getElementType() const { return mElementType; }
    ExprNode* getSize() const { return mSize; }
    void xgen(CodeStream& code) override;
    bool hasSideEffects() const override { return true; }

    using ExprNode::dump;
    void dump(int depth) const override;

private:
    ExprNode* mSize;
    TypeInfo* mElementType;
};
