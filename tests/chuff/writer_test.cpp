/*
 * Exercises the Chuff writer. An OutVMF is opened on a sink, given the class-file layout and a
 * header line, and chunk writers then emit a header followed by a body. BodyWriter takes its body
 * from a function; raw() builds one that writes fixed bytes, and an enclosing writer places a
 * chunk one level below it. Tests compare the exact bytes and check that an oversized header value
 * or a failing body marks the file failed, drops its sink and leaves none of that chunk in the
 * output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "chuff/Chuff.h"
#include "chuff/ChuffHeaderFormatWithIDs.h"
#include "chuff_test_support.h"

using chuff_test::bytes;
using chuff_test::kClassFileLine;

namespace {

// A chunk writer whose body is given as a function.
class BodyWriter : public ChuffChunkWriter {
public:
    // With an enclosing writer, the chunk's level is one more than the level that writer has
    // already written.
    BodyWriter(Chuff& file, const std::string& type, std::function<bool(CountedOutput&)> body,
               ChuffChunkWriter* enclosing = nullptr)
        : ChuffChunkWriter(file, type, enclosing), mBody(std::move(body))
    {
    }

protected:
    bool writeBody(CountedOutput& out) override { return mBody(out); }

private:
    std::function<bool(CountedOutput&)> mBody;
};

// The lambda captures data by value, so it stays valid after the caller's string is gone.
std::function<bool(CountedOutput&)> raw(const std::string& data)
{
    return [data](CountedOutput& out) {
        out.put(data.data(), data.size());
        return true;
    };
}

class ChuffWriterTest : public ::testing::Test {
protected:
    // Every fixture test starts with the header line already written, so expected output always
    // begins with kClassFileLine.
    void SetUp() override
    {
        ASSERT_TRUE(mFile.open(mOut));
        mFile.setUpClassFileLayout();
        ASSERT_TRUE(mFile.writeHeaderLine("VMF", 1, 2));
    }

    chuff_test::LogCapture mLog;
    std::ostringstream mOut;
    OutVMF mFile;
};

TEST_F(ChuffWriterTest, OneChunkFile)
{
    ASSERT_TRUE(BodyWriter(mFile, "SP", raw("abc")).write());
    // Header bytes: type "SP", length 3 as two little-endian bytes, level 0.
    EXPECT_EQ(mOut.str(), kClassFileLine + bytes({0x53, 0x50, 0x03, 0x00, 0x00}) + "abc");
}

TEST_F(ChuffWriterTest, EmptyBodyWritesOnlyTheHeader)
{
    ASSERT_TRUE(BodyWriter(mFile, "CL", raw("")).write());
    EXPECT_EQ(mOut.str(), kClassFileLine + bytes({'C', 'L', 0, 0, 0}));
}

TEST_F(ChuffWriterTest, NestedWritersTakeTheirParentsLevelPlusOne)
{
    BodyWriter cl(mFile, "CL", raw("c"));
    BodyWriter dm(mFile, "DM", raw("d"), &cl);
    BodyWriter fl(mFile, "FL", raw("f"), &dm);
    // dm has written no header yet, so a chunk nested under it has no level to build on; writing
    // it fails and fails the whole file.
    EXPECT_FALSE(BodyWriter(mFile, "XX", raw(""), &dm).write()) << "its enclosing writer has no header yet";
    EXPECT_FALSE(mFile.ok());

    std::ostringstream out;
    OutVMF file;
    file.open(out);
    file.setUpClassFileLayout();
    file.writeHeaderLine("VMF", 1, 2);
    BodyWriter cl2(file, "CL", raw("c"));
    BodyWriter dm2(file, "DM", raw("d"), &cl2);
    BodyWriter fl2(file, "FL", raw("f"), &dm2);
    ASSERT_TRUE(cl2.write());
    ASSERT_TRUE(dm2.write());
    ASSERT_TRUE(fl2.write());
    // The fifth header byte carries the levels 0, 1 and 2 from the nesting chain.
    EXPECT_EQ(out.str(), kClassFileLine + bytes({'C', 'L', 1, 0, 0, 'c', 'D', 'M', 1, 0, 1, 'd', 'F', 'L', 1, 0, 2, 'f'}));
}

TEST_F(ChuffWriterTest, HeaderValueTooBigFailsTheFile)
{
    const std::string before = kClassFileLine;
    // A body of 65536 bytes does not fit the 16-bit length.
    EXPECT_FALSE(BodyWriter(mFile, "CD", raw(std::string(65536, 'x'))).write());
    EXPECT_FALSE(mFile.ok());
    EXPECT_EQ(mFile.io(), nullptr);
    // The size check happens before anything is written, so the output still ends at the header
    // line.
    EXPECT_EQ(mOut.str(), before) << "no partial header";
    EXPECT_NE(mLog.allErrors().find("does not fit the chunk header"), std::string::npos);
    // Once failed, the file refuses both raw data and further chunk headers.
    EXPECT_FALSE(mFile.writeData("x"));
    EXPECT_FALSE(mFile.writeChunkHeader(ChuffChunkHeader("CL"), 1));

    std::ostringstream out;
    OutVMF file;
    file.open(out);
    file.setUpClassFileLayout();
    file.writeHeaderLine("VMF", 1, 2);
    ChuffChunkHeaderWithLevels deep;
    deep.type = "FL";
    // A level of 256 does not fit the one-byte level field.
    deep.level = 256;
    EXPECT_FALSE(file.writeChunkHeader(deep, 0));
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(out.str(), kClassFileLine);
}

TEST_F(ChuffWriterTest, BodyErrorsFailTheFile)
{
    struct BodyCase {
        const char* name;
        std::function<bool(CountedOutput&)> body;
    };
    const BodyCase cases[] = {
        {"false answer", [](CountedOutput&) { return false; }},
        {"string too long for string8",
         [](CountedOutput& out) {
             lstring8(std::string(256, 'n')).write(out);
             return true;
         }},
        {"string too long for string16",
         [](CountedOutput& out) {
             lstring16(std::string(70000, 'n')).write(out);
             return true;
         }},
        {"u16 out of range",
         [](CountedOutput& out) {
             ChuffU16 id;
             id.setHolder(70000);
             id.write(out);
             return true;
         }},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        OutVMF file;
        file.open(out);
        file.setUpClassFileLayout();
        file.writeHeaderLine("VMF", 1, 2);
        // Each body fails either by answering false or by a value too large for its field. Either
        // way the file fails and no byte of the chunk reaches the output.
        EXPECT_FALSE(BodyWriter(file, "SS", c.body).write());
        EXPECT_FALSE(file.ok());
        EXPECT_EQ(out.str(), kClassFileLine);
    }
}

TEST_F(ChuffWriterTest, SetFailedDropsTheSink)
{
    // Setting the file failed by hand drops the sink just as a write error does.
    mFile.setFailed(true);
    EXPECT_EQ(mFile.io(), nullptr);
    EXPECT_FALSE(mFile.writeData("abc"));
    EXPECT_FALSE(BodyWriter(mFile, "SP", raw("abc")).write());
    EXPECT_EQ(mOut.str(), kClassFileLine);
}

TEST(ChuffWriterSinks, NullHandleLeavesNoSink)
{
    OutVMF file;
    EXPECT_FALSE(file.open(static_cast<FILE*>(nullptr)));
    EXPECT_EQ(file.io(), nullptr);
    EXPECT_FALSE(file.writeChunkHeader(ChuffChunkHeader("SP"), 0));
}

// Writing through a FILE handle and through a path must give the same bytes; the handle stays open
// after the OutVMF is destroyed.
TEST(ChuffWriterSinks, HandleAndPathGetTheSameBytes)
{
    const auto dir = std::filesystem::temp_directory_path() / ("chuff_writer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string expected = kClassFileLine + bytes({'S', 'P', 3, 0, 0}) + "abc" + bytes({'C', 'L', 0, 0, 0});
    auto writeInto = [](OutVMF& file) {
        file.setUpClassFileLayout();
        file.writeHeaderLine("VMF", 1, 2);
        BodyWriter(file, "SP", raw("abc")).write();
        BodyWriter(file, "CL", raw("")).write();
        file.close();
    };
    auto contents = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };

    FILE* handle = std::fopen((dir / "handle.vmf").c_str(), "wb");
    ASSERT_NE(handle, nullptr);
    {
        OutVMF file;
        ASSERT_TRUE(file.open(handle));
        writeInto(file);
    }
    EXPECT_EQ(std::fclose(handle), 0) << "the handle stays open";
    EXPECT_EQ(contents(dir / "handle.vmf"), expected);

    {
        OutVMF file;
        ASSERT_TRUE(file.open((dir / "path.vmf").string()));
        writeInto(file);
    }
    EXPECT_EQ(contents(dir / "path.vmf"), expected);

    OutVMF nowhere;
    // A path in a directory that does not exist fails to open.
    EXPECT_FALSE(nowhere.open((dir / "no" / "such" / "dir.vmf").string()));
    std::filesystem::remove_all(dir);
}

TEST(ChuffWriterFormats, IDFormatWritesItsDescriptionAndIDs)
{
    std::ostringstream out;
    // The header is built from fields in order: type 4 bytes, ID 2 at offset 4, parent 2 at offset
    // 6, length 1 at offset 8, tag 1 at offset 9, for S10. The header line lists these with
    // alignment 4. Grou gets ID 1, parent 0 and length 1. Chld, nested under it, gets ID 2, parent
    // 1 and length 0, and each header carries the tag "z".
    ChuffWith<ChuffHeaderFormatWithIDs> file;
    file.open(out);
    ChuffHeaderFormatWithIDs& format = file.typedFormat();
    format.setTypeField(format.addField("", std::make_unique<fstring>(4)));
    format.setIDField(format.addField("", std::make_unique<ChuffU16>()));
    format.setParentField(format.addField("", std::make_unique<ChuffU16>()));
    format.setLengthField(format.addField("", std::make_unique<ChuffU8>()));
    format.addField("tag", std::make_unique<fstring>(1, "z"));
    format.setAlignment(4);
    ASSERT_TRUE(file.writeHeaderLine("OBJ", 3, 10));
    BodyWriter group(file, "Grou", raw("g"));
    BodyWriter child(file, "Chld", raw(""), &group);
    ASSERT_TRUE(group.write());
    ASSERT_TRUE(child.write());
    EXPECT_EQ(out.str(), "CHUFF/OBJ:V3.10,S10,T4,L8.1,A4,Ftag.9.1,I4.2,P6.2\n" +
                             bytes({'G', 'r', 'o', 'u', 1, 0, 0, 0, 1, 'z', 'g'}) +
                             bytes({'C', 'h', 'l', 'd', 2, 0, 1, 0, 0, 'z'}));
}

} // namespace
