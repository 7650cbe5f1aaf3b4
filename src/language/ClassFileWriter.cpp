/*
 * Writes the class chunks of a compilation through the chunk library. writeClass writes one "CL"
 * chunk and then hands a ChunkMemberWriter to the class's member table; that writer sends fields
 * to FieldWriter and methods to the "DM" or "RM" writer, each with the class chunk as parent so
 * that they nest under it. WriterWalker marks a class as written when the walk enters it and
 * writes it when the walk leaves it, so every class is written only once. writeWithWalker starts
 * that walk from one class.
 */
#include "language/ClassFileWriter.h"

#include "chuff/ChuffField.h"
#include "chuff/DebugStream.h"
#include "language/InternalError.h"
#include "language/SymbolTable.h"
#include "language/Types.h"

namespace {

// The class ID of a class symbol's type.
uint16_t classID(const ClassSymbol& cls)
{
    const TypeInfo* type = cls.getType();
    // When the check fails, the ID written is 0.
    if (!QEL_CHECK(type != nullptr && type->isUserType(), "type"))
        return 0;
    return static_cast<uint16_t>(type->getTypeCode());
}

int16_t typeCode(const TypeInfo* type)
{
    // A missing type is written as code 0.
    return static_cast<int16_t>(type != nullptr ? type->getTypeCode() : 0);
}

// Receives the records of one class's members and writes them under its "CL" chunk.
class ChunkMemberWriter : public MemberWriter {
public:
    // Holds references only; it is used inside writeClass while the file and the class chunk
    // writer exist.
    ChunkMemberWriter(Chuff& file, ChuffChunkWriter& classWriter) : mFile(file), mClassWriter(classWriter) {}

    bool writeField(const VarSymbol& field, int32_t code, int32_t elementCode, bool isDefinition) override
    {
        return FieldWriter(mFile, mClassWriter, field, code, elementCode, isDefinition).write();
    }
    bool writeMethod(const ProcSymbol& method, bool isDefinition) override
    {
        // Defined methods are written with their parameters as nested "FL" chunks; referenced ones
        // carry the parameter types inside their own chunk.
        if (isDefinition)
            return DefinedMethodWriter(mFile, mClassWriter, method).writeAll();
        return ReferencedMethodWriter(mFile, mClassWriter, method).writeAll();
    }

private:
    Chuff& mFile;
    ChuffChunkWriter& mClassWriter;
};

} // namespace

bool PathWriter::writeBody(CountedOutput& out)
{
    lstring16(mPath).write(out);
    return true;
}

bool ClassDef::writeBody(CountedOutput& out)
{
    // The layout is class ID, base class ID (0 with no owner), first and next of member categories
    // 0 and 1, flags, then name; with no member table both pairs are written as 0.
    ChuffU16(classID(mClass)).write(out);
    const ClassSymbol* base = mClass.getOwner();
    ChuffU16(base != nullptr ? classID(*base) : 0).write(out);
    const GeneralSymbolTable* members = mClass.getMembers();
    for (int32_t category = 0; category < 2; ++category) {
        const int32_t first = members != nullptr ? members->getPool().getFirst(category) : 0;
        const int32_t next = members != nullptr ? members->getPool().getNext(category) : 0;
        ChuffU16(static_cast<uint16_t>(first)).write(out);
        ChuffU16(static_cast<uint16_t>(next)).write(out);
    }
    ChuffU8(mClass.classFlags()).write(out);
    lstring8(mClass.getName()).write(out);
    return true;
}

bool FieldWriter::writeBody(CountedOutput& out)
{
    ChuffU16(static_cast<uint16_t>(mSymbol.getMemberID())).write(out);
    ChuffI16(static_cast<int16_t>(mTypeCode)).write(out);
    ChuffI16(static_cast<int16_t>(mElementTypeCode)).write(out);
    // Bit 0 is set for public and bit 1 for a non-definition, so a public referenced field gives 3
    // and a private definition 0; parameters are always passed as definitions.
    const uint8_t flags = static_cast<uint8_t>((mSymbol.isPublic() ? 1 : 0) | (mDefinition ? 0 : 2));
    ChuffU8(flags).write(out);
    lstring8(mSymbol.getName()).write(out);
    return true;
}

bool DefinedMethodWriter::writeBody(CountedOutput& out)
{
    // The offset is written twice, its low 16 bits early and the whole 32 bits last: 0x12345 gives
    // 0x2345 and then 0x00012345.
    const uint32_t offset = static_cast<uint32_t>(mMethod.getCodeOffset());
    ChuffU16(static_cast<uint16_t>(mMethod.getMemberID())).write(out);
    ChuffI16(typeCode(mMethod.getType())).write(out);
    ChuffI16(0).write(out);
    ChuffU16(static_cast<uint16_t>(mMethod.getParameters().size())).write(out);
    ChuffU16(static_cast<uint16_t>(offset & 0xFFFFu)).write(out);
    bool1(mMethod.isPublic()).write(out);
    lstring8(mMethod.getName()).write(out);
    ChuffU32(offset).write(out);
    return true;
}

bool DefinedMethodWriter::writeAll()
{
    if (!write())
        return false;
    // Each parameter chunk names this method chunk as parent, with element type 0; the first
    // failure stops the rest.
    for (const VarSymbol* parameter : mMethod.getParameters()) {
        if (!FieldWriter(mFile, *this, *parameter, typeCode(parameter->getType()), 0, true).write())
            return false;
    }
    return true;
}

bool ReferencedMethodWriter::writeBody(CountedOutput& out)
{
    ChuffU16(static_cast<uint16_t>(mMethod.getMemberID())).write(out);
    ChuffI16(typeCode(mMethod.getType())).write(out);
    ChuffI16(0).write(out);
    ChuffU16(static_cast<uint16_t>(mMethod.getParameters().size())).write(out);
    // Each parameter takes a type code and a 0, in parameter order.
    for (const VarSymbol* parameter : mMethod.getParameters()) {
        ChuffI16(typeCode(parameter->getType())).write(out);
        ChuffI16(0).write(out);
    }
    lstring8(mMethod.getName()).write(out);
    return true;
}

int WriterWalker::enter(ClassSymbol& cls, int, bool)
{
    // The mark is set before the walk goes deeper, so mutual references reach an already-marked
    // class and skip it.
    if (cls.isWritten())
        return Skip;
    cls.setWritten(true);
    return Go;
}

int WriterWalker::leave(ClassSymbol& cls, int, bool)
{
    // Writing on leave puts a class after the classes reached while inside it; a failed write
    // returns Fail.
    return writeClass(cls, mFile) ? Go : Fail;
}

bool writeClass(const ClassSymbol& cls, Chuff& file)
{
    ClassDef classWriter(file, cls);
    // When the class chunk fails, no member chunks are written.
    if (!classWriter.write())
        return false;
    const GeneralSymbolTable* members = cls.getMembers();
    // Without a member table only the "CL" chunk is written.
    if (members == nullptr)
        return true;
    debugstream << "Writing class " << cls.getName() << " to VMF" << std::endl;
    ChunkMemberWriter writer(file, classWriter);
    // The class's isDefined flag is passed to writeMembers, together with the writer that receives
    // each member's record.
    return members->writeMembers(writer, cls.isDefined());
}

bool writeWithWalker(ClassSymbol& cls, Chuff& file)
{
    WriterWalker walker(file);
    // The walk starts from Start with the class's own public flag.
    return cls.walk(walker, ClassWalker::Start, cls.isPublic());
}
