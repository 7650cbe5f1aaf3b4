#pragma once
// The compiler's instruction classes and one prototype per opcode. Instructions are made
// only through a prototype's make() and chained in the code stream through their links.
//
// Encoding (all multi-byte values little-endian):
//   OpCode0   op
//   Op1Byte   op imm8            (BIPUSH, BUBBLE, SINK, RDUP)
//   Op2Byte   op imm16           (B2IPUSH)
//   OpClass   op classID16       (B2CPUSH, DOWNCAST)
//   OpSymbol  op memberID16      (INVOKE..., field access, INVOKEBUILTIN: the built-in number)
//   OpJump    op disp16          (disp = target - (own offset + 3))
//   OpConst   op1 index8 | op2 index16   (short form while the pool index is below 256)
//   OpComment, labels: no bytes
// The opcode numbers and names are the machine's own (vm/Opcode.h).

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "chuff/ChuffField.h"
#include "language/ConstantPool.h"
#include "language/IDList.h"
#include "language/Operand.h"

class ClassSymbol;
class CodeStream;
class OpLabel;
class Symbol;

class OpCode : public IDListElement<OpCode> {
public:
    OpCode(uint8_t opcode, const char* name);
    ~OpCode() override = default;

    // Called on prototypes only: a new instruction of the same class, number and name that
    // holds arg1 as its operand (arg2 is always absent). Null after a failed precondition.
    virtual std::unique_ptr<OpCode> make(const Operand* arg1 = nullptr, const Operand* arg2 = nullptr) const = 0;
    // Registers the operand with the code stream's patch tables.
    virtual void addPatches(CodeStream&) {}
    // Writes the instruction's bytes into the chunk body being written.
    virtual bool VMF(CountedOutput& out) const;
    // The listing line.
    virtual void print(std::ostream& out) const;
    // Name and operand as listing text.
    virtual std::string text() const;
    // The number of bytes VMF writes.
    virtual int32_t size() const { return 1; }
    virtual void setOffset(int32_t newOffset);

    int32_t getOffset() const { return mOffset; }
    uint8_t getOpcode() const { return mOpcode; }
    const char* getName() const { return mName; }

    // The longest name given to the constructor since the last reset; the listing pads
    // operand instructions' names to one more than that.
    static std::size_t longestName();
    static void resetLongestName();

protected:
    // The lower-case name padded for an operand to follow.
    std::string paddedName() const;
    void writeByte(CountedOutput& out, uint8_t value) const;
    void writeWord(CountedOutput& out, uint32_t value) const;

    uint8_t mOpcode;
    const char* mName; // the prototype's static name
    int32_t mOffset = 0;
};

// The offset as four lower-case hexadecimal digits.
std::string offsetText(int32_t offset);

class OpCode0 : public OpCode {
public:
    using OpCode::OpCode;
    std::unique_ptr<OpCode> make(const Operand* arg1 = nullptr, const Operand* arg2 = nullptr) const override;
    std::string text() const override { return mName; }
};

// An instruction with an immediate of a fixed number of bytes.
class OpNByte : public OpCode {
public:
    OpNByte(uint8_t opcode, const char* name, int16_t value = 0) : OpCode(opcode, name), mValue(value) {}
    std::string text() const override;
    int16_t value() const { return mValue; }

protected:
    int16_t mValue;
};

class Op1Byte : public OpNByte {
public:
    using OpNByte::OpNByte;
    std::unique_ptr<OpCode> make(const Operand* arg1 = nullptr, const Operand* arg2 = nullptr) const override;
    bool VMF(CountedOutput& out) const override;
    int32_t size() const override { return 2; }
};

class Op2Byte : public OpNByte {
public:
    using OpNByte::OpNByte;
    std::unique_ptr<OpCode> make(const Operand* arg1 = nullptr, const Operand* arg2 = nullptr) const override;
    bool VMF(CountedOutput& out) const override;
    int32_t size() const override { return 3; }
};

// An instruction naming a class: its class ID.
class OpClass : public OpCode {
public:
    OpClass(uint8_t opcode, const char* name, const ClassSymbol* cls = nullptr) : OpCode(opcode, name), mClass(cls) {}
    std::unique_ptr<OpCode> make(const Operand* arg1 = nullptr, const Operand* arg2 = nullptr) const override;
    bool VMF(CountedOutput& out) const override;
    std::string text() const override;
    int32_t size() const override { return 3; }

private:
    const ClassSymbol* mClass; // owned by the class table
};

// An instruction naming a field, a method or a built-in procedure: its member ID. A
// member of a class is listed in a patch table, so that the loader can translate it.
class OpSymbol : public OpCode {
public:
    OpSymbol(uint8_t opcode, const char* name, const Symbol* symbol = nullptr) : OpCode(opcode, name), mSymbol(symbol) {}
    std::unique_ptr<OpCode> make(const Operand* arg1 = nullptr, const Operand* arg2 = nullptr) const override;
    void addPatches(CodeStream& code) override;
    bool VMF(CountedOutput& out) const override;
    std::string text() const override;
    int32_t size() const override { return 3; }

    const Symbol* symbol() const { return mSymbol; }

private:
    const Symbol* mSymbol; // owned by a symbol table
};

class OpJump : public OpCode {
public:
    OpJump(uint8_t opcode, const char* name, const OpLabel* target = nullptr) : OpCode(opcode, name), mTarget(target) {}
    std::unique_ptr<OpCode> make(const Operand* arg1 = nullptr, const Operand* arg2 = nullptr) const override;
    bool VMF(CountedOutput& out) const override;
    std::string text() const override;
    int32_t size() const override { return 3; }

    const OpLabel* target() const { return mTarget; }
    // target - (offset + 3): relative to the first byte after the jump.
    int32_t displacement() const;

private:
    const OpLabel* mTarget; // owned by the code stream
};

// A constant load: the short-form opcode ShortForm with a one-byte index while the pool
// index is below 256, otherwise the prototype's own opcode with a two-byte index.
template <uint8_t ShortForm>
class OpConst : public OpCode {
public:
    OpConst(uint8_t opcode, const char* name, ConstantPool::handle constant = ConstantPool::handle())
        : OpCode(opcode, name), mConstant(constant)
    {
    }
    std::unique_ptr<OpCode> make(const Operand* arg1 = nullptr, const Operand* arg2 = nullptr) const override;
    bool VMF(CountedOutput& out) const override;
    std::string text() const override { return paddedName() + mConstant.text(); }
    int32_t size() const override { return mConstant.index() < 256 ? 2 : 3; }

    const ConstantPool::handle& constant() const { return mConstant; }

private:
    ConstantPool::handle mConstant;
};

using OpConstInt = OpConst<64>;    // LDIC1 / LDIC2
using OpConstFloat = OpConst<72>;  // LDFC1 / LDFC2
using OpConstString = OpConst<73>; // LDSC1 / LDSC2

// A comment line in the listing; writes nothing.
class OpComment : public OpCode {
public:
    OpComment(uint8_t opcode, const char* name, std::string comment = std::string())
        : OpCode(opcode, name), mComment(std::move(comment))
    {
    }
    std::unique_ptr<OpCode> make(const Operand* arg1 = nullptr, const Operand* arg2 = nullptr) const override;
    bool VMF(CountedOutput&) const override { return true; }
    void print(std::ostream& out) const override;
    std::string text() const override { return mComment; }
    int32_t size() const override { return 0; }

private:
    std::string mComment;
};

// The prototypes, one per opcode the compiler knows.
namespace opcodes {
extern const OpComment* const COMMENT;
extern const OpCode0* const NOP;
extern const OpCode0* const IADD;
extern const OpCode0* const ISUB;
extern const OpCode0* const IMUL;
extern const OpCode0* const IDIV;
extern const OpCode0* const IREM;
extern const OpCode0* const INEG;
extern const OpCode0* const FADD;
extern const OpCode0* const FSUB;
extern const OpCode0* const FMUL;
extern const OpCode0* const FDIV;
extern const OpCode0* const FNEG;
extern const OpCode0* const ISHL;
extern const OpCode0* const ISHR;
extern const OpCode0* const IUSHR;
extern const OpCode0* const IAND;
extern const OpCode0* const IOR;
extern const OpCode0* const IXOR;
extern const OpCode0* const INOT;
extern const OpCode0* const I2F;
extern const OpCode0* const F2I;
extern const OpCode0* const LDICONST_0;
extern const OpCode0* const LDOCONST_NULL;
extern const OpCode0* const LDICONST_M1;
extern const OpCode0* const LDICONST_1;
extern const OpCode0* const LDFCONST_0;
extern const OpCode0* const LDFCONST_M1;
extern const OpCode0* const LDFCONST_1;
extern const Op1Byte* const BIPUSH;
extern const Op2Byte* const B2IPUSH;
extern const OpClass* const B2CPUSH;
extern const OpCode0* const POP;
extern const OpCode0* const DUP;
extern const OpCode0* const SWAP;
extern const Op1Byte* const BUBBLE;
extern const Op1Byte* const SINK;
extern const Op1Byte* const RDUP;
extern const OpConstInt* const LDIC2;
extern const OpConstFloat* const LDFC2;
extern const OpConstString* const LDSC2;
extern const OpJump* const IFEQ;
extern const OpJump* const IFNE;
extern const OpJump* const IFLT;
extern const OpJump* const IFLE;
extern const OpJump* const IFGT;
extern const OpJump* const IFGE;
extern const OpJump* const IFNULL;
extern const OpJump* const IFNONNULL;
extern const OpJump* const GOTO;
extern const OpCode0* const ICMP;
extern const OpCode0* const OCMP;
extern const OpCode0* const ISEQ;
extern const OpCode0* const ISNE;
extern const OpCode0* const ISLT;
extern const OpCode0* const ISLE;
extern const OpCode0* const ISGT;
extern const OpCode0* const ISGE;
extern const OpCode0* const FCMP;
extern const OpCode0* const STRCMP;
extern const OpCode0* const HCMP;
extern const OpCode0* const NEWOBJ;
extern const OpCode0* const GETCLASS;
extern const OpCode0* const ARRAYLENGTH;
extern const OpClass* const DOWNCAST;
extern const OpCode0* const NEWIARRAY;
extern const OpCode0* const NEWFARRAY;
extern const OpCode0* const NEWSARRAY;
extern const OpCode0* const NEWOARRAY;
extern const OpSymbol* const INVOKE;
extern const OpCode0* const SETFRAME;
extern const OpCode0* const GETFRAME;
extern const OpSymbol* const LDRFIELD;
extern const OpCode0* const LDRENTRY;
extern const OpSymbol* const BUILDHANDLER;
extern const OpCode0* const INVOKEINDIRECT;
extern const OpSymbol* const INVOKENATIVE;
extern const OpSymbol* const INVOKEBUILTIN;
extern const OpSymbol* const INVOKESUPER;
extern const OpSymbol* const BUILDSUPERHANDLER;
extern const OpSymbol* const INVOKESTATIC;
extern const OpCode0* const RETURN;
extern const OpCode0* const GETIREF;
extern const OpCode0* const GETOREF;
extern const OpCode0* const SETIREF;
extern const OpCode0* const SETOREF;
extern const OpCode0* const GETFREF;
extern const OpCode0* const GETSREF;
extern const OpCode0* const SETFREF;
extern const OpCode0* const SETSREF;
extern const OpCode0* const NEWSTRING;
extern const OpCode0* const STRINGLENGTH;
extern const OpCode0* const GETCAPACITY;
extern const OpCode0* const SETCAPACITY;
extern const OpCode0* const GETCHAR;
extern const OpCode0* const SETCHAR;
extern const OpCode0* const DUPSTRING;
extern const OpCode0* const APPENDSTRING;
extern const OpCode0* const GETSUBSTRING;
extern const OpCode0* const COPYSUBSTRING;
extern const OpSymbol* const GETIFIELD;
extern const OpSymbol* const GETOFIELD;
extern const OpSymbol* const SETIFIELD;
extern const OpSymbol* const SETOFIELD;
extern const OpSymbol* const GETFFIELD;
extern const OpSymbol* const GETSFIELD;
extern const OpSymbol* const SETFFIELD;
extern const OpSymbol* const SETSFIELD;
extern const OpCode0* const THROW;
extern const OpCode0* const EXIT;
extern const OpCode0* const YIELD;
extern const OpCode0* const BREAKPOINT;
} // namespace opcodes
