/*
 * Turns an expression tree into stack-machine instructions appended to one code chain. CodeGen
 * walks the tree depth-first and emits operands before the instruction that consumes them, so the
 * chain runs in postfix order. Conditional and logical operators use private labels: jumps to them
 * wait until defineLabel gives them the chain's tail position.
 */
#include "macro/Expression.h"

#include "macro/Errors.h"

namespace Zumbrelo {

namespace {

struct OpPair {
    const char* op;
    OpDef def;
};

// The target is duplicated so that one copy feeds the operation and the other receives the ASSIGN:
// x += 1 gives PUSH x, DUPLICATE, PUSH 1, ADD, ASSIGN.
const OpPair COMPOUND[] = {{"+=", OP_ADD}, {"-=", OP_SUBTRACT}, {"&=", OP_CAT_STRING},
                           {"/=", OP_DIVIDE}, {"*=", OP_MULTIPLY}, {",=", OP_CAT_LIST}};
const OpPair COMPARE[] = {{"=", OP_TEST_EQ}, {"!=", OP_TEST_NE}, {"<>", OP_TEST_NE}, {"<", OP_TEST_LT},
                          {"<=", OP_TEST_LE}, {">=", OP_TEST_GE}, {">", OP_TEST_GT}};

class CodeGen {
public:
    CodeGen(CodeChain& chain, const CompileContext& ctx) : mChain(chain), mCtx(ctx) {}
    void node(const ExpNode& n);

private:
    void op(const ExpNode& n);
    void list(const ExpNode& n);

    CodeChain& mChain;
    const CompileContext& mCtx;
};

void CodeGen::node(const ExpNode& n)
{
    switch (n.type) {
    case NodeType::Constant:
    case NodeType::Variable:
        emitValue(mChain, OP_PUSH, n.value.get(), n.pos);
        return;
    case NodeType::ArgList:
        emit(mChain, OP_GET_ARGLIST, n.pos);
        return;
    // The argument list is the only child; with no child a null is pushed, so CALL always has an
    // operand. The call is entered by name in the unit's call table.
    case NodeType::Call:
        if (!n.children.empty()) {
            node(*n.children[0]);
        } else {
            emitValue(mChain, OP_PUSH, nullptr, n.pos);
        }
        emitCall(mChain, *mCtx.unit->callTable, n.name, n.pos);
        return;
    case NodeType::Operator:
        op(n);
        return;
    default:
        fatalError("bad expression node type %u in exp_code", {static_cast<unsigned>(n.type)});
    }
}

void CodeGen::op(const ExpNode& n)
{
    const auto& c = n.children;
    if (n.isOperator(":=")) {
        node(*c[0]);
        node(*c[1]);
        emit(mChain, OP_ASSIGN, n.pos);
        return;
    }
    for (const OpPair& p : COMPOUND) {
        if (n.isOperator(p.op)) {
            node(*c[0]);
            emit(mChain, OP_DUPLICATE, n.pos);
            node(*c[1]);
            emit(mChain, p.def, n.pos);
            emit(mChain, OP_ASSIGN, n.pos);
            return;
        }
    }
    // a ? b : c emits a, JUMP_FALSE else, b, GOTO end; else takes the tail after b and end the
    // tail after c.
    if (n.isOperator("?")) {
        if (c.size() < 3) {
            fatalError("%s was passed node \"%s\" with only %d of required %d args",
                       {"exp_code", n.name, static_cast<int>(c.size()), 3});
        }
        ObjectRef elseLabel = makePrivateLabel("conditional else");
        ObjectRef endLabel = makePrivateLabel("conditional exit");
        node(*c[0]);
        emitJump(mChain, OP_JUMP_FALSE, elseLabel.get(), n.pos);
        node(*c[1]);
        emitJump(mChain, OP_GOTO, endLabel.get(), n.pos);
        defineLabel(elseLabel.get(), mChain.tail);
        node(*c[2]);
        defineLabel(endLabel.get(), mChain.tail);
        return;
    }
    // OR and AND are n-ary: before each operand after the first, a BREAK_OR or BREAK_AND aimed at
    // one shared exit label is emitted, so a OR b OR c gets two breaks.
    if (n.isOperator("OR") || n.isOperator("AND")) {
        const OpDef brk = n.isOperator("OR") ? OP_BREAK_OR : OP_BREAK_AND;
        ObjectRef endLabel = makePrivateLabel("logical exit");
        node(*c[0]);
        for (size_t i = 1; i < c.size(); ++i) {
            emitJump(mChain, brk, endLabel.get(), c[i]->pos);
            node(*c[i]);
        }
        defineLabel(endLabel.get(), mChain.tail);
        return;
    }
    // Only a one-child node is unary here, and "*" needs the prefix flag to mean dereference.
    if (c.size() == 1 && (n.isOperator("NOT") || n.isOperator("-") || (n.isOperator("*") && n.prefix))) {
        node(*c[0]);
        emit(mChain, n.isOperator("NOT") ? OP_NOT : (n.isOperator("-") ? OP_NEGATE : OP_DEREFERENCE), n.pos);
        return;
    }
    for (const OpPair& p : COMPARE) {
        if (n.isOperator(p.op)) {
            node(*c[0]);
            node(*c[1]);
            emit(mChain, p.def, n.pos);
            return;
        }
    }
    if (n.isOperator("..")) {
        node(*c[0]);
        node(*c[1]);
        emit(mChain, OP_RANGE, n.pos);
        return;
    }
    if (n.isOperator("&") || n.isOperator("||")) {
        node(*c[0]);
        for (size_t i = 1; i < c.size(); ++i) {
            node(*c[i]);
            emit(mChain, OP_CAT_STRING, c[i]->pos);
        }
        return;
    }
    // Subtraction is stored as a one-child "-" inside the "+" node, so a - b + c gives PUSH a,
    // PUSH b, SUBTRACT, PUSH c, ADD.
    if (n.isOperator("+")) {
        node(*c[0]);
        for (size_t i = 1; i < c.size(); ++i) {
            if (c[i]->isOperator("-") && c[i]->children.size() == 1) {
                node(*c[i]->children[0]);
                emit(mChain, OP_SUBTRACT, c[i]->pos);
            } else {
                node(*c[i]);
                emit(mChain, OP_ADD, c[i]->pos);
            }
        }
        return;
    }
    if (n.isOperator("*")) {
        node(*c[0]);
        for (size_t i = 1; i < c.size(); ++i) {
            // Division and modulo are one-child "/" and "%" nodes inside "*": a / b * c emits a,
            // b, DIVIDE, c, MULTIPLY.
            if ((c[i]->isOperator("/") || c[i]->isOperator("%")) && c[i]->children.size() == 1) {
                node(*c[i]->children[0]);
                emit(mChain, c[i]->isOperator("/") ? OP_DIVIDE : OP_MODULO, c[i]->pos);
            } else {
                node(*c[i]);
                emit(mChain, OP_MULTIPLY, c[i]->pos);
            }
        }
        return;
    }
    if (n.isOperator("++") || n.isOperator("--")) {
        node(*c[0]);
        const bool inc = n.isOperator("++");
        // The prefix flag chooses INCREMENT or DECREMENT; postfix forms use LOOK_INC or LOOK_DEC.
        emit(mChain, n.prefix ? (inc ? OP_INCREMENT : OP_DECREMENT) : (inc ? OP_LOOK_INC : OP_LOOK_DEC), n.pos);
        return;
    }
    // Applied left to right: each tag child becomes a TAG_SEARCH carrying the tag name, and any
    // other child is an index pushed and applied with SUBSCRIPT. Example: a.b(1) gives PUSH a,
    // TAG_SEARCH b, PUSH 1, SUBSCRIPT.
    if (n.isOperator(".")) {
        node(*c[0]);
        for (size_t i = 1; i < c.size(); ++i) {
            if (c[i]->type == NodeType::Tag) {
                emitValue(mChain, OP_TAG_SEARCH, c[i]->value.get(), c[i]->pos);
            } else {
                node(*c[i]);
                emit(mChain, OP_SUBSCRIPT, c[i]->pos);
            }
        }
        return;
    }
    if (n.isOperator(",")) {
        list(n);
        return;
    }
    fatalError("bad operator \"%s\" in expression node", {n.name});
}

// From the last item backwards: MAKE_LIST, then RCONS (or CAT_LIST for merged chains).
void CodeGen::list(const ExpNode& n)
{
    // Example (x, k => y): PUSH y, MAKE_LIST k, PUSH x, RCONS. An untagged item passes a null tag.
    const auto& items = n.children;
    const ExpNode& last = *items.back();
    if (last.isMergedChain()) {
        emitValue(mChain, OP_PUSH, last.value.get(), last.pos);
    } else {
        node(last);
        emitValue(mChain, OP_MAKE_LIST, last.tag.get(), last.pos);
    }
    // Counts from the next-to-last item down to index 0; a one-item list runs no turns.
    for (size_t i = items.size() - 1; i-- > 0;) {
        const ExpNode& item = *items[i];
        // A merged chain is pushed, swapped below the list built so far and joined in front of it
        // with CAT_LIST.
        if (item.isMergedChain()) {
            emitValue(mChain, OP_PUSH, item.value.get(), item.pos);
            emit(mChain, OP_SWAP, item.pos);
            emit(mChain, OP_CAT_LIST, item.pos);
        } else {
            node(item);
            emitValue(mChain, OP_RCONS, item.tag.get(), item.pos);
        }
    }
}

} // namespace

// Takes ownership of the tree, which is freed when code generation returns.
void generateCode(CodeChain& chain, ExpTree tree, const CompileContext& ctx)
{
    CodeGen(chain, ctx).node(*tree);
}

} // namespace Zumbrelo
