// How runs end: budgets, tick limits, breakpoints, aborts and invalid code.

#include <gtest/gtest.h>


#include "RunFixture.h"
#include "LogCapture.h"
#include "vm/ForgedReference.h"
#include "vm/SystemFunction.h"

using namespace op;

// Budget n on invokeMethod runs n - 1 instructions after setting the call up, so budget 1 stops at
// the entry. run(3) then executes the three NOPs and leaves the PC on EXIT, three bytes on, and
// the next run(3) executes EXIT. A finished machine is no longer resumable, so any further run
// returns EXIT_NOTRUNNABLE.
TEST_F(RunTest, BudgetGivesTimesliceAndStaysResumable)
{
    auto vm = program({NOP, NOP, NOP, EXIT});
    const int32_t start = vm->getPC();

    // Budget 1 sets the call up without executing anything.
    EXPECT_EQ(vm->invokeMethod(0, nullptr, 1), EXIT_TIMESLICE);
    EXPECT_TRUE(vm->isResumable());
    // Setting up the call alone leaves two call-stack entries and one operand, the operand that
    // SETFRAME takes in the later tests.
    EXPECT_EQ(vm->getCallStack().size(), 2);
    EXPECT_EQ(vm->getStackOps().size(), 1u);
    const int32_t entry = vm->getPC();

    EXPECT_EQ(vm->run(3), EXIT_TIMESLICE);
    EXPECT_EQ(vm->getPC(), entry + 3);
    EXPECT_TRUE(vm->isResumable());
    EXPECT_EQ(vm->run(3), EXIT_NORMAL);
    EXPECT_FALSE(vm->isResumable());
    EXPECT_EQ(vm->run(3), EXIT_NOTRUNNABLE);
    (void)start;
}

TEST_F(RunTest, ResumedCallThatFailsLeavesNoFrames)
{
    // Budget 2 runs only SETFRAME. The resumed run(0) runs NOP, then POP on the stack SETFRAME
    // emptied. That abort must still unwind both frames the call pushed and reach the callback
    // once.
    auto vm = program({SETFRAME, NOP, POP, RETURN});
    EXPECT_EQ(vm->invokeMethod(0, nullptr, 2), EXIT_TIMESLICE);
    EXPECT_EQ(vm->getCallStack().size(), 2);
    EXPECT_EQ(vm->run(0), EXIT_ABORT);
    EXPECT_TRUE(vm->getCallStack().empty());
    EXPECT_EQ(AbortCount::count(), 1);
}

TEST_F(RunTest, InvokeWithBudgetRunsOneLess)
{
    // Budget 4 runs the three NOPs and stops on EXIT, so run(1) executes exactly that EXIT.
    auto vm = program({NOP, NOP, NOP, EXIT});
    EXPECT_EQ(vm->invokeMethod(0, nullptr, 4), EXIT_TIMESLICE);
    EXPECT_EQ(vm->run(1), EXIT_NORMAL);
}

TEST_F(RunTest, MaxTicksEndsEveryRunAfterOneInstruction)
{
    // With a tick limit of 1 or 0, each program, even a lone EXIT, ends with EXIT_MAXTICKS. A
    // fresh builder per case keeps the machines from sharing code.
    for (uint32_t maxTicks : {1u, 0u}) {
        for (auto bytes : {std::vector<uint8_t>{EXIT}, std::vector<uint8_t>{SETFRAME, RETURN},
                           std::vector<uint8_t>{NOP, NOP, EXIT}}) {
            CodeBuilder builder;
            VmClass& cls = builder.addClass("Ticks");
            builder.addMethod(cls, "main", bytes);
            builder.finish();
            auto vm = machineFor(cls);
            vm->setMaxTicks(maxTicks);
            const int32_t entry = cls.getMethodOffset(0).offset;
            EXPECT_EQ(vm->invokeMethod(0, nullptr, 100), EXIT_MAXTICKS);
            EXPECT_FALSE(vm->isResumable());
            // Nothing is left behind: the call's frames are unwound.
            EXPECT_TRUE(vm->getCallStack().empty());
            (void)entry;
        }
    }
}

TEST_F(RunTest, GotoOnItselfRunsUntilTheTickLimit)
{
    // The GOTO is three bytes, its opcode then 0xfd and 0xff (low byte first for -3), and the
    // offset brings control back to its own opcode. Only the tick limit of 1000 stops callMethod.
    auto vm = program({GOTO, lo(-3), hi(-3)});
    vm->setMaxTicks(1000);
    EXPECT_EQ(vm->callMethod("main", 0, nullptr), EXIT_MAXTICKS);
}

TEST_F(RunTest, BreakpointStaysOnItsByte)
{
    // BREAKPOINT stops without advancing the PC, so the machine stays resumable and every later
    // run stops on the same byte again.
    auto vm = program({BREAKPOINT, EXIT});
    EXPECT_EQ(vm->invokeMethod(0, nullptr, 100), EXIT_BREAKPOINT);
    const int32_t pc = vm->getPC();
    EXPECT_EQ(vm->getCode()->getBytes()[static_cast<std::size_t>(pc)], BREAKPOINT);
    EXPECT_EQ(vm->run(10), EXIT_BREAKPOINT);
    EXPECT_EQ(vm->getPC(), pc);
    EXPECT_TRUE(vm->isResumable());
}

TEST_F(RunTest, YieldResumesWhereItStopped)
{
    // SETFRAME takes the call's operand, 4 is pushed and YIELD stops the run. run(0) resumes after
    // YIELD, pushes 5, adds the two to make 9 and returns, leaving 9 on the operand stack.
    auto vm = program({SETFRAME, BIPUSH, 4, YIELD, BIPUSH, 5, IADD, RETURN});
    EXPECT_EQ(vm->invokeMethod(0, nullptr, 100), EXIT_YIELD);
    EXPECT_EQ(vm->run(0), EXIT_RANUNTILRETURN);
    EXPECT_EQ(vm->getStackOps().popInt(), 9);
}

TEST_F(RunTest, PopOnEmptyStackAbortsWithOneCallback)
{
    // POP on the stack that SETFRAME left empty raises an exception inside run, which is logged
    // and reaches the abort callback exactly once.
    auto vm = program({SETFRAME, POP, RETURN});
    LogCapture log;
    EXPECT_EQ(vm->callMethod("main", 0, nullptr), EXIT_ABORT);
    EXPECT_EQ(AbortCount::count(), 1);
    EXPECT_NE(log.text().find("VirtualMachine::run: exception"), std::string::npos);
    // An exception does not clear the stacks; the call's own frames are unwound.
    EXPECT_EQ(log.text().find("EXIT_ABORT: Clearing"), std::string::npos);
    EXPECT_TRUE(vm->getCallStack().empty());
}

TEST_F(RunTest, InvokeOnNullClearsBothStacks)
{
    // INVOKE on a null object takes its own abort path: it logs its messages, empties both stacks
    // and never calls the abort callback.
    auto vm = program({LDICONST_1, LDOCONST_NULL, INVOKE, lo(0), hi(0), RETURN});
    LogCapture log;
    EXPECT_EQ(vm->callMethod("main", 0, nullptr), EXIT_ABORT);
    EXPECT_NE(log.text().find("OPCODE_INVOKE: Method called on invalid object (Prog)"),
              std::string::npos);
    EXPECT_NE(log.text().find("CHEATER ALERT"), std::string::npos);
    EXPECT_NE(log.text().find("EXIT_ABORT: Clearing operand stack and call stack"), std::string::npos);
    EXPECT_EQ(vm->getStackOps().size(), 0u);
    EXPECT_TRUE(vm->getCallStack().empty());
    EXPECT_EQ(AbortCount::count(), 0);
}

TEST_F(RunTest, RunningOffTheEndAborts)
{
    // With no RETURN or EXIT, the code runs past the method's last byte. That aborts without the
    // stack-clearing message and leaves nothing to resume.
    auto vm = program({SETFRAME, NOP});
    LogCapture log;
    EXPECT_EQ(vm->invokeMethod(0, nullptr, 100), EXIT_ABORT);
    EXPECT_EQ(log.text().find("EXIT_ABORT: Clearing"), std::string::npos);
    EXPECT_FALSE(vm->isResumable());
}

TEST_F(RunTest, InvalidOpcodesAreLoggedAndSkipped)
{
    // 0x07 and INVOKESUPER are both treated as invalid here: each is logged with its value in
    // two-digit hex and then skipped, so the run still reaches EXIT.
    auto vm = program({0x07, INVOKESUPER, EXIT});
    LogCapture log;
    EXPECT_EQ(vm->callMethod("main", 0, nullptr), EXIT_NORMAL);
    EXPECT_NE(log.text().find("Invalid opcode 07!  Memory problems?"), std::string::npos);
    EXPECT_NE(log.text().find("Invalid opcode ac!"), std::string::npos);
}

// Bad code that must abort the run, never the process.
TEST_F(RunTest, CheckedConditionsAbortTheRun)
{
    // Each case is a whole method body. In the heap case B2IPUSH reads 0xff, 0x7f as 32767, and
    // ISHL by 16 makes a length of 2147418112. The array case makes a one-cell array and asks for
    // cell 2.
    const std::vector<std::vector<uint8_t>> cases = {
        {BIPUSH},                                          // operand past the end
        {B2IPUSH, 1},                                      // half an operand
        {SETFRAME, GETFRAME, GETIFIELD, lo(5), hi(0)},     // field beyond the block
        {SETFRAME, LDICONST_1, GETFRAME, SETIFIELD, lo(1), hi(0)},
        {SETFRAME, GETFRAME, LDRFIELD, lo(9), hi(0)},
        {INVOKEBUILTIN, 0, 0},                             // built-in number outside 1..25
        {INVOKEBUILTIN, 26, 0},
        {INVOKE, lo(9), hi(0)},                            // method index beyond the table
        {LDIC1, 0},                                        // no such constant
        {LDSC2, 0, 1},
        {LDFC1, 3},
        {B2CPUSH, lo(40), hi(0)},                          // no such class number
        {GETCLASS}, {BUILDSUPERHANDLER, 0, 0}, {SETCAPACITY}, {DUPSTRING},
        {GETSUBSTRING}, {COPYSUBSTRING},
        {LDICONST_M1, NEWSTRING},                          // negative length
        {B2IPUSH, 0xff, 0x7f, BIPUSH, 16, ISHL, NEWSTRING}, // beyond the heap
        {BIPUSH, 1, NEWIARRAY, BIPUSH, 2, SWAP, LDRENTRY}, // past the array
        {LDOCONST_NULL, GETIREF},
        {SETFRAME, GETFRAME, SETFRAME, GETFRAME, INVOKEINDIRECT},
        {LDICONST_1, LDICONST_1, STRCMP},
        {SETFRAME, GETFRAME, BUILDHANDLER, 0, 0, LDICONST_1, HCMP},
    };
    // Each case gets a fresh builder, class and machine, so one case's abort never reaches the
    // next. The count is zeroed after machineFor, so only the run is counted.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        CodeBuilder builder;
        VmClass& cls = builder.addClass("Bad");
        builder.addField(cls, "only", VMINT);
        builder.addMethod(cls, "main", cases[i]);
        builder.finish();
        auto vm = machineFor(cls);
        AbortCount::count() = 0;
        EXPECT_EQ(vm->callMethod("main", 0, nullptr), EXIT_ABORT) << "case " << i;
        EXPECT_TRUE(vm->getCallStack().empty()) << "case " << i;
        vm->reset();
    }
}

namespace {

// The native table has one entry. INVOKENATIVE 1 lies past it, while INVOKENATIVE 0 is in range
// and so reaches the check on the this-object.
void doNothing(VirtualMachine&) {}
const SystemFunctionTable kOneNative = {{"one", "", "", "", &doNothing, 0}};

} // namespace

// The abort callback gets the condition as scripts' authors know it.
TEST_F(RunTest, CheckedConditionsReportTheirTexts)
{
    // Each method body is paired with the condition text the callback must report, which the check
    // expects in single quotes.
    const std::vector<std::pair<std::vector<uint8_t>, const char*>> cases = {
        {{STRCMP}, "TheStack.getStack()->Size() >= 2"},
        {{HCMP}, "TheStack.getStack()->Size() >= 2"},
        {{LDOCONST_NULL, GETIFIELD, 0, 0}, "! TheStack.top().isNull()"},
        {{LDICONST_1, INVOKENATIVE, 0}, "thisObj.isObject()"},
        {{INVOKENATIVE, 1}, "funcOffset < int(vft->size())"},
        {{B2CPUSH, lo(40), hi(0)}, "cl"},
    };
    for (const auto& [bytes, text] : cases) {
        CodeBuilder builder;
        VmClass& cls = builder.addClass("Texts");
        builder.addMethod(cls, "main", bytes);
        cls.setVTable(&kOneNative);
        builder.finish();
        auto vm = machineFor(cls);
        AbortCount::lastText().clear();
        EXPECT_EQ(vm->callMethod("main", 0, nullptr), EXIT_ABORT) << text;
        EXPECT_NE(AbortCount::lastText().find("'" + std::string(text) + "'"), std::string::npos)
            << text << " in " << AbortCount::lastText();
    }
    auto vm = program({RETURN});
    // A plain integer as this-object gives the call no class, so the run aborts with
    // 'currentClass' and leaves both stacks empty.
    VmData notObject(3);
    EXPECT_EQ(vm->invokeMethod(0, &notObject, 0), EXIT_ABORT);
    EXPECT_NE(AbortCount::lastText().find("'currentClass'"), std::string::npos);
    EXPECT_TRUE(vm->getCallStack().empty());
    EXPECT_EQ(vm->getStackOps().size(), 0u);
}

// A string's characters can spell a value; writing over them through a pool index would
// release a reference that was never taken and free a live block.
TEST_F(RunTest, StringCellsHaveNoPoolIndex)
{
    // main tries to store 0 through a reference that LDRFIELD takes from the string pushed before
    // the call. The check on the reference's kind must refuse that store.
    auto vm = program({SETFRAME, LDICONST_0, SWAP, LDRFIELD, 0, 0, SETIREF, RETURN});
    VmData live(*vm, VMARRAY, 3, VMINT);
    VmData text = vm->makeString(15);
    // The string's characters are made to spell a reference to the live array under this machine's
    // ID.
    spellArrayReference(text, static_cast<int16_t>(vm->getID()), live.getInt());

    vm->getStackOps().pushData(text);
    EXPECT_EQ(vm->callMethod("main", 0, nullptr), EXIT_ABORT);
    EXPECT_NE(AbortCount::lastText().find("'!r.isa(VMSTRING)'"), std::string::npos);
    // The array keeps its 3 cells and cell 2 stays 0, so nothing was written or released through
    // the spelled value.
    EXPECT_EQ(live.size(), 3);
    EXPECT_EQ(live[2].getInt(), 0);
}
