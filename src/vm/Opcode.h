/*
 * Operand kinds form a small hierarchy: one- and two-byte readers, wrappers that defer to one of
 * them, and jump and class kinds that are plain two-byte readers. Each OpcodeInfo points at the
 * kinds of its operands in order. When printing, each kind pulls its bytes through a shared
 * OpcodeCursor, and all kinds print through ByteInfo as hex.
 */
#pragma once
// The instruction set: opcode numbers and the information with which the trace prints
// instructions.

#include <cstdint>
#include <ostream>
#include <vector>

namespace op {
enum : uint8_t {
    // Codes are grouped by their high nibble, with gaps. A byte with no name here gets the
    // "invalid opcode" entry when printed.
    NOP = 0x00, IADD = 0x01, ISUB = 0x02, IMUL = 0x03, IDIV = 0x04, IREM = 0x05, INEG = 0x06,
    FADD = 0x08, FSUB = 0x09, FMUL = 0x0A, FDIV = 0x0B, FNEG = 0x0D,
    ISHL = 0x10, ISHR = 0x11, IUSHR = 0x12, IAND = 0x13, IOR = 0x14, IXOR = 0x15, INOT = 0x16,
    I2F = 0x18, F2I = 0x19,
    LDICONST_0 = 0x20, LDOCONST_NULL = 0x21, LDICONST_M1 = 0x22, LDICONST_1 = 0x23,
    LDFCONST_0 = 0x28, LDFCONST_M1 = 0x2A, LDFCONST_1 = 0x2B,
    BIPUSH = 0x2D, B2IPUSH = 0x2E, B2CPUSH = 0x2F,
    POP = 0x30, DUP = 0x32, SWAP = 0x37, BUBBLE = 0x3A, SINK = 0x3B, RDUP = 0x3C,
    LDIC1 = 0x40, LDIC2 = 0x42, LDFC1 = 0x48, LDSC1 = 0x49, LDFC2 = 0x4A, LDSC2 = 0x4B,
    IFEQ = 0x60, IFNE = 0x61, IFLT = 0x62, IFLE = 0x63, IFGT = 0x64, IFGE = 0x65,
    IFNULL = 0x66, IFNONNULL = 0x67, GOTO = 0x6F,
    ICMP = 0x70, OCMP = 0x71, ISEQ = 0x72, ISNE = 0x73, ISLT = 0x74, ISLE = 0x75, ISGT = 0x76,
    ISGE = 0x77, FCMP = 0x78, STRCMP = 0x79, HCMP = 0x7A,
    NEWOBJ = 0x80, GETCLASS = 0x81, NEWARRAY = 0x88, ARRAYLENGTH = 0x89, DOWNCAST = 0x8A,
    NEWIARRAY = 0x8B, NEWFARRAY = 0x8C, NEWSARRAY = 0x8D, NEWOARRAY = 0x8E,
    INVOKE = 0xA0, SETFRAME = 0xA1, GETFRAME = 0xA2, LDRFIELD = 0xA4, LDRENTRY = 0xA5,
    // INVOKENATIVE and RETURN have the same values as the stub bytes that native binding writes
    // into method bodies, so the two must change together.
    BUILDHANDLER = 0xA8, INVOKEINDIRECT = 0xA9, INVOKENATIVE = 0xAA, INVOKEBUILTIN = 0xAB,
    INVOKESUPER = 0xAC, BUILDSUPERHANDLER = 0xAD, INVOKESTATIC = 0xAE, RETURN = 0xAF,
    GETIREF = 0xB0, GETOREF = 0xB1, SETIREF = 0xB2, SETOREF = 0xB3,
    GETFREF = 0xB8, GETSREF = 0xB9, SETFREF = 0xBA, SETSREF = 0xBB,
    NEWSTRING = 0xC0, STRINGLENGTH = 0xC1, GETCAPACITY = 0xC2, SETCAPACITY = 0xC3,
    GETCHAR = 0xC4, SETCHAR = 0xC5, DUPSTRING = 0xC6, APPENDSTRING = 0xC7,
    GETSUBSTRING = 0xC8, COPYSUBSTRING = 0xC9,
    GETIFIELD = 0xD0, GETOFIELD = 0xD1, SETIFIELD = 0xD2, SETOFIELD = 0xD3,
    GETFFIELD = 0xD8, GETSFIELD = 0xD9, SETFFIELD = 0xDA, SETSFIELD = 0xDB,
    TRY = 0xF0, CATCH = 0xF1, THROW = 0xF2, EXIT = 0xFA, YIELD = 0xFE, BREAKPOINT = 0xFF,
};

// The four kinds (integer, object, float, string) of one field or reference access, which the
// translations of the interpreter treat alike.
inline bool isGetField(uint8_t c) { return c == GETIFIELD || c == GETOFIELD || c == GETFFIELD || c == GETSFIELD; }
inline bool isSetField(uint8_t c) { return c == SETIFIELD || c == SETOFIELD || c == SETFFIELD || c == SETSFIELD; }
inline bool isGetRef(uint8_t c) { return c == GETIREF || c == GETOREF || c == GETFREF || c == GETSREF; }
inline bool isSetRef(uint8_t c) { return c == SETIREF || c == SETOREF || c == SETFREF || c == SETSREF; }
} // namespace op

// Reads the instruction bytes for printing; reads past the end give 0.
struct OpcodeCursor {
    // Not owned; it must stay valid while the cursor is in use.
    const uint8_t* bytes;
    std::size_t size;
    // Index of the next byte to read. It keeps counting past size, so it always reflects how many
    // bytes were asked for.
    std::size_t pos;

    uint8_t next() { return pos < size ? bytes[pos++] : (++pos, uint8_t{0}); }
};

class OperandInfo {
public:
    virtual ~OperandInfo() = default;
    // Expects the cursor on the operand's first byte and leaves it just after the operand's last
    // byte.
    virtual void print(std::ostream& out, OpcodeCursor& cursor) const = 0;
    // Number of operand bytes, equal to the number of next calls that read makes.
    virtual int32_t size() const = 0;
    virtual uint32_t read(OpcodeCursor& cursor) const = 0;
};

class ByteInfo : public OperandInfo {
public:
    // The one print for every kind: the raw operand number in hex. Constant indexes, string
    // indexes and jump operands are shown unresolved.
    void print(std::ostream& out, OpcodeCursor& cursor) const override;
};

class OneByteInfo : public ByteInfo {
public:
    int32_t size() const override { return 1; }
    uint32_t read(OpcodeCursor& cursor) const override { return cursor.next(); }
};

class TwoByteInfo : public ByteInfo {
public:
    int32_t size() const override { return 2; }
    // Little-endian: bytes 0x34 then 0x12 give 0x1234.
    uint32_t read(OpcodeCursor& cursor) const override
    {
        const uint32_t low = cursor.next();
        return low | (static_cast<uint32_t>(cursor.next()) << 8);
    }
};

// Wraps a one- or two-byte kind.
class ConstInfo : public ByteInfo {
public:
    // Only a reference is kept, so the wrapped kind must outlive this object.
    explicit ConstInfo(const OperandInfo& wrapped) : mWrapped(wrapped) {}
    int32_t size() const override { return mWrapped.size(); }
    uint32_t read(OpcodeCursor& cursor) const override { return mWrapped.read(cursor); }

private:
    const OperandInfo& mWrapped;
};

// Behaves exactly as ConstInfo; the separate type only marks string operands in the table.
class StringInfo : public ByteInfo {
public:
    explicit StringInfo(const OperandInfo& wrapped) : mWrapped(wrapped) {}
    int32_t size() const override { return mWrapped.size(); }
    uint32_t read(OpcodeCursor& cursor) const override { return mWrapped.read(cursor); }

private:
    const OperandInfo& mWrapped;
};

// Neither adds behaviour to TwoByteInfo; the separate types only mark the operand kind.
class JumpInfo : public TwoByteInfo {};
class ClassInfo : public TwoByteInfo {};

class OpcodeInfo {
public:
    OpcodeInfo() = default;
    virtual ~OpcodeInfo() = default;

    virtual void print(std::ostream& out, OpcodeCursor& cursor) const;

    // Every table slot starts with this name, and set overwrites it.
    const char* name = "invalid opcode";
    // Not owned. print reads these in order, each continuing where the previous one left the
    // cursor.
    std::vector<const OperandInfo*> operands;
};

// The entry for 0..255; any other value gives a separate "invalid opcode" entry.
const OpcodeInfo& getOpcodeInfo(int32_t opcode);
// Writes the instruction at pc (what the code's printInstruction shows).
void printInstruction(std::ostream& out, const std::vector<uint8_t>& bytes, int32_t pc);
