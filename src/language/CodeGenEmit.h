#pragma once
// Small helpers through which code generation appends instructions: every instruction
// is made from its opcode's prototype and passed to the code stream's emit, which lists
// it. Labels are owned here until they are placed in the stream.

#include <cstdint>
#include <memory>
#include <string>

#include "language/OpCodes.h"
#include "language/OpLabel.h"

class ClassSymbol;
class CodeStream;
class Symbol;

namespace codegen {

// An instruction without operand.
void op(CodeStream& code, const OpCode* prototype);
// A jump to a label (placed before or after).
void jump(CodeStream& code, const OpCode* prototype, OpLabel* target);
// An instruction with a one- or two-byte immediate.
void immediate(CodeStream& code, const OpCode* prototype, int32_t value);
// An instruction naming a member (its member ID) or a built-in procedure (its number).
void symbol(CodeStream& code, const OpCode* prototype, const Symbol* member);
// An instruction naming a class (its class ID).
void classOperand(CodeStream& code, const OpCode* prototype, const ClassSymbol* cls);
// The shortest load of a constant.
void intConstant(CodeStream& code, int32_t value);
void floatConstant(CodeStream& code, float value);
void stringConstant(CodeStream& code, const std::string& value);

// A label made now and placed later; jumps may name it before it is placed. A label
// that an error path never placed is appended at the end, so no jump is left pointing
// at a freed label.
class Label {
public:
    explicit Label(CodeStream& code);
    Label(CodeStream& code, std::unique_ptr<OpLabel> label);
    ~Label();
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    OpLabel* get() const { return mLabel; }
    void place();

private:
    CodeStream& mCode;
    std::unique_ptr<OpLabel> mOwned;
    OpLabel* mLabel;
};

} // namespace codegen
