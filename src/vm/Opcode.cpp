/*
 * Builds, on first use, one 256-entry table that maps each opcode byte to its upper-case name and
 * operand kinds, and prints single instructions from it. printInstruction places a cursor on the
 * opcode byte and hands it to that byte's OpcodeInfo. The OpcodeInfo writes the lower-cased name,
 * pads it to the longest name in the table, steps the cursor past the opcode and lets each operand
 * kind read and print its own bytes in hex. The operand kinds are shared objects with no state,
 * and table entries only point at them.
 */
#include "vm/Opcode.h"

#include <algorithm>
#include <array>
#include <string>
#include <cctype>
#include <cstring>

namespace {

// Each operand kind exists once for the program. The constant and string kinds below keep
// references to these, and objects in one file are built in declaration order, so the wrapped
// kinds come first.
const OneByteInfo oneByte;
const TwoByteInfo twoByte;
const ConstInfo constOne(oneByte);
const ConstInfo constTwo(twoByte);
const StringInfo stringOne(oneByte);
const StringInfo stringTwo(twoByte);
const JumpInfo jump;
const ClassInfo classInfo;

// Slots that set never reaches keep the default name "invalid opcode" and no operands; 0x07, for
// example, has no name in op.
struct OpcodeTable {
    std::array<OpcodeInfo, 256> entries;
    // Length of the longest name passed to set, BUILDSUPERHANDLER at 17 characters. Names without
    // operands count too.
    std::size_t padding = 0;

    // Operands are appended, not replaced, so calling set twice for one code would give it both
    // operands.
    void set(uint8_t code, const char* name, const OperandInfo* operand = nullptr)
    {
        OpcodeInfo& entry = entries[code];
        entry.name = name;
        if (operand != nullptr)
            entry.operands.push_back(operand);
        padding = std::max(padding, std::strlen(name));
    }

    OpcodeTable()
    {
        using namespace op;
        set(NOP, "NOP"); set(IADD, "IADD"); set(ISUB, "ISUB"); set(IMUL, "IMUL");
        set(IDIV, "IDIV"); set(IREM, "IREM"); set(INEG, "INEG"); set(FADD, "FADD");
        set(FSUB, "FSUB"); set(FMUL, "FMUL"); set(FDIV, "FDIV"); set(FNEG, "FNEG");
        set(ISHL, "ISHL"); set(ISHR, "ISHR"); set(IUSHR, "IUSHR"); set(IAND, "IAND");
        set(IOR, "IOR"); set(IXOR, "IXOR"); set(INOT, "INOT"); set(I2F, "I2F"); set(F2I, "F2I");
        set(LDICONST_0, "LDICONST_0"); set(LDOCONST_NULL, "LDOCONST_NULL");
        set(LDICONST_M1, "LDICONST_M1"); set(LDICONST_1, "LDICONST_1");
        set(LDFCONST_0, "LDFCONST_0"); set(LDFCONST_M1, "LDFCONST_M1"); set(LDFCONST_1, "LDFCONST_1");
        set(BIPUSH, "BIPUSH", &oneByte); set(B2IPUSH, "B2IPUSH", &twoByte);
        set(B2CPUSH, "B2CPUSH", &classInfo);
        set(POP, "POP"); set(DUP, "DUP"); set(SWAP, "SWAP");
        set(BUBBLE, "BUBBLE", &oneByte); set(SINK, "SINK", &oneByte); set(RDUP, "RDUP", &oneByte);
        set(LDIC1, "LDIC1", &constOne); set(LDIC2, "LDIC2", &constTwo);
        set(LDFC1, "LDFC1", &constOne); set(LDSC1, "LDSC1", &stringOne);
        set(LDFC2, "LDFC2", &constTwo); set(LDSC2, "LDSC2", &stringTwo);
        set(IFEQ, "IFEQ", &jump); set(IFNE, "IFNE", &jump); set(IFLT, "IFLT", &jump);
        set(IFLE, "IFLE", &jump); set(IFGT, "IFGT", &jump); set(IFGE, "IFGE", &jump);
        set(IFNULL, "IFNULL", &jump); set(IFNONNULL, "IFNONNULL", &jump); set(GOTO, "GOTO", &jump);
        set(ICMP, "ICMP"); set(OCMP, "OCMP"); set(ISEQ, "ISEQ"); set(ISNE, "ISNE");
        set(ISLT, "ISLT"); set(ISLE, "ISLE"); set(ISGT, "ISGT"); set(ISGE, "ISGE");
        set(FCMP, "FCMP"); set(STRCMP, "STRCMP"); set(HCMP, "HCMP");
        set(NEWOBJ, "NEWOBJ"); set(GETCLASS, "GETCLASS"); set(NEWARRAY, "NEWARRAY");
        set(ARRAYLENGTH, "ARRAYLENGTH"); set(DOWNCAST, "DOWNCAST", &classInfo);
        set(NEWIARRAY, "NEWIARRAY"); set(NEWFARRAY, "NEWFARRAY"); set(NEWSARRAY, "NEWSARRAY");
        set(NEWOARRAY, "NEWOARRAY");
        set(INVOKE, "INVOKE", &twoByte); set(SETFRAME, "SETFRAME"); set(GETFRAME, "GETFRAME");
        set(LDRFIELD, "LDRFIELD", &twoByte); set(LDRENTRY, "LDRENTRY");
        set(BUILDHANDLER, "BUILDHANDLER", &twoByte); set(INVOKEINDIRECT, "INVOKEINDIRECT");
        set(INVOKENATIVE, "INVOKENATIVE", &oneByte); set(INVOKEBUILTIN, "INVOKEBUILTIN", &oneByte);
        set(INVOKESUPER, "INVOKESUPER", &oneByte);
        set(BUILDSUPERHANDLER, "BUILDSUPERHANDLER", &twoByte);
        set(INVOKESTATIC, "INVOKESTATIC", &twoByte); set(RETURN, "RETURN");
        set(GETIREF, "GETIREF"); set(GETOREF, "GETOREF"); set(SETIREF, "SETIREF");
        set(SETOREF, "SETOREF"); set(GETFREF, "GETFREF"); set(GETSREF, "GETSREF");
        set(SETFREF, "SETFREF"); set(SETSREF, "SETSREF");
        set(NEWSTRING, "NEWSTRING"); set(STRINGLENGTH, "STRINGLENGTH");
        set(GETCAPACITY, "GETCAPACITY"); set(SETCAPACITY, "SETCAPACITY");
        set(GETCHAR, "GETCHAR"); set(SETCHAR, "SETCHAR"); set(DUPSTRING, "DUPSTRING");
        set(APPENDSTRING, "APPENDSTRING"); set(GETSUBSTRING, "GETSUBSTRING");
        set(COPYSUBSTRING, "COPYSUBSTRING");
        set(GETIFIELD, "GETIFIELD", &twoByte); set(GETOFIELD, "GETOFIELD", &twoByte);
        set(SETIFIELD, "SETIFIELD", &twoByte); set(SETOFIELD, "SETOFIELD", &twoByte);
        set(GETFFIELD, "GETFFIELD", &twoByte); set(GETSFIELD, "GETSFIELD", &twoByte);
        set(SETFFIELD, "SETFFIELD", &twoByte); set(SETSFIELD, "SETSFIELD", &twoByte);
        set(TRY, "TRY"); set(CATCH, "CATCH"); set(THROW, "THROW"); set(EXIT, "EXIT");
        set(YIELD, "YIELD"); set(BREAKPOINT, "BREAKPOINT");
    }
};

// Built on the first call rather than at file scope, so the table exists whenever printing starts.
// C++ makes this first construction thread-safe.
const OpcodeTable& table()
{
    static const OpcodeTable made;
    return made;
}

} // namespace

void ByteInfo::print(std::ostream& out, OpcodeCursor& cursor) const
{
    // The hex switch is undone afterwards, so later numbers on the same stream print in their old
    // base.
    const std::ios::fmtflags flags = out.flags();
    // Printed without prefix or leading zeros; a two-byte operand with bytes 0x05 0x01 prints as
    // 105.
    out << std::hex << read(cursor);
    out.flags(flags);
}

void OpcodeInfo::print(std::ostream& out, OpcodeCursor& cursor) const
{
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out << lower;
    if (operands.empty())
        return;
    // padding is at least the length of every name set, so this cannot wrap. bipush (6 letters)
    // gets 11 spaces, then a space and its operand.
    out << std::string(table().padding - lower.size(), ' ');
    // The cursor still sits on the opcode byte; this moves it to the first operand byte before the
    // operands read.
    cursor.next();
    for (const OperandInfo* operand : operands) {
        out << ' ';
        operand->print(out, cursor);
    }
}

const OpcodeInfo& getOpcodeInfo(int32_t opcode)
{
    static const OpcodeInfo outside;
    if (opcode < 0 || opcode > 255)
        return outside;
    return table().entries[static_cast<std::size_t>(opcode)];
}

void printInstruction(std::ostream& out, const std::vector<uint8_t>& bytes, int32_t pc)
{
    // An empty vector or a pc outside it prints nothing. Operands that run past the end still
    // print, as 0.
    if (pc < 0 || static_cast<std::size_t>(pc) >= bytes.size())
        return;
    OpcodeCursor cursor{bytes.data(), bytes.size(), static_cast<std::size_t>(pc)};
    // A byte widens to 0..255, so this always reaches a table slot and never the separate invalid
    // entry.
    getOpcodeInfo(bytes[static_cast<std::size_t>(pc)]).print(out, cursor);
}
