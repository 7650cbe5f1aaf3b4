/*
 * Implements the instruction classes. Each opcode has one static prototype, and its make() checks
 * the operand and returns a new instruction of the same class, number and name. Offsets are set
 * through setOffset before addPatches and VMF, both of which read them. VMF must write exactly
 * size() bytes so that the offsets stay true. A failed precondition is sent to reportInternalError
 * and yields null or false instead of stopping. Every constructor, prototypes included, widens one
 * shared longest-name length, which pads the listing.
 */
#include "language/OpCodes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "language/CodeStream.h"
#include "language/OpLabel.h"
#include "language/Symbol.h"
#include "language/Types.h"
#include "language/InternalError.h"
#include "util/ErrorLog.h"
#include "vm/Opcode.h"

namespace {

// Held inside a function so that constructors running during static initialisation, in this or any
// other file, find it already initialised.
std::size_t& longestNameLength()
{
    static std::size_t length = 0;
    return length;
}

// The reported file and line are this function's own, so only the condition text tells the failing
// checks apart.
void reportFailed(const char* condition)
{
    reportInternalError(__FILE__, __LINE__, condition);
}

// The one operand of a make() call, of the class's operand type; null (reported) otherwise.
template <class T>
const T* requireOperand(const Operand* arg1, const Operand* arg2)
{
    // arg2 is checked first, so a call passing both arguments reports only arg2. An operand of the
    // wrong class fails dynamic_cast and yields null after a report.
    if (arg2 != nullptr) {
        reportFailed("arg2 == NULL");
        return nullptr;
    }
    if (arg1 == nullptr) {
        reportFailed("arg1 != NULL");
        return nullptr;
    }
    const T* arg = dynamic_cast<const T*>(arg1);
    if (arg == nullptr)
        reportFailed("arg != NULL");
    return arg;
}

// Shared by the immediate instructions. For example, BIPUSH given 200 fails the range -128..127,
// is reported and yields null, so no instruction is made.
const OperandConst<int32_t>* requireImmediate(const Operand* arg1, const Operand* arg2, int32_t lo, int32_t hi,
                                              const char* rangeText)
{
    const auto* arg = requireOperand<OperandConst<int32_t>>(arg1, arg2);
    if (arg == nullptr)
        return nullptr;
    if (!(lo <= arg->value && arg->value <= hi)) {
        reportFailed(rangeText);
        return nullptr;
    }
    return arg;
}

} // namespace

OpCode::OpCode(uint8_t opcode, const char* name) : mOpcode(opcode), mName(name)
{
    // The length only grows until resetLongestName. After a reset, only instructions built later
    // count; the prototypes built earlier do not.
    longestNameLength() = std::max(longestNameLength(), std::strlen(name));
}

std::size_t OpCode::longestName()
{
    return longestNameLength();
}

void OpCode::resetLongestName()
{
    longestNameLength() = 0;
}

bool OpCode::VMF(CountedOutput& out) const
{
    writeByte(out, mOpcode);
    return true;
}

void OpCode::print(std::ostream& out) const
{
    // Offset 26 prints as "001a:    " followed by text().
    out << offsetText(mOffset) << ":    " << text() << '\n';
}

std::string OpCode::text() const
{
    return mName;
}

void OpCode::setOffset(int32_t newOffset)
{
    if (!(newOffset >= 0))
        reportFailed("newOffset >= 0");
    mOffset = newOffset;
}

std::string OpCode::paddedName() const
{
    std::string name(mName);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Pads to one more than the longest name so that operands start in one column; a name already
    // that long keeps its length. With a longest name of 12, "goto" gets 9 spaces.
    name.resize(std::max(name.size(), longestName() + 1), ' ');
    return name;
}

void OpCode::writeByte(CountedOutput& out, uint8_t value) const
{
    ChuffU8(value).write(out);
}

void OpCode::writeWord(CountedOutput& out, uint32_t value) const
{
    // Only the low 16 bits of value are written.
    ChuffU16(static_cast<uint16_t>(value & 0xFFFFu)).write(out);
}

std::string offsetText(int32_t offset)
{
    char text[16];
    // Offsets from 0 to 0xffff give exactly four digits: 300 prints "012c".
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(offset));
    return text;
}

std::unique_ptr<OpCode> OpCode0::make(const Operand* arg1, const Operand* arg2) const
{
    // An operand-less instruction takes no argument; either one present is reported and yields
    // null.
    if (arg1 != nullptr) {
        reportFailed("arg1 == NULL");
        return nullptr;
    }
    if (arg2 != nullptr) {
        reportFailed("arg2 == NULL");
        return nullptr;
    }
    return std::make_unique<OpCode0>(mOpcode, mName);
}

std::string OpNByte::text() const
{
    return paddedName() + std::to_string(mValue);
}

std::unique_ptr<OpCode> Op1Byte::make(const Operand* arg1, const Operand* arg2) const
{
    const auto* arg = requireImmediate(arg1, arg2, -128, 127, "lo <= arg->value && arg->value <= hi");
    if (arg == nullptr)
        return nullptr;
    // The range check above guarantees that the value fits the int16_t member.
    return std::make_unique<Op1Byte>(mOpcode, mName, static_cast<int16_t>(arg->value));
}

bool Op1Byte::VMF(CountedOutput& out) const
{
    writeByte(out, mOpcode);
    // Only the low byte is written, in two's-complement form: -1 writes 0xFF.
    writeByte(out, static_cast<uint8_t>(mValue & 0xFF));
    return true;
}

std::unique_ptr<OpCode> Op2Byte::make(const Operand* arg1, const Operand* arg2) const
{
    const auto* arg = requireImmediate(arg1, arg2, -32768, 32767, "lo <= arg->value && arg->value <= hi");
    if (arg == nullptr)
        return nullptr;
    return std::make_unique<Op2Byte>(mOpcode, mName, static_cast<int16_t>(arg->value));
}

bool Op2Byte::VMF(CountedOutput& out) const
{
    writeByte(out, mOpcode);
    // The cast to uint16_t keeps the bit pattern: -2 writes 0xFFFE.
    writeWord(out, static_cast<uint16_t>(mValue));
    return true;
}

std::unique_ptr<OpCode> OpClass::make(const Operand* arg1, const Operand* arg2) const
{
    const auto* cls = requireOperand<ClassSymbol>(arg1, arg2);
    if (cls == nullptr)
        return nullptr;
    return std::make_unique<OpClass>(mOpcode, mName, cls);
}

bool OpClass::VMF(CountedOutput& out) const
{
    // A missing class or type, or a type that is not a user type, is reported before any byte is
    // written, so no partial instruction reaches the output.
    const TypeInfo* type = mClass != nullptr ? mClass->getType() : nullptr;
    if (type == nullptr || !type->isUserType()) {
        reportFailed("utp");
        return false;
    }
    writeByte(out, mOpcode);
    writeWord(out, static_cast<uint32_t>(type->getTypeCode()));
    return true;
}

std::string OpClass::text() const
{
    return paddedName() + (mClass != nullptr ? mClass->text() : std::string());
}

std::unique_ptr<OpCode> OpSymbol::make(const Operand* arg1, const Operand* arg2) const
{
    const auto* symbol = requireOperand<Symbol>(arg1, arg2);
    if (symbol == nullptr)
        return nullptr;
    return std::make_unique<OpSymbol>(mOpcode, mName, symbol);
}

void OpSymbol::addPatches(CodeStream& code)
{
    // A symbol without an owning class gets no patch; its member ID is written as it is. A member
    // of a user class adds a patch carrying the symbol's category, the operand's position one byte
    // past the opcode, and the owner's type code. For example, INVOKE at offset 0x40 patches 0x41.
    // The offset must already be set.
    const ClassSymbol* owner = mSymbol != nullptr ? mSymbol->getOwner() : nullptr;
    if (owner == nullptr)
        return; // a built-in procedure
    const TypeInfo* type = owner->getType();
    if (type == nullptr || !type->isUserType()) {
        reportFailed("utp");
        return;
    }
    code.addPatch(mSymbol->getCategory(), static_cast<uint32_t>(getOffset() + 1),
                  static_cast<uint16_t>(type->getTypeCode()));
}

bool OpSymbol::VMF(CountedOutput& out) const
{
    // A null symbol writes nothing, not even the opcode byte.
    if (mSymbol == nullptr)
        return false;
    writeByte(out, mOpcode);
    writeWord(out, static_cast<uint32_t>(mSymbol->getMemberID()));
    return true;
}

std::string OpSymbol::text() const
{
    return paddedName() + (mSymbol != nullptr ? mSymbol->text() : std::string());
}

std::unique_ptr<OpCode> OpJump::make(const Operand* arg1, const Operand* arg2) const
{
    const auto* label = requireOperand<OpLabel>(arg1, arg2);
    if (label == nullptr)
        return nullptr;
    return std::make_unique<OpJump>(mOpcode, mName, label);
}

int32_t OpJump::displacement() const
{
    // Both offsets must already be set. A jump at 0x10 to a label at 0x30 gives 0x30 - 0x13 = 29,
    // and a jump back to 0x05 gives -14. A null target gives 0.
    return mTarget != nullptr ? mTarget->getOffset() - (getOffset() + 3) : 0;
}

bool OpJump::VMF(CountedOutput& out) const
{
    if (mTarget == nullptr) {
        showError("OpJump::VMF: target is NULL.\n");
        return false;
    }
    const int32_t distance = displacement();
    // The code stream refuses such code before writing; never write a truncated jump.
    if (distance < -32768 || distance > 32767) {
        ErrorLog::error("OpJump::VMF: displacement %d does not fit 16 bits.\n", distance);
        return false;
    }
    writeByte(out, mOpcode);
    // The cast through int16_t keeps the bit pattern of negative distances: -14 writes 0xFFF2.
    writeWord(out, static_cast<uint16_t>(static_cast<int16_t>(distance)));
    return true;
}

std::string OpJump::text() const
{
    return paddedName() + (mTarget != nullptr ? mTarget->text() : std::string());
}

template <uint8_t ShortForm>
std::unique_ptr<OpCode> OpConst<ShortForm>::make(const Operand* arg1, const Operand* arg2) const
{
    // The pool handle is copied into the new instruction as its member.
    const auto* constant = requireOperand<ConstantPool::handle>(arg1, arg2);
    if (constant == nullptr)
        return nullptr;
    return std::make_unique<OpConst<ShortForm>>(mOpcode, mName, *constant);
}

template <uint8_t ShortForm>
bool OpConst<ShortForm>::VMF(CountedOutput& out) const
{
    // The index picks the form. Index 5 writes ShortForm and then 5, which is two bytes. Index 300
    // writes the prototype's opcode and then 300 in 16 bits, which is three bytes. size() uses the
    // same test, so the index must not change between offset assignment and writing.
    const uint32_t index = mConstant.index();
    if (index < 256) {
        writeByte(out, ShortForm);
        writeByte(out, static_cast<uint8_t>(index));
    } else {
        writeByte(out, mOpcode);
        writeWord(out, index);
    }
    return true;
}

// make and VMF are defined only in this file, so other files can use only these three
// instantiations.
template class OpConst<64>;
template class OpConst<72>;
template class OpConst<73>;

std::unique_ptr<OpCode> OpComment::make(const Operand* arg1, const Operand* arg2) const
{
    const auto* comment = requireOperand<OperandConst<std::string>>(arg1, arg2);
    if (comment == nullptr)
        return nullptr;
    return std::make_unique<OpComment>(mOpcode, mName, comment->value);
}

// Prints only the comment text and no offset, since a comment has no bytes.
void OpComment::print(std::ostream& out) const
{
    out << "     //  " << mComment << '\n';
}

// The prototypes: numbers and names are the machine's.
#define QEL_PROTOTYPE(Class, NAME)                                                    \
    namespace {                                                                       \
    const Class NAME##Prototype(op::NAME, getOpcodeInfo(op::NAME).name);              \
    }                                                                                 \
    namespace opcodes {                                                               \
    const Class* const NAME = &NAME##Prototype;                                       \
    }

namespace {
// This prototype does not come from the opcode table; its number 0 is never written, because a
// comment's VMF writes nothing.
const OpComment commentPrototype(0, "//");
}
namespace opcodes {
const OpComment* const COMMENT = &commentPrototype;
}

// Each line defines a file-local prototype, named by the opcode's table entry, and the public
// opcodes:: pointer to it. Adding an opcode needs a line here and a matching extern in the header.
QEL_PROTOTYPE(OpCode0, NOP)
QEL_PROTOTYPE(OpCode0, IADD)
QEL_PROTOTYPE(OpCode0, ISUB)
QEL_PROTOTYPE(OpCode0, IMUL)
QEL_PROTOTYPE(OpCode0, IDIV)
QEL_PROTOTYPE(OpCode0, IREM)
QEL_PROTOTYPE(OpCode0, INEG)
QEL_PROTOTYPE(OpCode0, FADD)
QEL_PROTOTYPE(OpCode0, FSUB)
QEL_PROTOTYPE(OpCode0, FMUL)
QEL_PROTOTYPE(OpCode0, FDIV)
QEL_PROTOTYPE(OpCode0, FNEG)
QEL_PROTOTYPE(OpCode0, ISHL)
QEL_PROTOTYPE(OpCode0, ISHR)
QEL_PROTOTYPE(OpCode0, IUSHR)
QEL_PROTOTYPE(OpCode0, IAND)
QEL_PROTOTYPE(OpCode0, IOR)
QEL_PROTOTYPE(OpCode0, IXOR)
QEL_PROTOTYPE(OpCode0, INOT)
QEL_PROTOTYPE(OpCode0, I2F)
QEL_PROTOTYPE(OpCode0, F2I)
QEL_PROTOTYPE(OpCode0, LDICONST_0)
QEL_PROTOTYPE(OpCode0, LDOCONST_NULL)
QEL_PROTOTYPE(OpCode0, LDICONST_M1)
QEL_PROTOTYPE(OpCode0, LDICONST_1)
QEL_PROTOTYPE(OpCode0, LDFCONST_0)
QEL_PROTOTYPE(OpCode0, LDFCONST_M1)
QEL_PROTOTYPE(OpCode0, LDFCONST_1)
QEL_PROTOTYPE(Op1Byte, BIPUSH)
QEL_PROTOTYPE(Op2Byte, B2IPUSH)
QEL_PROTOTYPE(OpClass, B2CPUSH)
QEL_PROTOTYPE(OpCode0, POP)
QEL_PROTOTYPE(OpCode0, DUP)
QEL_PROTOTYPE(OpCode0, SWAP)
QEL_PROTOTYPE(Op1Byte, BUBBLE)
QEL_PROTOTYPE(Op1Byte, SINK)
QEL_PROTOTYPE(Op1Byte, RDUP)
QEL_PROTOTYPE(OpConstInt, LDIC2)
QEL_PROTOTYPE(OpConstFloat, LDFC2)
QEL_PROTOTYPE(OpConstString, LDSC2)
QEL_PROTOTYPE(OpJump, IFEQ)
QEL_PROTOTYPE(OpJump, IFNE)
QEL_PROTOTYPE(OpJump, IFLT)
QEL_PROTOTYPE(OpJump, IFLE)
QEL_PROTOTYPE(OpJump, IFGT)
QEL_PROTOTYPE(OpJump, IFGE)
QEL_PROTOTYPE(OpJump, IFNULL)
QEL_PROTOTYPE(OpJump, IFNONNULL)
QEL_PROTOTYPE(OpJump, GOTO)
QEL_PROTOTYPE(OpCode0, ICMP)
QEL_PROTOTYPE(OpCode0, OCMP)
QEL_PROTOTYPE(OpCode0, ISEQ)
QEL_PROTOTYPE(OpCode0, ISNE)
QEL_PROTOTYPE(OpCode0, ISLT)
QEL_PROTOTYPE(OpCode0, ISLE)
QEL_PROTOTYPE(OpCode0, ISGT)
QEL_PROTOTYPE(OpCode0, ISGE)
QEL_PROTOTYPE(OpCode0, FCMP)
QEL_PROTOTYPE(OpCode0, STRCMP)
QEL_PROTOTYPE(OpCode0, HCMP)
QEL_PROTOTYPE(OpCode0, NEWOBJ)
QEL_PROTOTYPE(OpCode0, GETCLASS)
QEL_PROTOTYPE(OpCode0, ARRAYLENGTH)
QEL_PROTOTYPE(OpClass, DOWNCAST)
QEL_PROTOTYPE(OpCode0, NEWIARRAY)
QEL_PROTOTYPE(OpCode0, NEWFARRAY)
QEL_PROTOTYPE(OpCode0, NEWSARRAY)
QEL_PROTOTYPE(OpCode0, NEWOARRAY)
QEL_PROTOTYPE(OpSymbol, INVOKE)
QEL_PROTOTYPE(OpCode0, SETFRAME)
QEL_PROTOTYPE(OpCode0, GETFRAME)
QEL_PROTOTYPE(OpSymbol, LDRFIELD)
QEL_PROTOTYPE(OpCode0, LDRENTRY)
QEL_PROTOTYPE(OpSymbol, BUILDHANDLER)
QEL_PROTOTYPE(OpCode0, INVOKEINDIRECT)
QEL_PROTOTYPE(OpSymbol, INVOKENATIVE)
QEL_PROTOTYPE(OpSymbol, INVOKEBUILTIN)
QEL_PROTOTYPE(OpSymbol, INVOKESUPER)
QEL_PROTOTYPE(OpSymbol, BUILDSUPERHANDLER)
QEL_PROTOTYPE(OpSymbol, INVOKESTATIC)
QEL_PROTOTYPE(OpCode0, RETURN)
QEL_PROTOTYPE(OpCode0, GETIREF)
QEL_PROTOTYPE(OpCode0, GETOREF)
QEL_PROTOTYPE(OpCode0, SETIREF)
QEL_PROTOTYPE(OpCode0, SETOREF)
QEL_PROTOTYPE(OpCode0, GETFREF)
QEL_PROTOTYPE(OpCode0, GETSREF)
QEL_PROTOTYPE(OpCode0, SETFREF)
QEL_PROTOTYPE(OpCode0, SETSREF)
QEL_PROTOTYPE(OpCode0, NEWSTRING)
QEL_PROTOTYPE(OpCode0, STRINGLENGTH)
QEL_PROTOTYPE(OpCode0, GETCAPACITY)
QEL_PROTOTYPE(OpCode0, SETCAPACITY)
QEL_PROTOTYPE(OpCode0, GETCHAR)
QEL_PROTOTYPE(OpCode0, SETCHAR)
QEL_PROTOTYPE(OpCode0, DUPSTRING)
QEL_PROTOTYPE(OpCode0, APPENDSTRING)
QEL_PROTOTYPE(OpCode0, GETSUBSTRING)
QEL_PROTOTYPE(OpCode0, COPYSUBSTRING)
QEL_PROTOTYPE(OpSymbol, GETIFIELD)
QEL_PROTOTYPE(OpSymbol, GETOFIELD)
QEL_PROTOTYPE(OpSymbol, SETIFIELD)
QEL_PROTOTYPE(OpSymbol, SETOFIELD)
QEL_PROTOTYPE(OpSymbol, GETFFIELD)
QEL_PROTOTYPE(OpSymbol, GETSFIELD)
QEL_PROTOTYPE(OpSymbol, SETFFIELD)
QEL_PROTOTYPE(OpSymbol, SETSFIELD)
QEL_PROTOTYPE(OpCode0, THROW)
QEL_PROTOTYPE(OpCode0, EXIT)
QEL_PROTOTYPE(OpCode0, YIELD)
QEL_PROTOTYPE(OpCode0, BREAKPOINT)
