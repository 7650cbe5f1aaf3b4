#pragma once
// The expression node base and the lvalue base. Each expression carries its static type,
// fixed when the reduction builds it; code generation asks it for its value, for a
// conditional jump on it or, for lvalues, for a reference to its storage or a store.

#include "language/TreeNode.h"

class OpLabel;
class ProcSymbol;
class TypeInfo;

class ExprNode : public TreeNode {
public:
    explicit ExprNode(TypeInfo* type) : mType(type) {}

    virtual TypeInfo* getType() const { return mType; }
    // The operator instruction of a two-operand or list node, after its operands.
    virtual void emitOperator(CodeStream& code);
    // The call of a method on this value as receiver.
    virtual void genInvoke(CodeStream& code, ProcSymbol* proc);
    // The building of a handler value from this value and a method.
    virtual void genHandler(CodeStream& code, ProcSymbol* proc);
    // This node as the exponent of a power over base.
    virtual void genPowerOf(CodeStream& code, ExprNode* base);
    // One jump to trueLabel when the value holds (jumpIfTrue) or to falseLabel when it
    // does not.
    virtual void genCond(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel);
    // True when evaluating the node calls a script method or creates an object.
    virtual bool hasSideEffects() const { return false; }
    virtual bool isConstant() const { return false; }
    virtual bool isNonNegative() const { return false; }
    virtual bool isZero() const { return false; }

private:
    TypeInfo* mType;
};

class LvalueExpr : public ExprNode {
public:
    using ExprNode::ExprNode;
    // Pushes a reference to the storage.
    virtual void xgenl(CodeStream& code);
    // Stores the value on top of the operand stack, consuming it.
    virtual void xgenset(CodeStream& code);
};
