/*
 * Tests the constant pool, both directly and through CodeStream, comparing what writeConstants
 * produces as one string of chunks built with chunk() and bytes(). The pool keeps one entry per
 * kind and value. sortByUse puts the most used entries first and orders equal counts by kind and
 * value. checkLimits returns a non-empty message when the pool would not fit the file format. The
 * expected chunks follow that sorted order, so these tests pin down both the order and the bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CodeTestSupport.h"
#include "language/CodeStream.h"

using code_test::bytes;
using code_test::chunk;

namespace {

// Writes the stream's pooled constants into a fresh ClassFileOutput and returns the chunks it
// collected. A failed write is only a non-fatal expectation, so whatever was written is still
// returned and compared.
std::string constantChunks(CodeStream& code)
{
    code_test::ClassFileOutput out;
    EXPECT_TRUE(code.writeConstants(out.file()));
    return out.chunks();
}

TEST(ConstantPool, MostUsedFirstThenTheSixChunks)
{
    CodeStream code;
    code.constant(std::string("a"));
    // Three uses of 40000 against one of "a" make the integer the most used entry, so its chunks
    // come before the string's.
    for (int i = 0; i < 3; ++i)
        code.constant(40000);
    EXPECT_EQ(constantChunks(code), chunk("II", bytes({0x00, 0x00})) + chunk("IC", bytes({0x40, 0x9C, 0x00, 0x00})) +
                                        chunk("SS", bytes({0x01, 0x00, 0x01, 0x61})));
}

TEST(ConstantPool, NoConstantsNoChunks)
{
    CodeStream code;
    // An empty pool writes nothing at all, not even empty chunks.
    EXPECT_EQ(constantChunks(code), "");
}

TEST(ConstantPool, EqualKeysShareAnEntryAcrossUsesButNotAcrossKinds)
{
    ConstantPool pool;
    // Adding the integer 1 twice gives two handles to one entry, while 1.0f and the strings "ab"
    // and "aB" each get their own entry, which makes four.
    ConstantPool::handle a = pool.add(1);
    ConstantPool::handle b = pool.add(1);
    pool.add(1.0f);
    pool.add(std::string("ab"));
    pool.add(std::string("aB"));
    EXPECT_EQ(pool.size(), 4u);
    EXPECT_EQ(a.constant(), b.constant());
    // text() renders an integer constant as its bare digits, without quotes or a type name.
    EXPECT_EQ(a.text(), "1");
}

// Floats are told apart by their bits: a NaN gets an entry of its own (it once took the
// entry of a number already pooled), and 0.0 and -0.0 are two constants.
TEST(ConstantPool, FloatsAreTheSameConstantOnlyWithTheSameBits)
{
    ConstantPool pool;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ConstantPool::handle number = pool.add(2.5f);
    const ConstantPool::handle first = pool.add(nan);
    const ConstantPool::handle second = pool.add(nan);
    pool.add(-nan);
    pool.add(0.0f);
    pool.add(-0.0f);
    pool.add(-1.5f);
    // The entries are 2.5, the NaN added twice, -NaN, 0.0, -0.0 and -1.5, which makes six; -NaN
    // has its own entry because its sign bit differs.
    EXPECT_EQ(pool.size(), 6u);
    EXPECT_NE(first.constant(), number.constant());
    EXPECT_EQ(first.constant(), second.constant());
    EXPECT_TRUE(std::isnan(static_cast<const Constant<float>*>(first.constant())->value()));
    EXPECT_EQ(static_cast<const Constant<float>*>(number.constant())->value(), 2.5f);
    // Numbers keep their order by value, NaNs follow.
    std::vector<float> order;
    // Only entries used once are kept, which drops the NaN added twice and leaves five in the
    // order sortByUse gives.
    for (const ConstantPool::SortedEntry& entry : pool.sortByUse())
        if (entry.entry->useCount == 1)
            order.push_back(static_cast<const Constant<float>*>(entry.constant)->value());
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], -1.5f);
    EXPECT_EQ(order[1], 0.0f);
    EXPECT_EQ(order[2], 0.0f);
    // 0.0f and -0.0f compare equal, so only their sign bits show that the pool kept two entries.
    EXPECT_NE(std::signbit(order[1]), std::signbit(order[2]));
    EXPECT_EQ(order[3], 2.5f);
    EXPECT_TRUE(std::isnan(order[4]));
}

TEST(ConstantPool, EqualCountsKeepThePoolOrder)
{
    // Integers by value, then floats, then strings by unsigned bytes; more than 16
    // entries, so the order of equal counts is the sort's own decision.
    ConstantPool pool;
    // Values from 40000 down to 1000 are added in descending order, so the ascending result shows
    // the sort orders by value, not by insertion.
    for (int32_t i = 40; i > 0; --i)
        pool.add(i * 1000);
    pool.add(std::string("\xE9"));
    pool.add(std::string("z"));
    pool.add(0.5f);
    pool.add(7000); // used twice: first
    const auto sorted = pool.sortByUse();
    ASSERT_EQ(sorted.size(), 43u);
    EXPECT_EQ(sorted[0].constant->text(), "7000");
    EXPECT_EQ(sorted[1].constant->text(), "1000");
    EXPECT_EQ(sorted[39].constant->text(), "40000");
    EXPECT_EQ(sorted[40].constant->text(), "0.5");
    EXPECT_EQ(sorted[41].constant->text(), "\"z\"");
    // "\xE9" sorts after "z" because the bytes compare as unsigned: 0xE9 is 233 and 'z' is 122.
    EXPECT_EQ(sorted[42].constant->text(), "\"\xE9\"");
    // sortByUse also rewrites each entry's index to its position in the sorted result.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        EXPECT_EQ(sorted[i].entry->index, i);
}

TEST(ConstantPool, LongStringsGetAChunkEach)
{
    CodeStream code;
    // A 255-character string still goes into the shared string chunk, while the 256-character one
    // gets a chunk of its own.
    const std::string short255(255, 's');
    const std::string long256(256, 'l');
    code.constant(short255);
    code.constant(long256);
    code.constant(long256);
    code.constant(1.5f);
    const std::string chunks = constantChunks(code);
    // "l..." is used twice: index 0; then 1.5 (floats before strings), then "s...".
    const std::string expected = chunk("FI", bytes({0x01, 0x00})) + chunk("FC", bytes({0x00, 0x00, 0xC0, 0x3F})) +
                                 chunk("SS", bytes({0x02, 0x00, 0xFF}) + short255) +
                                 chunk("ST", bytes({0x00, 0x00}) + long256);
    EXPECT_EQ(chunks, expected);
}

TEST(ConstantPool, LimitsOfTheFormat)
{
    ConstantPool fits;
    // A string of 65533 characters passes and one of 65534 fails, so the length limit lies between
    // them.
    fits.add(std::string(65533, 'x'));
    EXPECT_EQ(fits.checkLimits(), "");
    ConstantPool tooLong;
    tooLong.add(std::string(65534, 'x'));
    EXPECT_NE(tooLong.checkLimits(), "");
    ConstantPool manyIntegers;
    // 16384 distinct integers are more than the format allows.
    for (int32_t i = 0; i < 16384; ++i)
        manyIntegers.add(i);
    EXPECT_NE(manyIntegers.checkLimits(), "");
}

} // namespace
