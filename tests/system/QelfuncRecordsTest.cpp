// Script calls with Position arguments and Point or Vector results.

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "RecordFixture.h"
#include "vm/Qelfunc.h"

// Each script method below takes its argument from the stack and returns a record or a float, and
// the Qelfunc pops that result into its C++ type.
TEST_F(RecordTest, PointAndVectorResultsOfAPositionArgument)
{
    auto vm = recordMachine();
    const CoordFrame frame = sampleFrame();

    // No initial value is given here, so the check below passes only if the pop really filled the
    // Point from the script's result.
    Qelfunc<math::Point> location(vm.get(), nullptr);
    EXPECT_TRUE(location.pushPosition(frame));
    EXPECT_TRUE(location.call("locationOf"));
    EXPECT_EQ(location.result(), frame.position);

    // The initial (9, 9, 9) would only survive a failed call, so equality with frame.up shows that
    // the popped Vector replaced it.
    Qelfunc<math::Vector> up(vm.get(), nullptr, math::Vector(9.0f, 9.0f, 9.0f));
    EXPECT_TRUE(up.pushPosition(frame));
    EXPECT_TRUE(up.call("upOf"));
    EXPECT_EQ(up.result(), frame.up);

    // The script reads the member itself.
    Qelfunc<float> forwardY(vm.get(), nullptr, 0.0f);
    EXPECT_TRUE(forwardY.pushPosition(frame));
    // forwardY reads member 1 of the Position (forward) and then float member 1 of that (y), which
    // gives -1.0f for sampleFrame.
    EXPECT_TRUE(forwardY.call("forwardY"));
    EXPECT_FLOAT_EQ(forwardY.result(), frame.forward.y);

    // A Point returned where a Vector is wanted has the same shape.
    Qelfunc<math::Vector> same(vm.get(), nullptr);
    // The Point goes on the stack directly as identity's argument, and identity hands the same
    // object back.
    ASSERT_TRUE(StackOpsX(same.getStackOps()).pushPoint(4.0f, 5.0f, 6.0f));
    EXPECT_TRUE(same.call("identity"));
    EXPECT_EQ(same.result(), math::Vector(4.0f, 5.0f, 6.0f));

    // The pushed arguments and popped results balance out, so nothing is left on the machine's
    // stack.
    EXPECT_EQ(vm->getStackOps().size(), 0u);
    EXPECT_EQ(AbortCount::count(), 0);
}

TEST_F(RecordTest, WrongResultKeepsTheInitialValueAndTheStack)
{
    auto vm = recordMachine();
    StackOps& stack = vm->getStackOps();
    stack.pushInt(42); // the caller's own value
    const math::Point initial(-1.0f, -2.0f, -3.0f);

    {
        LogCapture log;
        // This form calls "seven" at once, which returns the integer 7. The Point pop rejects it
        // on the object check, so result() keeps the initial value and the log names the caller's
        // class.
        Qelfunc<math::Point> seven(vm.get(), nullptr, "seven", initial);
        EXPECT_FALSE(seven.succeeded());
        EXPECT_EQ(seven.result(), initial);
        EXPECT_TRUE(log.contains("pointData.isObject()"));
        EXPECT_TRUE(log.contains("In Qelfunc for VM Caller")) << log.text();
    }
    {
        LogCapture log;
        Qelfunc<math::Vector> swapped(vm.get(), nullptr, math::Vector(0.0f, 0.0f, 1.0f));
        // identity returns the Swapped object unchanged, and the Vector pop rejects it because x
        // is not its first member.
        ASSERT_TRUE(stack.pushNewObject("Swapped"));
        EXPECT_FALSE(swapped.call("identity"));
        EXPECT_EQ(swapped.result(), math::Vector(0.0f, 0.0f, 1.0f));
        EXPECT_TRUE(log.contains("xIndex == 0"));
    }
    // Only the caller's 42 remains, so neither failure left data behind or took a value that was
    // not its own.
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.popInt(), 42);
    EXPECT_EQ(AbortCount::count(), 0); // no run was aborted: the result pop failed
}

TEST_F(RecordTest, PushedPositionGoesWhenNoCallFollows)
{
    auto vm = recordMachine();
    StackOps& stack = vm->getStackOps();
    stack.pushInt(42);
    {
        // The stack holds 42, the integer 1 and one Position object, which makes size 3. No call
        // follows, so the destructor removes both pushed arguments.
        Qelsub sub(vm.get(), nullptr);
        sub.pushInt(1);
        EXPECT_TRUE(sub.pushPosition(sampleFrame()));
        EXPECT_EQ(stack.size(), 3u);
    }
    ASSERT_EQ(stack.size(), 1u);

    // A push after a call counts as a new argument list: it goes as well.
    {
        Qelsub sub(vm.get(), nullptr);
        // Qelsub leaves the result on the stack, so the 7 is popped by hand before the next push.
        ASSERT_TRUE(sub.call("seven"));
        EXPECT_EQ(stack.popInt(), 7);
        EXPECT_TRUE(sub.pushPosition(sampleFrame()));
        EXPECT_FALSE(sub.succeeded());
    }
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.popInt(), 42);
}

TEST_F(RecordTest, PositionThatCannotBeMadeIsNoArgument)
{
    CodeBuilder builder("tests/NoPoint.vmf");
    addRecordClasses(builder, false);
    VmClass& caller = builder.addClass("Caller");
    builder.finish();
    auto vm = machineFor(caller);

    Qelsub sub(vm.get(), nullptr);
    // addRecordClasses with false builds no Point class, so pushPosition fails and leaves nothing
    // on the stack.
    EXPECT_FALSE(sub.pushPosition(sampleFrame()));
    EXPECT_EQ(vm->getStackOps().size(), 0u);
}
