#pragma once
// Built-in procedures: the string and mathematical keywords of Qel (LEFT, MID, SIN, ...)
// and the three exponent routines that code generation calls for "^". A keyword use
// makes a fresh BuiltInProc from a fixed signature; its member ID is the virtual
// machine's built-in number.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "language/Symbol.h"

class ExprNode;
class FuncExpr;
class TreeArena;

class BuiltInProc : public ProcSymbol {
public:
    // One parameter per letter (f Float, h Handler, i Integer, s String), named by the
    // letter and A, B, C...
    BuiltInProc(std::string name, TypeInfo* resultType, std::string_view argLetters, int32_t number);
    ~BuiltInProc() override;

    bool isUserDefined() const override { return false; }

private:
    std::vector<std::unique_ptr<VarSymbol>> mOwnedParameters;
};

// One row of the keyword table.
struct BuiltInSignature {
    const char* keyword;     // as the lexer names it: "LEFT", "MID", ...
    int sourceArguments;     // how many arguments the keyword takes in the source
    const char* name;        // the symbol's name
    int32_t number;          // the built-in number
    const char* letters;     // the parameters' letters
    char result;             // the result type's letter
};

// The signature of a keyword used with that many arguments, or null.
const BuiltInSignature* findBuiltInSignature(std::string_view keyword, int sourceArguments);
const std::vector<BuiltInSignature>& builtInSignatures();

// The call expression of a keyword use: a new BuiltInProc and the arguments (in source
// order; INSTR with two gets the start 0 as third), stored last first as every argument
// list is. Everything is built in the arena.
FuncExpr* makeBuiltInCall(TreeArena& arena, const BuiltInSignature& signature,
                          const std::vector<ExprNode*>& arguments);

// The exponent routines (numbers 18, 19, 20), each with a Float result.
BuiltInProc& floatExpPosInt();
BuiltInProc& floatExpInt();
BuiltInProc& floatExpFloat();
