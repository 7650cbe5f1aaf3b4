/*
 * Checks instruction encoding and CodeStream's passes: immediates are little-endian, comments and
 * labels take no bytes, jumps are relative to their own end, pool loads take a one-byte index
 * below 256, patch tables hold deltas, and checkLimits catches oversized jumps and code. codeBytes
 * runs writeConstants, assignOffsets and writeCode in that order, since constant indexes and
 * offsets must be settled before the code is written.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CodeTestSupport.h"
#include "language/CodeStream.h"
#include "language/OpLabel.h"

using code_test::bytes;
using code_test::chunk;
using code_test::written;

namespace {

std::unique_ptr<OpCode> immediate(const OpCode* prototype, int32_t value)
{
    OperandConst<int32_t> operand(value);
    return prototype->make(&operand);
}

TEST(OpCodeBytes, ImmediatesAndPlainInstructions)
{
    struct Case {
        const OpCode* prototype;
        int32_t value;
        std::string expected;
    };
    // 300 is 0x012C, written 2C 01; -32768 is written 00 80.
    const Case cases[] = {
        {opcodes::BIPUSH, -1, bytes({0x2D, 0xFF})},
        {opcodes::BIPUSH, 127, bytes({0x2D, 0x7F})},
        {opcodes::RDUP, 0, bytes({0x3C, 0x00})},
        {opcodes::B2IPUSH, -2, bytes({0x2E, 0xFE, 0xFF})},
        {opcodes::B2IPUSH, 300, bytes({0x2E, 0x2C, 0x01})},
        {opcodes::B2IPUSH, -32768, bytes({0x2E, 0x00, 0x80})},
    };
    for (const Case& c : cases) {
        auto op = immediate(c.prototype, c.value);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(written(*op), c.expected) << c.prototype->getName() << ' ' << c.value;
        EXPECT_EQ(op->size(), static_cast<int32_t>(c.expected.size()));
    }
    auto iadd = opcodes::IADD->make();
    EXPECT_EQ(written(*iadd), bytes({0x01}));
    EXPECT_EQ(opcodes::RETURN->make()->getOpcode(), 0xAF);
    EXPECT_STREQ(opcodes::LDOCONST_NULL->getName(), "LDOCONST_NULL");
}

TEST(OpCodeBytes, CommentsAndLabelsWriteNothing)
{
    OperandConst<std::string> text("note");
    auto comment = opcodes::COMMENT->make(&text);
    OpLabel label;
    EXPECT_EQ(written(*comment), "");
    EXPECT_EQ(written(label), "");
    EXPECT_EQ(comment->size(), 0);
    EXPECT_EQ(label.size(), 0);
}

class CodeStreamTest : public ::testing::Test {
protected:
    void SetUp() override { resetCodeStreamState(); }

    // emit hands back the instruction it now owns, and the cast holds because an OpLabel went in.
    OpLabel* label() { return static_cast<OpLabel*>(mCode.emit(std::make_unique<OpLabel>())); }
    void jump(const OpCode* prototype, OpLabel* target) { mCode.emit(prototype->make(target)); }
    // The code bytes after the constants are numbered and offsets assigned.
    std::string codeBytes()
    {
        code_test::ClassFileOutput scratch;
        // Only the constant numbering matters here, so these chunks are thrown away.
        mCode.writeConstants(scratch.file());
        mCode.assignOffsets();
        code_test::ClassFileOutput out;
        EXPECT_TRUE(mCode.writeCode(out.file()));
        // Five bytes skip the CD chunk header: tag, 16-bit length and nesting byte.
        return out.chunks().substr(5);
    }

    CodeStream mCode;
};

TEST_F(CodeStreamTest, JumpsAreRelativeToTheEndOfTheJump)
{
    OpLabel* self = label();
    jump(opcodes::GOTO, self);
    // The test keeps a raw pointer and hands ownership back through append after the forward jump
    // to it has been emitted.
    OpLabel* next = std::make_unique<OpLabel>().release();
    jump(opcodes::GOTO, next);
    mCode.append(std::unique_ptr<OpCode>(next));
    mCode.emit(opcodes::IADD->make());
    jump(opcodes::IFEQ, self);
    // The GOTO at 0 ends at 3, so reaching self at 0 is -3 (FD FF); the second GOTO ends at 6
    // where next sits, so 0; IADD is at 6 and IFEQ ends at 10, so -10 (F6 FF).
    EXPECT_EQ(codeBytes(), bytes({0x6F, 0xFD, 0xFF, 0x6F, 0x00, 0x00, 0x01, 0x60, 0xF6, 0xFF}));
    EXPECT_EQ(next->getOffset(), 6) << "a label takes the offset of the next instruction";
}

TEST_F(CodeStreamTest, AJumpWithoutTargetFailsTheCodeChunk)
{
    mCode.emit(std::make_unique<OpJump>(0x6F, "GOTO"));
    mCode.assignOffsets();
    code_test::ClassFileOutput out;
    // A missing target fails writeCode, leaves no partial chunk and marks the file as failed.
    EXPECT_FALSE(mCode.writeCode(out.file()));
    EXPECT_EQ(out.chunks(), "");
    EXPECT_FALSE(out.file().ok());
}

TEST_F(CodeStreamTest, ConstantLoadsTakeTheShortFormBelowIndex256)
{
    // 300 distinct integers, each used once: the first 256 in pool order get
    // one-byte indexes.
    for (int32_t i = 0; i < 300; ++i)
        mCode.emit(opcodes::LDIC2->make(&static_cast<const Operand&>(mCode.constant(100000 + i))));
    const std::string code = codeBytes();
    // Indexes 0 to 255 load with 0x40 and one byte, 256 and up with 0x42 and two: 256 * 2 + 44 * 3
    // = 644 bytes, with index 255 at byte 510 and index 256 at byte 512.
    ASSERT_EQ(code.size(), 256u * 2 + 44u * 3);
    EXPECT_EQ(code.substr(255 * 2, 2), bytes({0x40, 0xFF}));
    EXPECT_EQ(code.substr(256 * 2, 3), bytes({0x42, 0x00, 0x01}));
}

TEST_F(CodeStreamTest, FloatAndStringLoadsUseTheirOwnOpcodes)
{
    ConstantPool::handle f = mCode.constant(2.5f);
    ConstantPool::handle s = mCode.constant(std::string("x"));
    mCode.emit(opcodes::LDFC2->make(&f));
    mCode.emit(opcodes::LDSC2->make(&s));
    // Both constants share one pool, the float taking index 0 and the string index 1.
    EXPECT_EQ(codeBytes(), bytes({0x48, 0x00, 0x49, 0x01}));
}

TEST_F(CodeStreamTest, PatchTablesHoldDeltasFromTheLastOperand)
{
    mCode.addPatch(1, 1, 7);
    mCode.addPatch(1, 4469, 7);
    mCode.addPatch(0, 70000, 3);
    mCode.addPatch(2, 5, 1); // neither a field nor a method
    code_test::ClassFileOutput out;
    ASSERT_TRUE(mCode.writePatchTables(out.file()));
    // Kind 1 entries go to table 0 and kind 0 to table 1, while kind 2 is dropped; each entry is a
    // delta and a class, here 1 and then 4469 - 1 = 4468 (0x1174). A delta of 70000 does not fit
    // 16 bits, so an FFFF entry with class 0 stands for 65535 and the rest, 4465 (0x1171),
    // follows.
    EXPECT_EQ(out.chunks(), chunk("PT", bytes({0x00, 0x00, 0x01, 0x00, 0x07, 0x00, 0x74, 0x11, 0x07, 0x00})) +
                                chunk("PT", bytes({0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x71, 0x11, 0x03, 0x00})));
}

TEST_F(CodeStreamTest, NoCodeWritesAnEmptyCodeChunkAndTwoEmptyPatchTables)
{
    mCode.assignOffsets();
    code_test::ClassFileOutput out;
    ASSERT_TRUE(mCode.writeCode(out.file()));
    ASSERT_TRUE(mCode.writePatchTables(out.file()));
    EXPECT_EQ(out.chunks(), chunk("CD", "") + chunk("PT", bytes({0, 0})) + chunk("PT", bytes({1, 0})));
}

TEST_F(CodeStreamTest, ListingShowsEachInstructionAsEmitted)
{
    std::ostringstream listing;
    mCode.listing().setTarget(&listing);
    OpLabel* top = label();
    mCode.emit(immediate(opcodes::BIPUSH, -3));
    mCode.emit(opcodes::LDSC2->make(&static_cast<const Operand&>(mCode.constant(std::string("hi")))));
    jump(opcodes::GOTO, top);
    mCode.emit(opcodes::RETURN->make());
    // The widest name made since the reset is "BIPUSH"; names are padded to one more.
    EXPECT_EQ(listing.str(), "emitting 0000:$L1:\n"
                             "emitting 0000:    bipush -3\n"
                             "emitting 0000:    ldsc2  \"hi\"\n"
                             "emitting 0000:    goto   $L1 (0000)\n"
                             "emitting 0000:    RETURN\n");
}

TEST_F(CodeStreamTest, LimitsKeepOversizedCodeOutOfTheFile)
{
    OpLabel* top = label();
    for (int i = 0; i < 33000; ++i)
        mCode.emit(opcodes::NOP->make());
    // The GOTO back over 33000 bytes is beyond a signed 16-bit distance while the code still fits;
    // 33000 more NOPs then take the code past 65535 bytes.
    jump(opcodes::GOTO, top);
    mCode.assignOffsets();
    EXPECT_NE(mCode.checkLimits().find("jump"), std::string::npos);
    for (int i = 0; i < 33000; ++i)
        mCode.emit(opcodes::NOP->make());
    mCode.assignOffsets();
    EXPECT_NE(mCode.checkLimits().find("code"), std::string::npos);
}

} // namespace
