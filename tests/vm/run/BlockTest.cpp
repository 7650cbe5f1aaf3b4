// Blocks in register form against the plain instructions they stand for: which offsets the
// translation gives blocks and what they do, and runs cut by budget slices and tick limits at
// every count, with the state at every stop (pc, stacks), the result, the count, aborts and
// heap use compared with one-instruction slices (which never run a block). The programs have
// blocks that loop on themselves, element loads and stores, divisions, a non-integer operand
// in the middle, an index outside the array and stores over references.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "RunFixture.h"
#include "vm/CodeTranslation.h"
#include "vm/VmHeap.h"

using namespace op;

namespace {

// Bytes with labels: jumps name their target and are resolved at the end.
class Assembler {
public:
    Assembler& operator()(std::initializer_list<uint8_t> code)
    {
        mBytes.insert(mBytes.end(), code);
        return *this;
    }
    Assembler& label(const std::string& name)
    {
        mLabels[name] = static_cast<int32_t>(mBytes.size());
        return *this;
    }
    Assembler& jump(uint8_t opcode, const std::string& target)
    {
        mBytes.push_back(opcode);
        mJumps.emplace_back(mBytes.size(), target);
        mBytes.insert(mBytes.end(), {0, 0});
        return *this;
    }
    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> out = mBytes;
        for (const auto& [at, target] : mJumps) {
            const int32_t offset = mLabels.at(target) - static_cast<int32_t>(at + 2);
            out[at] = lo(offset);
            out[at + 1] = hi(offset);
        }
        return out;
    }
    int32_t at(const std::string& name) const { return mLabels.at(name); }

private:
    std::vector<uint8_t> mBytes;
    std::map<std::string, int32_t> mLabels;
    std::vector<std::pair<std::size_t, std::string>> mJumps;
};

// loop(n): s = 0; for i = 1 to n: s = (s + i) and 255. Stack [n s i].
Assembler stackLoop()
{
    return Assembler()({SETFRAME, LDICONST_0, LDICONST_1})
        .label("top")({RDUP, 0, RDUP, 3, ICMP})
        .jump(IFGT, "end")
        .label("body")({DUP, SINK, 2, IADD, LDIC1, 0, IAND, SWAP, LDICONST_1, IADD})
        .jump(GOTO, "top")
        .label("end")({POP, SWAP, POP, RETURN});
}

// arrays(rounds) on an array of 5: a[i] = i * r for every i, then total = (total + a[i]) and
// 255, for r = 1 to rounds. Stack [rounds a r total i].
Assembler stackArrays(uint8_t newArray = NEWIARRAY)
{
    return Assembler()({SETFRAME, BIPUSH, 5, newArray, LDICONST_1, LDICONST_0})
        .label("round")({RDUP, 1, RDUP, 4, ICMP})
        .jump(IFGT, "end")({LDICONST_1})
        .label("fill")({RDUP, 0, BIPUSH, 5, ICMP})
        .jump(IFGT, "filled")({RDUP, 0, RDUP, 3, IMUL, RDUP, 1, RDUP, 5, LDRENTRY, SETIREF, LDICONST_1,
                               IADD})
        .jump(GOTO, "fill")
        .label("filled")({POP, LDICONST_1})
        .label("sum")({RDUP, 0, BIPUSH, 5, ICMP})
        .jump(IFGT, "summed")({RDUP, 0, RDUP, 4, LDRENTRY, GETIREF, BUBBLE, 2, IADD, LDIC1, 0, IAND, SWAP,
                               LDICONST_1, IADD})
        .jump(GOTO, "sum")
        .label("summed")({POP, SWAP, LDICONST_1, IADD, SWAP})
        .jump(GOTO, "round")
        .label("end")({SWAP, POP, SWAP, POP, SWAP, POP, RETURN});
}

// Everything a run shows: the state at each stop, how it ended, its count and heap use.
struct Outcome {
    std::vector<std::string> stops;
    int32_t result = 0;
    std::string end;
    int32_t ticks = 0;
    int32_t aborts = 0;
    std::string abortText;
    int32_t used = 0;
};

std::string stateOf(VirtualMachine& vm)
{
    std::ostringstream out;
    vm.printState(out);
    return out.str();
}

class BlockRunTest : public RunTest {
protected:
    void TearDown() override
    {
        mVm.reset();
        RunTest::TearDown();
    }

    void build(const std::vector<uint8_t>& bytes, std::initializer_list<int16_t> fields = {})
    {
        mCls = &mBuilder.addClass("Prog");
        int32_t n = 0;
        for (const int16_t type : fields)
            mBuilder.addField(*mCls, "f" + std::to_string(n++), type);
        mBuilder.code().getIntConstants() = {255};
        mBuilder.addMethod(*mCls, "run", bytes);
        mBuilder.finish();
        mVm = machineFor(*mCls);
    }

    // One run in slices (0: whole); the stack and call stack are emptied afterwards.
    Outcome run(const std::function<void()>& arguments, int32_t slice)
    {
        Outcome out;
        AbortCount::count() = 0;
        const int32_t before = mBuilder.code().getTotalInstructions();
        arguments();
        out.result = mVm->invokeMethod(0, nullptr, slice == 0 ? 0 : slice + 1);
        while (out.result == EXIT_TIMESLICE) {
            out.stops.push_back(stateOf(*mVm));
            out.result = mVm->run(slice);
        }
        out.end = stateOf(*mVm);
        out.ticks = mBuilder.code().getTotalInstructions() - before;
        out.aborts = AbortCount::count();
        out.abortText = AbortCount::lastText();
        mVm->getStackOps().clear();
        mVm->getCallStack().popToSize(0);
        out.used = mVm->getHeap().getUsed();
        return out;
    }

    // Every slice size shows, at every stop, the state that one-instruction slices show at
    // that count, and ends the same; the tick limit ends the run at exactly its count.
    // Answers the plain run.
    Outcome expectSameAsPlain(const std::function<void()>& arguments, const std::function<void()>& reset = {})
    {
        const auto fresh = [&] {
            if (reset)
                reset();
        };
        fresh();
        const Outcome plain = run(arguments, 1);
        EXPECT_EQ(static_cast<int32_t>(plain.stops.size()), plain.ticks - 1);
        for (int32_t slice = 0; slice <= 40; ++slice) {
            if (slice == 1)
                continue;
            fresh();
            const Outcome sliced = run(arguments, slice);
            EXPECT_EQ(sliced.result, plain.result) << slice;
            EXPECT_EQ(sliced.end, plain.end) << slice;
            EXPECT_EQ(sliced.ticks, plain.ticks) << slice;
            EXPECT_EQ(sliced.aborts, plain.aborts) << slice;
            EXPECT_EQ(sliced.abortText, plain.abortText) << slice;
            EXPECT_EQ(sliced.used, plain.used) << slice;
            if (slice == 0)
                continue;
            std::vector<std::string> every;
            for (std::size_t i = slice - 1; i < plain.stops.size(); i += slice)
                every.push_back(plain.stops[i]);
            EXPECT_EQ(sliced.stops, every) << slice;
        }
        // A limit below the count ends the run after that many instructions.
        for (int32_t limit = 1; limit < plain.ticks; ++limit) {
            fresh();
            mVm->setMaxTicks(static_cast<uint32_t>(limit));
            const Outcome limited = run(arguments, 0);
            EXPECT_EQ(limited.result, EXIT_MAXTICKS) << limit;
            EXPECT_EQ(limited.ticks, limit) << limit;
            EXPECT_EQ(limited.aborts, 0) << limit;
        }
        mVm->setMaxTicks(0xffffffffu);
        return plain;
    }

    // The block at an offset of the method's code.
    const block::Block* blockAt(int32_t pc)
    {
        const CodeTranslation& t = mBuilder.code().translation();
        if (t.dispatchCodes()[pc] != block::kDispatchCode)
            return nullptr;
        return &t.blocks().blocks[t.blockIndex()[pc]];
    }

    VmClass* mCls = nullptr;
    std::unique_ptr<VirtualMachine> mVm;
};

} // namespace

TEST(BlockTranslationTest, LoopBodiesBecomeBlocksThatGoBackToTheirStart)
{
    const Assembler loop = stackLoop();
    const std::vector<uint8_t> bytes = loop.bytes();
    CodeTranslation translation;
    translation.update(bytes);
    const int32_t body = loop.at("body");
    ASSERT_EQ(translation.dispatchCodes()[body], block::kDispatchCode);
    EXPECT_EQ(translation.codes()[body], DUP); // what runs when the block cannot
    const block::Program& program = translation.blocks();
    const block::Block& b = program.blocks[translation.blockIndex()[body]];
    EXPECT_EQ(b.count, 13); // the body, its GOTO, and the test at the top
    EXPECT_EQ(b.low, 3);
    // The body's micro-ops: two additions, the mask, the compare-and-branch and the way
    // back, without a move.
    std::vector<uint8_t> codes;
    for (uint32_t i = b.body; program.micro[i].code != block::LOOP; ++i)
        codes.push_back(program.micro[i].code);
    EXPECT_EQ(codes, (std::vector<uint8_t>{block::ADD_RR, block::AND_RR, block::ADD_RI, block::BR_RR_GT}));

    // Fused sequences keep the offsets where a block would stand for no more instructions.
    const std::vector<uint8_t> compare = {RDUP, 0, RDUP, 3, ICMP, IFGT, 0, 0};
    translation.update(compare);
    EXPECT_EQ(translation.dispatchCodes()[0], fused::SLOT_SLOT_BRANCH);
    // Too short, or starting with what no block takes.
    for (const std::vector<uint8_t>& none : {std::vector<uint8_t>{LDICONST_1, IADD, LDICONST_1, IADD},
                                              std::vector<uint8_t>{NEWSTRING, DUP, DUP, POP, POP, POP}}) {
        translation.update(none);
        EXPECT_NE(translation.dispatchCodes()[0], block::kDispatchCode);
    }
    // A byte that is the block code is no instruction: it runs as the invalid opcode it is.
    const std::vector<uint8_t> raw = {block::kDispatchCode, LDICONST_1};
    translation.update(raw);
    EXPECT_EQ(translation.dispatchCodes()[0], fused::RAW);
}

TEST(BlockTranslationTest, ImagesThatWouldChangeCountsEndTheBlockBeforeThem)
{
    // An array copied and left on the stack would need a count: the block stops before.
    const std::vector<uint8_t> copied = {LDICONST_1, LDICONST_1, IADD, LDICONST_1, IADD, LDICONST_1, IADD,
                                         RDUP, 1, LDRENTRY, GETIREF, RDUP, 1, RETURN};
    block::Program program;
    ASSERT_TRUE(block::translate(copied, 0, program));
    const block::Block& b = program.blocks.back();
    EXPECT_EQ(b.count, 10); // up to the element load; RDUP 1 of the array is left out
    EXPECT_FALSE(b.loops);
    EXPECT_EQ(program.micro.back().code, block::EXIT);
    EXPECT_EQ(program.exits[program.micro.back().exit].pc, 11);
    // A block that does not loop takes no offset: run once, fused sequences cost less.
    CodeTranslation translation;
    translation.update(copied);
    EXPECT_NE(translation.dispatchCodes()[0], block::kDispatchCode);
}

TEST_F(BlockRunTest, StackLoopStopsWhereThePlainInstructionsDo)
{
    build(stackLoop().bytes());
    ASSERT_NE(blockAt(stackLoop().at("body")), nullptr);
    // (s + i) and 255 summed: 1 + ... + 9, and 1 + ... + 30 = 465 masked.
    for (const auto& [n, sum] : {std::pair{0, 0}, {1, 1}, {9, 45}, {30, 209}}) {
        const Outcome plain = expectSameAsPlain([&] { mVm->getStackOps().pushInt(n); });
        EXPECT_EQ(plain.result, EXIT_RANUNTILRETURN);
        EXPECT_NE(plain.end.find("[" + std::to_string(sum) + "]"), std::string::npos) << plain.end;
    }
}

TEST_F(BlockRunTest, ElementLoadsAndStoresStopWhereThePlainInstructionsDo)
{
    const Assembler arrays = stackArrays();
    build(arrays.bytes());
    ASSERT_NE(blockAt(arrays.at("fill") + 8), nullptr); // the fill loop's body
    // 15 r summed over the rounds r (all below 256).
    for (const auto& [rounds, total] : {std::pair{1, 15}, {4, 150}}) {
        const Outcome plain = expectSameAsPlain([&] { mVm->getStackOps().pushInt(rounds); });
        EXPECT_EQ(plain.result, EXIT_RANUNTILRETURN);
        EXPECT_NE(plain.end.find("[" + std::to_string(total) + "]"), std::string::npos) << plain.end;
    }
}

TEST_F(BlockRunTest, ElementsThatAreNoIntegersLeaveTheBlockAtTheirInstruction)
{
    // A float array: the stores put integers over floats (no reference there) in the block.
    build(stackArrays(NEWFARRAY).bytes());
    const Outcome filled = expectSameAsPlain([&] { mVm->getStackOps().pushInt(2); });
    EXPECT_EQ(filled.result, EXIT_RANUNTILRETURN);
    EXPECT_NE(filled.end.find("[45]"), std::string::npos) << filled.end;
}

// [a total i]: total = total + a[i] for i = 1 to 5, on a new array of 5.
Assembler elementSum(uint8_t newArray)
{
    return Assembler()({SETFRAME, BIPUSH, 5, newArray, LDICONST_0, LDICONST_0})
        .label("body")({LDICONST_1, IADD, RDUP, 0, RDUP, 3, LDRENTRY, GETIREF, BUBBLE, 2, IADD, SWAP, RDUP,
                        0, BIPUSH, 5, ICMP})
        .jump(IFLT, "body")({RETURN});
}

TEST_F(BlockRunTest, LoadsOfIntegerElementsRunInTheBlock)
{
    build(elementSum(NEWIARRAY).bytes());
    ASSERT_NE(blockAt(elementSum(NEWIARRAY).at("body")), nullptr);
    EXPECT_EQ(expectSameAsPlain([] {}).result, EXIT_RANUNTILRETURN);
}

TEST_F(BlockRunTest, LoadsOfElementsThatAreNoIntegersLeaveTheBlockAtTheirInstruction)
{
    // On a float array the load leaves the block after the index's increment, before the
    // array is pushed; the plain IADD then reports the float.
    build(elementSum(NEWFARRAY).bytes());
    const Outcome plain = expectSameAsPlain([] {});
    EXPECT_EQ(plain.result, EXIT_ABORT);
    EXPECT_NE(plain.abortText.find("Incorrect operand types"), std::string::npos) << plain.abortText;
}

TEST_F(BlockRunTest, ErrorsInsideBlocksAriseAtTheirInstruction)
{
    // [n s]: s = s + 100 / n while n >= 0, n counting down: the division by zero comes in a
    // later round of a block that loops.
    const Assembler divide = Assembler()({SETFRAME, LDICONST_0})
                                 .label("body")({BIPUSH, 100, RDUP, 2, IDIV, IADD, SWAP, LDICONST_1,
                                                 ISUB, SWAP, RDUP, 1})
                                 .jump(IFGE, "body")({RETURN});
    build(divide.bytes());
    ASSERT_NE(blockAt(divide.at("body")), nullptr);
    Outcome plain = expectSameAsPlain([&] { mVm->getStackOps().pushInt(3); });
    EXPECT_EQ(plain.result, EXIT_ABORT);
    EXPECT_NE(plain.abortText.find("Integer divide by zero"), std::string::npos) << plain.abortText;
}

TEST_F(BlockRunTest, IndexesOutsideTheArrayArriseAtTheirInstruction)
{
    // [a i]: a[i] = i * 3 for i = 1, 2, ... on an array of 3: the fourth store fails.
    const Assembler fill = Assembler()({SETFRAME, BIPUSH, 3, NEWIARRAY, LDICONST_1})
                               .label("body")({RDUP, 0, BIPUSH, 3, IMUL, RDUP, 1, RDUP, 3, LDRENTRY,
                                               SETIREF, LDICONST_1, IADD, RDUP, 0, BIPUSH, 9, ICMP})
                               .jump(IFLT, "body")({RETURN});
    build(fill.bytes());
    ASSERT_NE(blockAt(fill.at("body")), nullptr);
    const Outcome plain = expectSameAsPlain([] {});
    EXPECT_EQ(plain.result, EXIT_ABORT);
    EXPECT_NE(plain.abortText.find("(offset >= 1) && (offset <= arraySize)"), std::string::npos)
        << plain.abortText;
}

TEST_F(BlockRunTest, NonIntegerOperandsRunThePlainInstructions)
{
    // [x n]: n counts down to 0 while x, a float, is copied and dropped each round: the
    // block's inputs are not all integers, so the plain instructions run, with the same
    // results; a float counter makes the plain IADD report it.
    const Assembler loop = Assembler()({SETFRAME})
                               .label("body")({RDUP, 1, POP, LDICONST_M1, IADD, DUP, LDICONST_0, ICMP})
                               .jump(IFGT, "body")({RETURN});
    build(loop.bytes());
    ASSERT_NE(blockAt(loop.at("body")), nullptr);
    Outcome plain = expectSameAsPlain([&] {
        mVm->getStackOps().pushFloat(1.5f);
        mVm->getStackOps().pushInt(6);
    });
    EXPECT_EQ(plain.result, EXIT_RANUNTILRETURN);
    plain = expectSameAsPlain([&] {
        mVm->getStackOps().pushInt(1);
        mVm->getStackOps().pushFloat(6.0f);
    });
    EXPECT_EQ(plain.result, EXIT_ABORT);
    EXPECT_NE(plain.abortText.find("Incorrect operand types"), std::string::npos) << plain.abortText;
}

TEST_F(BlockRunTest, StoresOverReferencesRunThePlainInstructions)
{
    // A field of the object and the elements of an array hold strings, which the loop's
    // stores replace with integers: the plain stores free them.
    const Assembler loop = Assembler()({SETFRAME, LDICONST_1})
                               .label("body")({RDUP, 0, DUP, GETFRAME, SETIFIELD, 0, 0, RDUP, 1, RDUP,
                                               3, LDRENTRY, SETIREF, LDICONST_1, IADD, RDUP, 0, BIPUSH, 4,
                                               ICMP})
                               .jump(IFLT, "body")({POP, GETFRAME, GETIFIELD, 0, 0, RETURN});
    build(loop.bytes(), {VMUNKNOWN});
    ASSERT_NE(blockAt(loop.at("body")), nullptr);
    const int32_t used = mVm->getHeap().getUsed();
    int32_t arrayCells = 0;
    {
        const VmData probe(*mVm, VmType(VMARRAY), 3);
        arrayCells = mVm->getHeap().getUsed() - used;
    }
    VmData array;
    const auto reset = [&] {
        array = VmData(); // first, so that the new array has the same handle each time
        array = VmData(*mVm, VmType(VMARRAY), 3);
        for (int32_t i = 0; i < 3; ++i)
            array[i] = VmData(*mVm, "element");
        VmData self = mVm->getThis();
        self[0] = VmData(*mVm, "field");
    };
    const Outcome plain = expectSameAsPlain([&] { mVm->getStackOps().pushData(array); }, reset);
    EXPECT_EQ(plain.result, EXIT_RANUNTILRETURN);
    EXPECT_EQ(plain.aborts, 0);
    reset();
    EXPECT_EQ(run([&] { mVm->getStackOps().pushData(array); }, 0).result, EXIT_RANUNTILRETURN);
    EXPECT_EQ(array[2].getInt(), 3);
    EXPECT_EQ(mVm->getThis()[0].getInt(), 3);
    EXPECT_EQ(mVm->getHeap().getUsed(), used + arrayCells); // the array, and no string
    array = VmData();
}

TEST_F(BlockRunTest, FieldsReachedThroughReferencesReadWhatWasStoredLast)
{
    // [ref to f0]: f0 = f0 + 1 through the reference, f1 = f1 + f0 and f0 = f0 * 2 as fields,
    // while f0 (read through the reference) < 1000: each read must see the other way's store.
    const Assembler loop = Assembler()({SETFRAME, GETFRAME, LDRFIELD, 0, 0})
                               .label("body")({RDUP, 0, GETIREF, LDICONST_1, IADD, RDUP, 1, SETIREF,
                                               GETFRAME, GETIFIELD, 0, 0, GETFRAME, GETIFIELD, 1, 0, IADD,
                                               GETFRAME, SETIFIELD, 1, 0, GETFRAME, GETIFIELD, 0, 0, BIPUSH,
                                               2, IMUL, GETFRAME, SETIFIELD, 0, 0, RDUP, 0, GETIREF, B2IPUSH,
                                               lo(1000), hi(1000), ICMP})
                               .jump(IFLT, "body")({POP, GETFRAME, GETIFIELD, 1, 0, RETURN});
    build(loop.bytes(), {VMINT, VMINT});
    ASSERT_NE(blockAt(loop.at("body")), nullptr);
    const auto reset = [&] {
        VmData self = mVm->getThis();
        self[0] = VmData(0);
        self[1] = VmData(0);
    };
    int32_t f0 = 0;
    int32_t f1 = 0;
    while (f0 < 1000) {
        f0 += 1;
        f1 += f0;
        f0 *= 2;
    }
    const Outcome plain = expectSameAsPlain([] {}, reset);
    EXPECT_EQ(plain.result, EXIT_RANUNTILRETURN);
    EXPECT_NE(plain.end.find("[" + std::to_string(f1) + "]"), std::string::npos) << plain.end;
}

TEST_F(BlockRunTest, RandomIntegerLoopsRunAsThePlainInstructionsDo)
{
    // Loops whose bodies are random integer, stack, field and element code, counted down in
    // field 0: run whole, in slices of one instruction (never a block) and of seven, each
    // run ends with the same result, state, count, abort text and fields.
    const uint8_t simple[] = {LDICONST_0, LDICONST_1, LDICONST_M1, DUP, SWAP, POP, IADD, ISUB, IMUL,
                              IDIV, IREM, IAND, IOR, IXOR, ISHL, ISHR, IUSHR, ICMP, INEG, INOT,
                              ISEQ, ISLT, ISGE};
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::vector<std::vector<uint8_t>> programs;
    for (int32_t p = 0; p < 150; ++p) {
        // The body leaves the stack [array, three integers] as it found it, so that the
        // loop can be a block; the array stays at the bottom.
        Assembler a;
        a({SETFRAME, BIPUSH, 3, NEWIARRAY, BIPUSH, 7, LDICONST_1, BIPUSH, 2}).label("body");
        int32_t depth = 4;
        for (uint32_t i = 0, n = 3 + next(10); i < n; ++i) {
            const auto any = [&](int32_t below) { return static_cast<uint8_t>(next(static_cast<uint32_t>(below))); };
            switch (next(8)) {
            case 0:
                a({RDUP, any(depth - 1)});
                ++depth;
                break;
            case 1:
                if (depth > 3)
                    a({next(2) == 0 ? SINK : BUBBLE, static_cast<uint8_t>(1 + any(depth - 2))});
                break;
            case 2:
                a({BIPUSH, static_cast<uint8_t>(next(7))});
                ++depth;
                break;
            case 3:
                if (next(2) == 0) {
                    a({GETFRAME, GETIFIELD, static_cast<uint8_t>(1 + next(2)), 0});
                    ++depth;
                } else if (depth > 2) {
                    a({GETFRAME, SETIFIELD, static_cast<uint8_t>(1 + next(2)), 0});
                    --depth;
                }
                break;
            case 4:
                if (next(2) == 0) {
                    a({RDUP, any(depth - 1), RDUP, static_cast<uint8_t>(depth), LDRENTRY, GETIREF});
                    ++depth;
                } else if (depth > 2) {
                    a({RDUP, any(depth - 1), RDUP, static_cast<uint8_t>(depth), LDRENTRY, SETIREF});
                    --depth;
                }
                break;
            default: {
                const uint8_t code = simple[next(sizeof simple)];
                const bool binary = (code <= IXOR && code != INEG) || code == ICMP;
                const int32_t effect = (code >= LDICONST_0 && code <= LDICONST_1) || code == DUP ? 1
                                       : code == POP || binary                                  ? -1
                                                                                                : 0;
                if (depth + effect < 2 || (effect <= 0 && depth < 3))
                    break;
                a({code});
                depth += effect;
                break;
            }
            }
        }
        for (; depth > 4; --depth)
            a({POP});
        for (; depth < 4; ++depth)
            a({LDICONST_1});
        a({GETFRAME, GETIFIELD, 0, 0, LDICONST_M1, IADD, DUP, GETFRAME, SETIFIELD, 0, 0})
            .jump(IFGT, "body")({RETURN});
        programs.push_back(a.bytes());
    }
    VmClass& cls = mBuilder.addClass("Random");
    for (const char* field : {"n", "a", "b"})
        mBuilder.addField(cls, field, VMINT);
    mBuilder.code().getIntConstants() = {255};
    for (std::size_t p = 0; p < programs.size(); ++p)
        mBuilder.addMethod(cls, "m" + std::to_string(p), programs[p]);
    mBuilder.finish();
    mVm = machineFor(cls);
    mVm->setMaxTicks(4000);
    int32_t blocks = 0;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const auto method = static_cast<int32_t>(p);
        std::string first;
        for (const int32_t slice : {0, 1, 7}) {
            VmData self = mVm->getThis();
            self[0] = VmData(6);
            self[1] = VmData(-3);
            self[2] = VmData(100);
            AbortCount::count() = 0;
            AbortCount::lastText().clear();
            const int32_t before = mBuilder.code().getTotalInstructions();
            int32_t result = mVm->invokeMethod(method, nullptr, slice == 0 ? 0 : slice + 1);
            while (result == EXIT_TIMESLICE)
                result = mVm->run(slice);
            std::ostringstream out;
            out << result << " " << mBuilder.code().getTotalInstructions() - before << " "
                << AbortCount::lastText() << " " << self[0] << self[1] << self[2] << "\n"
                << stateOf(*mVm);
            mVm->getStackOps().clear();
            mVm->getCallStack().popToSize(0);
            if (slice == 0)
                first = out.str();
            else
                EXPECT_EQ(out.str(), first) << "program " << p << " slice " << slice;
        }
    }
    const CodeTranslation& t = mBuilder.code().translation();
    for (std::size_t at = 0; at < mBuilder.code().getBytes().size(); ++at)
        blocks += t.dispatchCodes()[at] == block::kDispatchCode ? 1 : 0;
    EXPECT_GT(blocks, 75) << "of " << programs.size();
}
