/*
 * Parses an expression from the engine's shared lexer into an ExpTree by recursive descent, with
 * one method per precedence level from assignment down to terms, each calling the next tighter
 * level. Levels with repeatable operators build one n-ary node rather than a chain. Identifiers
 * are resolved during parsing against the function being compiled, the unit's table and the named
 * constants, and fall back to speclist tags. Every entry point passes its tree to finish, which
 * traces it, simplifies it and traces it again.
 */
#include "macro/Expression.h"

#include <ostream>

#include "macro/Engine.h"
#include "macro/Errors.h"
#include "util/StringUtil.h"

namespace Zumbrelo {

namespace {

class Parser {
public:
    // The parser reads and advances the engine's token stream in place, so the caller must have
    // positioned the lexer at the expression.
    explicit Parser(const CompileContext& ctx) : mCtx(ctx), mLex(Engine::instance().lexer()) {}

    ExpTree assignment();
    ExpTree list(bool allowTags);
    ExpTree range();
    ExpTree term(const std::string& open, const std::string& close);

private:
    SourcePos here() const { return SourcePos{mLex.current().file, mLex.current().line}; }
    ExpTree conditional();
    ExpTree orLevel();
    ExpTree andLevel();
    ExpTree notLevel();
    ExpTree comparison();
    ExpTree concat();
    ExpTree sum();
    ExpTree product();
    ExpTree sign();
    ExpTree increment();
    ExpTree deref();
    ExpTree postfix();
    ExpTree identifier(const std::string& open, const std::string& close);
    ExpTree call(const std::string& name, const SourcePos& pos, const std::string& open, const std::string& close);
    ExpTree speclistTag(const std::string& name, const SourcePos& pos);
    ExpTree unary(const char* op, ExpTree operand, const SourcePos& pos, bool prefix);

    // Recursion through parentheses, ?: and assignments; data files are outside input,
    // so deep nesting is an error rather than the end of the stack.
    class Nesting {
    public:
        // The check runs before the increment, so a throwing constructor leaves the count
        // unchanged and needs no destructor to undo it.
        explicit Nesting(int32_t& depth) : mDepth(depth)
        {
            if (mDepth >= MAX_NESTING) {
                compileError("expression nested too deeply");
            }
            ++mDepth;
        }
        ~Nesting() { --mDepth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        int32_t& mDepth;
    };
    // Guards sit in assignment, conditional, sign and term, so each parenthesised level costs four
    // counts and roughly fifty nested parentheses reach the limit.
    static constexpr int32_t MAX_NESTING = 200;

    const CompileContext& mCtx;
    Lexer& mLex;
    int32_t mDepth = 0;
};

bool isAnyOf(const Lexer& lex, std::initializer_list<const char*> words)
{
    for (const char* w : words) {
        if (lex.is(w)) {
            return true;
        }
    }
    return false;
}

// Wraps one operand; the prefix flag tells code generation to treat "*" as dereference and
// "++"/"--" as pre-increment or pre-decrement.
ExpTree Parser::unary(const char* op, ExpTree operand, const SourcePos& pos, bool prefix)
{
    ExpTree n = makeOperatorNode(op, pos);
    n->prefix = prefix;
    n->children.push_back(std::move(operand));
    return n;
}

ExpTree Parser::assignment()
{
    const Nesting nesting(mDepth);
    const SourcePos pos = here();
    ExpTree left = conditional();
    // Assignment is right-associative through recursion: a := b += c becomes :=(a, +=(b, c)).
    if (!isAnyOf(mLex, {":=", "+=", "-=", "&=", "/=", "*=", ",="})) {
        return left;
    }
    const std::string op = mLex.current().text;
    // Only a variable or a "." access can be assigned; names that fall back to speclist tags are
    // "." nodes and so qualify.
    if (left->type != NodeType::Variable && !left->isOperator(".")) {
        compileError("illegal target of assignment");
    }
    mLex.next();
    ExpTree n = makeOperatorNode(op, pos);
    n->children.push_back(std::move(left));
    n->children.push_back(assignment());
    return n;
}

// Both branches are parsed at this level, not as assignments. Example: a ? b : c ? d : e nests to
// ?(a, b, ?(c, d, e)).
ExpTree Parser::conditional()
{
    const Nesting nesting(mDepth);
    const SourcePos pos = here();
    ExpTree c = orLevel();
    if (!mLex.is("?")) {
        return c;
    }
    mLex.next();
    ExpTree n = makeOperatorNode("?", pos);
    n->children.push_back(std::move(c));
    n->children.push_back(conditional());
    mLex.expect(":");
    n->children.push_back(conditional());
    return n;
}

// A single operand is returned unwrapped; otherwise every operand joined by OR goes flat into one
// node, so a OR b OR c has three children.
ExpTree Parser::orLevel()
{
    const SourcePos pos = here();
    ExpTree first = andLevel();
    if (!mLex.is("OR")) {
        return first;
    }
    ExpTree n = makeOperatorNode("OR", pos);
    n->children.push_back(std::move(first));
    while (mLex.match("OR")) {
        n->children.push_back(andLevel());
    }
    return n;
}

ExpTree Parser::andLevel()
{
    const SourcePos pos = here();
    ExpTree first = notLevel();
    if (!mLex.is("AND")) {
        return first;
    }
    ExpTree n = makeOperatorNode("AND", pos);
    n->children.push_back(std::move(first));
    while (mLex.match("AND")) {
        n->children.push_back(notLevel());
    }
    return n;
}

// NOT covers one whole comparison: NOT a = b negates the comparison, not a.
ExpTree Parser::notLevel()
{
    const SourcePos pos = here();
    if (mLex.match("NOT")) {
        return unary("NOT", comparison(), pos, true);
    }
    return comparison();
}

// Takes at most one comparison operator. Both sides are lists with tags allowed, so a = 1, 2
// compares a with a two-item list.
ExpTree Parser::comparison()
{
    const SourcePos pos = here();
    ExpTree left = list(true);
    if (!isAnyOf(mLex, {"=", "!=", "<>", "<", "<=", ">=", ">"})) {
        return left;
    }
    ExpTree n = makeOperatorNode(mLex.current().text, pos);
    mLex.next();
    n->children.push_back(std::move(left));
    n->children.push_back(list(true));
    return n;
}

ExpTree Parser::list(bool allowTags)
{
    const SourcePos pos = here();
    std::vector<ExpTree> items;
    bool anyTag = false;
    do {
        // A tag is an identifier followed by "=>", seen one token ahead. Both tokens are consumed,
        // and the item's position becomes the tag's.
        if (allowTags && mLex.current().type == TokenType::Identifier && mLex.peek() == "=>") {
            const SourcePos itemPos = here();
            ObjectRef tag(makeString(mLex.current().text));
            mLex.next();
            mLex.next();
            ExpTree value = range();
            value->tag = tag;
            value->tagged = true;
            value->pos = itemPos;
            anyTag = true;
            items.push_back(std::move(value));
        } else {
            items.push_back(range());
        }
    } while (mLex.match(","));
    // A lone untagged item is returned as itself; a single tagged item still gets a "," node so
    // its tag reaches code generation.
    if (items.size() == 1 && !anyTag) {
        return std::move(items.front());
    }
    ExpTree n = makeOperatorNode(",", pos);
    n->children = std::move(items);
    return n;
}

// Allows at most one ".."; both bounds are concatenation-level expressions.
ExpTree Parser::range()
{
    const SourcePos pos = here();
    ExpTree low = concat();
    if (!mLex.match("..")) {
        return low;
    }
    ExpTree n = makeOperatorNode("..", pos);
    n->children.push_back(std::move(low));
    n->children.push_back(concat());
    return n;
}

// "&" and "||" may mix in one node named after the first operator seen; code generation emits
// CAT_STRING for both.
ExpTree Parser::concat()
{
    const SourcePos pos = here();
    ExpTree first = sum();
    if (!isAnyOf(mLex, {"&", "||"})) {
        return first;
    }
    ExpTree n = makeOperatorNode(mLex.current().text, pos);
    n->children.push_back(std::move(first));
    while (mLex.match("&") || mLex.match("||")) {
        n->children.push_back(sum());
    }
    return n;
}

// Subtraction is kept as a one-child "-" without the prefix flag inside a "+" node: a - b + c
// becomes +(a, -(b), c).
ExpTree Parser::sum()
{
    const SourcePos pos = here();
    ExpTree first = product();
    if (!isAnyOf(mLex, {"+", "-"})) {
        return first;
    }
    ExpTree n = makeOperatorNode("+", pos);
    n->children.push_back(std::move(first));
    for (;;) {
        const SourcePos opPos = here();
        if (mLex.match("+")) {
            n->children.push_back(product());
        } else if (mLex.match("-")) {
            n->children.push_back(unary("-", product(), opPos, false));
        } else {
            break;
        }
    }
    return n;
}

// Same shape as sum: a / b * c becomes *(a, /(b), c), with "%" stored like "/".
ExpTree Parser::product()
{
    const SourcePos pos = here();
    ExpTree first = sign();
    if (!isAnyOf(mLex, {"*", "/", "%"})) {
        return first;
    }
    ExpTree n = makeOperatorNode("*", pos);
    n->children.push_back(std::move(first));
    for (;;) {
        const SourcePos opPos = here();
        if (mLex.match("*")) {
            n->children.push_back(sign());
        } else if (mLex.match("/")) {
            n->children.push_back(unary("/", sign(), opPos, false));
        } else if (mLex.match("%")) {
            n->children.push_back(unary("%", sign(), opPos, false));
        } else {
            break;
        }
    }
    return n;
}

// Unary plus is dropped by recursing, and each sign counts toward the nesting limit. Unary minus
// wraps the next increment-level operand with the prefix flag set.
ExpTree Parser::sign()
{
    const Nesting nesting(mDepth);
    const SourcePos pos = here();
    if (mLex.match("+")) {
        return sign();
    }
    if (mLex.match("-")) {
        return unary("-", increment(), pos, true);
    }
    return increment();
}

// A leading ++ or -- wraps a dereference-level operand with the prefix flag set. A trailing one
// wraps the operand parsed so far with prefix cleared and postfix set.
ExpTree Parser::increment()
{
    const SourcePos pos = here();
    if (isAnyOf(mLex, {"++", "--"})) {
        const std::string op = mLex.current().text;
        mLex.next();
        return unary(op.c_str(), deref(), pos, true);
    }
    ExpTree operand = deref();
    if (isAnyOf(mLex, {"++", "--"})) {
        const std::string op = mLex.current().text;
        mLex.next();
        ExpTree n = unary(op.c_str(), std::move(operand), pos, false);
        n->postfix = true;
        return n;
    }
    return operand;
}

ExpTree Parser::deref()
{
    const SourcePos pos = here();
    if (mLex.match("*")) {
        return unary("*", postfix(), pos, true);
    }
    return postfix();
}

// Tag and index suffixes accumulate on one "." node in source order: a.b(1) becomes .(a, tag b,
// 1). A leading "." with no base starts from speclist, so .b reads speclist's b. Indexes always
// use round parentheses, whatever the term delimiters are.
ExpTree Parser::postfix()
{
    const SourcePos pos = here();
    ExpTree base = mLex.is(".") ? makeVariableNode(Engine::instance().speclist(), pos) : term("(", ")");
    ExpTree node;
    for (;;) {
        if (mLex.is(".")) {
            mLex.next();
            if (mLex.current().type != TokenType::Identifier) {
                compileError("invalid term \"%s\" in expression", {mLex.current().text});
            }
            auto tag = std::make_unique<ExpNode>();
            tag->type = NodeType::Tag;
            tag->value.assign(makeString(mLex.current().text));
            tag->pos = here();
            mLex.next();
            // The "." node is made on the first suffix only, so a term without suffixes is
            // returned as itself.
            if (!node) {
                node = makeOperatorNode(".", pos);
                node->children.push_back(std::move(base));
            }
            node->children.push_back(std::move(tag));
        } else if (mLex.is("(")) {
            mLex.next();
            ExpTree index = assignment();
            mLex.expect(")");
            if (!node) {
                node = makeOperatorNode(".", pos);
                node->children.push_back(std::move(base));
            }
            node->children.push_back(std::move(index));
        } else {
            break;
        }
    }
    return node ? std::move(node) : std::move(base);
}

// open and close are this term's grouping delimiters: normally "(" and ")", or the configured pair
// for substitution terms.
ExpTree Parser::term(const std::string& open, const std::string& close)
{
    const Nesting nesting(mDepth);
    const Token& tok = mLex.current();
    const SourcePos pos = here();
    if (tok.type == TokenType::Operator && tok.text == open) {
        mLex.next();
        ExpTree inner = assignment();
        mLex.expect(close.c_str());
        return inner;
    }
    if (tok.type == TokenType::String || tok.type == TokenType::HexString || tok.type == TokenType::Number) {
        ObjectRef value(tokenToConstant(tok));
        mLex.next();
        return makeConstantNode(value.get(), pos);
    }
    if (tok.type == TokenType::Identifier) {
        return identifier(open, close);
    }
    compileError("invalid term \"%s\" in expression", {tok.text});
}

// Builds the tree for speclist.name, the same shape that postfix makes for .name.
ExpTree Parser::speclistTag(const std::string& name, const SourcePos& pos)
{
    ExpTree n = makeOperatorNode(".", pos);
    n->children.push_back(makeVariableNode(Engine::instance().speclist(), pos));
    auto tag = std::make_unique<ExpNode>();
    tag->type = NodeType::Tag;
    tag->value.assign(makeString(name));
    tag->pos = pos;
    n->children.push_back(std::move(tag));
    return n;
}

// The argument is one child holding a list: f(x) becomes Call f with ","(x), f(a, b) keeps its ","
// node, and f() has no child.
ExpTree Parser::call(const std::string& name, const SourcePos& pos, const std::string& open,
                     const std::string& close)
{
    mLex.expect(open.c_str());
    auto n = std::make_unique<ExpNode>();
    n->type = NodeType::Call;
    n->name = name;
    n->pos = pos;
    if (mLex.match(close.c_str())) {
        return n;
    }
    ExpTree arg;
    // A leading "=>" passes the expression unwrapped as the whole argument list, so f(=> lst)
    // hands over lst itself.
    if (mLex.match("=>")) {
        arg = assignment();
    } else {
        arg = assignment();
        if (!arg->isOperator(",")) {
            ExpTree wrap = makeOperatorNode(",", arg->pos);
            wrap->children.push_back(std::move(arg));
            arg = std::move(wrap);
        }
    }
    mLex.expect(close.c_str());
    n->children.push_back(std::move(arg));
    return n;
}

// Resolution order: the words speclist and arglist, the current function's locals and then its
// parameters, the unit's local table, the named constants, a call if the open delimiter follows,
// and finally a speclist tag. Keyword and parameter matches ignore case.
ExpTree Parser::identifier(const std::string& open, const std::string& close)
{
    const std::string name = mLex.current().text;
    const SourcePos pos = here();
    Engine& engine = Engine::instance();
    mLex.next();

    if (compareNoCase(name, "speclist") == 0) {
        return makeVariableNode(engine.speclist(), pos);
    }
    // Outside a function there is no argument list, so the reference falls back to speclist with a
    // warning.
    if (compareNoCase(name, "arglist") == 0) {
        if (mCtx.function != nullptr) {
            auto n = std::make_unique<ExpNode>();
            n->type = NodeType::ArgList;
            n->pos = pos;
            return n;
        }
        compileWarning("arglist reference outside function converted to speclist");
        return makeVariableNode(engine.speclist(), pos);
    }
    if (FunctionRecord* fn = mCtx.record()) {
        if (Object* s = fn->localTable ? fn->localTable->find(name) : nullptr) {
            if (s->symType == SymType::Variable) {
                return makeVariableNode(s, pos);
            }
            // A GlobalRef entry stands for the symbol held in its first field, and the node refers
            // to that symbol directly.
            if (s->symType == SymType::GlobalRef) {
                return makeVariableNode(s->first, pos);
            }
        }
        // A parameter named p becomes the access arglist.p.
        for (Object* p = fn->params; p != nullptr; p = p->next) {
            if (compareNoCase(p->bytes, name) == 0) {
                ExpTree n = makeOperatorNode(".", pos);
                auto arglist = std::make_unique<ExpNode>();
                arglist->type = NodeType::ArgList;
                arglist->pos = pos;
                n->children.push_back(std::move(arglist));
                auto tag = std::make_unique<ExpNode>();
                tag->type = NodeType::Tag;
                tag->value.assign(makeString(p->bytes));
                tag->pos = pos;
                n->children.push_back(std::move(tag));
                return n;
            }
        }
    }
    if (Object* s = mCtx.unit->localTable->find(name)) {
        switch (s->symType) {
        case SymType::Variable:
            return makeVariableNode(s, pos);
        case SymType::GlobalRef:
            return makeVariableNode(s->first, pos);
        // A known function name goes straight to call, which requires the open delimiter next.
        case SymType::Function:
            return call(name, pos, open, close);
        default:
            compileError("identifier %s resolves to bad symbol %O", {name, s});
        }
    }
    bool isConstant = false;
    Object* constant = engine.namedConstant(name, isConstant);
    if (isConstant) {
        return makeConstantNode(constant, pos);
    }
    // An unknown name followed by the open delimiter becomes a call that waits in the call table
    // for a function of that name.
    if (mLex.is(open.c_str())) {
        return call(name, pos, open, close);
    }
    // When explicit declarations are requested, the fallback only draws a warning; the name still
    // becomes a speclist tag.
    if (engine.lexer().options().explicitDecl) {
        compileWarning("undefined variable %s assumed speclist tag", {name});
    }
    return speclistTag(name, pos);
}

// Trace letter X dumps the raw tree and x the simplified one; simplify works on the tree in place
// before it is returned.
ExpTree finish(ExpTree tree)
{
    Engine& engine = Engine::instance();
    if (engine.traceOn('X')) {
        engine.trace() << "Raw expression" << currentPosition() << ":\n";
        dumpTree(engine.trace(), *tree, 0);
        engine.trace() << "-----\n";
    }
    simplify(tree);
    if (engine.traceOn('x')) {
        engine.trace() << "Simplified expression" << currentPosition() << ":\n";
        dumpTree(engine.trace(), *tree, 0);
        engine.trace() << "-----\n";
    }
    return tree;
}

} // namespace

// Each entry point builds a fresh parser, so the nesting count starts at zero. parseChoices parses
// a list without tags.
ExpTree parseExpression(const CompileContext& ctx) { return finish(Parser(ctx).assignment()); }
ExpTree parseChoices(const CompileContext& ctx) { return finish(Parser(ctx).list(false)); }
ExpTree parseRangeLevel(const CompileContext& ctx) { return finish(Parser(ctx).range()); }

// The first character of the configured subParens opens the term and the second closes it.
ExpTree parseSubstitutionTerm(const CompileContext& ctx)
{
    const std::string& parens = Engine::instance().lexer().options().subParens;
    return finish(Parser(ctx).term(parens.substr(0, 1), parens.substr(1, 1)));
}

} // namespace Zumbrelo
