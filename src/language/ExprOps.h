/*
 * Operator nodes of the expression tree. Arithmetic nodes share one xgen and differ in
 * operatorText and emitOperator. Comparisons, AND/OR/XOR chains and NOT can also be generated as
 * conditional jumps through genCond. Chains and concatenation keep any number of operands in an
 * ExprList in source order, while the other nodes hold one or two operand pointers.
 */
#pragma once
// Operator expressions: arithmetic, power, comparisons, AND/OR/XOR chains, NOT, unary
// minus and string concatenation.

#include <string>

#include "language/ExprNode.h"

class OpJump;

// Holds two operand nodes it never deletes. Subclasses supply only operatorText and emitOperator,
// and the shared xgen calls emitOperator once the operands are generated.
class BinOpExpr : public ExprNode {
public:
    BinOpExpr(TypeInfo* type, ExprNode* left, ExprNode* right) : ExprNode(type), mLeft(left), mRight(right) {}
    ExprNode* getLeft() const { return mLeft; }
    ExprNode* getRight() const { return mRight; }
    // Used by dump to name the operator.
    virtual std::string operatorText() const = 0;

    // Both operands generated as the node's type, then the operator.
    void xgen(CodeStream& code) override;
    bool hasSideEffects() const override;

    using ExprNode::dump;
    void dump(int depth) const override;

private:
    ExprNode* mLeft;
    ExprNode* mRight;
};

class PlusExpr : public BinOpExpr {
public:
    using BinOpExpr::BinOpExpr;
    std::string operatorText() const override { return "+"; }
    void emitOperator(CodeStream& code) override;
};

class MinusExpr : public BinOpExpr {
public:
    using BinOpExpr::BinOpExpr;
    std::string operatorText() const override { return "-"; }
    void emitOperator(CodeStream& code) override;
};

class TimesExpr : public BinOpExpr {
public:
    using BinOpExpr::BinOpExpr;
    std::string operatorText() const override { return "*"; }
    void emitOperator(CodeStream& code) override;
};

// "/": always Float.
class DivExpr : public BinOpExpr {
public:
    DivExpr(ExprNode* left, ExprNode* right);
    std::string operatorText() const override { return "/"; }
    void emitOperator(CodeStream& code) override;
};

// "\": integer division, always Integer.
class IDivExpr : public BinOpExpr {
public:
    IDivExpr(ExprNode* left, ExprNode* right);
    std::string operatorText() const override { return "\\"; }
    void emitOperator(CodeStream& code) override;
};

class ModExpr : public BinOpExpr {
public:
    ModExpr(ExprNode* left, ExprNode* right);
    std::string operatorText() const override { return "mod"; }
    void emitOperator(CodeStream& code) override;
};

// "^": always Float; the exponent generates the whole power.
class ExpExpr : public BinOpExpr {
public:
    ExpExpr(ExprNode* left, ExprNode* right);
    std::string operatorText() const override { return "^"; }
    // Powers replace xgen rather than emitOperator, so BinOpExpr's operand-then-operator sequence
    // is not used for them.
    void xgen(CodeStream& code) override;
};

// Groups comparisons, chains and NOT; it adds no members to ExprNode.
class CondExpr : public ExprNode {
public:
    using ExprNode::ExprNode;
};

// An AND, OR or XOR chain of two or more operands in source order.
class NaryCondExpr : public CondExpr {
public:
    using CondExpr::CondExpr;
    // Operands are appended at the end, so the list keeps source order: A AND B AND C holds A, B,
    // C.
    void addOperand(ExprNode* operand) { mOperands.addLast(operand); }
    const ExprList& operands() const { return mOperands; }

    // The short-circuit jump of one operand (none for XOR).
    virtual void genShortCircuitStep(CodeStream& code, ExprNode* operand, OpLabel* trueLabel,
                                     OpLabel* falseLabel);
    virtual std::string operatorText() const = 0;

    // Every operand, combined bitwise: no short circuit.
    void xgen(CodeStream& code) override;
    void genCond(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
    bool hasSideEffects() const override { return mOperands.hasSideEffects(); }

    using CondExpr::dump;
    void dump(int depth) const override;

private:
    // Held by value, so the operand list lives and dies with the node.
    ExprList mOperands;
};

class AndExpr : public NaryCondExpr {
public:
    using NaryCondExpr::NaryCondExpr;
    // AND's step can jump as soon as one operand is false, and OR's as soon as one is true.
    void genShortCircuitStep(CodeStream& code, ExprNode* operand, OpLabel* trueLabel, OpLabel* falseLabel) override;
    std::string operatorText() const override { return "AND"; }
    void emitOperator(CodeStream& code) override;
};

class OrExpr : public NaryCondExpr {
public:
    using NaryCondExpr::NaryCondExpr;
    void genShortCircuitStep(CodeStream& code, ExprNode* operand, OpLabel* trueLabel, OpLabel* falseLabel) override;
    std::string operatorText() const override { return "OR"; }
    void emitOperator(CodeStream& code) override;
};

// XOR overrides genCond rather than genShortCircuitStep, since its value depends on every operand.
class XorExpr : public NaryCondExpr {
public:
    using NaryCondExpr::NaryCondExpr;
    std::string operatorText() const override { return "XOR"; }
    void emitOperator(CodeStream& code) override;
    // Never short-circuited: the value, then one jump.
    void genCond(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
};

// A comparison: Boolean; compareType decides how the operands are compared.
class BinCondExpr : public CondExpr {
public:
    BinCondExpr(TypeInfo* compareType, ExprNode* left, ExprNode* right);
    TypeInfo* getCompareType() const { return mCompareType; }
    ExprNode* getLeft() const { return mLeft; }
    ExprNode* getRight() const { return mRight; }
    virtual std::string operatorText() const = 0;

    void xgen(CodeStream& code) override;
    // Both jumpWhenTrue and jumpWhenFalse are needed here, because genCond may be asked to jump
    // when the comparison holds or when it does not.
    void genCond(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
    bool hasSideEffects() const override;

    using CondExpr::dump;
    void dump(int depth) const override;

protected:
    // The jump taken when the comparison holds, and when it does not.
    virtual const OpJump* jumpWhenTrue() const = 0;
    virtual const OpJump* jumpWhenFalse() const = 0;

private:
    // The comparison result (an Integer ordered like a - b) on the stack.
    void genOperands(CodeStream& code);

    TypeInfo* mCompareType;
    ExprNode* mLeft;
    ExprNode* mRight;
};

// Declares one comparison class per use, each giving its operator text, its operator instruction
// and its pair of jumps; the #undef keeps the macro from reaching past this header.
#define QEL_COMPARISON(Name, text)                                  \
    class Name : public BinCondExpr {                               \
    public:                                                         \
        using BinCondExpr::BinCondExpr;                             \
        std::string operatorText() const override { return text; } \
        void emitOperator(CodeStream& code) override;               \
                                                                    \
    protected:                                                      \
        const OpJump* jumpWhenTrue() const override;                \
        const OpJump* jumpWhenFalse() const override;               \
    };
// With a = 3 and b = 5 the comparison result orders like -2, which is negative. So <, <= and <>
// hold, while =, >= and > do not.
QEL_COMPARISON(EqExpr, "=")
QEL_COMPARISON(NeqExpr, "<>")
QEL_COMPARISON(LtExpr, "<")
QEL_COMPARISON(LeExpr, "<=")
QEL_COMPARISON(GeExpr, ">=")
QEL_COMPARISON(GtExpr, ">")
#undef QEL_COMPARISON

class NotExpr : public CondExpr {
public:
    // Unlike the comparisons, NOT is given its type by the caller instead of being fixed to
    // Boolean.
    NotExpr(TypeInfo* type, ExprNode* operand) : CondExpr(type), mOperand(operand) {}
    ExprNode* getOperand() const { return mOperand; }

    void xgen(CodeStream& code) override;
    void genCond(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
    bool hasSideEffects() const override;

    using CondExpr::dump;
    void dump(int depth) const override;

private:
    ExprNode* mOperand;
};

class UnOpExpr : public ExprNode {
public:
    explicit UnOpExpr(ExprNode* operand);
    ExprNode* getOperand() const { return mOperand; }
    virtual std::string operatorText() const = 0;
    bool hasSideEffects() const override;

    using ExprNode::dump;
    void dump(int depth) const override;

private:
    ExprNode* mOperand;
};

class NegExpr : public UnOpExpr {
public:
    using UnOpExpr::UnOpExpr;
    std::string operatorText() const override { return "-"; }
    // Negation supplies its own xgen, because UnOpExpr has no shared one.
    void xgen(CodeStream& code) override;
};

// String concatenation of its operands in source order.
class ConcatExpr : public ExprNode {
public:
    // The type is String whatever the operands' types.
    ConcatExpr();
    void addOperand(ExprNode* operand) { mOperands.addLast(operand); }
    const ExprList& operands() const { return mOperands; }

    void xgen(CodeStream& code) override;
    // Side effects are those of any operand, as reported by the ExprList.
    bool hasSideEffects() const override { return mOperands.hasSideEffects(); }

    using ExprNode::dump;
    void dump(int depth) const override;

private:
    // Held by value, so the operand list lives and dies with the node.
    ExprList mOperands;
};
