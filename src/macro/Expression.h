#pragma once
// The expression compiler: parsing with identifier resolution, simplification and code.

#include "macro/CompileContext.h"
#include "macro/ExpNode.h"

namespace Zumbrelo {

// Entry points at the current token; each tree comes back simplified.
ExpTree parseExpression(const CompileContext& ctx);  // assignment level
ExpTree parseChoices(const CompileContext& ctx);     // list level without tags
ExpTree parseRangeLevel(const CompileContext& ctx);  // range level
// One term with the substitution parentheses.
ExpTree parseSubstitutionTerm(const CompileContext& ctx);

void simplify(ExpTree& tree);

// Appends the tree's code to the chain; the tree is freed afterwards.
void generateCode(CodeChain& chain, ExpTree tree, const CompileContext& ctx);

// The operators whose result is never a list or range.
bool isScalarOperator(const ExpNode& node);

} // namespace Zumbrelo
