/*
 * Builds each instruction from its opcode's prototype, with whatever operand it needs, and hands
 * it to the code stream. Integer and Float constants get the shortest loading form; other
 * constants go through the stream's constant pool. Label owns an OpLabel until place() passes it
 * to the stream. If the label is never placed, its destructor appends it at the end instead, so
 * every label named by a jump ends up in the stream.
 */
#include "language/CodeGenEmit.h"

#include "language/CodeStream.h"
#include "language/Symbol.h"

namespace codegen {

void op(CodeStream& code, const OpCode* prototype)
{
    code.emit(prototype->make());
}

void jump(CodeStream& code, const OpCode* prototype, OpLabel* target)
{
    code.emit(prototype->make(target));
}

void immediate(CodeStream& code, const OpCode* prototype, int32_t value)
{
    // The operand lives only for this call, so make must take what it needs from it before it
    // returns.
    const OperandConst<int32_t> operand(value);
    code.emit(prototype->make(&operand));
}

void symbol(CodeStream& code, const OpCode* prototype, const Symbol* member)
{
    code.emit(prototype->make(member));
}

void classOperand(CodeStream& code, const OpCode* prototype, const ClassSymbol* cls)
{
    code.emit(prototype->make(cls));
}

void intConstant(CodeStream& code, int32_t value)
{
    // Each value checks its short forms in turn: 0, 1 and -1 load with no operand. For example 100
    // loads with BIPUSH, 300 with B2IPUSH, and 40000 through a pool entry with LDIC2.
    switch (value) {
    case 0:
        return op(code, opcodes::LDICONST_0);
    case 1:
        return op(code, opcodes::LDICONST_1);
    case -1:
        return op(code, opcodes::LDICONST_M1);
    default:
        break;
    }
    if (value >= -128 && value <= 127)
        return immediate(code, opcodes::BIPUSH, value);
    if (value >= -32768 && value <= 32767)
        return immediate(code, opcodes::B2IPUSH, value);
    const ConstantPool::handle handle = code.constant(value);
    code.emit(opcodes::LDIC2->make(&handle));
}

void floatConstant(CodeStream& code, float value)
{
    // Only exactly 0, 1 and -1 have a one-byte form. Every other Float, such as 0.5, goes through
    // the constant pool.
    if (value == 0.0f)
        return op(code, opcodes::LDFCONST_0);
    if (value == 1.0f)
        return op(code, opcodes::LDFCONST_1);
    if (value == -1.0f)
        return op(code, opcodes::LDFCONST_M1);
    const ConstantPool::handle handle = code.constant(value);
    code.emit(opcodes::LDFC2->make(&handle));
}

void stringConstant(CodeStream& code, const std::string& value)
{
    const ConstantPool::handle handle = code.constant(value);
    code.emit(opcodes::LDSC2->make(&handle));
}

Label::Label(CodeStream& code) : Label(code, std::make_unique<OpLabel>()) {}

Label::Label(CodeStream& code, std::unique_ptr<OpLabel> label)
    : mCode(code), mOwned(std::move(label)), mLabel(mOwned.get())
{
}

Label::~Label()
{
    // If the label was never placed, it is appended at the end of the stream, so jumps that
    // already name it still reach a label the stream holds.
    if (mOwned)
        mCode.append(std::move(mOwned));
}

void Label::place()
{
    // Ownership moves to the stream on the first call. mLabel still points at the same label, and
    // a second call emits nothing.
    if (mOwned)
        mCode.emit(std::move(mOwned));
}

} // namespace codegen
