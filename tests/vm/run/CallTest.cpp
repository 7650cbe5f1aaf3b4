// Calls through INVOKE, RETURN, handlers and natives, with nested runs.

#include <gtest/gtest.h>

#include "RunFixture.h"
#include "LogCapture.h"
#include "vm/Qelfunc.h"
#include "vm/SystemFunction.h"
#include "vm/TempVm.h"
#include "vm/VmHeap.h"

using namespace op;

namespace {

// fact(n): n <= 1 gives 1, else n * fact(n - 1).
const std::initializer_list<uint8_t> kFactorial = {
    SETFRAME,                  // 0  [n]
    DUP,                       // 1  [n n]
    BIPUSH, 1,                 // 2  [n n 1]
    ICMP,                      // 4  [n n-1]
    IFGT, lo(3), hi(3),        // 5  -> 11
    POP,                       // 8
    LDICONST_1,                // 9
    RETURN,                    // 10
    DUP,                       // 11 [n n]
    LDICONST_1, ISUB,          // 12 [n n-1]
    GETFRAME,                  // 14 [n n-1 this]
    INVOKE, lo(0), hi(0),      // 15 [n fact(n-1)]
    IMUL,                      // 18
    RETURN,                    // 19
};

void twice(VirtualMachine& vm)
{
    StackOps& ops = vm.getStackOps();
    ops.pop(); // the object
    ops.pushInt(2 * ops.popInt());
}

// Calls the machine's own "fact" from inside a run and adds one.
void factPlusOne(VirtualMachine& vm)
{
    StackOps& ops = vm.getStackOps();
    VmData self;
    ops.popData(self);
    const int32_t n = ops.popInt();
    Qelfunc<int32_t> fact(&vm, &self, -1);
    fact.pushInt(n);
    fact.call("fact");
    ops.pushInt(fact.result() + 1);
}

// Calls the named method, which fails, then goes on with its own result.
void callFailing(VirtualMachine& vm)
{
    StackOps& ops = vm.getStackOps();
    VmData self;
    ops.popData(self);
    const std::string name = ops.popString();
    Qelsub failing(&vm, &self, name);
    ops.pushInt(failing.succeeded() ? 1 : 7);
}

const SystemFunctionTable kNatives = {
    {"twice", "", "", "", &twice, 0},
    {"factPlusOne", "", "", "", &factPlusOne, 0},
    {"callFailing", "", "", "", &callFailing, 0},
    {"none", "", "", "", nullptr, 0},
};

} // namespace

TEST_F(RunTest, RecursiveFactorialThroughInvokeAndReturn)
{
    VmClass& cls = mBuilder.addClass("Fact");
    mBuilder.addMethod(cls, "fact", kFactorial);
    mBuilder.finish();
    auto vm = machineFor(cls);

    for (const auto& [n, expected] : {std::pair{5, 120}, {1, 1}, {10, 3628800}}) {
        Qelfunc<int32_t> fact(vm.get(), nullptr, 0);
        fact.pushInt(n);
        EXPECT_TRUE(fact.call("FACT")) << n; // names compare ignoring case
        EXPECT_EQ(fact.result(), expected) << n;
    }
    EXPECT_EQ(vm->getStackOps().size(), 0u);
    EXPECT_TRUE(vm->getCallStack().empty());
    EXPECT_FALSE(vm->isResumable());
}

TEST_F(RunTest, ReturnToNativeCallerRestoresTheSavedContext)
{
    VmClass& cls = mBuilder.addClass("Fact");
    mBuilder.addMethod(cls, "fact", kFactorial);
    mBuilder.finish();
    auto vm = machineFor(cls);
    vm->setPC(17);
    VmCode* before = vm->getCode();

    vm->getStackOps().pushInt(3);
    EXPECT_EQ(vm->callMethod("fact", 0, nullptr), EXIT_RANUNTILRETURN);
    EXPECT_EQ(vm->getStackOps().popInt(), 6);
    EXPECT_EQ(vm->getPC(), 17);
    EXPECT_EQ(vm->getCode(), before);
}

TEST_F(RunTest, NativeThroughItsTable)
{
    VmClass& cls = mBuilder.addClass("Native");
    mBuilder.addMethod(cls, "twice", {INVOKENATIVE, 0, RETURN});
    mBuilder.addMethod(cls, "beyond", {INVOKENATIVE, 4, RETURN});
    mBuilder.addMethod(cls, "noHandler", {INVOKENATIVE, 3, RETURN});
    cls.setVTable(&kNatives);
    mBuilder.finish();
    auto vm = machineFor(cls);

    Qelfunc<int32_t> call(vm.get(), nullptr, 0);
    call.pushInt(21);
    EXPECT_TRUE(call.call("twice"));
    EXPECT_EQ(call.result(), 42);

    for (const char* name : {"beyond", "noHandler"}) {
        Qelfunc<int32_t> failing(vm.get(), nullptr, -1);
        failing.pushInt(1);
        EXPECT_FALSE(failing.call(name)) << name;
        EXPECT_EQ(failing.result(), -1) << name;
        EXPECT_EQ(vm->getStackOps().size(), 0u) << name;
    }
    EXPECT_EQ(AbortCount::count(), 2);
}

TEST_F(RunTest, NativeWithoutTableAborts)
{
    auto vm = program({INVOKENATIVE, 0, RETURN});
    EXPECT_EQ(vm->callMethod("main", 0, nullptr), EXIT_ABORT);
    EXPECT_EQ(AbortCount::count(), 1);
}

TEST_F(RunTest, NestedRunsFromANative)
{
    VmClass& cls = mBuilder.addClass("Nested");
    mBuilder.addMethod(cls, "fact", kFactorial);
    mBuilder.addMethod(cls, "outer", {INVOKENATIVE, 1, RETURN});
    mBuilder.addMethod(cls, "wrongType", {SETFRAME, LDICONST_1, F2I, RETURN});
    mBuilder.addMethod(cls, "nullInvoke", {SETFRAME, LDOCONST_NULL, INVOKE, 0, 0, RETURN});
    mBuilder.addMethod(cls, "exits", {SETFRAME, EXIT});
    // outerFailing(name): 40 + what the native answers after the named method failed.
    mBuilder.addMethod(cls, "outerFailing", {SETFRAME, BIPUSH, 40, SWAP, GETFRAME, INVOKENATIVE, 2,
                                             IADD, RETURN});
    cls.setVTable(&kNatives);
    mBuilder.finish();
    auto vm = machineFor(cls);

    Qelfunc<int32_t> outer(vm.get(), nullptr, 0);
    outer.pushInt(4);
    EXPECT_TRUE(outer.call("outer"));
    EXPECT_EQ(outer.result(), 25);

    // However the inner call ends, the outer run keeps its frames, values, code and pc.
    // EXIT counts as success for the native caller.
    for (const auto& [inner, expected] :
         {std::pair{"wrongType", 47}, {"nullInvoke", 47}, {"exits", 41}, {"missing", 47}}) {
        Qelfunc<int32_t> failing(vm.get(), nullptr, 0);
        failing.pushString(inner);
        EXPECT_TRUE(failing.call("outerFailing")) << inner;
        EXPECT_EQ(failing.result(), expected) << inner;
        EXPECT_TRUE(vm->getCallStack().empty()) << inner;
        EXPECT_EQ(vm->getStackOps().size(), 0u) << inner;
    }
    EXPECT_EQ(AbortCount::count(), 1);
}

TEST_F(RunTest, HandlerCallsAndDeadOwner)
{
    VmClass& cls = mBuilder.addClass("Handled");
    mBuilder.addMethod(cls, "make", {SETFRAME, GETFRAME, BUILDHANDLER, lo(1), hi(1), RETURN});
    mBuilder.addMethod(cls, "six", {SETFRAME, BIPUSH, 6, RETURN});
    mBuilder.addMethod(cls, "callIt", {SETFRAME, INVOKEINDIRECT, BIPUSH, 1, IADD, RETURN});
    mBuilder.finish();
    auto owner = machineFor(cls);
    auto other = std::make_unique<VirtualMachine>();

    VmData handler;
    {
        Qelsub make(owner.get(), nullptr, "make");
        ASSERT_TRUE(make.succeeded());
        owner->getStackOps().popData(handler);
    }
    ASSERT_TRUE(handler.isa(VMHANDLER));

    EXPECT_EQ(owner->invokeHandler(handler, 0), EXIT_RANUNTILRETURN);
    EXPECT_EQ(owner->getStackOps().popInt(), 6);

    Qelfunc<int32_t> indirect(owner.get(), nullptr, 0);
    indirect.pushData(handler);
    EXPECT_TRUE(indirect.call("callIt"));
    EXPECT_EQ(indirect.result(), 7);

    owner.reset();
    EXPECT_EQ(other->invokeHandler(handler, 0), EXIT_DEADVM);
    EXPECT_EQ(other->getStackOps().size(), 0u);
}

TEST_F(RunTest, FailingHandlerSoakKeepsTheCallStackBounded)
{
    VmClass& cls = mBuilder.addClass("Soak");
    mBuilder.addMethod(cls, "make", {SETFRAME, GETFRAME, BUILDHANDLER, lo(1), hi(1), RETURN});
    mBuilder.addMethod(cls, "underflow", {SETFRAME, POP, RETURN});
    mBuilder.addMethod(cls, "exits", {SETFRAME, EXIT});
    mBuilder.finish();
    auto vm = machineFor(cls);

    VmData handler;
    {
        Qelsub make(vm.get(), nullptr, "make");
        vm->getStackOps().popData(handler);
    }
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(vm->invokeHandler(handler, 0), EXIT_ABORT) << i;
        ASSERT_EQ(vm->getCallStack().size(), 0) << i;
    }
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(vm->callMethod("exits", 0, nullptr), EXIT_NORMAL) << i;
        ASSERT_EQ(vm->getCallStack().size(), 0) << i;
    }
    EXPECT_EQ(AbortCount::count(), 10000);
}

TEST_F(RunTest, FailingHandlerLeavesNoOperandValues)
{
    VmClass& cls = mBuilder.addClass("Leaves");
    mBuilder.addMethod(cls, "make", {SETFRAME, GETFRAME, BUILDHANDLER, lo(1), hi(1), RETURN});
    // Fails by an exception with two values pushed, or by a tick limit with one.
    mBuilder.addMethod(cls, "divides", {SETFRAME, LDICONST_1, LDICONST_1, LDICONST_0, IDIV, RETURN});
    mBuilder.addMethod(cls, "loops", {SETFRAME, LDICONST_1, GOTO, lo(-3), hi(-3)});
    mBuilder.addMethod(cls, "six", {SETFRAME, BIPUSH, 6, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);
    vm->setMaxTicks(50);

    VmData handler;
    {
        Qelsub make(vm.get(), nullptr, "make");
        vm->getStackOps().popData(handler);
    }
    vm->getStackOps().pushInt(99); // the caller's own value stays
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(vm->invokeHandler(handler, 0), EXIT_ABORT) << i;
        ASSERT_EQ(vm->callMethod("loops", 0, nullptr), EXIT_MAXTICKS) << i;
        ASSERT_EQ(vm->getStackOps().size(), 1u) << i;
    }
    EXPECT_EQ(vm->callMethod("six", 0, nullptr), EXIT_RANUNTILRETURN);
    EXPECT_EQ(vm->getStackOps().popInt(), 6);
    EXPECT_EQ(vm->getStackOps().popInt(), 99);
}

TEST_F(RunTest, EndlessRecursionOverflowsTheCallStackAndAborts)
{
    auto vm = program({SETFRAME, GETFRAME, INVOKE, lo(0), hi(0), RETURN});
    EXPECT_EQ(vm->callMethod("main", 0, nullptr), EXIT_ABORT);
    EXPECT_EQ(AbortCount::count(), 1);
    EXPECT_TRUE(vm->getCallStack().empty());
    // The machine still works afterwards.
    vm->reset();
    EXPECT_EQ(vm->callMethod("main", 0, nullptr), EXIT_ABORT);
}

TEST_F(RunTest, CallMethodTargetsAndMissingMethods)
{
    VmClass& cls = mBuilder.addClass("Named");
    mBuilder.addMethod(cls, "init", {SETFRAME, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);

    EXPECT_EQ(vm->callMethod("Init", 0, nullptr), EXIT_RANUNTILRETURN);
    {
        LogCapture log;
        EXPECT_EQ(vm->callMethod("destroy", 0, nullptr), EXIT_NOMETHOD);
        EXPECT_EQ(log.text().find("Method not found"), std::string::npos);
    }
    VmData notObject(3);
    EXPECT_EQ(vm->callMethod("init", 0, &notObject), EXIT_BADTARGET);
    EXPECT_EQ(vm->callMethod("missing", 0, nullptr), EXIT_NOMETHOD);
}

TEST_F(RunTest, TemporaryMachinesAreReusedInReleaseOrder)
{
    VmID outerID = 0;
    VmID innerID = 0;
    {
        TempVm outer;
        TempVm inner;
        outerID = outer.getID();
        innerID = inner.getID();
        EXPECT_NE(outerID, innerID);
        EXPECT_NE(VmMachine::lookup(innerID), nullptr);
    }
    const auto& idle = TempVmManager::getInstance()->idle();
    ASSERT_GE(idle.size(), 2u);
    EXPECT_EQ(*std::prev(idle.end(), 2), innerID);
    EXPECT_EQ(idle.back(), outerID);
    {
        TempVm again; // the first idle machine, as it was released
        EXPECT_EQ(again.getID(), innerID);
    }
    // The idle machines go with the manager at exit; this test gives them back now.
    while (!TempVmManager::getInstance()->idle().empty())
        destroyVM(TempVmManager::getInstance()->acquire());

    const VmID made = createVM();
    EXPECT_NE(VmMachine::lookup(made), nullptr);
    destroyVM(made);
    EXPECT_EQ(VmMachine::lookup(made), nullptr);
    for (VmID id : {VmID(0), VmID(-1), VmID(3000)})
        destroyVM(id);
}

// The calling convention: arguments pushed from the last to the first, then the target, so the
// first argument lies directly below the target; the prologue takes them into its frame object.
TEST_F(RunTest, NativeCallerPushesArgumentsLastFirst)
{
    VmClass& frame = mBuilder.addClass("describeFrame");
    mBuilder.addField(frame, "THIS", VMUNKNOWN);
    mBuilder.addField(frame, "a", VMINT);
    mBuilder.addField(frame, "x", VMFLOAT);
    mBuilder.addField(frame, "s", VMSTRING);
    VmClass& cls = mBuilder.addClass("Callee");
    // describe(a as integer, x as float, s as string): a + 100 * int(x) + 10000 * len(s), each
    // read through an instruction that refuses any other type.
    mBuilder.addMethod(cls, "describe",
                       {B2CPUSH, lo(0), hi(0), NEWOBJ, SETFRAME,
                        GETFRAME, SETOFIELD, lo(0), hi(0), GETFRAME, SETIFIELD, lo(1), hi(0),
                        GETFRAME, SETFFIELD, lo(2), hi(0), GETFRAME, SETSFIELD, lo(3), hi(0),
                        GETFRAME, GETSFIELD, lo(3), hi(0), STRINGLENGTH, B2IPUSH, lo(10000),
                        hi(10000), IMUL, GETFRAME, GETFFIELD, lo(2), hi(0), F2I, BIPUSH, 100, IMUL,
                        IADD, GETFRAME, GETIFIELD, lo(1), hi(0), IADD, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);
    const int32_t used = vm->getHeap().getUsed();

    Qelfunc<int32_t> describe(vm.get(), nullptr, -1);
    describe.pushString("abcd"); // s, the last
    describe.pushFloat(3.0f);    // x
    describe.pushInt(7);         // a, the first
    EXPECT_TRUE(describe.call("describe"));
    EXPECT_EQ(describe.result(), 7 + 300 + 40000);
    EXPECT_EQ(AbortCount::count(), 0);
    // The frame object went with its frame, and its string with it.
    EXPECT_EQ(vm->getHeap().getUsed(), used);

    // In the opposite order every argument lands in the wrong parameter and the run aborts.
    Qelfunc<int32_t> reversed(vm.get(), nullptr, -1);
    reversed.pushInt(7);
    reversed.pushFloat(3.0f);
    reversed.pushString("abcd");
    EXPECT_FALSE(reversed.call("describe"));
    EXPECT_EQ(reversed.result(), -1);
    EXPECT_EQ(vm->getStackOps().size(), 0u);
}

TEST_F(RunTest, InstructionsAreCountedToTheCodeTheyRanIn)
{
    // The callee's class lives in a code object of its own, as a class of another file does.
    CodeBuilder other("tests/Other.vmf");
    VmClass& callee = other.addClass("Callee");
    // three(): 3, in three instructions; stop(): the run ends in the callee.
    other.addMethod(callee, "three", {SETFRAME, BIPUSH, 3, RETURN});
    other.addMethod(callee, "stop", {SETFRAME, EXIT});
    other.finish();
    VmClass& caller = mBuilder.addClass("Caller");
    // twice(n): n + three() + three(); all of it but the callee's instructions here.
    mBuilder.addMethod(caller, "twice",
                       {SETFRAME, B2CPUSH, 1, 0, NEWOBJ, INVOKE, 0, 0, IADD, B2CPUSH, 1, 0, NEWOBJ, INVOKE, 0,
                        0, IADD, RETURN});
    // stopThere(): the call (counted to the caller) never returns.
    mBuilder.addMethod(caller, "stopThere", {SETFRAME, B2CPUSH, 1, 0, NEWOBJ, INVOKE, 1, 0, RETURN});
    mBuilder.finish();
    mBuilder.code().getClassTable().add(1, "Callee", callee.getID()); // the caller's class 1
    auto vm = machineFor(caller);

    for (bool traced : {false, true}) {
        vm->setTrace(traced);
        const int32_t callerBefore = mBuilder.code().getTotalInstructions();
        const int32_t calleeBefore = other.code().getTotalInstructions();
        Qelfunc<int32_t> twice(vm.get(), nullptr, 0);
        twice.pushInt(4);
        ASSERT_TRUE(twice.call("twice")) << traced;
        EXPECT_EQ(twice.result(), 10) << traced;
        EXPECT_EQ(other.code().getTotalInstructions() - calleeBefore, 2 * 3) << traced;
        EXPECT_EQ(mBuilder.code().getTotalInstructions() - callerBefore, 10) << traced;

        // A call or return counts to the code it ran in: one that does not come back shows it.
        const int32_t callerAtStop = mBuilder.code().getTotalInstructions();
        const int32_t calleeAtStop = other.code().getTotalInstructions();
        vm->callMethod("stopThere", 0, nullptr);
        EXPECT_EQ(mBuilder.code().getTotalInstructions() - callerAtStop, 4) << traced;
        EXPECT_EQ(other.code().getTotalInstructions() - calleeAtStop, 2) << traced;
        vm->getStackOps().popToSize(0);
    }
    vm->setTrace(false);
}

TEST_F(RunTest, ACallFollowsAMethodTableChangedBetweenRuns)
{
    // main calls its own method 1 (the GETFRAME, INVOKE pair runs as one step, which
    // remembers the method it found); the method table then grows, which moves its entries,
    // and method 1 is pointed at method 2's code.
    VmClass& cls = mBuilder.addClass("Changing");
    mBuilder.addMethod(cls, "main", {SETFRAME, GETFRAME, INVOKE, lo(1), hi(1), RETURN});
    mBuilder.addMethod(cls, "one", {SETFRAME, LDICONST_1, RETURN});
    mBuilder.addMethod(cls, "two", {SETFRAME, BIPUSH, 2, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);

    const auto callMain = [&] {
        Qelfunc<int32_t> main(vm.get(), nullptr, 0);
        EXPECT_TRUE(main.call("main"));
        return main.result();
    };
    EXPECT_EQ(callMain(), 1);
    EXPECT_EQ(callMain(), 1);
    NameTable<VmMethod>& methods = cls.getMethods();
    for (int32_t i = 3; i < 40; ++i)
        methods.add(i, "more" + std::to_string(i), VmMethod());
    methods[1].setCodeAddress(methods[2].getOffset());
    EXPECT_EQ(callMain(), 2);
}
