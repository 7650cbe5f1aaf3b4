/*
 * Builds the procedure root nodes and prints them for debugging. The public constructor gives a
 * plain body, and InitProcNode uses the protected one to install an InitBodyNode instead. Each
 * derived dump prints its own header and then calls ProcNode::dump, so the body is printed once,
 * one level deeper.
 */
#include "language/ProcNodes.h"

#include "language/Symbol.h"
#include "language/Types.h"

ProcNode::ProcNode(ProcSymbol* procSymbol) : ProcNode(procSymbol, std::make_unique<BodyNode>()) {}

ProcNode::ProcNode(ProcSymbol* procSymbol, std::unique_ptr<BodyNode> body)
    : mProcSymbol(procSymbol), mBody(std::move(body))
{
}

ProcNode::~ProcNode() = default;

void ProcNode::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "ProcNode" << std::endl;
    // The body is printed one level below the header.
    mBody->dump(depth + 1);
}

FunctionNode::FunctionNode(ProcSymbol* procSymbol) : ProcNode(procSymbol) {}

TypeInfo* FunctionNode::getResultType() const
{
    return mResultVariable != nullptr ? mResultVariable->getType() : nullptr;
}

void FunctionNode::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "FunctionNode "
                << (mResultVariable != nullptr ? mResultVariable->getName() : std::string())
                << " as " << (getResultType() != nullptr ? getResultType()->getName() : std::string())
                << std::endl;
    // The base dump adds a "ProcNode" line and the body under this header.
    ProcNode::dump(depth + 1);
}

InitProcNode::InitProcNode(ProcSymbol* procSymbol) : ProcNode(procSymbol, std::make_unique<InitBodyNode>()) {}

void InitProcNode::dump(int depth) const
{
    DumpLevel frame;
    debugstream << frame.outer() << "InitProcNode" << std::endl;
    ProcNode::dump(depth + 1);
    debugstream << frame.outer() << "privateInit:" << std::endl;
    // Member initialisers are printed after the procedure body, under their own label.
    mPrivateInit.dump(depth + 1);
}
