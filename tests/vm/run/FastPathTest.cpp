// The interpreter's inline fast paths against the general path: budgets and tick limits that
// end inside a run of fast instructions, resumption pcs, exceptions raised where a fast path
// hands over, and reference counts kept by fields and elements written in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "RunFixture.h"
#include "vm/Qelfunc.h"
#include "vm/VmHeap.h"

using namespace op;

namespace {

// sum(n): 1 + ... + n in a loop of fast instructions only.
const std::initializer_list<uint8_t> kSum = {
    SETFRAME, LDICONST_0,                   // 0  [n s]
    SWAP,                                   // 2  [s n]: the loop's top
    DUP, IFEQ, lo(11), hi(11),              // 3
    DUP, SINK, 2, IADD,                     // 7  [n s+n]
    SWAP, LDICONST_1, ISUB, SWAP,           // 11 [n-1 s]
    GOTO, lo(-16), hi(-16),                 // 15 -> 2
    POP, RETURN,                            // 18
};
// Instructions that sum(n) executes: 2 before the loop, 11 per round, 5 at the end.
int32_t sumTicks(int32_t n)
{
    return 2 + 11 * n + 5;
}

} // namespace

TEST_F(RunTest, BudgetsEndingAnywhereResumeAtTheBytecodePc)
{
    // A straight run of fast instructions, one instruction per slice: each stop is the
    // next instruction's offset.
    auto vm = program({SETFRAME, BIPUSH, 5, B2IPUSH, 3, 0, ICMP, ISGT, RETURN});
    const int32_t entry = vm->getCode()->getClasses()[0]->getMethodOffset(0).offset;
    ASSERT_EQ(vm->invokeMethod(0, nullptr, 2), EXIT_TIMESLICE); // sets up, runs SETFRAME
    EXPECT_EQ(vm->getPC(), entry + 1);
    std::vector<int32_t> stops;
    int32_t result = EXIT_TIMESLICE;
    while ((result = vm->run(1)) == EXIT_TIMESLICE)
        stops.push_back(vm->getPC() - entry);
    EXPECT_EQ(result, EXIT_RANUNTILRETURN);
    EXPECT_EQ(stops, (std::vector<int32_t>{3, 6, 7, 8}));
    EXPECT_EQ(vm->getStackOps().popInt(), 1);

    // The loop in slices of every size gives the one-run result, with the same count.
    VmClass& cls = mBuilder.addClass("Sum");
    mBuilder.addMethod(cls, "sum", kSum);
    mBuilder.finish();
    auto summer = machineFor(cls);
    const int32_t total = sumTicks(10);
    for (int32_t slice : {1, 2, 3, 5, 11, 12, 13, total - 1, total, total + 1}) {
        const int32_t before = mBuilder.code().getTotalInstructions();
        summer->getStackOps().pushInt(10);
        int32_t slices = 1;
        result = summer->invokeMethod(0, nullptr, slice + 1); // one tick goes to the set-up
        while (result == EXIT_TIMESLICE) {
            ++slices;
            result = summer->run(slice);
        }
        EXPECT_EQ(result, EXIT_RANUNTILRETURN) << slice;
        EXPECT_EQ(summer->getStackOps().popInt(), 55) << slice;
        EXPECT_EQ(mBuilder.code().getTotalInstructions() - before, total) << slice;
        EXPECT_EQ(slices, (total + slice - 1) / slice) << slice;
        EXPECT_TRUE(summer->getCallStack().empty()) << slice;
    }
}

TEST_F(RunTest, TickLimitAtAnExactCountInsideFastCode)
{
    VmClass& cls = mBuilder.addClass("Sum");
    mBuilder.addMethod(cls, "sum", kSum);
    mBuilder.finish();
    auto vm = machineFor(cls);
    const auto total = static_cast<uint32_t>(sumTicks(4));
    // The limit is checked after each instruction, the last (RETURN) included.
    for (const auto& [limit, expected] :
         {std::pair{total - 1, EXIT_MAXTICKS}, {total, EXIT_MAXTICKS}, {total + 1, EXIT_RANUNTILRETURN},
          {7u, EXIT_MAXTICKS}, {1u, EXIT_MAXTICKS}}) {
        vm->setMaxTicks(limit);
        vm->getStackOps().pushInt(4);
        EXPECT_EQ(vm->callMethod("sum", 0, nullptr), expected) << limit;
        // A failed call goes back to the height its native caller left.
        ASSERT_EQ(vm->getStackOps().size(), 1u) << limit;
        if (expected == EXIT_RANUNTILRETURN) {
            EXPECT_EQ(vm->getStackOps().popInt(), 10);
        }
        vm->getStackOps().clear();
        EXPECT_TRUE(vm->getCallStack().empty()) << limit;
    }
    // A budget and the limit ending on the same instruction: the limit wins.
    vm->setMaxTicks(8);
    vm->getStackOps().pushInt(4);
    EXPECT_EQ(vm->invokeMethod(0, nullptr, 9), EXIT_MAXTICKS);
    EXPECT_EQ(vm->getStackOps().size(), 1u);
}

TEST_F(RunTest, FastInstructionsHandOverErrorsToTheGeneralPath)
{
    VmClass& cls = mBuilder.addClass("Errors");
    mBuilder.addField(cls, "n", VMINT);
    // Each fails in the middle of fast code, after a few instructions have run.
    const int32_t floatAdd = mBuilder.addMethod(cls, "floatAdd", {SETFRAME, LDICONST_1, LDICONST_1, IADD,
                                                                   LDFCONST_1, IADD, RETURN});
    const int32_t entryZero = mBuilder.addMethod(cls, "entryZero", {SETFRAME, BIPUSH, 3, NEWIARRAY,
                                                                    LDICONST_0, SWAP, LDRENTRY,
                                                                    GETIREF, RETURN});
    const int32_t nullField = mBuilder.addMethod(cls, "nullField", {SETFRAME, LDICONST_1, POP,
                                                                    LDOCONST_NULL, GETIFIELD, 0, 0,
                                                                    RETURN});
    const int32_t farField = mBuilder.addMethod(cls, "farField", {SETFRAME, GETFRAME, GETIFIELD, 5, 0,
                                                                  RETURN});
    const int32_t divide = mBuilder.addMethod(cls, "divide", {SETFRAME, BIPUSH, 7, LDICONST_0, IDIV,
                                                              RETURN});
    const int32_t floatMinusTwo = mBuilder.addMethod(cls, "floatMinusTwo", {SETFRAME, LDFCONST_1, BIPUSH,
                                                                            2, ISUB, RETURN});
    const int32_t cut = mBuilder.addMethod(cls, "cut", {SETFRAME, BIPUSH}); // the code's last bytes
    mBuilder.finish();
    auto vm = machineFor(cls);

    const struct {
        int32_t method;
        const char* text;
    } cases[] = {
        {floatAdd, "Incorrect operand types to IAdd"},
        {entryZero, "(offset >= 1) && (offset <= arraySize)"},
        {nullField, "! TheStack.top().isNull()"},
        {farField, "index < heap.getLength(*this)"},
        {divide, "Integer divide by zero"},
        {cut, "operand within the code"},
        {floatMinusTwo, "Incorrect operand types to ISub"},
    };
    const int32_t used = vm->getHeap().getUsed();
    for (const auto& c : cases) {
        AbortCount::count() = 0;
        vm->getStackOps().pushInt(42); // the caller's own value stays
        EXPECT_EQ(vm->invokeMethod(c.method, nullptr, 0), EXIT_ABORT) << c.text;
        EXPECT_EQ(AbortCount::count(), 1) << c.text;
        EXPECT_NE(AbortCount::lastText().find(c.text), std::string::npos) << AbortCount::lastText();
        EXPECT_TRUE(vm->getCallStack().empty()) << c.text;
        EXPECT_EQ(vm->getStackOps().popInt(), 42) << c.text;
        EXPECT_EQ(vm->getStackOps().size(), 0u) << c.text;
        EXPECT_EQ(vm->getHeap().getUsed(), used) << c.text; // nothing leaked on the way out
    }
}

TEST_F(RunTest, FieldsAndElementsWrittenInPlaceKeepTheirCounts)
{
    VmClass& cls = mBuilder.addClass("Holder");
    mBuilder.addField(cls, "item", VMUNKNOWN);
    // keep(x): item = x, then item = item (the same reference again); answers item.
    mBuilder.addMethod(cls, "keep", {SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, GETOFIELD, 0, 0,
                                     GETFRAME, SETOFIELD, 0, 0, GETFRAME, GETOFIELD, 0, 0, RETURN});
    // cycle(a): a[1] = a; a[1] = null; answers a.
    mBuilder.addMethod(cls, "cycle", {SETFRAME, DUP, DUP, LDICONST_1, SWAP, LDRENTRY, SETOREF,
                                      LDOCONST_NULL, LDICONST_1, RDUP, 2, LDRENTRY, SETOREF, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);
    VmHeap& heap = vm->getHeap();
    const int32_t used = heap.getUsed();
    {
        VmData array(*vm, VMARRAY, 2);
        Qelsub keep(vm.get(), nullptr);
        keep.pushData(array);
        ASSERT_TRUE(keep.call("keep"));
        VmData kept;
        vm->getStackOps().popData(kept);
        EXPECT_EQ(kept.getInt(), array.getInt());
        // array, kept and the field.
        EXPECT_EQ(heap.getRefcount(array), 3);

        Qelsub cycle(vm.get(), nullptr);
        cycle.pushData(array);
        ASSERT_TRUE(cycle.call("cycle"));
        VmData back;
        vm->getStackOps().popData(back);
        EXPECT_EQ(heap.getRefcount(array), 4);
        EXPECT_TRUE(array[0].isNull());
    }
    // Dropping the machine's object's field frees the last block.
    VmData self = vm->getThis();
    self[0].clear();
    EXPECT_EQ(heap.getUsed(), used);
}

// A call into another code object holds that code for its frame; calls within one code
// object take no reference. Every count is back after the calls.
TEST_F(RunTest, CallsAcrossCodeObjectsKeepTheirCodeCounts)
{
    CodeBuilder other("tests/Other.vmf");
    VmClass& helper = other.addClass("Helper");
    // twice(x): 2 * x through a call within its own code.
    other.addMethod(helper, "twice", {SETFRAME, GETFRAME, INVOKE, 1, 0, RETURN});
    other.addMethod(helper, "double", {SETFRAME, DUP, IADD, RETURN});
    other.finish();
    VmClass& cls = mBuilder.addClass("Caller");
    // run(x): Helper.twice(x) + 1, the helper made through this code's class table.
    mBuilder.addMethod(cls, "run", {SETFRAME, B2CPUSH, 1, 0, NEWOBJ, INVOKE, 0, 0, LDICONST_1,
                                    IADD, RETURN});
    mBuilder.finish();
    mBuilder.code().getClassTable().add(1, "Helper", helper.getID());
    auto vm = machineFor(cls);

    const int32_t ownCount = mBuilder.code().refCount();
    const int32_t otherCount = other.code().refCount();
    for (int32_t x : {3, -8}) {
        Qelfunc<int32_t> run(vm.get(), nullptr, 0);
        run.pushInt(x);
        EXPECT_TRUE(run.call("run"));
        EXPECT_EQ(run.result(), 2 * x + 1);
    }
    // Suspended inside the other code, the caller's code is held by the frame.
    vm->getStackOps().pushInt(5);
    ASSERT_EQ(vm->invokeMethod(0, nullptr, 7), EXIT_TIMESLICE);
    EXPECT_EQ(vm->getCode(), &other.code());
    EXPECT_GT(mBuilder.code().refCount(), ownCount);
    EXPECT_EQ(vm->run(0), EXIT_RANUNTILRETURN);
    EXPECT_EQ(vm->getStackOps().popInt(), 11);
    EXPECT_EQ(mBuilder.code().refCount(), ownCount);
    EXPECT_EQ(other.code().refCount(), otherCount);
    EXPECT_TRUE(vm->getCallStack().empty());
}

// Compiled code's shape: variables in a frame object, compare-and-branch, increments. The
// pairs that run as one still count, stop and resume as the instructions they stand for.
TEST_F(RunTest, FusedPairsStopAndResumeBetweenTheirInstructions)
{
    VmClass& frame = mBuilder.addClass("sumFrame");
    for (const char* name : {"THIS", "n", "s", "i"})
        mBuilder.addField(frame, name, std::string(name) == "THIS" ? VMUNKNOWN : VMINT);
    VmClass& cls = mBuilder.addClass("Frames");
    mBuilder.addMethod(cls, "sum", {
        B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0, GETFRAME, SETIFIELD, 1, 0, // 0
        LDICONST_0, GETFRAME, SETIFIELD, 2, 0, LDICONST_1, GETFRAME, SETIFIELD, 3, 0,          // 13
        GETFRAME, GETIFIELD, 3, 0, GETFRAME, GETIFIELD, 1, 0, ICMP, IFGT, lo(26), hi(26),      // 23
        GETFRAME, GETIFIELD, 2, 0, GETFRAME, GETIFIELD, 3, 0, IADD, GETFRAME, SETIFIELD, 2, 0, // 35
        GETFRAME, GETIFIELD, 3, 0, LDICONST_1, IADD, GETFRAME, SETIFIELD, 3, 0,                // 48
        GOTO, lo(-38), hi(-38),                                                                // 58
        GETFRAME, GETIFIELD, 2, 0, RETURN});                                                   // 61
    mBuilder.finish();
    auto vm = machineFor(cls);
    const int32_t used = vm->getHeap().getUsed();
    const int32_t total = 22 + 20 * 6;

    for (int32_t slice : {1, 2, 3, 4, 5, 19, 20, 21, total - 1, total, 0}) {
        const int32_t before = mBuilder.code().getTotalInstructions();
        vm->getStackOps().pushInt(6);
        int32_t slices = 1;
        int32_t result = vm->invokeMethod(0, nullptr, slice == 0 ? 0 : slice + 1);
        std::vector<int32_t> stops;
        while (result == EXIT_TIMESLICE) {
            ++slices;
            stops.push_back(vm->getPC());
            result = vm->run(slice);
        }
        EXPECT_EQ(result, EXIT_RANUNTILRETURN) << slice;
        EXPECT_EQ(vm->getStackOps().popInt(), 21) << slice;
        EXPECT_EQ(mBuilder.code().getTotalInstructions() - before, total) << slice;
        if (slice != 0) {
            EXPECT_EQ(slices, (total + slice - 1) / slice) << slice;
        }
        if (slice == 1) {
            // One instruction a slice: the run stops between the two of every pair.
            const int32_t entry = cls.getMethodOffset(0).offset;
            for (int32_t inside : {24, 32, 53})
                EXPECT_NE(std::find(stops.begin(), stops.end(), entry + inside), stops.end()) << inside;
        }
    }
    for (const auto& [limit, expected] : {std::pair{static_cast<uint32_t>(total), EXIT_MAXTICKS},
                                          {static_cast<uint32_t>(total + 1), EXIT_RANUNTILRETURN},
                                          {32u, EXIT_MAXTICKS}}) {
        vm->setMaxTicks(limit);
        vm->getStackOps().pushInt(6);
        EXPECT_EQ(vm->callMethod("sum", 0, nullptr), expected) << limit;
        vm->getStackOps().clear();
    }
    EXPECT_EQ(vm->getHeap().getUsed(), used);
}

// Element loads and stores and paired copies from below, in slices of every size.
TEST_F(RunTest, ElementPairsInSlices)
{
    VmClass& cls = mBuilder.addClass("Elements");
    // fillSum(n): a[i] = i for i = n down to 1, then the sum of the elements.
    mBuilder.addMethod(cls, "fillSum", {
        SETFRAME, DUP, NEWIARRAY, SWAP,                                          // 0
        DUP, IFEQ, lo(11), hi(11), DUP, DUP, RDUP, 3, LDRENTRY, SETIREF,         // 4
        LDICONST_1, ISUB, GOTO, lo(-15), hi(-15),                                // 14
        POP, LDICONST_0, RDUP, 1, ARRAYLENGTH,                                   // 19
        DUP, IFEQ, lo(15), hi(15), RDUP, 0, RDUP, 3, LDRENTRY, GETIREF, BUBBLE, 2, // 24
        IADD, SWAP, LDICONST_1, ISUB, GOTO, lo(-19), hi(-19),                    // 36
        POP, SWAP, POP, RETURN});                                                // 43
    mBuilder.finish();
    auto vm = machineFor(cls);
    const int32_t used = vm->getHeap().getUsed();

    int32_t total = 0;
    for (int32_t slice : {0, 1, 2, 3, 4, 7, 9}) {
        const int32_t before = mBuilder.code().getTotalInstructions();
        vm->getStackOps().pushInt(12);
        int32_t result = vm->invokeMethod(0, nullptr, slice == 0 ? 0 : slice + 1);
        while (result == EXIT_TIMESLICE)
            result = vm->run(slice);
        EXPECT_EQ(result, EXIT_RANUNTILRETURN) << slice;
        EXPECT_EQ(vm->getStackOps().popInt(), 78) << slice;
        const int32_t count = mBuilder.code().getTotalInstructions() - before;
        if (slice == 0)
            total = count;
        EXPECT_EQ(count, total) << slice;
        EXPECT_EQ(vm->getHeap().getUsed(), used) << slice;
    }
    EXPECT_EQ(total, 4 + 12 * 10 + 2 + 4 + 12 * 12 + 2 + 4);
}

// A string's remembered length follows every write of its characters.
TEST_F(RunTest, StringLengthsFollowWrites)
{
    VmClass& cls = mBuilder.addClass("Lengths");
    // cut(s): len(s) + 100 * len(s after s[1] = 0).
    mBuilder.addMethod(cls, "cut", {SETFRAME, DUP, STRINGLENGTH, SWAP, DUP, LDICONST_1, LDICONST_0,
                                    SETCHAR, STRINGLENGTH, BIPUSH, 100, IMUL, IADD, RETURN});
    // fresh(): len(NEWSTRING 5) + 100 * len(after its first character is 'x').
    mBuilder.addMethod(cls, "fresh", {SETFRAME, BIPUSH, 5, NEWSTRING, DUP, STRINGLENGTH, SWAP, DUP,
                                      LDICONST_0, BIPUSH, 'x', SETCHAR, STRINGLENGTH, BIPUSH, 100,
                                      IMUL, IADD, RETURN});
    // grow(s, t): len(s) + 100 * len(t after s is appended to it in place).
    mBuilder.addMethod(cls, "grow", {SETFRAME, RDUP, 0, STRINGLENGTH, SINK, 2, APPENDSTRING,
                                     STRINGLENGTH, BIPUSH, 100, IMUL, IADD, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);

    Qelfunc<int32_t> cut(vm.get(), nullptr, -1);
    cut.pushData(VmData(*vm, "abc"));
    EXPECT_TRUE(cut.call("cut"));
    EXPECT_EQ(cut.result(), 3 + 100 * 1);
    EXPECT_EQ(Qelfunc<int32_t>(vm.get(), nullptr, "fresh", -1).result(), 0 + 100 * 5);
    Qelfunc<int32_t> grow(vm.get(), nullptr, -1);
    grow.pushData(VmData(*vm, "de")); // t
    grow.pushData(VmData(*vm, "abc")); // s
    EXPECT_TRUE(grow.call("grow"));
    EXPECT_EQ(grow.result(), 3 + 100 * 5);
}

// Objects made in place and by the general path: the same cells, and a heap that is full
// fails the run with the one log line of the general path.
TEST_F(RunTest, ObjectsMadeInPlaceOrNot)
{
    VmClass& plain = mBuilder.addClass("Plain");
    mBuilder.addField(plain, "i", VMINT);
    mBuilder.addField(plain, "b", VMBOOL);
    mBuilder.addField(plain, "f", VMFLOAT);
    mBuilder.addField(plain, "o", VMUNKNOWN);
    VmClass& huge = mBuilder.addClass("Huge");
    for (int32_t i = 0; i <= VmMachine::HEAP_CELLS; ++i)
        mBuilder.addField(huge, "f" + std::to_string(i), VMINT);
    VmClass& cls = mBuilder.addClass("Maker");
    mBuilder.addMethod(cls, "plain", {SETFRAME, B2CPUSH, 0, 0, NEWOBJ, RETURN});
    mBuilder.addMethod(cls, "huge", {SETFRAME, B2CPUSH, 1, 0, NEWOBJ, RETURN});
    // The same as compiled prologues (one fused step where the fast paths hold): the object
    // becomes the frame, the argument (the object called) goes into a field.
    mBuilder.addMethod(cls, "plainFrame", {B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 3, 0,
                                           GETFRAME, RETURN});
    mBuilder.addMethod(cls, "hugeFrame", {B2CPUSH, 1, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0,
                                          GETFRAME, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);
    const int32_t used = vm->getHeap().getUsed();

    const int32_t selfReferences = vm->getHeap().getRefcount(vm->getThis());
    for (const char* method : {"plain", "plainFrame"}) {
        Qelsub make(vm.get(), nullptr, method);
        ASSERT_TRUE(make.succeeded());
        VmData object;
        vm->getStackOps().popData(object);
        ASSERT_EQ(object.size(), 4);
        EXPECT_TRUE(object[0].isa(VMINT));
        EXPECT_TRUE(object[1].isa(VMINT));
        EXPECT_TRUE(object[2].isa(VMFLOAT));
        EXPECT_EQ(object[2].getFloat(), 0.0f);
        if (std::string(method) == "plain") {
            EXPECT_TRUE(object[3].isNull());
        } else {
            EXPECT_TRUE(object[3] == vm->getThis());
            EXPECT_EQ(vm->getHeap().getRefcount(vm->getThis()), selfReferences + 1);
        }
        EXPECT_EQ(object.getVmID(), vm->getID());
    }
    EXPECT_EQ(vm->getHeap().getUsed(), used);
    EXPECT_EQ(vm->getHeap().getRefcount(vm->getThis()), selfReferences);
    for (const char* method : {"huge", "hugeFrame"}) {
        AbortCount::count() = 0;
        LogCapture log;
        EXPECT_EQ(vm->callMethod(method, 0, nullptr), EXIT_ABORT);
        const std::string text = log.text();
        const auto first = text.find("Out of memory in VM Heap.");
        ASSERT_NE(first, std::string::npos) << method;
        EXPECT_EQ(text.find("Out of memory in VM Heap.", first + 1), std::string::npos);
        EXPECT_EQ(AbortCount::count(), 1);
        EXPECT_EQ(vm->getHeap().getUsed(), used);
        EXPECT_EQ(vm->getHeap().getRefcount(vm->getThis()), selfReferences);
    }
}

// A frame object that goes with its call holds the one array twice: freed in place only
// where the array keeps a reference of its own, else the general path frees both.
TEST_F(RunTest, FrameObjectsFreedWithWhatTheyHold)
{
    mBuilder.addFrameClass("frame", {VMUNKNOWN, VMUNKNOWN});
    VmClass& cls = mBuilder.addClass("Holder");
    const std::vector<uint8_t> prologue = {B2CPUSH, 0, 0, NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0, 0,
                                           BIPUSH, 3, NEWIARRAY, DUP, GETFRAME, SETOFIELD, 1, 0,
                                           GETFRAME, SETOFIELD, 2, 0};
    std::vector<uint8_t> dropped = prologue;
    dropped.insert(dropped.end(), {LDICONST_1, RETURN});
    std::vector<uint8_t> kept = prologue;
    kept.insert(kept.end(), {GETFRAME, GETOFIELD, 1, 0, RETURN});
    mBuilder.addMethod(cls, "dropped", dropped);
    mBuilder.addMethod(cls, "kept", kept);
    // Calls from script code, whose returns take the fast paths.
    mBuilder.addMethod(cls, "callDropped", {SETFRAME, GETFRAME, INVOKE, 0, 0, RETURN});
    mBuilder.addMethod(cls, "callKept", {SETFRAME, GETFRAME, INVOKE, 1, 0, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);
    const int32_t used = vm->getHeap().getUsed();
    const int32_t selfReferences = vm->getHeap().getRefcount(vm->getThis());
    for (int32_t budget : {0, 1, 2}) {
        int32_t result = vm->invokeMethod(2, nullptr, budget);
        while (result == EXIT_TIMESLICE)
            result = vm->run(budget);
        ASSERT_EQ(result, EXIT_RANUNTILRETURN);
        EXPECT_EQ(vm->getStackOps().popInt(), 1);
        EXPECT_EQ(vm->getHeap().getUsed(), used) << budget;

        result = vm->invokeMethod(3, nullptr, budget);
        while (result == EXIT_TIMESLICE)
            result = vm->run(budget);
        ASSERT_EQ(result, EXIT_RANUNTILRETURN);
        {
            VmData array;
            vm->getStackOps().popData(array);
            ASSERT_TRUE(array.isa(VMARRAY));
            EXPECT_EQ(vm->getHeap().getRefcount(array), 1);
            EXPECT_EQ(vm->getHeap().getUsed(), used + 3) << budget;
        }
        EXPECT_EQ(vm->getHeap().getUsed(), used) << budget;
        EXPECT_EQ(vm->getHeap().getRefcount(vm->getThis()), selfReferences) << budget;
    }
}

// A compiled concatenation: a new string of the total length, both parts appended; the old
// string goes when its last reference does.
TEST_F(RunTest, ConcatenationsFreeWhatTheyReplace)
{
    mBuilder.code().getStringConstants() = {"xy"};
    VmClass& cls = mBuilder.addClass("Concat");
    // grow(s, n): n times s = s & "xy"; answers s.
    mBuilder.addMethod(cls, "grow", {
        SETFRAME, SWAP,                                                          // 0  [s n]
        DUP, IFEQ, lo(23), hi(23), SWAP,                                         // 2  [n s]
        LDSC1, 0, DUP, STRINGLENGTH, BUBBLE, 2, SWAP, RDUP, 1, STRINGLENGTH,     // 7
        IADD, NEWSTRING, SWAP, APPENDSTRING, SWAP, APPENDSTRING,                 // 17
        SWAP, LDICONST_1, ISUB, GOTO, lo(-27), hi(-27),                          // 23 -> 2
        POP, RETURN});                                                           // 29
    mBuilder.finish();
    auto vm = machineFor(cls);
    const int32_t used = vm->getHeap().getUsed();
    {
        Qelfunc<std::string> grow(vm.get(), nullptr, "");
        grow.pushInt(3);
        grow.pushString("ab");
        EXPECT_TRUE(grow.call("grow"));
        EXPECT_EQ(grow.result(), "abxyxyxy");
    }
    EXPECT_EQ(vm->getHeap().getUsed(), used);
}
