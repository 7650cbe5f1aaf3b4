#pragma once
// Folding of constant arithmetic while the tree is built: +, - and * of two numeric
// constants, and / (always Float), become one new constant. Integer folding wraps in
// 32-bit two's complement; Float folding is single precision.

class ConstExpr;
class ExprNode;
class TreeArena;
class TypeInfo;

// The folded constant of left op right (op is '+', '-', '*' or '/') of the given result
// type, built in the arena; null when an operand is not a numeric constant. The operands
// are left unchanged.
ConstExpr* foldConstants(TreeArena& arena, char op, TypeInfo* resultType, ExprNode* left, ExprNode* right);
