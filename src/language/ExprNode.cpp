/*
 * Empty default bodies for the code-generation hooks, so a node overrides only those it supports
 * and the rest emit nothing.
 */
#include "language/ExprNode.h"

void ExprNode::emitOperator(CodeStream&) {}

void ExprNode::genInvoke(CodeStream&, ProcSymbol*) {}

void ExprNode::genHandler(CodeStream&, ProcSymbol*) {}

void ExprNode::genPowerOf(CodeStream&, ExprNode*) {}

void ExprNode::genCond(CodeStream&, bool, OpLabel*, OpLabel*) {}

void LvalueExpr::xgenl(CodeStream&) {}

void LvalueExpr::xgenset(CodeStream&) {}
