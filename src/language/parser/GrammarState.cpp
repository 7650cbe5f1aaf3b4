/*
 * Holds the parser's shared state as function-local singletons. It keeps a stack of open symbol
 * tables searched innermost first, and a stack of open statement nodes, each linked to its
 * enclosing node when pushed. The constant table lives in a managed slot and is created on first
 * use. resetGrammarState must run before each parse, because the stacks hold only pointers into
 * the previous parse's tables and tree. An empty stack's top or pop raises an internal error and
 * yields null.
 */
#include "language/parser/GrammarState.h"

#include <fstream>
#include <memory>

#include "chuff/DebugStream.h"
#include "language/InternalError.h"
#include "language/TreeChecks.h"
#include "language/TreeNode.h"
#include "util/ManagerSlot.h"

void ScopeStack::push(SymbolTable* table)
{
    if (table == nullptr)
        QEL_INTERNAL_ERROR("node");
    mTables.push_back(table);
}

SymbolTable* ScopeStack::top() const
{
    if (mTables.empty()) {
        QEL_INTERNAL_ERROR("size() != 0");
        return nullptr;
    }
    return mTables.back();
}

void ScopeStack::pop()
{
    if (mTables.empty()) {
        QEL_INTERNAL_ERROR("size() > 0");
        return;
    }
    mTables.pop_back();
}

Symbol* ScopeStack::lookup(std::string_view name) const
{
    for (auto it = mTables.rbegin(); it != mTables.rend(); ++it) {
        // Null entries are skipped rather than treated as an error.
        if (*it == nullptr)
            continue;
        if (Symbol* found = (*it)->lookup(name, true))
            return found;
    }
    return nullptr;
}

void ControlStack::push(StmtNode* node)
{
    if (node == nullptr)
        QEL_INTERNAL_ERROR("node");
    // top() is read before the push, so parent becomes the enclosing node, or null for the
    // outermost one.
    if (node != nullptr)
        node->parent = top();
    mNodes.push_back(node);
    // The node's type name is formatted only when the trace stream is active.
    if (!parserTrace().isNull())
        parserTrace() << "controlStack::push(" << (node != nullptr ? dumpTypeName(*node) : std::string("NULL"))
                      << ")" << std::endl;
}

StmtNode* ControlStack::top() const
{
    return mNodes.empty() ? nullptr : mNodes.back();
}

StmtNode* ControlStack::pop()
{
    if (mNodes.empty()) {
        QEL_INTERNAL_ERROR("size() > 0");
        return nullptr;
    }
    StmtNode* node = mNodes.back();
    if (!parserTrace().isNull())
        parserTrace() << "controlStack::pop (" << (node != nullptr ? dumpTypeName(*node) : std::string("NULL"))
                      << ")" << std::endl;
    mNodes.pop_back();
    return node;
}

BodyNode* ControlStack::currentBody() const
{
    StmtNode* node = top();
    // Only the innermost node is asked for its body. An empty stack or a node without a body
    // raises an internal error and returns null.
    BodyNode* body = node != nullptr ? node->getBody() : nullptr;
    if (body == nullptr)
        QEL_INTERNAL_ERROR("body");
    return body;
}

StmtNode* ControlStack::findByLabel(const std::string& text) const
{
    // The not-found report collected in this TreeCheck is discarded here; callers see only the
    // returned node.
    TreeCheck notFound;
    return findExitTarget(mNodes, text, notFound);
}

ScopeStack& scopeStack()
{
    static ScopeStack stack;
    return stack;
}

ControlStack& controlStack()
{
    static ControlStack stack;
    return stack;
}

namespace {

std::unique_ptr<GeneralSymbolTable>& constantSlot()
{
    // The manager holds the table until the Compiler shutdown stage; it is created lazily here.
    std::unique_ptr<GeneralSymbolTable>& table = util::managerSlot<GeneralSymbolTable, ShutdownStage::Compiler>();
    if (!table)
        table = std::make_unique<GeneralSymbolTable>();
    return table;
}

} // namespace

GeneralSymbolTable& constantTable()
{
    return *constantSlot();
}

void resetGrammarState()
{
    scopeStack().clear();
    controlStack().clear();
    // A fresh table: the constants of the previous source go with it.
    constantSlot() = std::make_unique<GeneralSymbolTable>();
}

std::string productionName(int32_t number)
{
    // The file is read from the working directory on the first call only. When it is missing, the
    // single entry "?" is stored, so number 0 gives "?" and every other number the unknown text.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> read;
        std::ifstream in("qelred.txt");
        if (!in)
            return std::vector<std::string>{"?"};
        for (std::string line; std::getline(in, line);)
            read.push_back(line);
        return read;
    }();
    // Negative numbers are rejected before the size_t cast, which would turn them into huge
    // indexes.
    if (number >= 0 && static_cast<std::size_t>(number) < names.size())
        return names[static_cast<std::size_t>(number)];
    return "<<Unknown production>>";
}

DebugStream& parserTrace()
{
    static DebugStream stream;
    return stream;
}
