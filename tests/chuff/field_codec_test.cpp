/*
 * Checks the byte encodings of the ChuffField types. Integers and floats are little-endian,
 * fstring has a fixed width padded with zeros or cut to fit, and lstring8 and lstring16 put a one-
 * or two-byte length before the text. Writes range-check first and throw ChuffOError without
 * emitting anything. Short reads return false, and successful reads are traced to debugstream
 * while it is redirected.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "chuff/ChuffField.h"
#include "chuff/DebugStream.h"
#include "chuff_test_support.h"

using chuff_test::bytes;
using chuff_test::written;

namespace {

// make builds a fresh field, so each case starts from its own state.
struct WriteCase {
    const char* name;
    std::function<std::unique_ptr<ChuffField>()> make;
    std::string expected; // ignored when it throws
    bool throws;
};

// setHolder stores a raw 32-bit value, which lets a case hold a number beyond the field's width
// and reach the write-time check.
std::unique_ptr<ChuffField> u16Holder(uint32_t holder)
{
    auto field = std::make_unique<ChuffU16>();
    field->setHolder(holder);
    return field;
}

std::unique_ptr<ChuffField> u8Holder(uint32_t holder)
{
    auto field = std::make_unique<ChuffU8>();
    field->setHolder(holder);
    return field;
}

TEST(ChuffFieldWrite, EveryCodecAtItsLimits)
{
    const std::string foo = "Foo";
    // Traced limits: 255 fits a u8 but 256 throws, and 65535 fits a u16 but 65536 throws. A
    // 255-character lstring8 gets the length byte 0xFF, while 256 characters throw.
    const WriteCase cases[] = {
        {"u8 255", [] { return u8Holder(255); }, bytes({0xFF}), false},
        {"u8 holder 256", [] { return u8Holder(256); }, "", true},
        {"u16 65535", [] { return u16Holder(65535); }, bytes({0xFF, 0xFF}), false},
        {"u16 holder 65536", [] { return u16Holder(65536); }, "", true},
        {"u32", [] { return std::make_unique<ChuffU32>(0x12345678u); }, bytes({0x78, 0x56, 0x34, 0x12}), false},
        {"i16 -2", [] { return std::make_unique<ChuffI16>(-2); }, bytes({0xFE, 0xFF}), false},
        {"i16 min", [] { return std::make_unique<ChuffI16>(-32768); }, bytes({0x00, 0x80}), false},
        {"i32 -1", [] { return std::make_unique<ChuffI32>(-1); }, bytes({0xFF, 0xFF, 0xFF, 0xFF}), false},
        {"bool true", [] { return std::make_unique<bool1>(true); }, bytes({0x01}), false},
        {"float 1", [] { return std::make_unique<float4>(1.0f); }, bytes({0x00, 0x00, 0x80, 0x3F}), false},
        {"fstring padded", [] { return std::make_unique<fstring>(4, "ab"); }, bytes({0x61, 0x62, 0, 0}), false},
        {"fstring cut", [] { return std::make_unique<fstring>(2, "abcd"); }, "ab", false},
        {"lstring8", [] { return std::make_unique<lstring8>("Foo"); }, bytes({3, 'F', 'o', 'o'}), false},
        {"lstring16", [] { return std::make_unique<lstring16>("Foo"); }, bytes({3, 0, 'F', 'o', 'o'}), false},
        {"lstring8 255", [] { return std::make_unique<lstring8>(std::string(255, 'x')); },
         bytes({0xFF}) + std::string(255, 'x'), false},
        {"lstring8 256", [] { return std::make_unique<lstring8>(std::string(256, 'x')); }, "", true},
        {"lstring16 65536", [] { return std::make_unique<lstring16>(std::string(65536, 'x')); }, "", true},
        {"plain xbin", [] { return std::make_unique<xbin>(); }, "", false},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ChuffField> field = c.make();
        std::ostringstream out;
        CountedOutput counted(out);
        if (c.throws) {
            EXPECT_THROW(field->write(counted), ChuffOError);
            EXPECT_EQ(out.str(), "") << "nothing is written before the check";
            EXPECT_EQ(counted.count, 0u);
            continue;
        }
        field->write(counted);
        EXPECT_EQ(out.str(), c.expected);
        EXPECT_EQ(counted.count, c.expected.size());
        // size() must agree with what was actually written.
        EXPECT_EQ(field->size(), c.expected.size());
    }
}

TEST(ChuffFieldRead, OneByteReadSignExtendsTheHolder)
{
    std::istringstream in(bytes({0xC8}));
    ChuffU8 field;
    ASSERT_TRUE(field.read(in));
    // value() and unsignedValue() give the low byte as 200, while the holder keeps the
    // sign-extended 0xFFFFFFC8.
    EXPECT_EQ(field.value(), 200);
    EXPECT_EQ(field.holder(), 0xFFFFFFC8u);
    EXPECT_EQ(field.unsignedValue(), 200u);
    std::ostringstream printed;
    field.print(printed);
    EXPECT_EQ(printed.str(), "200");
    // The range check sees the sign-extended holder.
    EXPECT_THROW(written(field), ChuffOError);
}

TEST(ChuffFieldRead, RoundTripsAndPrintedForms)
{
    // The input is FE FF for the i16 (-2) and FF FF for the u16. Then come 78 56 34 12 for the i32
    // and 00 00 C0 BF, the little-endian float -1.5.
    std::istringstream in(bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0xC0, 0xBF}));
    ChuffI16 signedShort;
    ChuffU16 unsignedShort;
    ChuffI32 signedLong;
    float4 number;
    ASSERT_TRUE(signedShort.read(in));
    ASSERT_TRUE(unsignedShort.read(in));
    // The two shorts took bytes 0 to 3, so the 32-bit read starts at offset 4.
    in.seekg(4);
    ASSERT_TRUE(signedLong.read(in));
    ASSERT_TRUE(number.read(in));
    EXPECT_EQ(signedShort.value(), -2);
    EXPECT_EQ(unsignedShort.holder(), 0xFFFFu) << "two bytes are zero-extended";
    EXPECT_EQ(signedLong.value(), 0x12345678);
    EXPECT_FLOAT_EQ(number.value(), -1.5f);
    std::ostringstream printed;
    signedShort.print(printed) << ' ';
    unsignedShort.print(printed) << ' ';
    xbin().print(printed) << ' ';
    xbin2().print(printed);
    EXPECT_EQ(printed.str(), "-2 65535 <generic xbin> <generic xbin>");
}

TEST(ChuffFieldRead, FixedStringKeepsItsPadding)
{
    std::istringstream in(bytes({'a', 'b', 0, 0, 'C', 0}));
    fstring four(4);
    fstring two(2);
    ASSERT_TRUE(four.read(in));
    ASSERT_TRUE(two.read(in));
    // The zero padding stays in the value, so the string has length 4, not 2.
    EXPECT_EQ(four.getString(), std::string("ab\0\0", 4));
    EXPECT_EQ(two.getString(), std::string("C\0", 2));
    EXPECT_NE(two.getString(), "C");

    // Width 0 reads no bytes, so the exhausted stream does not make this read fail.
    fstring empty(0, "old");
    ASSERT_TRUE(empty.read(in));
    EXPECT_EQ(empty.getString(), "") << "width 0 clears the value";
}

TEST(ChuffFieldRead, ShortReadsFailAndKeepTheValue)
{
    struct ShortCase {
        const char* name;
        std::string input;
        std::function<bool(std::istream&)> read;
    };
    // Each input is shorter than the field needs. The plain xbin and plain string field fail even
    // when bytes are available.
    const ShortCase cases[] = {
        {"u16 of one byte", bytes({1}), [](std::istream& in) { ChuffU16 f; return f.read(in); }},
        {"u32 of three bytes", bytes({1, 2, 3}), [](std::istream& in) { ChuffU32 f; return f.read(in); }},
        {"float of two bytes", bytes({1, 2}), [](std::istream& in) { float4 f; return f.read(in); }},
        {"fstring", "abc", [](std::istream& in) { fstring f(4); return f.read(in); }},
        {"lstring8 missing length", "", [](std::istream& in) { lstring8 f; return f.read(in); }},
        {"lstring16 half length", bytes({3}), [](std::istream& in) { lstring16 f; return f.read(in); }},
        {"plain xbin", bytes({1, 2, 3, 4}), [](std::istream& in) { xbin f; return f.read(in); }},
        {"plain string field", "abc", [](std::istream& in) { ChuffStringField f; return f.read(in); }},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        EXPECT_FALSE(c.read(in));
    }

    // Length 3 with only two characters makes the read fail. The stream is left failed and the old
    // value survives.
    std::istringstream cut(bytes({3, 'F', 'o'}));
    lstring8 text("kept");
    EXPECT_FALSE(text.read(cut));
    EXPECT_TRUE(cut.fail());
    EXPECT_EQ(text.getString(), "kept");
}

TEST(ChuffFieldWrite, WriteWithLengthPadsToTheLengthField)
{
    ChuffStringField text("ab");
    ChuffU8 length(4);
    std::ostringstream out;
    CountedOutput counted(out);
    // The length field's value 4, not the string's length 2, is written first, and the text is
    // padded with zeros up to it.
    text.writeWithLength(counted, length);
    EXPECT_EQ(out.str(), bytes({4, 'a', 'b', 0, 0}));
    EXPECT_EQ(counted.count, 5u);
}

TEST(ChuffDebugStream, NullUnlessPointedElsewhereAndTracesReads)
{
    // debugstream discards output until a ScopedDebugTarget points it at a stream for the length
    // of a scope.
    EXPECT_TRUE(debugstream.isNull());
    std::ostringstream trace;
    {
        ScopedDebugTarget target(&trace);
        std::istringstream in(bytes({3, 'F', 'o', 'o', 0xFE, 0xFF}));
        lstring8 text;
        ChuffI16 number;
        ASSERT_TRUE(text.read(in));
        ASSERT_TRUE(number.read(in));
        ChuffU16 failing;
        EXPECT_FALSE(failing.read(in));
    }
    EXPECT_TRUE(debugstream.isNull());
    // Each successful read adds one line, and the lstring8's length prefix 3 gets its own line.
    // The failing u16 read adds nothing.
    EXPECT_EQ(trace.str(), "3\nFoo\n-2\n");
}

} // namespace
