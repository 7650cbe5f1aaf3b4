/*
 * Builds expression nodes and prints a tree as indented text for trace output. The three factories
 * each make a leaf or operator node stamped with its source position and keep the value in the
 * node's reference. Callers add the children and set the tag, the tagged flag and the prefix flag
 * themselves.
 */
#include "macro/ExpNode.h"

#include <ostream>

#include "macro/Errors.h"
#include "macro/Printer.h"
#include "util/StringUtil.h"

namespace Zumbrelo {

// Operator names compare without regard to case, so "or" matches "OR".
bool ExpNode::isOperator(const char* op) const
{
    return type == NodeType::Operator && strcmpNoCase(name.c_str(), op) == 0;
}

// True only for a tagged node whose tag is an empty string; list code generation pushes such a
// node's value as a whole chain.
bool ExpNode::isMergedChain() const
{
    return tagged && isKind(tag.get(), Kind::String) && tag->bytes.empty();
}

ExpTree makeConstantNode(Object* value, const SourcePos& pos)
{
    auto n = std::make_unique<ExpNode>();
    n->type = NodeType::Constant;
    n->value.assign(value);
    n->pos = pos;
    return n;
}

ExpTree makeVariableNode(Object* symbol, const SourcePos& pos)
{
    auto n = std::make_unique<ExpNode>();
    n->type = NodeType::Variable;
    n->value.assign(symbol);
    n->pos = pos;
    return n;
}

ExpTree makeOperatorNode(const std::string& name, const SourcePos& pos)
{
    auto n = std::make_unique<ExpNode>();
    n->type = NodeType::Operator;
    n->name = name;
    n->pos = pos;
    return n;
}

// Indents four spaces per depth level and recurses into operator and call children at depth + 1.
// Constants pass the same indent to printPretty so that their continuation lines line up.
void dumpTree(std::ostream& out, const ExpNode& node, int depth)
{
    out << std::string(static_cast<size_t>(depth) * 4, ' ');
    switch (node.type) {
    case NodeType::Constant:
        out << "constant  => ";
        printPretty(out, node.value.get(), depth * 4);
        out << "\n";
        return;
    case NodeType::Variable: {
        Object* v = node.value.get();
        // A variable node whose value is not a variable symbol prints its numeric kind and symbol
        // type instead, using the None values when the pointer is null.
        if (isSymbol(v, SymType::Variable)) {
            out << "variable  => " << v->bytes << "\n";
        } else {
            out << "<<bad variable type (" << static_cast<unsigned>(v != nullptr ? v->kind : Kind::None) << ", "
                << static_cast<unsigned>(v != nullptr ? v->symType : SymType::None) << ")>>\n";
        }
        return;
    }
    case NodeType::Operator:
        out << "operator  => " << node.name << "\n";
        for (const auto& child : node.children) {
            dumpTree(out, *child, depth + 1);
        }
        return;
    case NodeType::Tag:
        out << "tag       => " << (node.value ? node.value->bytes : std::string()) << "\n";
        return;
    case NodeType::Call:
        out << "function  => " << node.name << "\n";
        for (const auto& child : node.children) {
            dumpTree(out, *child, depth + 1);
        }
        return;
    case NodeType::ArgList:
        out << "reference => arglist\n";
        return;
    }
    // Reached only for a type byte outside the listed enumerators.
    out << "Expression item of type " << static_cast<unsigned>(node.type) << " not identified\n";
}

} // namespace Zumbrelo
