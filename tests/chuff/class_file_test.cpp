/*
 * Builds a small class file with chunk writers and reads it back with the class-file format
 * readers, checking the exact bytes, the decoded values and the dump lines sent to the log.
 * Writers nest by taking the enclosing writer, which shows up as the level byte of each chunk
 * header. Each reader registers itself by being constructed with a ChuffReader before openStream
 * and readAll, and must stay alive through readAll. The sequence readers push into vectors owned
 * by the test through VectorAppend or StoreIDStringInto. readWith runs a single chunk through a
 * single reader for the narrower cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "chuff/Chuff.h"
#include "chuff/ClassFileArrayReaders.h"
#include "chuff/ClassFileChunkReaders.h"
#include "chuff_test_support.h"

using chuff_test::bytes;
using chuff_test::kClassFileLine;
using chuff_test::levelChunk;

namespace {

// Writes the fields it is given, in order.
class FieldsWriter : public ChuffChunkWriter {
public:
    // The field pointers are not owned, so every pointed-to field must outlive write(). Passing an
    // enclosing writer nests this chunk under it, which raises the header's level byte by one in
    // the expected bytes.
    FieldsWriter(Chuff& file, const std::string& type, std::vector<const ChuffField*> fields,
                 ChuffChunkWriter* enclosing = nullptr)
        : ChuffChunkWriter(file, type, enclosing), mFields(std::move(fields))
    {
    }

protected:
    // Emits the body as the fields' own encodings back to back, so the chunk length is the sum of
    // their sizes. It reports success and leaves failures to the fields and the stream.
    bool writeBody(CountedOutput& out) override
    {
        for (const ChuffField* field : mFields)
            field->write(out);
        return true;
    }

private:
    std::vector<const ChuffField*> mFields;
};

// As the loader does: a format reader that answers an object for its nested chunks.
template <class Base>
class Nesting : public Base {
public:
    using Base::Base;
    // Records the parent it was handed and delegates to the base reader. Unless that reader failed
    // on this chunk, it returns its own mObject, so any chunk nested under this one is read with
    // that object as its parent.
    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj* parent, uint32_t length, std::istream& data) override
    {
        mParent = parent;
        Base::readData(header, parent, length, data);
        ++mChunks;
        return this->failed() ? nullptr : &mObject;
    }
    ChuffObj mObject;
    ChuffObj* mParent = nullptr;
    int mChunks = 0;
};

// Writes, in this order, a search path, a class, a method nested in the class and a field nested
// in the method. Then it writes the code, integer-ID, integer-constant and string sequence chunks,
// and returns the whole file. EXPECT rather than ASSERT is used because the function returns a
// value.
std::string writeClassFile()
{
    std::ostringstream out;
    OutVMF file;
    EXPECT_TRUE(file.open(out));
    // Selects the header of two-byte type, two-byte length and one-byte level seen in
    // kExpectedClassFile, e.g. 'S','P',9,0,0.
    file.setUpClassFileLayout();
    EXPECT_TRUE(file.writeHeaderLine("VMF", 1, 2));

    // Written as a two-byte length 7 followed by the seven characters, which gives the SP length
    // of 9.
    const lstring16 path("Inc;Lib");
    EXPECT_TRUE(FieldsWriter(file, "SP", {&path}).write());

    const ChuffU16 classID(1), parent(0), fieldLow(0), fieldHigh(1), methodLow(0), methodHigh(1);
    const ChuffU8 classFlags(3);
    const lstring8 className("Car");
    // Kept as a named object, like dm, because later writers take its address as their enclosing
    // chunk and it must live until they have written.
    FieldsWriter cl(file, "CL", {&classID, &parent, &fieldLow, &fieldHigh, &methodLow, &methodHigh, &classFlags,
                                 &className});
    EXPECT_TRUE(cl.write());

    // In the order the reader takes them: ID, type, element type, count, 16-bit offset,
    // public, name, 32-bit offset.
    const ChuffU16 methodID(0), paramCount(1), shortOffset(0x10);
    const ChuffI16 returnType(-1), returnElement(0);
    const bool1 isPublic(true);
    const lstring8 methodName("go");
    const ChuffU32 offset(0x10);
    FieldsWriter dm(file, "DM",
                    {&methodID, &returnType, &returnElement, &paramCount, &shortOffset, &isPublic, &methodName,
                     &offset},
                    &cl);
    EXPECT_TRUE(dm.write());

    const ChuffU16 fieldID(0);
    const ChuffI16 fieldType(-2), fieldElement(0);
    const ChuffU8 fieldFlags(1);
    const lstring8 fieldName("x");
    // Nested under dm, so its header carries level 2.
    EXPECT_TRUE(FieldsWriter(file, "FL", {&fieldID, &fieldType, &fieldElement, &fieldFlags, &fieldName}, &dm).write());

    const ChuffU8 op1(1), op2(2), op3(3);
    EXPECT_TRUE(FieldsWriter(file, "CD", {&op1, &op2, &op3}).write());
    const ChuffU16 id0(0), id1(1);
    EXPECT_TRUE(FieldsWriter(file, "II", {&id0, &id1}).write());
    const ChuffI32 minusFive(-5), big(100000);
    EXPECT_TRUE(FieldsWriter(file, "IC", {&minusFive, &big}).write());
    // Each pair is a 16-bit ID followed by a length-prefixed string. "hi" with ID 2 takes five
    // bytes and "a" with ID 0 takes four, which gives the SS length of 9.
    const IDStringPair hi(2, "hi"), a(0, "a");
    EXPECT_TRUE(FieldsWriter(file, "SS", {&hi, &a}).write());
    EXPECT_TRUE(file.ok());
    return out.str();
}

// After the header line, each chunk is its two-letter type, a little-endian 16-bit body length, a
// level byte and the body. For example, 100000 is 0x000186A0, stored as 0xA0 0x86 0x01 0x00, and
// -5 is 0xFB 0xFF 0xFF 0xFF.
const std::string kExpectedClassFile =
    kClassFileLine +                                                                                  //
    bytes({'S', 'P', 9, 0, 0, 7, 0, 'I', 'n', 'c', ';', 'L', 'i', 'b'}) +                              //
    bytes({'C', 'L', 17, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 3, 3, 'C', 'a', 'r'}) +             //
    bytes({'D', 'M', 18, 0, 1, 0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 0x10, 0, 1, 2, 'g', 'o', 0x10, 0, 0, 0}) + //
    bytes({'F', 'L', 9, 0, 2, 0, 0, 0xFE, 0xFF, 0, 0, 1, 1, 'x'}) +                                   //
    bytes({'C', 'D', 3, 0, 0, 1, 2, 3}) +                                                             //
    bytes({'I', 'I', 4, 0, 0, 0, 0, 1, 0}) +                                                          //
    bytes({'I', 'C', 8, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF, 0xA0, 0x86, 0x01, 0x00}) +                      //
    bytes({'S', 'S', 9, 0, 0, 2, 0, 2, 'h', 'i', 0, 0, 1, 'a'});

TEST(ClassFile, WrittenFileMatchesByteForByte)
{
    EXPECT_EQ(writeClassFile(), kExpectedClassFile);
}

TEST(ClassFile, ReadsBackFieldByField)
{
    chuff_test::LogCapture log("ev");
    // As the expected lines show, only the sequence readers' dump lines carry this prefix. The old
    // prefix is put back once the readers' block has closed.
    const std::string saved = ErrorLog::setLinePrefix("P> ");
    std::istringstream in(writeClassFile());
    ChuffReader reader;
    std::vector<uint8_t> code;
    std::vector<uint16_t> intIDs;
    std::vector<int32_t> intValues;
    std::vector<std::string> strings;
    {
        // The format readers are wrapped in Nesting so that each one records the parent it was
        // given and hands an object to its nested chunks.
        Nesting<VMFSearchPathReader> sp(reader);
        Nesting<VMFClassReader> cl(reader);
        Nesting<VMFDefinedMethodReader> dm(reader);
        Nesting<VMFFieldReader> fl(reader);
        VMFCodeReader cd(reader, code);
        VMFU16VectorReader ii(reader, "II", VectorAppend<ChuffU16, uint16_t>(intIDs));
        VMFI32VectorReader ic(reader, "IC", VectorAppend<ChuffI32, int32_t>(intValues));
        // Stores each string at the index given by its ID and grows the vector as needed.
        StringReader ss(reader, "SS", StoreIDStringInto(strings));
        ASSERT_TRUE(reader.openStream(in, "VMF", 1, 2));
        ASSERT_TRUE(reader.readAll());

        EXPECT_EQ(sp.path(), "Inc;Lib");
        EXPECT_EQ(cl.id(), 1);
        EXPECT_EQ(cl.parent(), 0);
        EXPECT_EQ(cl.fieldIDsHigh(), 1);
        EXPECT_EQ(cl.methodIDsHigh(), 1);
        EXPECT_EQ(cl.flags(), 3);
        EXPECT_EQ(cl.name(), "Car");
        // The method chunk got the class reader's object as parent, because Nesting returned
        // &cl.mObject for the CL chunk.
        EXPECT_EQ(dm.mParent, &cl.mObject);
        EXPECT_EQ(dm.id(), 0);
        EXPECT_EQ(dm.type(), -1);
        EXPECT_EQ(dm.elementType(), 0);
        EXPECT_EQ(dm.parameterCount(), 1);
        EXPECT_EQ(dm.codeOffset(), 0x10u);
        EXPECT_TRUE(dm.isPublic());
        EXPECT_EQ(dm.name(), "go");
        EXPECT_EQ(fl.mParent, &dm.mObject) << "a parameter belongs to its method";
        EXPECT_EQ(fl.type(), -2);
        EXPECT_EQ(fl.flags(), 1);
        EXPECT_EQ(fl.name(), "x");
    }
    ErrorLog::setLinePrefix(saved);
    EXPECT_EQ(code, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(intIDs, (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(intValues, (std::vector<int32_t>{-5, 100000}));
    // IDs 0 and 2 were written but 1 was not, so slot 1 stays empty.
    EXPECT_EQ(strings, (std::vector<std::string>{"a", "", "hi"}));

    // A leading newline lets each expected line be matched as a whole line beginning with '\n',
    // the log's first line included.
    const std::string text = "\n" + log.text();
    // "probably N items" is an estimate from the body length: the SS chunk reports 3 although it
    // holds two records.
    for (const char* line :
         {"\nSP chunk: Inc;Lib\n",
          "\nCL chunk: Car, ID 1, parent 0, field IDs 0..1, method IDs 0..1, definition, used as base class\n",
          "\nDM chunk: go, ID 0, type (-1,0), 1 params, offset 0010, public\n",
          "\nFL chunk: x, ID 0, type (-2,0), definition, public\n", "\nP> II chunk: probably 2 items\nP>   0\nP>   1\n",
          "\nP> SS chunk: probably 3 items\nP>   2,hi\nP>   0,a\n", "\nP> IC chunk: probably 2 items\nP>   -5\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
    }
}

// Sends one level-0 chunk of the given type and body, after the class-file header line, through a
// single reader R, and returns readAll's result. check runs only when the read succeeds.
template <class R>
bool readWith(const std::string& type, const std::string& body, std::function<void(R&)> check)
{
    std::istringstream in(kClassFileLine + levelChunk(type, 0, body));
    ChuffReader reader;
    R chunkReader(reader);
    EXPECT_TRUE(reader.openStream(in, "VMF", 1, 2));
    const bool result = reader.readAll();
    if (result)
        check(chunkReader);
    return result;
}

TEST(ClassFileReaders, DefinedMethodOffsets)
{
    // Decodes as ID 7, type -3, element 42, two parameters, 16-bit offset 0x1234, not public and
    // name "run", with no 32-bit offset after it.
    const std::string common = bytes({7, 0, 0xFD, 0xFF, 0x2A, 0, 2, 0, 0x34, 0x12, 0, 3, 'r', 'u', 'n'});
    EXPECT_TRUE(readWith<VMFDefinedMethodReader>("DM", common, [](VMFDefinedMethodReader& dm) {
        EXPECT_EQ(dm.codeOffset(), 0x1234u) << "without the 32-bit offset the 16-bit one stands";
        EXPECT_EQ(dm.id(), 7);
        EXPECT_EQ(dm.type(), -3);
        EXPECT_EQ(dm.elementType(), 42);
        EXPECT_EQ(dm.parameterCount(), 2);
        EXPECT_FALSE(dm.isPublic());
        EXPECT_EQ(dm.name(), "run");
    }));
    // Four more bytes supply the 32-bit offset, which then replaces the 16-bit one.
    EXPECT_TRUE(readWith<VMFDefinedMethodReader>("DM", common + bytes({0x78, 0x56, 0x34, 0x12}),
                                                 [](VMFDefinedMethodReader& dm) {
                                                     EXPECT_EQ(dm.codeOffset(), 0x12345678u);
                                                 }));
    EXPECT_TRUE(readWith<VMFDefinedMethodReader>("DM", common + bytes({0x78, 0x56}), [](VMFDefinedMethodReader& dm) {
        EXPECT_EQ(dm.codeOffset(), 0x1234u) << "a cut 32-bit offset is no error";
    }));
}

TEST(ClassFileReaders, ReferencedMethodParameters)
{
    EXPECT_TRUE(readWith<VMFReferencedMethodReader>("RM", bytes({4, 0, 0, 0, 0, 0, 0, 0, 1, 'f'}),
                                                    [](VMFReferencedMethodReader& rm) {
                                                        EXPECT_EQ(rm.parameterCount(), 0);
                                                        EXPECT_TRUE(rm.parameterTypes().empty());
                                                        EXPECT_EQ(rm.name(), "f");
                                                    }));
    EXPECT_TRUE(readWith<VMFReferencedMethodReader>(
        "RM", bytes({4, 0, 0xFF, 0xFF, 0, 0, 2, 0, 0xFD, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 2, 'f', 'n'}),
        [](VMFReferencedMethodReader& rm) {
            EXPECT_EQ(rm.returnType(), -1);
            ASSERT_EQ(rm.parameterTypes().size(), 2u);
            EXPECT_EQ(rm.parameterTypes()[0], (std::pair<int16_t, int16_t>(-3, -1)));
            EXPECT_EQ(rm.parameterTypes()[1], (std::pair<int16_t, int16_t>(3, 0)));
            EXPECT_EQ(rm.name(), "fn");
        }));
}

TEST(ClassFileReaders, CutFormatChunksFailTheRead)
{
    struct CutCase {
        const char* name;
        std::function<bool()> read;
    };
    auto noCheck = [](auto&) {};
    // Each body ends before the reader has all it needs. SP claims 5 characters but has 1, and CL
    // stops inside its 16-bit IDs. DM lacks its name after the public byte, RM announces 3
    // parameters but holds half of one, and FL claims a 4-character name but has 1.
    const CutCase cases[] = {
        {"SP", [&] { return readWith<VMFSearchPathReader>("SP", bytes({5, 0, 'a'}), noCheck); }},
        {"CL", [&] { return readWith<VMFClassReader>("CL", bytes({1, 0, 0, 0, 0, 0, 1}), noCheck); }},
        {"DM", [&] { return readWith<VMFDefinedMethodReader>("DM", bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), noCheck); }},
        {"RM params", [&] { return readWith<VMFReferencedMethodReader>("RM", bytes({1, 0, 0, 0, 0, 0, 3, 0, 1, 0}), noCheck); }},
        {"FL", [&] { return readWith<VMFFieldReader>("FL", bytes({1, 0, 0, 0, 0, 0, 0, 4, 'x'}), noCheck); }},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A cut format chunk makes readAll fail, unlike the cut sequence records in the next test.
        EXPECT_FALSE(c.read());
    }
}

TEST(ClassFileReaders, SequencesStopSilentlyAtACutRecord)
{
    chuff_test::LogCapture log("ev");
    std::vector<uint16_t> ids;
    std::vector<float> floats;
    std::vector<std::string> strings;
    // Each body ends with a partial record. II has a lone byte 9 after three IDs, FC has two bytes
    // after the float 1.0, and SS has a string claiming 4 characters with one present, after IDs 5
    // and 2.
    const std::string file = kClassFileLine + levelChunk("II", 0, bytes({1, 0, 2, 0, 3, 0, 9})) +
                             levelChunk("FC", 0, bytes({0, 0, 0x80, 0x3F, 0, 0})) +
                             levelChunk("SS", 0, bytes({5, 0, 1, 'e', 2, 0, 1, 't', 7, 0, 4, 'c'}));
    std::istringstream in(file);
    ChuffReader reader;
    {
        VMFU16VectorReader ii(reader, "II", VectorAppend<ChuffU16, uint16_t>(ids));
        VMFFloatVectorReader fc(reader, "FC", VectorAppend<float4, float>(floats));
        StringReader ss(reader, "SS", StoreIDStringInto(strings));
        ASSERT_TRUE(reader.openStream(in, "VMF", 1, 2));
        EXPECT_TRUE(reader.readAll());
    }
    EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(floats, (std::vector<float>{1.0f}));
    // IDs 5 and 2 place "e" and "t", so the vector grows to six entries, and the cut record with
    // ID 7 adds nothing.
    EXPECT_EQ(strings, (std::vector<std::string>{"", "", "t", "", "", "e"}));
    EXPECT_NE(log.text().find("II chunk: probably 3 items\n"), std::string::npos);
}

TEST(ClassFileReaders, DumpNumbersIgnoreTheProgramLocale)
{
    struct Grouping : std::numpunct<char> {
        char do_thousands_sep() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
    struct GlobalLocale {
        // Installs a global locale that groups thousands with commas and keeps the previous one so
        // the destructor can restore it.
        std::locale saved = std::locale::global(std::locale(std::locale::classic(), new Grouping));
        ~GlobalLocale() { std::locale::global(saved); }
    };
    chuff_test::LogCapture log("v");
    std::vector<uint16_t> ids;
    std::vector<std::string> strings;
    std::string records;
    // Builds 1000 records of 0xE8 0x03, the little-endian form of 1000, so both the count and each
    // value would print as 1,000 if the dump followed the global locale.
    for (int i = 0; i < 1000; ++i)
        records += bytes({0xE8, 0x03});
    {
        GlobalLocale grouping;
        std::istringstream in(kClassFileLine + levelChunk("II", 0, records) +
                              levelChunk("SS", 0, bytes({0xE8, 0x03, 1, 'k'})));
        ChuffReader reader;
        VMFU16VectorReader ii(reader, "II", VectorAppend<ChuffU16, uint16_t>(ids));
        StringReader ss(reader, "SS", StoreIDStringInto(strings));
        ASSERT_TRUE(reader.openStream(in, "VMF", 1, 2));
        EXPECT_TRUE(reader.readAll());
    }
    const std::string text = log.text();
    EXPECT_NE(text.find("II chunk: probably 1000 items\n"), std::string::npos);
    EXPECT_NE(text.find("\n  1000\n"), std::string::npos);
    // The comma here separates ID and string, so a grouped ID would have appeared as "1,000,k".
    EXPECT_NE(text.find("\n  1000,k\n"), std::string::npos);
    EXPECT_EQ(text.find("1,000"), std::string::npos);
}

TEST(ClassFileReaders, DumpLinesNameFlags)
{
    chuff_test::LogCapture log("v");
    // Decodes as ID 2, parent 1, field IDs 3..4, method IDs 5..6, flags 5 and name "I". Flags 5
    // dumps "interface, external" where the class file's flags 3 gave "definition".
    EXPECT_TRUE(readWith<VMFClassReader>("CL", bytes({2, 0, 1, 0, 3, 0, 4, 0, 5, 0, 6, 0, 5, 1, 'I'}),
                                         [](VMFClassReader&) {}));
    // Decodes as ID 1, type -3, element -2, flags 2 and name "f". Flags 2 dumps "external,
    // private" where flags 1 gave "definition, public".
    EXPECT_TRUE(readWith<VMFFieldReader>("FL", bytes({1, 0, 0xFD, 0xFF, 0xFE, 0xFF, 2, 1, 'f'}), [](VMFFieldReader&) {}));
    // Decodes as ID 9, return type (0,0), one parameter of type (-1,0) and name "m". Each
    // parameter gets its own indented line after the chunk line.
    EXPECT_TRUE(readWith<VMFReferencedMethodReader>("RM", bytes({9, 0, 0, 0, 0, 0, 1, 0, 0xFF, 0xFF, 0, 0, 1, 'm'}),
                                                    [](VMFReferencedMethodReader&) {}));
    const std::string text = log.text();
    EXPECT_NE(text.find("CL chunk: I, ID 2, parent 1, field IDs 3..4, method IDs 5..6, interface, external, used as "
                        "base class\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("FL chunk: f, ID 1, type (-3,-2), external, private\n"), std::string::npos) << text;
    EXPECT_NE(text.find("RM chunk: m, ID 9, type (0,0), 1 params\n  param 1: type (-1,0)\n"), std::string::npos)
        << text;
}

TEST(ClassFileReaders, CodeChunksAppend)
{
    std::vector<uint8_t> code{9};
    // The empty CD chunk in the middle must add nothing and must not stop the run.
    const std::string file = kClassFileLine + levelChunk("CD", 0, bytes({1, 2})) + levelChunk("CD", 0, "") +
                             levelChunk("CD", 0, bytes({3}));
    std::istringstream in(file);
    ChuffReader reader;
    VMFCodeReader cd(reader, code);
    ASSERT_TRUE(reader.openStream(in, "VMF", 1, 2));
    EXPECT_TRUE(reader.readAll());
    // Bytes are appended after what the vector already held, across all three chunks.
    EXPECT_EQ(code, (std::vector<uint8_t>{9, 1, 2, 3}));
}

} // namespace
