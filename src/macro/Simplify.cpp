/*
 * Folds the constant parts of a parsed expression tree in place. simplify works bottom-up and
 * first simplifies the operands. For an operator node, it then drops operator children left empty,
 * gathers constants to the front of a sum, folds neighbouring constant operands pairwise and
 * removes neutral operands. When a single constant remains, it replaces the node by a constant.
 * For list nodes built with ',', runs of constant items are merged into prebuilt list chains.
 */
#include "macro/Expression.h"

#include <algorithm>

#include "macro/Errors.h"

namespace Zumbrelo {

namespace {

// Both != and <> count as inequality.
bool isComparison(const ExpNode& n)
{
    for (const char* op : {"=", "!=", "<>", "<", "<=", ">", ">="}) {
        if (n.isOperator(op)) {
            return true;
        }
    }
    return false;
}

bool isConcat(const ExpNode& n) { return n.isOperator("&") || n.isOperator("||"); }

// Prefix nodes are never folded.
bool foldable(const ExpNode& n)
{
    if (n.prefix) {
        return false;
    }
    return n.isOperator("OR") || n.isOperator("AND") || isComparison(n) || n.isOperator("..") ||
           isConcat(n) || n.isOperator("+") || n.isOperator("-") || n.isOperator("*");
}

// True folds to the integer 1 and false to nil.
Object* truth(bool b) { return b ? makeInteger(1) : nullptr; }

// Arithmetic goes through uint32_t so it wraps modulo 2^32 rather than overflowing: 2147483647 + 1
// folds to -2147483648.
uint32_t u(Object* v) { return static_cast<uint32_t>(integerOf(v)); }

// One constant from two neighbouring constant operands.
ObjectRef fold(const ExpNode& n, Object* a, Object* b)
{
    ObjectRef r;
    if (n.isOperator("OR")) {
        r.assign(truth(!isFalse(a) || !isFalse(b)));
    } else if (n.isOperator("AND")) {
        r.assign(truth(!isFalse(a) && !isFalse(b)));
    } else if (isComparison(n)) {
        // The result is read as -1, 0 or 1, so <= holds for -1 or 0.
        const int32_t c = compareValues(a, b, true);
        bool t = false;
        if (n.isOperator("=")) {
            t = c == 0;
        } else if (n.isOperator("!=") || n.isOperator("<>")) {
            t = c != 0;
        } else if (n.isOperator("<")) {
            t = c == -1;
        } else if (n.isOperator("<=")) {
            t = c == -1 || c == 0;
        } else if (n.isOperator(">")) {
            t = c == 1;
        } else {
            t = c == 1 || c == 0;
        }
        r.assign(truth(t));
    } else if (n.isOperator("..")) {
        r.assign(makeRange(a, b));
    } else if (isConcat(n)) {
        const std::string left = textOf(a);
        const std::string right = textOf(b);
        // When one side's text is empty, the other operand object itself is kept rather than its
        // text, so "" & 5 folds to the integer 5; only two non-empty sides make a new string.
        if (left.empty()) {
            r.assign(b);
        } else if (right.empty()) {
            r.assign(a);
        } else {
            r.assign(makeString(left + right));
        }
    } else if (n.isOperator("+")) {
        r.assign(makeInteger(static_cast<int32_t>(u(a) + u(b))));
    } else if (n.isOperator("-")) {
        r.assign(makeInteger(static_cast<int32_t>(u(a) - u(b))));
    } else {
        r.assign(makeInteger(static_cast<int32_t>(u(a) * u(b))));
    }
    return r;
}

// An operand that can be dropped without changing the result: 0 in a sum, 1 in a product, nil or
// the empty string in a concatenation; nothing is neutral for a prefix node.
bool isNeutral(const ExpNode& n, const ExpNode& operand)
{
    if (!operand.isConstant() || n.prefix) {
        return false;
    }
    Object* v = operand.value.get();
    if (n.isOperator("+")) {
        return isKind(v, Kind::Integer) && v->integer == 0;
    }
    if (n.isOperator("*")) {
        return isKind(v, Kind::Integer) && v->integer == 1;
    }
    if (isConcat(n)) {
        return v == nullptr || (isKind(v, Kind::String) && v->bytes.empty());
    }
    return false;
}

// Replaces the node by a constant, keeping its place in a list.
void becomeConstant(ExpTree& node, Object* value)
{
    ExpTree c = makeConstantNode(value, node->pos);
    c->tag = node->tag;
    c->tagged = node->tagged;
    node = std::move(c);
}

// Scans from the end for runs of constant items and turns each run into one constant list chain,
// built back to front so it keeps the items' order and tags. Example: items x, 1, 2, y, 3 become
// x, (1, 2), y, (3). Items that are already merged chains are not merged again, and a list that is
// constant throughout becomes a single constant.
void mergeListItems(ExpTree& node)
{
    auto& items = node->children;
    size_t end = items.size();
    while (end > 0) {
        if (!items[end - 1]->isConstant() || items[end - 1]->isMergedChain()) {
            --end;
            continue;
        }
        size_t begin = end - 1;
        while (begin > 0 && items[begin - 1]->isConstant() && !items[begin - 1]->isMergedChain()) {
            --begin;
        }
        ObjectRef chain;
        for (size_t k = end; k-- > begin;) {
            chain.assign(makeListCell(items[k]->tag.get(), items[k]->value.get(), chain.get()));
        }
        if (begin == 0 && end == items.size()) {
            becomeConstant(node, chain.get());
            return;
        }
        ExpTree merged = makeConstantNode(chain.get(), items[begin]->pos);
        merged->tag.assign(makeString(""));
        merged->tagged = true;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(begin), items.begin() + static_cast<std::ptrdiff_t>(end));
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(begin), std::move(merged));
        end = begin;
    }
}

} // namespace

void simplify(ExpTree& node)
{
    // Call arguments are simplified, but the call itself is never folded.
    if (node->type == NodeType::Call) {
        for (auto& child : node->children) {
            simplify(child);
        }
        return;
    }
    if (node->type != NodeType::Operator) {
        return;
    }
    auto& ops = node->children;
    for (auto& child : ops) {
        simplify(child);
    }
    // Operator nodes left without operands are dropped.
    ops.erase(std::remove_if(ops.begin(), ops.end(),
                             [](const ExpTree& c) { return c->type == NodeType::Operator && c->children.empty(); }),
              ops.end());
    if (node->isOperator("+") && !node->prefix) {
        // Constants move to the front of a sum, keeping their order, so scattered constants become
        // neighbours: 1 + x + 2 becomes 1, 2, x and then 3, x. Only + is reordered this way.
        std::stable_partition(ops.begin(), ops.end(), [](const ExpTree& c) { return c->isConstant(); });
    }
    if (foldable(*node)) {
        // i stays put after a fold, so the result can fold with the next operand: 1, 2, 3 under +
        // becomes 3, 3 and then 6.
        for (size_t i = 0; i + 1 < ops.size();) {
            if (ops[i]->isConstant() && ops[i + 1]->isConstant()) {
                ObjectRef r = fold(*node, ops[i]->value.get(), ops[i + 1]->value.get());
                ops[i]->value = r;
                ops.erase(ops.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            } else {
                ++i;
            }
        }
    }
    // The size check keeps at least one operand, so a lone neutral constant is never removed.
    for (size_t i = 0; i < ops.size() && ops.size() > 1;) {
        // A leading 1 before a division stays: 1 / x is not x.
        const bool beforeDivision = i == 0 && i + 1 < ops.size() &&
                                    (ops[1]->isOperator("/") || ops[1]->isOperator("%")) && !ops[1]->prefix;
        if (isNeutral(*node, *ops[i]) && !(node->isOperator("*") && beforeDivision)) {
            ops.erase(ops.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // A lone constant operand under a '/' or '%' node is a constant divisor: 0 is rejected,
    // division by 1 empties the node, and a remainder by 1 becomes 0.
    if (ops.size() == 1 && ops[0]->isConstant()) {
        Object* v = ops[0]->value.get();
        if (node->isOperator("/") || node->isOperator("%")) {
            if (isKind(v, Kind::Integer) && v->integer == 0) {
                compileError("division by constant 0");
            }
            if (isKind(v, Kind::Integer) && v->integer == 1) {
                if (node->isOperator("/")) {
                    ops.clear(); // the parent drops it
                } else {
                    ObjectRef zero(makeInteger(0));
                    becomeConstant(node, zero.get());
                }
            }
            // Any other constant divisor leaves the node as it is.
            return;
        }
        if (node->isOperator("-")) {
            ObjectRef r(makeInteger(static_cast<int32_t>(0u - u(v))));
            becomeConstant(node, r.get());
            return;
        }
        if (node->isOperator("NOT")) {
            ObjectRef r(truth(isFalse(v)));
            becomeConstant(node, r.get());
            return;
        }
        // A one-item list becomes a one-cell constant list that carries the item's tag.
        if (node->isOperator(",")) {
            ObjectRef r(makeListCell(ops[0]->tag.get(), v, nullptr));
            becomeConstant(node, r.get());
            return;
        }
        // For any other operator the lone constant is the result itself; for example 2 * 3 folds
        // to 6, and the node becomes 6.
        ObjectRef keep(v);
        becomeConstant(node, keep.get());
        return;
    }
    // Lists that still hold several items get their constant runs merged.
    if (node->isOperator(",")) {
        mergeListItems(node);
    }
}

// True for operator nodes whose operator is in this list or is a comparison; every other node type
// answers false.
bool isScalarOperator(const ExpNode& n)
{
    if (n.type != NodeType::Operator) {
        return false;
    }
    for (const char* op : {"+=", "-=", "&=", "/=", "*=", "OR", "AND", "NOT", "&", "||", "+", "-", "++", "--", "/", "%"}) {
        if (n.isOperator(op)) {
            return true;
        }
    }
    return isComparison(n);
}

} // namespace Zumbrelo
