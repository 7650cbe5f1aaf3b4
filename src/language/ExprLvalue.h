/*
 * Lvalue nodes for a variable, an array element and an object's member variable. Each can produce
 * its value, a reference to its storage or a store of the stack top through the three
 * code-generation hooks. Side effects come only from their sub-expressions, so a plain variable
 * reports none.
 */
#pragma once
// Lvalues: variables (every variable of a procedure is a field of its frame object),
// array elements and member variables of objects.

#include "language/ExprNode.h"

class Symbol;
class VarSymbol;

class VarLvalue : public LvalueExpr {
public:
    explicit VarLvalue(VarSymbol* symbol);
    VarSymbol* getSymbol() const { return mSymbol; }

    void xgen(CodeStream& code) override;
    void xgenl(CodeStream& code) override;
    void xgenset(CodeStream& code) override;

    using LvalueExpr::dump;
    void dump(int depth) const override;

private:
    VarSymbol* mSymbol;
};

class SubscriptLvalue : public LvalueExpr {
public:
    SubscriptLvalue(TypeInfo* elementType, ExprNode* array, ExprNode* index)
        : LvalueExpr(elementType), mArray(array), mIndex(index)
    {
    }
    ExprNode* getArray() const { return mArray; }
    ExprNode* getIndex() const { return mIndex; }
    // setArray replaces the array expression after construction; the element type given to the
    // constructor is not updated with it.
    virtual void setArray(ExprNode* array) { mArray = array; }

    void xgen(CodeStream& code) override;
    void xgenl(CodeStream& code) override;
    void xgenset(CodeStream& code) override;
    bool hasSideEffects() const override;

    using LvalueExpr::dump;
    void dump(int depth) const override;

private:
    ExprNode* mArray;
    ExprNode* mIndex;
};

class DotLvalue : public LvalueExpr {
public:
    // The node's type is the member variable's type; the object expression only says whose member
    // is meant.
    DotLvalue(ExprNode* object, VarSymbol* memberSymbol);
    ExprNode* getObject() const { return mObject; }
    VarSymbol* getMemberSymbol() const { return mMemberSymbol; }

    void xgen(CodeStream& code) override;
    void xgenl(CodeStream& code) override;
    void xgenset(CodeStream& code) override;
    bool hasSideEffects() const override;

    using LvalueExpr::dump;
    void dump(int depth) const override;

private:
    ExprNode* mObject;
    VarSymbol* mMemberSymbol;
};
