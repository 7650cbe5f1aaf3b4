#pragma once
// What the statement and expression compilers know about where they are compiling.

#include "macro/Code.h"
#include "macro/SymTab.h"

namespace Zumbrelo {

// One template (or data file) compilation.
struct CompileUnit {
    FileDict* dict = nullptr;
    SymTab* localTable = nullptr;    // template-level variables, STATIC functions, globals
    SymTab* functionTable = nullptr; // FUNCTION definitions
    SymTab* callTable = nullptr;     // calls waiting for resolution
    SymTab* labelTable = nullptr;    // template-level labels
};

// Passed down through nested statements.
struct CompileContext {
    CompileUnit* unit = nullptr;
    CodeChain* chain = nullptr;
    Object* exitLabel = nullptr;      // innermost loop's exit, null outside loops
    bool templateLevel = true;
    SymTab* declTable = nullptr;
    SymTab* labelTable = nullptr;
    Object* function = nullptr;       // function symbol being compiled, null at template level

    FunctionRecord* record() const { return function != nullptr ? function->function.get() : nullptr; }
};

} // namespace Zumbrelo
