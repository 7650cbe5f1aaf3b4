#pragma once
// Expression trees: what the expression parser builds, simplification folds and the code
// generator turns into instructions.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "macro/Emitter.h"
#include "macro/Value.h"

namespace Zumbrelo {

enum class NodeType : uint8_t { Constant = 1, Variable = 2, Operator = 3, Tag = 4, Call = 5, ArgList = 6 };

struct ExpNode {
    NodeType type = NodeType::Constant;
    bool prefix = false;
    bool postfix = false;
    ObjectRef value;  // constant, variable symbol, or tag name
    std::string name; // operator text or called function's name
    ObjectRef tag;    // tag of a list item; the empty string marks an already merged chain
    bool tagged = false;
    std::vector<std::unique_ptr<ExpNode>> children;
    SourcePos pos;

    bool isConstant() const { return type == NodeType::Constant; }
    bool isOperator(const char* op) const;
    bool isMergedChain() const;
};

using ExpTree = std::unique_ptr<ExpNode>;

ExpTree makeConstantNode(Object* value, const SourcePos& pos);
ExpTree makeVariableNode(Object* symbol, const SourcePos& pos);
ExpTree makeOperatorNode(const std::string& name, const SourcePos& pos);

void dumpTree(std::ostream& out, const ExpNode& node, int depth);

} // namespace Zumbrelo
