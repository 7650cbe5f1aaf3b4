/*
 * Checks the bytes CodeStream::writeVMF produces for a class: a 31-byte header line, an SP chunk
 * with the search path, a CL chunk per class with its member chunks, the CD code chunk and two PT
 * patch tables. The fixture builds symbols by hand, with classes owned by mClasses, types
 * registered in TypeList and members adopted into member tables, then emits instructions into
 * mCode. Other tests cover the listing text, built-in calls, the size limit and the operand checks
 * in make.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "CodeTestSupport.h"
#include "language/ClassFileWriter.h"
#include "language/CodeStream.h"
#include "language/InternalError.h"
#include "language/OpLabel.h"
#include "language/SymbolTable.h"
#include "language/Types.h"

using code_test::bytes;
using code_test::chunk;
using code_test::kHeaderLine;

namespace {

std::string u16(int v)
{
    // Two bytes, low first; a negative value keeps its low 16 bits, so -1 gives FF FF.
    return bytes({v & 0xFF, (v >> 8) & 0xFF});
}

std::string text8(const std::string& s)
{
    // One length byte, then the characters, so "E" gives 01 followed by 'E'.
    return bytes({static_cast<int>(s.size())}) + s;
}

class ClassFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TypeList::instance().reset();
        resetCodeStreamState();
    }
    void TearDown() override
    {
        mClasses.reset();
        TypeList::instance().reset();
    }

    // A derived class uses the base's member table as its parent scope and continues the base's
    // member numbering, so derived members are numbered after the base's.
    ClassSymbol* makeClass(const std::string& name, ClassSymbol* base = nullptr)
    {
        auto owned = std::make_unique<ClassSymbol>(name, base != nullptr ? base->getMembers() : nullptr);
        ClassSymbol* cls = owned.get();
        cls->setType(TypeList::instance().getUserType(name, base != nullptr ? base->getType() : nullptr, cls));
        if (base != nullptr)
            cls->getMembers()->continueNumberingFrom(*base->getMembers());
        mClasses->adopt(std::move(owned));
        return cls;
    }
    VarSymbol* addField(ClassSymbol& cls, const std::string& name, TypeInfo* type, bool isPublic = true)
    {
        auto* field = cls.getMembers()->adopt(std::make_unique<VarSymbol>(name, type, SymbolToken::VarID));
        field->setOwner(&cls);
        field->setPublic(isPublic);
        return field;
    }
    UserProcSymbol* addMethod(ClassSymbol& cls, const std::string& name, TypeInfo* result,
                              std::initializer_list<std::pair<const char*, TypeInfo*>> parameters)
    {
        // Parameters go in a child scope of the class's members, owned by the method; a null
        // result makes a sub, any other a function.
        GeneralSymbolTable* scope = cls.getMembers()->makeChildScope();
        for (const auto& [parameterName, type] : parameters)
            scope->adopt(std::make_unique<VarSymbol>(parameterName, type, SymbolToken::ParmID));
        auto* method = cls.getMembers()->adopt(std::make_unique<UserProcSymbol>(
            name, result, result != nullptr ? SymbolToken::FuncID : SymbolToken::SubID, scope));
        method->setOwner(&cls);
        scope->setOwner(method);
        return method;
    }
    std::string write(ClassSymbol& compiled, const std::string& searchPath = "Include/")
    {
        std::ostringstream out;
        EXPECT_TRUE(mCode.writeVMF(out, compiled, *mClasses, searchPath));
        return out.str();
    }

    // TearDown destroys the symbols through this pointer before TypeList is reset.
    std::unique_ptr<ClassSymbolTable> mClasses = std::make_unique<ClassSymbolTable>();
    CodeStream mCode;
};

TEST_F(ClassFileWriterTest, AClassWithoutCode)
{
    ClassSymbol* empty = makeClass("E");
    const std::string file = write(*empty);
    ASSERT_EQ(file.substr(0, 31), kHeaderLine);
    EXPECT_EQ(kHeaderLine.size(), 31u);
    // The empty class E is class 1 with flags byte 2, followed by an empty CD chunk and PT tables
    // 0 and 1 with no entries.
    const std::string cl = u16(1) + u16(0) + u16(0) + u16(0) + u16(0) + u16(0) + bytes({2}) + text8("E");
    // Each chunk is a two-letter tag, a 16-bit length and a nesting byte before its content: SP
    // here has length 0x0A, the 2 length bytes of the path plus its 8 characters, and nesting 0.
    EXPECT_EQ(file.substr(31), bytes({'S', 'P', 0x0A, 0x00, 0x00, 0x08, 0x00}) + "Include/" + chunk("CL", cl) +
                                   chunk("CD", "") + chunk("PT", bytes({0, 0})) + chunk("PT", bytes({1, 0})));
}

TEST_F(ClassFileWriterTest, MembersParametersAndReferencedClasses)
{
    // An external base class of which the code uses one field and one method.
    ClassSymbol* base = makeClass("Base");
    // Base is external and used as a base, so only its referenced members, speed and drive, are
    // written; unused and unusedToo are left out.
    base->setDefined(false);
    base->setUsedAsBase(true);
    VarSymbol* speed = addField(*base, "speed", TypeList::integerType());
    addField(*base, "unused", TypeList::integerType());
    addMethod(*base, "unusedToo", nullptr, {});
    UserProcSymbol* drive = addMethod(*base, "drive", TypeList::floatType(), {{"p", TypeList::stringType()}});
    speed->setReferenced(true);
    drive->setReferenced(true);

    ClassSymbol* tank = makeClass("Tank", base);
    tank->setVisited(true);
    auto* ammo = tank->getMembers()->adopt(
        std::make_unique<ArraySymbol>("ammo", TypeList::floatType(), SymbolToken::VarID));
    ammo->setOwner(tank);
    VarSymbol* hidden = addField(*tank, "hidden", tank->getType(), false);
    UserProcSymbol* fire = addMethod(*tank, "fire", nullptr, {{"a", TypeList::integerType()}, {"b", base->getType()}});
    UserProcSymbol* idle = addMethod(*tank, "idle", nullptr, {});

    // fire's bytes run from 0 to 10: GETFRAME at 0, GETIFIELD at 1 with its operand at 2, INVOKE
    // at 4 with its operand at 5, SETFFIELD at 7 with its operand at 8 and RETURN at 10, so idle's
    // RETURN lands at 11.
    mCode.emit(std::make_unique<MethodLabel>(*fire));
    mCode.emit(opcodes::GETFRAME->make());
    mCode.emit(opcodes::GETIFIELD->make(speed));
    mCode.emit(opcodes::INVOKE->make(drive));
    mCode.emit(opcodes::SETFFIELD->make(hidden));
    mCode.emit(opcodes::RETURN->make());
    mCode.emit(std::make_unique<MethodLabel>(*idle));
    mCode.emit(opcodes::RETURN->make());

    const std::string file = write(*tank);
    std::string expected = kHeaderLine + chunk("SP", u16(8) + "Include/");
    expected += chunk("CL", u16(1) + u16(0) + u16(0) + u16(2) + u16(0) + u16(2) + bytes({1}) + text8("Base"));
    // Members of Base sit at nesting 1 under its CL chunk; a referenced method is an RM chunk and
    // a defined one a DM chunk.
    expected += chunk("FL", u16(speed->getMemberID()) + u16(-1) + u16(0) + bytes({3}) + text8("speed"), 1);
    expected += chunk("RM", u16(drive->getMemberID()) + u16(-2) + u16(0) + u16(1) + u16(-4) + u16(0) + text8("drive"),
                      1);
    expected += chunk("CL", u16(2) + u16(1) + u16(2) + u16(4) + u16(2) + u16(4) + bytes({2 | 4}) + text8("Tank"));
    expected += chunk("FL", u16(ammo->getMemberID()) + u16(-3) + u16(-2) + bytes({1}) + text8("ammo"), 1);
    // A field of class type records the class number: hidden, of type Tank, writes 2, and
    // parameter b, of type Base, writes 1; built-in types write negative values.
    expected += chunk("FL", u16(hidden->getMemberID()) + u16(2) + u16(0) + bytes({0}) + text8("hidden"), 1);
    expected += chunk("DM", u16(fire->getMemberID()) + u16(0) + u16(0) + u16(2) + u16(0) + bytes({1}) +
                                text8("fire") + bytes({0, 0, 0, 0}),
                      1);
    expected += chunk("FL", u16(0) + u16(-1) + u16(0) + bytes({1}) + text8("a"), 2);
    expected += chunk("FL", u16(1) + u16(1) + u16(0) + bytes({1}) + text8("b"), 2);
    expected += chunk("DM", u16(idle->getMemberID()) + u16(0) + u16(0) + u16(0) + u16(11) + bytes({1}) +
                                text8("idle") + bytes({11, 0, 0, 0}),
                      1);
    // Member operands are written as their member IDs, and the PT tables below mark them for
    // patching.
    expected += chunk("CD", bytes({0xA2, 0xD0, speed->getMemberID(), 0, 0xA0, drive->getMemberID(), 0, 0xDA,
                                   hidden->getMemberID(), 0, 0xAF, 0xAF}));
    // Methods: drive at 5 (class 1). Fields: speed at 2 (class 1), hidden at 8 (class 2).
    expected += chunk("PT", u16(0) + u16(5) + u16(1));
    // Field entries are deltas from the previous operand, with the class number second: speed at
    // 2, then hidden at 8 - 2 = 6.
    expected += chunk("PT", u16(1) + u16(2) + u16(1) + u16(6) + u16(2));
    EXPECT_EQ(file, expected);
    EXPECT_EQ(fire->getCodeOffset(), 0);
    EXPECT_EQ(idle->getCodeOffset(), 11);
}

TEST_F(ClassFileWriterTest, ListingOfSymbolAndClassOperands)
{
    ClassSymbol* cls = makeClass("C");
    VarSymbol* x = addField(*cls, "x", TypeList::integerType());
    UserProcSymbol* run = addMethod(*cls, "run", nullptr, {});
    std::ostringstream listing;
    // Listing lines are printed at emit time, before offsets are assigned, so every offset reads
    // 0000; operands show the member ID or class number in hex.
    mCode.listing().setTarget(&listing);
    mCode.emit(std::make_unique<MethodLabel>(*run));
    mCode.emit(opcodes::GETIFIELD->make(x));
    mCode.emit(opcodes::B2CPUSH->make(cls));
    // The widest name made since the reset is "GETIFIELD".
    EXPECT_EQ(listing.str(), "emitting 0000:run:\n"
                             "emitting 0000:    getifield x (0x0)\n"
                             "emitting 0000:    b2cpush   C (0x1)\n");
    const std::string file = write(*cls);
    // GETIFIELD writes 0xD0 and x's ID 0; B2CPUSH writes 0x2F and C's class number 1.
    EXPECT_NE(file.find(chunk("CD", bytes({0xD0, 0x00, 0x00, 0x2F, 0x01, 0x00}))), std::string::npos);
}

TEST_F(ClassFileWriterTest, BuiltInCallsAddNoPatchAndCarryTheirNumber)
{
    ClassSymbol* cls = makeClass("C");
    UserProcSymbol* run = addMethod(*cls, "run", nullptr, {});
    VarSymbol builtIn("len", TypeList::integerType(), SymbolToken::None);
    builtIn.setMemberID(5);
    mCode.emit(std::make_unique<MethodLabel>(*run));
    mCode.emit(opcodes::INVOKEBUILTIN->make(&builtIn));
    const std::string file = write(*cls);
    // INVOKEBUILTIN writes 0xAB and the number, and both patch tables stay empty.
    EXPECT_NE(file.find(chunk("CD", bytes({0xAB, 0x05, 0x00}))), std::string::npos);
    EXPECT_NE(file.find(chunk("PT", bytes({0, 0})) + chunk("PT", bytes({1, 0}))), std::string::npos);
}

TEST_F(ClassFileWriterTest, CodeTheFormatCannotHoldIsRefusedBeforeWriting)
{
    ClassSymbol* cls = makeClass("Big");
    UserProcSymbol* run = addMethod(*cls, "run", nullptr, {});
    mCode.emit(std::make_unique<MethodLabel>(*run));
    // 65536 NOPs make 65536 bytes of code.
    for (int i = 0; i < 65536; ++i)
        mCode.emit(opcodes::NOP->make());
    std::ostringstream out;
    EXPECT_FALSE(mCode.writeVMF(out, *cls, *mClasses, "Include/"));
    // The refusal comes before any byte is written, and limitProblem gives the reason.
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(mCode.limitProblem().find("65536 bytes of code"), std::string::npos);
}

// A class whose type is no class type (as a class named like a built-in type once got)
// cannot be written correctly: the check that reports it fails the whole write.
TEST_F(ClassFileWriterTest, AnInternalErrorWhileWritingFailsTheWrite)
{
    ClassSymbol* cls = makeClass("Odd");
    // An array type in place of a class type is what the writer's check reports.
    cls->setType(TypeList::arrayType());
    const uint32_t before = internalErrorCount();
    std::ostringstream out;
    EXPECT_FALSE(mCode.writeVMF(out, *cls, *mClasses, "Include/"));
    EXPECT_GT(internalErrorCount(), before);
}

TEST_F(ClassFileWriterTest, MakePreconditionsAreReportedAndMakeNothing)
{
    const uint32_t before = internalErrorCount();
    OperandConst<int32_t> big(128);
    OperandConst<std::string> text("x");
    // Each make below breaks one precondition: 128 is outside BIPUSH's signed byte range, IADD
    // takes no operand, GOTO is refused a string, INVOKE needs an operand, and B2CPUSH takes one
    // operand, not two; each returns null and counts one internal error.
    EXPECT_EQ(opcodes::BIPUSH->make(&big), nullptr);
    EXPECT_EQ(opcodes::IADD->make(&big), nullptr);
    EXPECT_EQ(opcodes::GOTO->make(&text), nullptr);
    EXPECT_EQ(opcodes::INVOKE->make(), nullptr);
    EXPECT_EQ(opcodes::B2CPUSH->make(&text, &text), nullptr);
    EXPECT_EQ(internalErrorCount(), before + 5);
    // emit accepts the null that a refused make gives and returns null.
    EXPECT_EQ(mCode.emit(nullptr), nullptr);
}

} // namespace
