#pragma once
// Statements the compiler itself places in a procedure's tree: the prologue that takes
// over the receiver and the arguments the caller left on the operand stack, and the
// allocation of declared arrays.

class ArraySymbol;
class ExprNode;
class GeneralSymbolTable;
class LvalueExpr;
class ProcNode;
class SetNode;
class TreeArena;

// For each variable of the scope in table order ("THIS" first, then the parameters),
// except a function's result variable: an assignment from the value the caller left;
// then the end of the prologue (the init form in an init procedure). The prologue does
// not count as user statements.
void appendPrologue(TreeArena& arena, ProcNode& node, const GeneralSymbolTable& scope);

// target = a new array of the array's element type and the size (converted to Integer
// when generated). The caller checks the size first (checkArraySize).
SetNode* makeArrayAllocation(TreeArena& arena, LvalueExpr* target, const ArraySymbol& array, ExprNode* size);
