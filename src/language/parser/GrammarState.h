#pragma once
// What the grammar's actions share during one parse: the stack of open scopes (which the
// lexer also uses to classify identifiers), the stack of open control structures that
// statements are added to, the table of the source's constants, and the names of the
// productions for the parser trace.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/SymbolTable.h"

class BodyNode;
class StmtNode;

class ScopeStack {
public:
    void push(SymbolTable* table);
    SymbolTable* top() const;
    void pop();
    // Each table, innermost first, with its parents; the first symbol found wins.
    Symbol* lookup(std::string_view name) const;
    std::size_t size() const { return mTables.size(); }
    void clear() { mTables.clear(); }
    // Drops the innermost tables down to the given depth.
    void truncate(std::size_t depth)
    {
        if (mTables.size() > depth)
            mTables.erase(mTables.begin() + static_cast<std::ptrdiff_t>(depth), mTables.end());
    }

private:
    std::vector<SymbolTable*> mTables; // not owned
};

class ControlStack {
public:
    // Links the node to the enclosing one, then pushes it.
    void push(StmtNode* node);
    StmtNode* top() const;
    StmtNode* pop();
    BodyNode* currentBody() const;
    // The innermost node whose label equals the text exactly.
    StmtNode* findByLabel(const std::string& text) const;
    std::size_t size() const { return mNodes.size(); }
    void clear() { mNodes.clear(); }
    const std::vector<StmtNode*>& nodes() const { return mNodes; }

private:
    std::vector<StmtNode*> mNodes; // owned by the compilation's tree arena
};

ScopeStack& scopeStack();
ControlStack& controlStack();
// The constants of the source, global to the compilation.
GeneralSymbolTable& constantTable();

// Empties both stacks and starts an empty constant table before a parse.
void resetGrammarState();

// The name of a production from "qelred.txt" (read once), "?" when that file is missing,
// "<<Unknown production>>" for a number it does not hold.
std::string productionName(int32_t number);

// The parser's trace stream (a debug stream that discards unless pointed elsewhere).
class DebugStream;
DebugStream& parserTrace();
