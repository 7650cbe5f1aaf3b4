// Fused sequences of the load-time translation against the plain instructions they stand
// for: what the translation recognises, runs of compiled-shape code stopped by budgets and
// tick limits at every instruction (each stop at the bytecode pc a one-instruction slice
// gives), errors raised inside a sequence, and reference counts of fused element stores.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "RunFixture.h"
#include "vm/CodeTranslation.h"
#include "vm/VmHeap.h"

using namespace op;

namespace {

// The shape the translation gives a byte of a code.
uint8_t shapeAt(const std::vector<uint8_t>& bytes, std::size_t pc)
{
    CodeTranslation translation;
    translation.update(bytes);
    return translation.codes()[pc];
}

uint8_t shapeAtStart(const std::vector<uint8_t>& bytes)
{
    return shapeAt(bytes, 0);
}

int gDestroyed = 0;

void countDestroy(VirtualMachine& vm)
{
    vm.getStackOps().pop();
    ++gDestroyed;
}

const SystemFunctionTable kDestroyCounter = {{"countDestroy", "", "", "", &countDestroy, 0}};

// loop(n): the compiled shape of s = 0; for i = 1 to n: s = (s + i) and 255; answers s.
// Frame fields THIS, n, loop, s, i.
const std::vector<uint8_t> kCompiledLoop = {
    B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0, // 0
    LDICONST_0, GETFRAME, SETIFIELD, 3, 0, GETFRAME, LDRFIELD, 4, 0,                        // 13
    DUP, LDICONST_1, SWAP, SETIREF, GETFRAME, GETIFIELD, 1, 0, LDICONST_1,                  // 22
    RDUP, 1, RDUP, 3, GETIREF, ICMP, IFLT, lo(28), hi(28),                                  // 31
    GETFRAME, GETIFIELD, 3, 0, GETFRAME, GETIFIELD, 4, 0, IADD, LDIC1, 0, IAND,             // 40
    GETFRAME, SETIFIELD, 3, 0,                                                              // 52
    RDUP, 2, GETIREF, RDUP, 1, IADD, RDUP, 3, SETIREF, GOTO, lo(-37), hi(-37),              // 56
    POP, POP, POP, GETFRAME, GETIFIELD, 3, 0, GETFRAME, SETIFIELD, 2, 0,                    // 68
    GETFRAME, GETIFIELD, 2, 0, RETURN};                                                     // 79

// arrays(rounds): the compiled shape of a(5) filled with i * r, then total = (total + a(i))
// and 255, for r = 1 to rounds. Frame fields THIS, rounds, arrays, a, r, i, total.
const std::vector<uint8_t> kCompiledArrays = {
    B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0, // 0
    B2IPUSH, 5, 0, NEWIARRAY, GETFRAME, SETOFIELD, 3, 0, LDICONST_0, GETFRAME, SETIFIELD, 6, 0, // 13
    GETFRAME, LDRFIELD, 4, 0, DUP, LDICONST_1, SWAP, SETIREF,                               // 26
    GETFRAME, GETIFIELD, 1, 0, LDICONST_1, RDUP, 1, RDUP, 3, GETIREF, ICMP,                 // 34
    IFLT, lo(125), hi(125),                                                                 // 45
    GETFRAME, LDRFIELD, 5, 0, DUP, LDICONST_1, SWAP, SETIREF,                               // 48
    B2IPUSH, 5, 0, LDICONST_1, RDUP, 1, RDUP, 3, GETIREF, ICMP, IFLT, lo(31), hi(31),       // 56
    GETFRAME, GETIFIELD, 5, 0, GETFRAME, GETIFIELD, 4, 0, IMUL,                             // 69
    GETFRAME, GETIFIELD, 5, 0, GETFRAME, GETOFIELD, 3, 0, LDRENTRY, SETIREF,                // 78
    RDUP, 2, GETIREF, RDUP, 1, IADD, RDUP, 3, SETIREF, GOTO, lo(-40), hi(-40),              // 88
    POP, POP, POP, GETFRAME, LDRFIELD, 5, 0, DUP, LDICONST_1, SWAP, SETIREF,                // 100
    B2IPUSH, 5, 0, LDICONST_1, RDUP, 1, RDUP, 3, GETIREF, ICMP, IFLT, lo(34), hi(34),       // 111
    GETFRAME, GETIFIELD, 6, 0, GETFRAME, GETIFIELD, 5, 0, GETFRAME, GETOFIELD, 3, 0,        // 124
    LDRENTRY, GETIREF, IADD, LDIC1, 0, IAND, GETFRAME, SETIFIELD, 6, 0,                     // 136
    RDUP, 2, GETIREF, RDUP, 1, IADD, RDUP, 3, SETIREF, GOTO, lo(-43), hi(-43),              // 146
    POP, POP, POP, RDUP, 2, GETIREF, RDUP, 1, IADD, RDUP, 3, SETIREF,                       // 158
    GOTO, lo(-134), hi(-134),                                                               // 170
    POP, POP, POP, GETFRAME, GETIFIELD, 6, 0, GETFRAME, SETIFIELD, 2, 0,                    // 173
    GETFRAME, GETIFIELD, 2, 0, RETURN};                                                     // 184

// loop(n) with the sum in a field of the object the method runs for (the compiled shape of
// this.v = (this.v + i) and 255), which starts at 0; answers this.v. Frame fields THIS, n,
// loop, s, i.
const std::vector<uint8_t> kCompiledThisLoop = {
    B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0, // 0
    LDICONST_0, GETFRAME, GETOFIELD, 0, 0, SETIFIELD, 0, 0,                                // 13
    GETFRAME, LDRFIELD, 4, 0, DUP, LDICONST_1, SWAP, SETIREF,                               // 21
    GETFRAME, GETIFIELD, 1, 0, LDICONST_1,                                                  // 29
    RDUP, 1, RDUP, 3, GETIREF, ICMP, IFLT, lo(34), hi(34),                                  // 34
    GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 0, 0, GETFRAME, GETIFIELD, 4, 0, IADD, LDIC1, 0, // 43
    IAND, GETFRAME, GETOFIELD, 0, 0, SETIFIELD, 0, 0,                                       // 57
    RDUP, 2, GETIREF, RDUP, 1, IADD, RDUP, 3, SETIREF, GOTO, lo(-43), hi(-43),              // 65
    POP, POP, POP, GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 0, 0, RETURN};                     // 77

// count(n): the compiled shape of this.v = 0; while this.v < n: this.v = this.v + 1, and
// this.v = this.v + 10 where it has come to 5; answers this.v. Frame fields THIS, n.
const std::vector<uint8_t> kCompiledThisCount = {
    B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0,   // 0
    LDICONST_0, GETFRAME, GETOFIELD, 0, 0, SETIFIELD, 0, 0,                                  // 13
    GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 0, 0, GETFRAME, GETIFIELD, 1, 0, ICMP, IFGE, 49, 0, // 21
    GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 0, 0, LDICONST_1, IADD,                            // 36
    GETFRAME, GETOFIELD, 0, 0, SETIFIELD, 0, 0,                                              // 45
    GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 0, 0, BIPUSH, 5, ICMP, IFNE, lo(-44), hi(-44),     // 52
    GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 0, 0, BIPUSH, 10, IADD,                            // 65
    GETFRAME, GETOFIELD, 0, 0, SETIFIELD, 0, 0, GOTO, lo(-64), hi(-64),                      // 75
    GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 0, 0, RETURN};                                     // 85

int32_t expectedCount(int32_t n)
{
    int32_t v = 0;
    while (v < n) {
        v += 1;
        if (v == 5)
            v += 10;
    }
    return v;
}

// fib(n): the compiled shape of n < 2 gives n, else this.fib(n - 1) + this.fib(n - 2).
// Frame fields THIS, n, fib.
const std::vector<uint8_t> kCompiledFib = {
    B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0, // 0
    GETFRAME, GETIFIELD, 1, 0, BIPUSH, 2, ICMP, IFGE, lo(11), hi(11),                       // 13
    GETFRAME, GETIFIELD, 1, 0, GETFRAME, SETIFIELD, 2, 0, GOTO, lo(32), hi(32),             // 23
    GETFRAME, GETIFIELD, 1, 0, LDICONST_1, ISUB, GETFRAME, GETOFIELD, 0, 0, INVOKE, 0, 0,   // 34
    GETFRAME, GETIFIELD, 1, 0, BIPUSH, 2, ISUB, GETFRAME, GETOFIELD, 0, 0, INVOKE, 0, 0,    // 47
    IADD, GETFRAME, SETIFIELD, 2, 0,                                                        // 61
    GETFRAME, GETIFIELD, 2, 0, RETURN};                                                     // 66

int32_t expectedFib(int32_t n)
{
    return n < 2 ? n : expectedFib(n - 1) + expectedFib(n - 2);
}

// loop(n) as a hand-assembled stack program: s = 0; for i = 1 to n: s = (s + i) and 255.
const std::vector<uint8_t> kStackLoop = {
    SETFRAME, LDICONST_0, LDICONST_1,                                 // 0  [n s i]
    RDUP, 0, RDUP, 3, ICMP, IFGT, lo(13), hi(13),                     // 3
    DUP, SINK, 2, IADD, LDIC1, 0, IAND, SWAP, LDICONST_1, IADD,       // 11
    GOTO, lo(-21), hi(-21),                                           // 21
    POP, SWAP, POP, RETURN};                                          // 24

int32_t expectedLoop(int32_t n)
{
    int32_t s = 0;
    for (int32_t i = 1; i <= n; ++i)
        s = (s + i) & 255;
    return s;
}

int32_t expectedArrays(int32_t rounds)
{
    int32_t total = 0;
    for (int32_t r = 1; r <= rounds; ++r)
        for (int32_t i = 1; i <= 5; ++i)
            total = (total + i * r) & 255;
    return total;
}

// One run of a method in slices: the pcs where it stopped, its result and its count.
struct SlicedRun {
    std::vector<int32_t> stops;
    int32_t result = 0;
    int32_t value = 0;
    int32_t ticks = 0;
};

class FusedRunTest : public RunTest {
protected:
    void TearDown() override
    {
        mVm.reset();
        RunTest::TearDown();
    }

    // A class with the method (and an int field when thisField is set), and its frame class
    // (class 0) with the given int fields.
    void build(const std::vector<uint8_t>& bytes, int32_t frameFields, bool thisField = false)
    {
        VmClass& frame = mBuilder.addClass("frame");
        mBuilder.addField(frame, "THIS", VMUNKNOWN);
        for (int32_t i = 1; i < frameFields; ++i)
            mBuilder.addField(frame, "f" + std::to_string(i), i == 3 && frameFields == 7 ? VMUNKNOWN : VMINT);
        mCls = &mBuilder.addClass("Prog");
        if (thisField)
            mBuilder.addField(*mCls, "v", VMINT);
        mBuilder.code().getIntConstants() = {255};
        mBuilder.addMethod(*mCls, "run", bytes);
        mBuilder.finish();
        mVm = machineFor(*mCls);
    }

    SlicedRun run(int32_t arg, int32_t slice)
    {
        SlicedRun out;
        const int32_t before = mBuilder.code().getTotalInstructions();
        mVm->getStackOps().pushInt(arg);
        out.result = mVm->invokeMethod(0, nullptr, slice == 0 ? 0 : slice + 1);
        while (out.result == EXIT_TIMESLICE) {
            out.stops.push_back(mVm->getPC());
            out.result = mVm->run(slice);
        }
        if (out.result == EXIT_RANUNTILRETURN)
            out.value = mVm->getStackOps().popInt();
        out.ticks = mBuilder.code().getTotalInstructions() - before;
        return out;
    }

    // Every slice size stops where every slice-th stop of one-instruction slices is, with
    // the same result and count; the tick limit ends the run at exactly the count.
    void expectSameAsPlain(int32_t arg, int32_t expected)
    {
        const int32_t used = mVm->getHeap().getUsed();
        const SlicedRun plain = run(arg, 1);
        ASSERT_EQ(plain.result, EXIT_RANUNTILRETURN);
        EXPECT_EQ(plain.value, expected);
        EXPECT_EQ(static_cast<int32_t>(plain.stops.size()), plain.ticks - 1);
        const SlicedRun whole = run(arg, 0);
        EXPECT_EQ(whole.value, expected);
        EXPECT_EQ(whole.ticks, plain.ticks);
        for (int32_t slice = 2; slice <= 23; ++slice) {
            const SlicedRun sliced = run(arg, slice);
            EXPECT_EQ(sliced.result, EXIT_RANUNTILRETURN) << slice;
            EXPECT_EQ(sliced.value, expected) << slice;
            EXPECT_EQ(sliced.ticks, plain.ticks) << slice;
            std::vector<int32_t> every;
            for (std::size_t i = slice - 1; i < plain.stops.size(); i += slice)
                every.push_back(plain.stops[i]);
            EXPECT_EQ(sliced.stops, every) << slice;
        }
        // With the set-up's tick, the run takes ticks + 1: a limit of that many ends it on
        // its last instruction, one more lets it return.
        for (uint32_t limit = 1; limit <= static_cast<uint32_t>(plain.ticks) + 2; ++limit) {
            mVm->setMaxTicks(limit);
            mVm->getStackOps().pushInt(arg);
            const int32_t result = mVm->invokeMethod(0, nullptr, 0);
            EXPECT_EQ(result, limit <= static_cast<uint32_t>(plain.ticks) ? EXIT_MAXTICKS
                                                                            : EXIT_RANUNTILRETURN)
                << limit;
            mVm->getStackOps().clear();
            mVm->getCallStack().popToSize(0);
        }
        mVm->setMaxTicks(0xffffffffu);
        EXPECT_EQ(mVm->getHeap().getUsed(), used);
    }

    // expectSameAsPlain for each (argument, result); the object the method runs for keeps
    // its count.
    void expectSameAsPlainKeepingThis(std::initializer_list<std::pair<int32_t, int32_t>> runs)
    {
        const int32_t references = mVm->getHeap().getRefcount(mVm->getThis());
        for (const auto& [arg, expected] : runs)
            expectSameAsPlain(arg, expected);
        EXPECT_EQ(mVm->getHeap().getRefcount(mVm->getThis()), references);
    }

    VmClass* mCls = nullptr;
    std::unique_ptr<VirtualMachine> mVm;
};

} // namespace

TEST(CodeTranslationTest, RecognisesTheSequencesCompiledCodeHas)
{
    const struct {
        std::vector<uint8_t> bytes;
        uint8_t shape;
    } cases[] = {
        {{RDUP, 0, RDUP, 3, ICMP, IFGT, 0, 0}, fused::SLOT_SLOT_BRANCH},
        {{RDUP, 0, RDUP, 3, IMUL, LDICONST_1, IADD}, fused::SLOT_SLOT_PUSH},
        {{RDUP, 0, B2IPUSH, 16, 39, ICMP, IFGT, 0, 0}, fused::SLOT_IMM_BRANCH},
        {{RDUP, 1, RDUP, 3, GETIREF, ICMP, IFLT, 0, 0}, fused::SLOT_REF_BRANCH},
        {{RDUP, 2, GETIREF, RDUP, 1, IADD, RDUP, 3, SETIREF, GOTO, 0, 0}, fused::REF_SLOT_REFSET},
        {{GETFRAME, GETIFIELD, 3, 0, GETFRAME, GETIFIELD, 4, 0, IADD}, fused::FIELD_FIELD_PUSH},
        {{GETFRAME, GETIFIELD, 3, 0, GETFRAME, GETIFIELD, 4, 0, IADD, LDIC1, 0, IAND, GETFRAME,
          SETIFIELD, 3, 0},
         fused::FIELD_FIELD_FSET},
        {{GETFRAME, GETIFIELD, 3, 0, GETFRAME, GETIFIELD, 4, 0, ICMP, IFGE, 0, 0},
         fused::FIELD_FIELD_BRANCH},
        {{GETFRAME, GETIFIELD, 1, 0, LDICONST_1, ISUB}, fused::FIELD_IMM_PUSH},
        {{GETFRAME, GETIFIELD, 1, 0, BIPUSH, 2, ICMP, IFGE, 0, 0}, fused::FIELD_IMM_BRANCH},
        {{LDICONST_1, IADD, LDIC1, 0, IAND, GOTO, 0, 0}, fused::STACK_IMM_PUSH},
        {{LDIC2, 0, 0, IAND, GETFRAME, SETIFIELD, 1, 0}, fused::STACK_IMM_FSET},
        {{LDICONST_M1, IADD, LDICONST_1, ICMP, IFNE, 0, 0}, fused::STACK_IMM_BRANCH},
        {{GETFRAME, GETIFIELD, 2, 0, IADD, LDIC1, 0, IAND}, fused::STACK_FIELD_PUSH},
        {{IADD, LDIC1, 0, IAND, GOTO, 0, 0}, fused::STACK_STACK_PUSH},
        {{IADD, LDICONST_1, IADD, GETFRAME, SETIFIELD, 2, 0}, fused::STACK_STACK_FSET},
        {{IADD, GETFRAME, SETIFIELD, 2, 0}, fused::STACK_STACK_FSET}, // a store from three
        {{IADD, RDUP, 2, SETIREF}, IADD},                             // one with no step of its own
        // Fields of the object the method runs for (GETFRAME, GETOFIELD 0, field), and other
        // combinations of operands and sinks.
        {{GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 2, 0, GETFRAME, GETIFIELD, 1, 0, IADD, GETFRAME,
          GETOFIELD, 0, 0, SETIFIELD, 2, 0},
         fused::THIS_FIELD_THISSET},
        {{GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 2, 0, LDICONST_1, IADD, GETFRAME, GETOFIELD, 0, 0,
          SETIFIELD, 2, 0},
         fused::THIS_IMM_THISSET},
        {{GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 2, 0, LDIC1, 0, ICMP, IFLE, 0, 0}, fused::THIS_IMM_BRANCH},
        {{GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 2, 0, GETFRAME, GETIFIELD, 1, 0, ICMP, IFEQ, 0, 0},
         fused::THIS_FIELD_BRANCH},
        {{GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 2, 0, LDICONST_1, IADD}, fused::BINOP},
        {{RDUP, 1, GETFRAME, GETIFIELD, 1, 0, ISUB, GETFRAME, SETIFIELD, 2, 0}, fused::BINOP},
        // A compiled method's prologue: the frame object and up to four argument stores.
        {{B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0},
         fused::FRAME},
        // A frame field returned, and a method of the object in a frame field called.
        {{GETFRAME, GETIFIELD, 1, 0, RETURN}, fused::RETFIELD},
        {{GETFRAME, GETOFIELD, 3, 0, INVOKE, 0, 0}, fused::FIELDCALL},
        {{GETFRAME, GETOFIELD, 3, 0, INVOKE, 0}, GETFRAME},
        {{GETFRAME, GETIFIELD, 5, 0, GETFRAME, GETOFIELD, 3, 0, LDRENTRY, GETIREF}, fused::ELEMGET},
        {{RDUP, 0, RDUP, 4, LDRENTRY, GETOREF}, fused::ELEMGET},
        {{GETFRAME, GETOFIELD, 3, 0, LDRENTRY, GETSREF}, fused::ELEMGET},
        // An element as the second operand of an operation.
        {{GETFRAME, GETIFIELD, 6, 0, GETFRAME, GETIFIELD, 5, 0, GETFRAME, GETOFIELD, 3, 0,
          LDRENTRY, GETIREF, IADD, LDIC1, 0, IAND, GETFRAME, SETIFIELD, 6, 0},
         fused::ELEM_BINOP},
        {{RDUP, 1, RDUP, 1, RDUP, 5, LDRENTRY, GETIREF, IADD, RDUP, 3, SETIREF}, fused::ELEM_BINOP},
        // A variable stored in another as it is.
        {{GETFRAME, GETIFIELD, 1, 0, GETFRAME, SETIFIELD, 2, 0, GOTO, 0, 0}, fused::MOVE},
        {{GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 0, 0, GETFRAME, SETIFIELD, 2, 0}, fused::MOVE},
        {{RDUP, 2, GETIREF, GETFRAME, SETFFIELD, 2, 0}, fused::MOVE},
        {{GETFRAME, GETSFIELD, 1, 0, RDUP, 2, SETSREF}, fused::MOVE},
        {{RDUP, 0, GETFRAME, SETIFIELD, 1, 0}, RDUP},
        {{LDICONST_0, GETFRAME, SETIFIELD, 1, 0, GOTO, 0, 0}, LDICONST_0},
        {{GETFRAME, GETIFIELD, 5, 0, GETFRAME, GETOFIELD, 3, 0, LDRENTRY, SETIREF}, fused::ELEMSET},
        // Not fused: a lone instruction, runs of fewer than four instructions (the plain
        // path's pairs take them), a sequence cut by the end of the code, a slot the
        // sequence itself pushed.
        {{IADD, RETURN}, IADD},
        {{LDICONST_1, IADD, GOTO, 0, 0}, LDICONST_1},
        {{RDUP, 0, RDUP, 3, IMUL}, RDUP},
        {{RDUP, 0, LDRENTRY, GETIREF}, RDUP},
        {{RDUP, 0, RDUP}, RDUP},
        {{LDICONST_1, RDUP, 0, IADD}, LDICONST_1},
        {{RDUP, 0, RDUP, 0, SETIREF}, RDUP},
        {{B2CPUSH, 0, 0, NEWOBJ, SETFRAME, RETURN}, B2CPUSH},
        // Not fused either: a sequence that goes on outside the code (its closing jump or its
        // branch), which the plain instructions end the run for.
        {{RDUP, 0, RDUP, 3, IMUL, LDICONST_1, IADD, GOTO, 10, 0}, RDUP},
        {{RDUP, 0, B2IPUSH, 16, 39, ICMP, IFGT, lo(-12), hi(-12)}, RDUP},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shapeAtStart(c.bytes), c.shape) << getOpcodeInfo(c.bytes[0]).name;

    // Every other byte dispatches as itself, but one that is a shape's code (no instruction)
    // becomes RAW; a jump into the middle of a sequence finds its plain instructions.
    std::vector<uint8_t> all;
    for (int32_t b = 0; b < 256; ++b)
        all.push_back(static_cast<uint8_t>(b));
    CodeTranslation translation;
    translation.update(all);
    for (int32_t b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        const uint8_t code = translation.codes()[b];
        if (CodeTranslation::isShape(byte) || byte == fused::RAW || byte == fused::END) {
            EXPECT_EQ(code, fused::RAW) << b;
        } else if (!CodeTranslation::isShape(code)) {
            EXPECT_EQ(code, byte) << b;
        }
    }
    const std::vector<uint8_t> loop = kCompiledLoop;
    translation.update(loop);
    EXPECT_EQ(translation.codes()[31], fused::SLOT_REF_BRANCH);
    EXPECT_EQ(translation.codes()[33], fused::BINOP); // inside the sequence: one of its own
    EXPECT_EQ(translation.opAt(31).count, 5);
    EXPECT_EQ(translation.opAt(31).target, 68);
    EXPECT_EQ(translation.codes()[40], fused::FIELD_FIELD_FSET);
    EXPECT_EQ(translation.opAt(40).count, 9);
    EXPECT_EQ(translation.codes()[56], fused::REF_SLOT_REFSET);
    EXPECT_EQ(translation.opAt(56).next, 31); // its closing GOTO
    EXPECT_EQ(translation.opAt(56).count, 7);

    // A prologue's stores: at most four, each field once (a second store to a field, which
    // must release the first value, runs plain).
    const std::vector<uint8_t> twice = {B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0,
                                        GETFRAME, SETIFIELD, 0, 0};
    translation.update(twice);
    EXPECT_EQ(translation.opAt(0).count, 5);
    EXPECT_EQ(translation.opAt(0).next, 9);
    std::vector<uint8_t> many = {B2CPUSH, 0, 0, NEWOBJ, SETFRAME};
    for (uint8_t field = 0; field < 6; ++field)
        many.insert(many.end(), {GETFRAME, SETIFIELD, field, 0});
    translation.update(many);
    EXPECT_EQ(translation.opAt(0).count, 3 + 2 * fused::kFrameStores);
    EXPECT_EQ(translation.codes()[5 + 4 * fused::kFrameStores], GETFRAME);

    // Bytes added later are translated too.
    std::vector<uint8_t> grown = {NOP};
    translation.update(grown);
    EXPECT_EQ(translation.codes()[0], NOP);
    grown.insert(grown.end(), {GETFRAME, GETIFIELD, 1, 0, LDICONST_1, ISUB, RETURN});
    translation.update(grown);
    EXPECT_EQ(translation.codes()[1], fused::FIELD_IMM_PUSH);
}

// Shapes whose operation has a step of its own dispatch to it; the shape itself stays.
TEST(CodeTranslationTest, NarrowsTheDispatchOfShapesWhoseOperationIsKnown)
{
    const struct {
        std::vector<uint8_t> bytes;
        uint8_t shape;
        uint8_t dispatch;
    } cases[] = {
        {{RDUP, 0, B2IPUSH, 16, 39, ICMP, IFGT, 0, 0}, fused::SLOT_IMM_BRANCH, fused::SLOT_CMP_BRANCH},
        {{RDUP, 0, LDIC1, 0, ICMP, IFGT, 0, 0}, fused::SLOT_IMM_BRANCH, fused::SLOT_IMM_BRANCH},
        {{GETFRAME, GETIFIELD, 1, 0, BIPUSH, 2, ICMP, IFGE, 0, 0}, fused::FIELD_IMM_BRANCH,
         fused::FIELD_CMP_BRANCH},
        {{GETFRAME, GETIFIELD, 1, 0, BIPUSH, 2, ISUB, IFGE, 0, 0}, fused::FIELD_IMM_BRANCH,
         fused::FIELD_IMM_BRANCH},
        {{GETFRAME, GETIFIELD, 1, 0, LDICONST_1, ISUB}, fused::FIELD_IMM_PUSH, fused::FIELD_ADD_PUSH},
        {{GETFRAME, GETIFIELD, 1, 0, LDICONST_M1, IADD}, fused::FIELD_IMM_PUSH, fused::FIELD_ADD_PUSH},
        {{GETFRAME, GETIFIELD, 1, 0, BIPUSH, 3, IMUL}, fused::FIELD_IMM_PUSH, fused::FIELD_IMM_PUSH},
        {{GETFRAME, GETIFIELD, 1, 0, LDICONST_1, IADD, LDIC1, 0, IAND}, fused::FIELD_IMM_PUSH,
         fused::FIELD_IMM_PUSH},
        {{IADD, GETFRAME, SETIFIELD, 2, 0}, fused::STACK_STACK_FSET, fused::STACK_ADD_FSET},
        {{ISUB, GETFRAME, SETIFIELD, 2, 0}, fused::STACK_STACK_FSET, fused::STACK_ADD_FSET},
        {{IMUL, GETFRAME, SETIFIELD, 2, 0}, fused::STACK_STACK_FSET, fused::STACK_STACK_FSET},
        {{IADD, LDICONST_1, IADD, GETFRAME, SETIFIELD, 2, 0}, fused::STACK_STACK_FSET,
         fused::STACK_STACK_FSET},
    };
    for (const auto& c : cases) {
        CodeTranslation translation;
        translation.update(c.bytes);
        EXPECT_EQ(translation.codes()[0], c.shape) << c.bytes.size();
        EXPECT_EQ(translation.dispatchCodes()[0], c.dispatch) << c.bytes.size();
    }
}

TEST_F(FusedRunTest, CompiledLoopStopsWhereThePlainInstructionsDo)
{
    build(kCompiledLoop, 5);
    expectSameAsPlain(7, expectedLoop(7));
    expectSameAsPlain(40, expectedLoop(40));
    expectSameAsPlain(0, 0);
}

TEST_F(FusedRunTest, CompiledArraysStopWhereThePlainInstructionsDo)
{
    const std::vector<uint8_t> bytes = kCompiledArrays;
    CodeTranslation translation;
    translation.update(bytes);
    ASSERT_EQ(translation.codes()[124], fused::ELEM_BINOP);
    EXPECT_EQ(translation.opAt(124).count, 13);
    EXPECT_EQ(translation.opAt(124).sink, fused::FSET);
    build(kCompiledArrays, 7);
    expectSameAsPlain(3, expectedArrays(3));
    expectSameAsPlain(19, expectedArrays(19));
}

TEST_F(FusedRunTest, FieldsOfThisStopWhereThePlainInstructionsDo)
{
    const std::vector<uint8_t> bytes = kCompiledThisLoop;
    CodeTranslation translation;
    translation.update(bytes);
    ASSERT_EQ(translation.codes()[43], fused::THIS_FIELD_THISSET);
    EXPECT_EQ(translation.opAt(43).aKind, fused::THIS);
    EXPECT_EQ(translation.opAt(43).sink, fused::THISSET);
    EXPECT_EQ(translation.opAt(43).count, 11);
    build(kCompiledThisLoop, 5, true);
    // The object's reference goes into each call's frame and comes back with it.
    const int32_t references = mVm->getHeap().getRefcount(mVm->getThis());
    expectSameAsPlain(7, expectedLoop(7));
    expectSameAsPlain(40, expectedLoop(40));
    EXPECT_EQ(mVm->getHeap().getRefcount(mVm->getThis()), references);
}

// Comparisons of a field of this with a frame field and with a constant, and a constant added
// to it, each as one step.
TEST_F(FusedRunTest, OperationsOnFieldsOfThisStopWhereThePlainInstructionsDo)
{
    CodeTranslation translation;
    translation.update(kCompiledThisCount);
    ASSERT_EQ(translation.codes()[21], fused::THIS_FIELD_BRANCH);
    EXPECT_EQ(translation.opAt(21).target, 85);
    ASSERT_EQ(translation.codes()[36], fused::THIS_IMM_THISSET);
    ASSERT_EQ(translation.codes()[52], fused::THIS_IMM_BRANCH);
    EXPECT_EQ(translation.opAt(52).target, 21);
    ASSERT_EQ(translation.codes()[65], fused::THIS_IMM_THISSET);
    EXPECT_EQ(translation.opAt(65).next, 21); // its closing GOTO
    build(kCompiledThisCount, 3, true);
    expectSameAsPlainKeepingThis({{3, expectedCount(3)}, {9, expectedCount(9)}, {20, expectedCount(20)}});
}

// Fields of this after frame field 0 has come to name another object: those of the new one.
TEST_F(FusedRunTest, FieldsOfThisFollowFrameFieldZero)
{
    const std::vector<uint8_t> bytes = {
        B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0, // 0
        GETFRAME, GETIFIELD, 1, 0, GETFRAME, GETOFIELD, 0, 0, SETIFIELD, 0, 0,                // 13 this.v = n
        B2CPUSH, 1, 0, NEWOBJ, GETFRAME, SETOFIELD, 0, 0,                                     // 24 field 0: a new one
        GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 0, 0, LDICONST_1, IADD,                         // 32 this.v + 1
        GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 0, 0, GETFRAME, SETIFIELD, 3, 0,                // 41 f3 = this.v
        RETURN};                                                                              // 52
    EXPECT_EQ(shapeAt(bytes, 13), fused::MOVE);
    EXPECT_EQ(shapeAt(bytes, 32), fused::BINOP);
    EXPECT_EQ(shapeAt(bytes, 41), fused::MOVE);
    build(bytes, 5, true);
    expectSameAsPlain(5, 1);
    expectSameAsPlain(9, 1);
    EXPECT_EQ(mVm->getThis()[0].getInt(), 9);
}

TEST_F(FusedRunTest, CompiledCallsStopWhereThePlainInstructionsDo)
{
    const std::vector<uint8_t> bytes = kCompiledFib;
    CodeTranslation translation;
    translation.update(bytes);
    EXPECT_EQ(translation.codes()[0], fused::FRAME);
    EXPECT_EQ(translation.codes()[40], fused::FIELDCALL);
    EXPECT_EQ(translation.opAt(40).next, 47); // the call returns after its INVOKE
    EXPECT_EQ(translation.codes()[54], fused::FIELDCALL);
    EXPECT_EQ(translation.codes()[66], fused::RETFIELD);
    EXPECT_EQ(translation.codes()[23], fused::MOVE);
    EXPECT_EQ(translation.opAt(23).count, 5);
    EXPECT_EQ(translation.opAt(23).next, 66); // its closing GOTO
    build(kCompiledFib, 3);
    expectSameAsPlainKeepingThis({{1, 1}, {7, expectedFib(7)}});
}

// Sums and differences of the two top cells stored into a frame field, wrapping as the
// plain instructions do: 100 - (n + n).
TEST_F(FusedRunTest, SumsIntoAFrameFieldStopWhereThePlainInstructionsDo)
{
    const std::vector<uint8_t> bytes = {
        B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0, // 0
        GETFRAME, GETIFIELD, 1, 0, DUP, IADD, GETFRAME, SETIFIELD, 2, 0,                     // 13
        GETFRAME, GETIFIELD, 2, 0, BIPUSH, 100, SWAP, ISUB, GETFRAME, SETIFIELD, 2, 0,        // 23
        GETFRAME, GETIFIELD, 2, 0, RETURN};                                                  // 36
    CodeTranslation translation;
    translation.update(bytes);
    EXPECT_EQ(translation.dispatchCodes()[18], fused::STACK_ADD_FSET);
    EXPECT_EQ(translation.dispatchCodes()[30], fused::STACK_ADD_FSET);
    build(bytes, 3);
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    expectSameAsPlainKeepingThis({{3, 94}, {-50, 200}, {kMax, 102}, {kMax / 2 + 1, 100 - kMax - 1}});
}

// Frames of more fields than the fast free takes: each return goes the general way after
// the fused one has taken back what it did.
TEST_F(FusedRunTest, CompiledCallsWithLargeFramesStopWhereThePlainInstructionsDo)
{
    build(kCompiledFib, 20);
    expectSameAsPlainKeepingThis({{6, expectedFib(6)}});
}

// The frame's object changes within a method: fast (the old object held by the stack) and
// through the general path (the old object's last reference goes). Fused field accesses
// after each change reach the new object's fields, never the old one's.
TEST_F(FusedRunTest, FieldAccessesFollowTheFrameObject)
{
    const std::vector<uint8_t> bytes = {
        B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0,               // 0  frame A
        GETFRAME, SETIFIELD, 1, 0,                                                // 9  A.f1 = n
        GETFRAME, GETIFIELD, 1, 0, LDICONST_1, IADD, GETFRAME, SETIFIELD, 2, 0,   // 13 A.f2 = n + 1
        GETFRAME, B2CPUSH, 0, 0, NEWOBJ, SETFRAME,                                // 23 [A], frame B
        GETFRAME, GETIFIELD, 2, 0, LDICONST_1, IADD, SWAP,                        // 29 [B.f2 + 1, A]
        SETFRAME,                                                                 // 36 A; B freed
        GETFRAME, GETIFIELD, 2, 0, LDICONST_1, IADD, IADD, RETURN};               // 37 + A.f2 + 1
    EXPECT_EQ(shapeAt(bytes, 0), fused::FRAME);
    EXPECT_EQ(shapeAt(bytes, 29), fused::FIELD_IMM_PUSH);
    EXPECT_EQ(shapeAt(bytes, 37), fused::FIELD_IMM_PUSH);
    build(bytes, 3);
    expectSameAsPlain(5, 1 + 5 + 2);
    expectSameAsPlain(-9, 1 - 9 + 2);
}

// A string constant stored over the string a frame field holds, n times: each store frees
// the string it replaces (its last reference) on the fast paths as the general path does.
TEST_F(FusedRunTest, StringsStoredOverStringsFreeThem)
{
    mBuilder.code().getStringConstants() = {"xy"};
    const std::vector<uint8_t> bytes = {
        B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0, // 0
        GETFRAME, GETIFIELD, 1, 0, IFLE, lo(19), hi(19),                                      // 13
        LDSC1, 0, GETFRAME, SETSFIELD, 3, 0,                                                  // 20
        GETFRAME, GETIFIELD, 1, 0, LDICONST_1, ISUB, GETFRAME, SETIFIELD, 1, 0,               // 26
        GOTO, lo(-26), hi(-26),                                                               // 36
        GETFRAME, GETSFIELD, 3, 0, STRINGLENGTH, RETURN};                                     // 39
    build(bytes, 7);
    std::vector<PoolManager::BlockInfo> blocks;
    for (int32_t budget : {0, 1, 2}) {
        SlicedRun out = run(6, budget);
        EXPECT_EQ(out.value, 2);
        // One string is left at the end of each round, all others gone, in the same places.
        if (budget == 0)
            blocks = mVm->getHeap().getPool().blocks();
        const auto now = mVm->getHeap().getPool().blocks();
        ASSERT_EQ(now.size(), blocks.size()) << budget;
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i].offset, blocks[i].offset) << budget;
    }
    expectSameAsPlain(1, 2);
    expectSameAsPlain(7, 2);
}

// Variables stored in others as they are: plain values in one step; a reference, or a store
// over one, the plain way with its counts.
TEST_F(FusedRunTest, MovesOfReferencesKeepTheirCounts)
{
    const std::vector<uint8_t> bytes = {
        B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0, // 0
        BIPUSH, 4, NEWIARRAY, GETFRAME, SETOFIELD, 3, 0,                                      // 13 f3 = array
        GETFRAME, GETOFIELD, 3, 0, GETFRAME, SETOFIELD, 3, 0,                                 // 20 f3 = f3
        GETFRAME, GETIFIELD, 1, 0, GETFRAME, SETIFIELD, 5, 0,                                 // 28 f5 = n
        GETFRAME, GETIFIELD, 5, 0, GETFRAME, SETOFIELD, 3, 0,                                 // 36 f3 = f5
        GETFRAME, GETIFIELD, 3, 0, RETURN};                                                   // 44
    for (const std::size_t pc : {20, 28, 36})
        EXPECT_EQ(shapeAt(bytes, pc), fused::MOVE) << pc;
    build(bytes, 7);
    expectSameAsPlain(5, 5);
    expectSameAsPlain(-3, -3);
}

TEST_F(FusedRunTest, StackLoopStopsWhereThePlainInstructionsDo)
{
    build(kStackLoop, 1);
    expectSameAsPlain(9, expectedLoop(9));
    expectSameAsPlain(30, expectedLoop(30));
}

TEST_F(RunTest, ErrorsInsideFusedSequencesAriseAtTheirInstruction)
{
    mBuilder.addFrameClass("frame", {VMFLOAT, VMUNKNOWN});
    VmClass& cls = mBuilder.addClass("Errors");
    const std::vector<uint8_t> prologue = {B2CPUSH, 0, 0, NEWOBJ, SETFRAME, BIPUSH, 3, NEWIARRAY,
                                           GETFRAME, SETOFIELD, 2, 0};
    const auto method = [&](const char* name, std::vector<uint8_t> body) {
        std::vector<uint8_t> bytes = prologue;
        bytes.insert(bytes.end(), body.begin(), body.end());
        return mBuilder.addMethod(cls, name, bytes);
    };
    // Each sequence below is one the translation fuses; its operands make the plain path
    // fail at the instruction named.
    const int32_t floatAdd = method("floatAdd", {GETFRAME, GETIFIELD, 1, 0, LDICONST_1, IADD, RETURN});
    const int32_t divide = method("divide", {BIPUSH, 7, LDICONST_0, RDUP, 1, RDUP, 1, IDIV, LDICONST_1,
                                             IADD, RETURN});
    const int32_t entryZero = method("entryZero", {LDICONST_0, GETFRAME, GETOFIELD, 2, 0, LDRENTRY,
                                                   GETIREF, RETURN});
    const int32_t entryFar = method("entryFar", {LDICONST_1, BIPUSH, 4, GETFRAME, GETOFIELD, 2, 0,
                                                 LDRENTRY, SETIREF, RETURN});
    const int32_t farField = method("farField", {GETFRAME, GETIFIELD, 9, 0, LDICONST_1, IADD, RETURN});
    const int32_t nullThis = method("nullThis", {GETFRAME, GETOFIELD, 0, 0, GETIFIELD, 1, 0,
                                                     LDICONST_1, IADD, RETURN});
    const int32_t entryInSum = method("entryInSum", {LDICONST_1, LDICONST_0, GETFRAME, GETOFIELD, 2, 0,
                                                     LDRENTRY, GETIREF, IADD, RETURN});
    const int32_t farMove = method("farMove", {GETFRAME, GETIFIELD, 9, 0, GETFRAME, SETIFIELD, 1, 0,
                                               LDICONST_1, RETURN});
    const int32_t farStore = method("farStore", {GETFRAME, GETIFIELD, 1, 0, GETFRAME, SETIFIELD, 9, 0,
                                                 LDICONST_1, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);

    const struct {
        int32_t method;
        const char* text;
        int32_t ticks; // up to and including the failing instruction
    } cases[] = {
        {floatAdd, "Incorrect operand types to IAdd", 7 + 4},
        {divide, "Integer divide by zero", 7 + 5},
        {entryZero, "(offset >= 1) && (offset <= arraySize)", 7 + 4},
        {entryFar, "(offset >= 1) && (offset <= arraySize)", 7 + 5},
        {farField, "index < heap.getLength(*this)", 7 + 2},
        {nullThis, "! TheStack.top().isNull()", 7 + 3}, // frame field 0 was never set
        {farMove, "index < heap.getLength(*this)", 7 + 2},
        {entryInSum, "(offset >= 1) && (offset <= arraySize)", 7 + 5},
        {farStore, "index < heap.getLength(*this)", 7 + 4},
    };
    const int32_t used = vm->getHeap().getUsed();
    for (const auto& c : cases) {
        for (int32_t slice : {0, 1, 3}) {
            AbortCount::count() = 0;
            const int32_t before = mBuilder.code().getTotalInstructions();
            vm->getStackOps().pushInt(42);
            int32_t result = vm->invokeMethod(c.method, nullptr, slice == 0 ? 0 : slice + 1);
            while (result == EXIT_TIMESLICE)
                result = vm->run(slice);
            EXPECT_EQ(result, EXIT_ABORT) << c.text;
            EXPECT_EQ(AbortCount::count(), 1) << c.text;
            EXPECT_NE(AbortCount::lastText().find(c.text), std::string::npos) << AbortCount::lastText();
            EXPECT_EQ(mBuilder.code().getTotalInstructions() - before, c.ticks) << c.text << " " << slice;
            EXPECT_EQ(vm->getStackOps().popInt(), 42) << c.text;
            EXPECT_TRUE(vm->getCallStack().empty()) << c.text;
            EXPECT_EQ(vm->getHeap().getUsed(), used) << c.text;
        }
    }
}

TEST_F(RunTest, FusedElementAccessKeepsReferenceCounts)
{
    VmClass& cls = mBuilder.addClass("Refs");
    // swap(a, o): a[1] = o (the old element goes), then o2 = a[1], a[2] = o2; answers a.
    // Stack [a o]; every element access is a fused RDUP, RDUP, LDRENTRY, ?REF.
    mBuilder.addMethod(cls, "store", {SETFRAME, LDICONST_1, RDUP, 2, LDRENTRY, SETOREF,   // a[1] = o
                                      LDICONST_1, RDUP, 1, LDRENTRY, GETOREF,               // a[1]
                                      BIPUSH, 2, RDUP, 2, LDRENTRY, SETOREF,                // a[2] = it
                                      LDOCONST_NULL, BIPUSH, 2, RDUP, 2, LDRENTRY, SETOREF, // a[2] = null
                                      RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);
    const int32_t used = vm->getHeap().getUsed();
    {
        VmData array(*vm, VmType(VMARRAY), 2);
        VmData object(*vm, VmType(VMARRAY), 3);
        VmData old(*vm, VmType(VMARRAY), 1);
        array[0] = old; // a[1] holds old, which the store replaces
        const int32_t objects = vm->getHeap().getUsed();
        EXPECT_EQ(vm->getHeap().getRefcount(old), 2);
        vm->getStackOps().pushData(array);
        vm->getStackOps().pushData(object);
        EXPECT_EQ(vm->invokeMethod(0, nullptr, 0), EXIT_RANUNTILRETURN);
        EXPECT_EQ(vm->getStackOps().size(), 1u); // the array is left
        vm->getStackOps().clear();
        EXPECT_EQ(vm->getHeap().getRefcount(old), 1);
        EXPECT_EQ(vm->getHeap().getRefcount(object), 2); // ours and a[1]
        EXPECT_EQ(vm->getHeap().getRefcount(array), 1);
        EXPECT_EQ(vm->getHeap().getUsed(), objects);
    }
    EXPECT_EQ(vm->getHeap().getUsed(), used);
}

TEST_F(RunTest, BytesThatAreShapeCodesRunAsTheInvalidOpcodesTheyAre)
{
    auto vm = program({SETFRAME, fused::ELEMGET, fused::RAW, fused::END, LDICONST_1, RETURN});
    LogCapture log;
    EXPECT_EQ(vm->invokeMethod(0, nullptr, 0), EXIT_RANUNTILRETURN);
    EXPECT_EQ(vm->getStackOps().popInt(), 1);
    EXPECT_TRUE(log.contains("Invalid opcode dc!")) << log.text();
    EXPECT_TRUE(log.contains("Invalid opcode 9f!")) << log.text();
    EXPECT_TRUE(log.contains("Invalid opcode 5c!")) << log.text();
}

// A fused sequence that is the last of the code runs on to its end, where the run stops as
// after the plain instructions: same result, pc and count.
TEST_F(RunTest, FusedSequenceAtTheEndOfTheCodeEndsTheRunAsThePlainOnes)
{
    const std::vector<uint8_t> bytes = {SETFRAME, LDICONST_1, RDUP, 0, RDUP, 1, IMUL, LDICONST_1, IADD};
    CodeTranslation translation;
    translation.update(bytes);
    ASSERT_EQ(translation.codes()[2], fused::SLOT_SLOT_PUSH);
    ASSERT_EQ(translation.opAt(2).next, static_cast<int32_t>(bytes.size()));
    auto vm = program({SETFRAME, LDICONST_1, RDUP, 0, RDUP, 1, IMUL, LDICONST_1, IADD});
    std::vector<int32_t> outcome[2];
    for (int32_t slice : {0, 1}) {
        const int32_t before = mBuilder.code().getTotalInstructions();
        int32_t result = vm->invokeMethod(0, nullptr, slice == 0 ? 0 : slice + 1);
        while (result == EXIT_TIMESLICE)
            result = vm->run(slice);
        outcome[slice] = std::vector<int32_t>{result, vm->getPC(),
                                              mBuilder.code().getTotalInstructions() - before};
        vm->getStackOps().clear();
        vm->getCallStack().popToSize(0);
    }
    EXPECT_EQ(outcome[0], outcome[1]);
    EXPECT_EQ(outcome[0][0], EXIT_ABORT); // the run went beyond its code
    EXPECT_EQ(outcome[0][2], 7);
}

TEST_F(RunTest, ClassPushesReadTheCodesClassTable)
{
    VmClass& cls = mBuilder.addClass("Classes");
    mBuilder.addMethod(cls, "own", {SETFRAME, B2CPUSH, 0, 0, RETURN});
    mBuilder.addMethod(cls, "outside", {SETFRAME, B2CPUSH, 9, 0, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);
    EXPECT_EQ(vm->invokeMethod(0, nullptr, 0), EXIT_RANUNTILRETURN);
    const VmData pushed = vm->getStackOps().getStack().top();
    EXPECT_EQ(pushed.getType(), VmType(VMCLASS));
    EXPECT_EQ(pushed.getInt(), cls.getID());
    EXPECT_EQ(pushed.getVmID(), vm->getID());
    vm->getStackOps().clear();

    LogCapture log;
    EXPECT_EQ(vm->invokeMethod(1, nullptr, 0), EXIT_ABORT);
    EXPECT_EQ(AbortCount::count(), 1);
    EXPECT_TRUE(log.contains("NameTable::validIndex(9) out of range")) << log.text();
    EXPECT_TRUE(vm->getCallStack().empty());
}

// fib(n) as a hand-assembled stack program: every call's first instruction is SETFRAME,
// which the call takes at once when neither limit can end the run between the two.
TEST_F(FusedRunTest, HandCallsStopWhereThePlainInstructionsDo)
{
    const std::vector<uint8_t> fib = {
        SETFRAME, DUP, BIPUSH, 2, ICMP, IFGE, lo(1), hi(1), RETURN,           // 0
        DUP, LDICONST_1, ISUB, GETFRAME, INVOKE, 0, 0,                         // 9
        SWAP, BIPUSH, 2, ISUB, GETFRAME, INVOKE, 0, 0, IADD, RETURN};          // 16
    build(fib, 1);
    expectSameAsPlainKeepingThis({{1, 1}, {8, expectedFib(8)}});
}

// Each branch on a comparison of a stack slot with a constant, as one step (all but IFNE
// dispatch to the comparison's own), for operands below, at and above the constant and at
// the ends of the integers: bit k of the result is whether the k-th branch was taken.
TEST_F(FusedRunTest, ComparisonsWithAConstantBranchAsThePlainInstructionsDo)
{
    std::vector<uint8_t> bytes = {SETFRAME, LDICONST_0};
    for (const uint8_t branch : {IFEQ, IFNE, IFLT, IFLE, IFGT, IFGE}) {
        const auto bit = static_cast<uint8_t>(1 << (branch - IFEQ));
        bytes.insert(bytes.end(), {RDUP, 1, BIPUSH, 5, ICMP, branch, lo(3), hi(3), // taken: set the bit
                                   GOTO, lo(3), hi(3), BIPUSH, bit, IOR});
    }
    bytes.insert(bytes.end(), {SWAP, POP, RETURN});
    CodeTranslation translation;
    translation.update(bytes);
    EXPECT_EQ(translation.dispatchCodes()[2], fused::SLOT_CMP_BRANCH);  // IFEQ
    EXPECT_EQ(translation.dispatchCodes()[16], fused::SLOT_IMM_BRANCH); // IFNE
    build(bytes, 1);
    expectSameAsPlainKeepingThis({{4, 2 + 4 + 8},
                                  {5, 1 + 8 + 32},
                                  {6, 2 + 16 + 32},
                                  {std::numeric_limits<int32_t>::min(), 2 + 4 + 8},
                                  {std::numeric_limits<int32_t>::max(), 2 + 16 + 32}});
}

// Hand calls count the frame object's references in the block they found with its cells;
// the innermost call makes enough objects for the heap's block records to move, after which
// the returns find the block anew.
TEST_F(FusedRunTest, HandCallsCountTheirObjectWhereItsBlockRecordMoved)
{
    // run(1) calls run(0), which leaves its objects on the stack for run(1) to drop: no
    // general-path instruction runs between the objects made and the return.
    constexpr uint8_t kObjects = 200;
    std::vector<uint8_t> bytes = {
        SETFRAME, DUP, IFEQ, 0, 0,                      // 0: to the objects (set below)
        DUP, LDICONST_1, ISUB, GETFRAME, INVOKE, 0, 0}; // 5: run(n - 1)
    bytes.insert(bytes.end(), kObjects + 1, POP);       // 12: its 0 and objects
    bytes.push_back(RETURN);
    const std::size_t made = bytes.size();
    for (int32_t i = 0; i < kObjects; ++i)
        bytes.insert(bytes.end(), {B2CPUSH, 0, 0, NEWOBJ}); // each on its fast path
    bytes.push_back(RETURN);
    bytes[3] = lo(static_cast<int32_t>(made) - 5);
    bytes[4] = hi(static_cast<int32_t>(made) - 5);
    EXPECT_EQ(shapeAt(bytes, 8), fused::SELFCALL);
    build(bytes, 1, true); // an object with a field: its cells and block are known
    // The first run makes the records move: a whole one, with every fast path.
    const int32_t references = mVm->getHeap().getRefcount(mVm->getThis());
    const SlicedRun whole = run(1, 0);
    EXPECT_EQ(whole.result, EXIT_RANUNTILRETURN);
    EXPECT_EQ(whole.value, 1);
    EXPECT_EQ(mVm->getHeap().getRefcount(mVm->getThis()), references);
    expectSameAsPlainKeepingThis({{1, 1}});
}

// A return hands the caller's frame fields back as the call found them: the callee's frame
// object (of another class, as long) is not the caller's, and a frame object changed
// between two calls is the one read after the second, a call the general path made.
TEST_F(FusedRunTest, ReturnsReachTheCallersOwnFrameFields)
{
    mBuilder.addFrameClass("outer", {VMINT, VMINT, VMINT, VMINT, VMINT});
    mBuilder.addFrameClass("inner", {VMINT, VMINT, VMINT, VMINT, VMINT});
    mCls = &mBuilder.addClass("Prog");
    const std::vector<uint8_t> run = {
        B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0, // 0  A.f1 = n
        GETFRAME, GETIFIELD, 1, 0, GETFRAME, GETOFIELD, 0, 0, INVOKE, 1, 0,                 // 13 inner(n)
        GETFRAME, GETIFIELD, 1, 0, IADD,                                                    // 24 + A.f1
        GETFRAME, GETIFIELD, 1, 0, GETFRAME, GETOFIELD, 0, 0, SWAP, SWAP, INVOKE, 1, 0,     // 29 inner(n)
        GETFRAME, GETIFIELD, 1, 0, IADD, IADD,                                              // 42 + A.f1
        B2CPUSH, 0, 0, NEWOBJ, SETFRAME, BIPUSH, 50, GETFRAME, SETIFIELD, 1, 0,             // 48 B.f1 = 50
        B2CPUSH, 2, 0, INVOKESTATIC, 2, 0,                                                  // 59 one()
        GETFRAME, GETIFIELD, 1, 0, IADD, IADD, RETURN};                                     // 65 + B.f1
    // inner(x): its own f1 = x and f5 = x + 1; answers f5.
    const std::vector<uint8_t> inner = {
        B2CPUSH, 1, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0,
        GETFRAME, GETIFIELD, 1, 0, LDICONST_1, IADD, GETFRAME, SETIFIELD, 5, 0,
        GETFRAME, GETIFIELD, 5, 0, RETURN};
    mBuilder.addMethod(*mCls, "run", run);
    mBuilder.addMethod(*mCls, "inner", inner);
    mBuilder.addMethod(*mCls, "one", {LDICONST_1, RETURN});
    mBuilder.finish();
    mVm = machineFor(*mCls);
    EXPECT_EQ(shapeAt(run, 17), fused::FIELDCALL);
    EXPECT_EQ(shapeAt(inner, 23), fused::RETFIELD);
    // (n + 1 + n) + (n + 1 + n) + 1 + 50
    expectSameAsPlain(3, 4 * 3 + 53);
    expectSameAsPlain(-20, 4 * -20 + 53);
}

// A return frees its frame object without a look at the class only while the class still has
// no destroy method: one given to it later runs at the next return.
TEST_F(FusedRunTest, ReturnsRunADestroyMethodTheFrameClassGainsLater)
{
    mBuilder.addFrameClass("outer", {VMINT});
    VmClass& innerFrame = mBuilder.addFrameClass("inner", {VMINT});
    mCls = &mBuilder.addClass("Prog");
    const std::vector<uint8_t> inner = {
        B2CPUSH, 1, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0,
        GETFRAME, GETIFIELD, 1, 0, RETURN};
    mBuilder.addMethod(*mCls, "run",
                       {B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0,
                        GETFRAME, GETIFIELD, 1, 0, GETFRAME, GETOFIELD, 0, 0, INVOKE, 1, 0, RETURN});
    mBuilder.addMethod(*mCls, "inner", inner);
    const int32_t destroy =
        mBuilder.addMethod(innerFrame, "destroy", {SETFRAME, GETFRAME, INVOKENATIVE, 0, RETURN});
    innerFrame.setVTable(&kDestroyCounter);
    mBuilder.finish();
    mVm = machineFor(*mCls);
    ASSERT_EQ(shapeAt(inner, 13), fused::RETFIELD);
    gDestroyed = 0;
    for (const int32_t arg : {4, 5})
        EXPECT_EQ(run(arg, 0).value, arg);
    EXPECT_EQ(gDestroyed, 0);
    innerFrame.setDestroyMethod(destroy);
    for (const int32_t arg : {6, 7})
        EXPECT_EQ(run(arg, 0).value, arg);
    EXPECT_EQ(gDestroyed, 2);
    EXPECT_EQ(mVm->getStackOps().size(), 0u);
}

// A traced run writes every instruction it runs to the log, one line each, fused sequences
// and calls included, and gives the same result and count.
TEST_F(FusedRunTest, TracedRunsLogEveryInstruction)
{
    build(kCompiledFib, 3);
    const SlicedRun plain = run(5, 0);
    LogCapture log;
    mVm->setTrace(true);
    const SlicedRun traced = run(5, 0);
    mVm->setTrace(false);
    EXPECT_EQ(traced.value, expectedFib(5));
    EXPECT_EQ(traced.ticks, plain.ticks);
    const std::string text = log.text();
    int32_t lines = 0;
    for (std::size_t at = text.find(" VMF:"); at != std::string::npos; at = text.find(" VMF:", at + 1))
        ++lines;
    EXPECT_EQ(lines, traced.ticks);
    EXPECT_TRUE(log.contains("0028: getframe")) << text.substr(0, 2000);
    EXPECT_TRUE(log.contains("    invoke Prog.run"));
}

namespace {

// s = s & "xy" & s, n times, as the compiler emits a concatenation: the parts' lengths summed,
// NEWSTRING, then SWAP, APPENDSTRING per part (s appears twice). Stack [s n].
std::vector<uint8_t> concatenationLoop(uint8_t ending)
{
    return {SETFRAME, LDSC1, 0, SWAP,                                              // 0
            DUP, IFLE, lo(33), hi(33),                                             // 4
            SWAP, DUP, DUP, STRINGLENGTH,                                          // 8  [n s c Lc]
            LDSC1, 1, SWAP, RDUP, 1, STRINGLENGTH, IADD,                           // 12 [n s c x L]
            RDUP, 3, SWAP, RDUP, 1, STRINGLENGTH, IADD,                            // 19 [n s c x a L]
            NEWSTRING, SWAP, APPENDSTRING, SWAP, APPENDSTRING, SWAP, APPENDSTRING,  // 26 [n s new]
            SWAP, POP, SWAP, LDICONST_1, ISUB,                                     // 33 [new n-1]
            GOTO, lo(-37), hi(-37),                                                // 38
            POP, ending, RETURN};                                                  // 41
}

std::string expectedConcatenation(int32_t n)
{
    std::string s = "ab";
    for (int32_t i = 0; i < n; ++i)
        s = s + "xy" + s;
    return s;
}

} // namespace

TEST_F(FusedRunTest, ConcatenationsStopWhereThePlainInstructionsDo)
{
    mBuilder.code().getStringConstants() = {"ab", "xy"};
    build(concatenationLoop(STRINGLENGTH), 1);
    expectSameAsPlain(3, 30);
    expectSameAsPlain(6, 254);
}

// The text, the blocks and their handles are those of the plain instructions (one-instruction
// slices never run the appends with their NEWSTRING).
TEST_F(FusedRunTest, ConcatenationsMakeTheTextAndBlocksOfThePlainInstructions)
{
    mBuilder.code().getStringConstants() = {"ab", "xy"};
    build(concatenationLoop(NOP), 1);
    std::vector<PoolManager::BlockInfo> plainBlocks;
    int32_t plainHandle = 0;
    for (int32_t slice : {1, 0, 7, 8}) {
        mVm->getStackOps().pushInt(5);
        int32_t result = mVm->invokeMethod(0, nullptr, slice == 0 ? 0 : slice + 1);
        while (result == EXIT_TIMESLICE)
            result = mVm->run(slice);
        ASSERT_EQ(result, EXIT_RANUNTILRETURN) << slice;
        const auto blocks = mVm->getHeap().getPool().blocks();
        VmData text;
        mVm->getStackOps().popData(text);
        EXPECT_EQ(std::string(mVm->getHeap().getChars(text)), expectedConcatenation(5)) << slice;
        EXPECT_EQ(mVm->getHeap().stringLength(text), 126) << slice;
        if (slice == 1) {
            plainBlocks = blocks;
            plainHandle = text.getInt();
        }
        EXPECT_EQ(text.getInt(), plainHandle) << slice;
        ASSERT_EQ(blocks.size(), plainBlocks.size()) << slice;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].offset, plainBlocks[i].offset) << slice;
            EXPECT_EQ(blocks[i].length, plainBlocks[i].length) << slice;
            EXPECT_EQ(blocks[i].refcount, plainBlocks[i].refcount) << slice;
        }
    }
}

// A part that is no string: the appends before it run (fused or not), the plain instruction
// fails where it always did.
TEST_F(RunTest, ConcatenationsWithAPartThatIsNoStringFailAtItsAppend)
{
    VmClass& cls = mBuilder.addClass("Concat");
    mBuilder.code().getStringConstants() = {"abcd"};
    const int32_t intLast = mBuilder.addMethod(
        cls, "intLast", {BIPUSH, 5, LDSC1, 0, BIPUSH, 4, NEWSTRING, SWAP, APPENDSTRING, SWAP, APPENDSTRING, RETURN});
    const int32_t intFirst = mBuilder.addMethod(
        cls, "intFirst", {LDSC1, 0, BIPUSH, 5, BIPUSH, 4, NEWSTRING, SWAP, APPENDSTRING, SWAP, APPENDSTRING, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);
    const int32_t used = vm->getHeap().getUsed();
    for (const auto& [method, ticks] : {std::pair{intLast, 8}, std::pair{intFirst, 6}}) {
        for (int32_t slice : {0, 1, 3, 5}) {
            AbortCount::count() = 0;
            const int32_t before = mBuilder.code().getTotalInstructions();
            vm->getStackOps().pushInt(42);
            int32_t result = vm->invokeMethod(method, nullptr, slice == 0 ? 0 : slice + 1);
            while (result == EXIT_TIMESLICE)
                result = vm->run(slice);
            EXPECT_EQ(result, EXIT_ABORT) << method << " " << slice;
            EXPECT_NE(AbortCount::lastText().find("src.isa(VMSTRING)"), std::string::npos)
                << AbortCount::lastText();
            EXPECT_EQ(mBuilder.code().getTotalInstructions() - before, ticks) << method << " " << slice;
            EXPECT_EQ(vm->getStackOps().popInt(), 42);
            EXPECT_EQ(vm->getHeap().getUsed(), used) << method << " " << slice;
        }
    }
}

// Calls on the frame's own object (GETFRAME, INVOKE, as hand-written code has them) run as one
// step; DUP counts as a stack operand of an operation like RDUP 0.
TEST(CodeTranslationTest, RecognisesCallsOnTheFramesOwnObject)
{
    const struct {
        std::vector<uint8_t> bytes;
        uint8_t shape;
    } cases[] = {
        {{GETFRAME, INVOKE, 2, 0}, fused::SELFCALL},
        {{GETFRAME, INVOKE, 2}, GETFRAME}, // cut by the end of the code
        {{GETFRAME, INVOKESTATIC, 2, 0}, GETFRAME},
        {{DUP, BIPUSH, 2, ICMP, IFGE, 0, 0}, fused::SLOT_IMM_BRANCH},
        {{DUP, GETIREF, RDUP, 2, IADD, LDICONST_1, ISUB}, fused::BINOP},
        {{DUP, LDICONST_1, ISUB}, DUP},             // shorter than four instructions
        {{LDICONST_1, DUP, IADD, LDICONST_1, IADD}, LDICONST_1}, // a value the sequence pushed
    };
    for (const auto& c : cases)
        EXPECT_EQ(shapeAtStart(c.bytes), c.shape) << getOpcodeInfo(c.bytes[0]).name;
    CodeTranslation translation;
    const std::vector<uint8_t> call = {GETFRAME, INVOKE, 2, 0, RETURN};
    translation.update(call);
    EXPECT_EQ(translation.opAt(0).count, 2);
    EXPECT_EQ(translation.opAt(0).next, 4); // where the call returns to
    EXPECT_EQ(translation.opAt(0).b, 2);
}

// calls(n): step(i) for i = 1 to n on the machine's object, whose field v it adds i to; then
// bump(v) on it, a method that starts without SETFRAME. Stack [n i].
TEST_F(FusedRunTest, HandCallsOfOtherMethodsStopWhereThePlainInstructionsDo)
{
    mCls = &mBuilder.addClass("Prog");
    const int32_t v = mBuilder.addField(*mCls, "v", VMINT);
    mBuilder.addMethod(*mCls, "run", {SETFRAME, LDICONST_1,                                  // 0
                                      RDUP, 0, RDUP, 2, ICMP, IFGT, lo(11), hi(11),          // 2
                                      DUP, GETFRAME, INVOKE, 1, 0, POP, LDICONST_1, IADD,    // 10
                                      GOTO, lo(-19), hi(-19),                                // 18
                                      POP, POP, GETFRAME, GETIFIELD, lo(v), hi(v),           // 21
                                      GETFRAME, INVOKE, 2, 0, RETURN});                      // 27
    mBuilder.addMethod(*mCls, "step", {SETFRAME, GETFRAME, GETIFIELD, lo(v), hi(v), IADD, DUP,
                                       GETFRAME, SETIFIELD, lo(v), hi(v), RETURN});
    mBuilder.addMethod(*mCls, "bump", {POP, LDICONST_1, IADD, RETURN});
    mBuilder.finish();
    mVm = machineFor(*mCls);
    EXPECT_EQ(shapeAt(mBuilder.code().getBytes(), 11), fused::SELFCALL);
    // v gathers across runs: 1 + ... + 5 each time, one more for bump.
    int32_t total = 0;
    for (int32_t round = 1; round <= 3; ++round) {
        const int32_t references = mVm->getHeap().getRefcount(mVm->getThis());
        const int32_t before = mVm->getThis()[v].getInt();
        mVm->getStackOps().pushInt(5);
        ASSERT_EQ(mVm->invokeMethod(0, nullptr, 0), EXIT_RANUNTILRETURN);
        EXPECT_EQ(mVm->getStackOps().popInt(), before + 15 + 1);
        EXPECT_EQ(mVm->getHeap().getRefcount(mVm->getThis()), references);
        total = mVm->getThis()[v].getInt();
    }
    EXPECT_EQ(total, 45);
    // The same stops, counts and results, slice by slice, as one-instruction slices: each
    // run adds 15 to v, so the results differ by run; only the comparison holds.
    const SlicedRun plain = run(4, 1);
    ASSERT_EQ(plain.result, EXIT_RANUNTILRETURN);
    for (int32_t slice = 2; slice <= 13; ++slice) {
        const int32_t before = mVm->getThis()[v].getInt();
        const SlicedRun sliced = run(4, slice);
        EXPECT_EQ(sliced.value, before + 10 + 1) << slice;
        EXPECT_EQ(sliced.ticks, plain.ticks) << slice;
        std::vector<int32_t> every;
        for (std::size_t i = slice - 1; i < plain.stops.size(); i += slice)
            every.push_back(plain.stops[i]);
        EXPECT_EQ(sliced.stops, every) << slice;
    }
}

// A call on a frame object that is no object, calls past the call stack's capacity, a callee
// without a frame object and a duplicated operand of the wrong kind fail as the plain
// instructions do, at the same count, leaving no frames and no references.
TEST_F(RunTest, CallsOnTheFramesObjectFailAsThePlainInstructionsDo)
{
    VmClass& cls = mBuilder.addClass("Calls");
    const int32_t noObject = mBuilder.addMethod(cls, "noObject", {SETFRAME, BIPUSH, 7, SETFRAME,
                                                                  GETFRAME, INVOKE, 0, 0, RETURN});
    const int32_t deep = mBuilder.addMethod(cls, "deep", {SETFRAME, GETFRAME, INVOKE, 1, 0, RETURN});
    // A callee that does not take the object has no frame object: its fields are not the
    // caller's.
    const int32_t v = mBuilder.addField(cls, "v", VMINT);
    const int32_t noFrame = mBuilder.addMethod(cls, "noFrame", {SETFRAME, GETFRAME, GETIFIELD, lo(v), hi(v),
                                                                POP, GETFRAME, INVOKE, 3, 0, RETURN});
    mBuilder.addMethod(cls, "field", {GETFRAME, GETIFIELD, lo(v), hi(v), RETURN});
    // A DUP taken as an operand of a fused comparison: an object there goes the plain way.
    const int32_t dupObject = mBuilder.addMethod(cls, "dupObject", {SETFRAME, GETFRAME, DUP, BIPUSH, 2, ICMP,
                                                                    IFGE, 0, 0, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);
    const int32_t used = vm->getHeap().getUsed();
    const int32_t references = vm->getHeap().getRefcount(vm->getThis());
    const struct {
        int32_t method;
        const char* log;
        int32_t ticks; // 0: as many as one-instruction slices run
    } cases[] = {
        {noObject, "OPCODE_INVOKE: Method called on invalid object", 5},
        {deep, "Stack: Stack overflow!", 0},
        {noFrame, "! TheStack.top().isNull()", 8},
        {dupObject, "Incorrect operand types to ICmp", 5},
    };
    for (const auto& c : cases) {
        int32_t ticks = c.ticks;
        for (int32_t slice : {1, 0, 2, 3, 4}) {
            LogCapture log;
            const int32_t before = mBuilder.code().getTotalInstructions();
            int32_t result = vm->invokeMethod(c.method, nullptr, slice == 0 ? 0 : slice + 1);
            while (result == EXIT_TIMESLICE)
                result = vm->run(slice);
            EXPECT_EQ(result, EXIT_ABORT) << c.log << " " << slice;
            EXPECT_TRUE(log.contains(c.log)) << slice << log.text().substr(0, 500);
            if (ticks == 0)
                ticks = mBuilder.code().getTotalInstructions() - before;
            EXPECT_EQ(mBuilder.code().getTotalInstructions() - before, ticks) << c.log << " " << slice;
            EXPECT_TRUE(vm->getCallStack().empty());
            EXPECT_EQ(vm->getStackOps().size(), 0u);
            EXPECT_EQ(vm->getHeap().getUsed(), used);
            EXPECT_EQ(vm->getHeap().getRefcount(vm->getThis()), references);
        }
    }
}
