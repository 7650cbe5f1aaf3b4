#pragma once
// The root nodes of procedures. A procedure symbol creates and owns its node; the node
// owns its body.

#include <memory>

#include "language/TreeNode.h"

class ProcSymbol;
class Symbol;
class TypeInfo;
class VarSymbol;

// A sub.
class ProcNode : public StmtNode {
public:
    explicit ProcNode(ProcSymbol* procSymbol);
    ~ProcNode() override;

    BodyNode* getBody() override { return mBody.get(); }
    virtual BodyNode* getProcBody() { return mBody.get(); }
    virtual void setFrameSymbol(Symbol* frameSymbol) { mFrameSymbol = frameSymbol; }
    virtual ProcSymbol* getProcSymbol() const { return mProcSymbol; }
    virtual TypeInfo* getResultType() const { return nullptr; }
    Symbol* getFrameSymbol() const { return mFrameSymbol; }

    using StmtNode::dump;
    void dump(int depth) const override;

protected:
    ProcNode(ProcSymbol* procSymbol, std::unique_ptr<BodyNode> body);

private:
    ProcSymbol* mProcSymbol;
    Symbol* mFrameSymbol = nullptr;
    std::unique_ptr<BodyNode> mBody;
};

// A function: its result travels in a variable named after the function.
class FunctionNode : public ProcNode {
public:
    explicit FunctionNode(ProcSymbol* procSymbol);

    TypeInfo* getResultType() const override;
    void setResultVariable(VarSymbol* variable) { mResultVariable = variable; }
    VarSymbol* getResultVariable() const { return mResultVariable; }

    using ProcNode::dump;
    void dump(int depth) const override;

private:
    VarSymbol* mResultVariable = nullptr;
};

// An init procedure, with the class's member initialisers collected in privateInit.
class InitProcNode : public ProcNode {
public:
    explicit InitProcNode(ProcSymbol* procSymbol);

    virtual BodyNode* getPrivateInit() { return &mPrivateInit; }
    virtual void setThisVariable(VarSymbol* variable) { mThisVariable = variable; }
    virtual VarSymbol* getThisVariable() const { return mThisVariable; }
    virtual bool hasThisVariable() const { return mThisVariable != nullptr; }

    using ProcNode::dump;
    void dump(int depth) const override;

private:
    VarSymbol* mThisVariable = nullptr;
    BodyNode mPrivateInit;
};
