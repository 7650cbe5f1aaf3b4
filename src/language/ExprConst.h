#pragma once
// Constant expressions. Integer and Float constants fold: the folding operations store
// their result into the constant they are called on.

#include <cstdint>
#include <string>

#include "language/ExprNode.h"

class ConstExpr : public ExprNode {
public:
    using ExprNode::ExprNode;
    bool isConstant() const override { return true; }
    // Negates the constant in place; false when it cannot be negated.
    virtual bool negate() { return false; }
    // Stores left + right (left × right) into this constant.
    virtual void add(const ConstExpr& left, const ConstExpr& right);
    virtual void multiply(const ConstExpr& left, const ConstExpr& right);
};

class IntConst : public ConstExpr {
public:
    // Kind 1 makes a Boolean constant (TRUE, FALSE).
    enum Kind { Integer = 0, Boolean = 1 };

    explicit IntConst(int32_t value);
    IntConst(int kind, int32_t value);

    bool isNonNegative() const override { return mValue >= 0; }
    bool isZero() const override { return mValue == 0; }
    bool negate() override;
    // 32-bit two's complement arithmetic.
    void add(const ConstExpr& left, const ConstExpr& right) override;
    void multiply(const ConstExpr& left, const ConstExpr& right) override;
    virtual int32_t getValue() const { return mValue; }

    using ConstExpr::dump;
    void dump(int depth) const override;

private:
    int32_t mValue;
};

class FloatConst : public ConstExpr {
public:
    explicit FloatConst(float value);

    bool isNonNegative() const override { return mValue >= 0.0f; }
    bool isZero() const override { return mValue == 0.0f; }
    bool negate() override;
    // Single precision; an Integer operand counts as its value.
    void add(const ConstExpr& left, const ConstExpr& right) override;
    void multiply(const ConstExpr& left, const ConstExpr& right) override;
    // A zero divisor gives the IEEE result.
    virtual void divide(const ConstExpr& left, const ConstExpr& right);
    float getValue() const { return mValue; }

    using ConstExpr::dump;
    void dump(int depth) const override;

private:
    float mValue;
};

class StringConst : public ConstExpr {
public:
    explicit StringConst(std::string text);
    const std::string& getText() const { return mText; }

    using ConstExpr::dump;
    void dump(int depth) const override;

private:
    std::string mText;
};

class NullConst : public ConstExpr {
public:
    NullConst();

    using ConstExpr::dump;
    void dump(int depth) const override;
};

// The value of a numeric constant as a float (an Integer constant's integer converted).
float constantAsFloat(const ConstExpr& constant);
