// Record pops and pushes on a machine's operand stack.

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "LogCapture.h"
#include "RecordFixture.h"
#include "vm/VmException.h"

TEST_F(RecordTest, ForwardingOperationsPassToTheStack)
{
    auto vm = recordMachine();
    StackOpsX ops(vm->getStackOps());
    // Values are pushed bottom to top as text, 2.5, true, -3, false. The pops then run in reverse
    // order.
    ops.pushString("text");
    ops.pushFloat(2.5f);
    ops.pushBool(true);
    ops.pushInt(-3);
    ops.pushBool(false);
    EXPECT_EQ(vm->getStackOps().top().getInt(), 0); // false goes as the integer 0
    EXPECT_FALSE(ops.popBool());
    EXPECT_EQ(ops.popInt(), -3);
    // true was stored as the integer 1.
    EXPECT_EQ(vm->getStackOps().top().getInt(), 1);
    ops.pushInt(5);
    EXPECT_TRUE(ops.popBool()); // any nonzero integer
    EXPECT_TRUE(ops.popBool());
    EXPECT_FLOAT_EQ(ops.popFloat(), 2.5f);
    // The string comes back as raw VmData rather than a converted value.
    const VmData text = ops.popData();
    EXPECT_STREQ(text.c_str(), "text");
    ops.pushInt(1);
    // popDiscard drops the 1 without reading it, which leaves the stack empty.
    ops.popDiscard();
    EXPECT_EQ(vm->getStackOps().size(), 0u);
}

TEST_F(RecordTest, PushPositionLeavesOneObjectThatPopsBackAsTheFrame)
{
    auto vm = recordMachine();
    StackOpsX ops(vm->getStackOps());
    const CoordFrame frame = sampleFrame();
    // The 99 beneath shows that the push adds exactly one object and the pop removes only that
    // object.
    ops.pushInt(99);
    ASSERT_TRUE(ops.pushPosition(frame));
    ASSERT_EQ(vm->getStackOps().size(), 2u);

    const VmData& position = vm->getStackOps().top();
    EXPECT_EQ(position.getClassName(), "Position");
    EXPECT_EQ(position[0].getClassName(), "Point");
    EXPECT_EQ(position[1].getClassName(), "Vector");
    EXPECT_EQ(position[2].getClassName(), "Vector");
    // Member 2 holds up, whose x is 1.0f in sampleFrame.
    EXPECT_FLOAT_EQ(position[2][0].getFloat(), 1.0f);

    // sampleFrame's up survives CoordFrame unchanged, so all three parts can be compared exactly
    // after the round trip.
    expectFrame(ops.popPosition(), frame);
    EXPECT_EQ(ops.popInt(), 99);
}

TEST_F(RecordTest, PointAndVectorPushesAndPops)
{
    auto vm = recordMachine();
    StackOpsX ops(vm->getStackOps());
    ASSERT_TRUE(ops.pushPoint(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(vm->getStackOps().top().getClassName(), "Point");
    EXPECT_EQ(ops.popPoint(), math::Point(1.0f, 2.0f, 3.0f));

    // Any object of the shape will do: a Vector where a Point is asked and the reverse.
    ASSERT_TRUE(ops.pushVector(math::Vector(-1.0f, 0.5f, 4.0f)));
    EXPECT_EQ(vm->getStackOps().top().getClassName(), "Vector");
    // The pop checks the members' shape, not the class name.
    EXPECT_EQ(ops.popPoint(), math::Point(-1.0f, 0.5f, 4.0f));
    ASSERT_TRUE(ops.pushPoint(math::Point(7.0f, 8.0f, 9.0f)));
    EXPECT_EQ(ops.popVector(), math::Vector(7.0f, 8.0f, 9.0f));

    // Further members after x, y, z are no obstacle.
    ASSERT_TRUE(vm->getStackOps().pushNewObject("Longer"));
    // The members of a new Longer object read as zero, and the extra w is ignored.
    EXPECT_EQ(ops.popPoint(), math::Point(0.0f, 0.0f, 0.0f));

    // A member holding an integer is logged and its bits are taken as they are.
    ASSERT_TRUE(ops.pushPoint(0.0f, 2.0f, 3.0f));
    vm->getStackOps().top()[0].setInt(0x3f800000);
    LogCapture log;
    // The expected Point is what the integer's bits give when they are taken as a float.
    EXPECT_EQ(ops.popPoint(), math::Point(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(log.contains("Bad operator cast to float in VmData.cpp\n"));
    EXPECT_EQ(vm->getStackOps().size(), 0u);
}

TEST_F(RecordTest, PointPopOfAWrongShapeRaisesWithTheCondition)
{
    auto vm = recordMachine();
    StackOps& stack = vm->getStackOps();
    // The name is captured by value, so each returned pusher keeps its own class name.
    const auto object = [&stack](const char* name) {
        return [&stack, name] { ASSERT_TRUE(stack.pushNewObject(name)); };
    };
    struct Case {
        const char* what;
        std::function<void()> push;
        bool internal; // VmInternalError, else VmInvalidType
        const char* condition;
    };
    // Non-objects fail the object check. IntX fails the x type and NoZ fails the z type. Position
    // has no x member and fails that same check. Swapped has a float x in the wrong place and
    // raises an internal error instead.
    const Case cases[] = {
        {"int", [&stack] { stack.pushInt(5); }, false, "pointData.isObject()"},
        {"null", [&stack] { stack.pushData(VmData()); }, false, "pointData.isObject()"},
        {"string", [&stack] { stack.pushString("x"); }, false, "pointData.isObject()"},
        {"int x", object("IntX"), false, "pointClass->getFieldType(xIndex) == VMFLOAT"},
        {"no z", object("NoZ"), false, "pointClass->getFieldType(zIndex) == VMFLOAT"},
        {"no members", object("Position"), false, "pointClass->getFieldType(xIndex) == VMFLOAT"},
        {"swapped", object("Swapped"), true, "xIndex == 0"},
    };
    for (const Case& c : cases) {
        for (const bool asVector : {false, true}) {
            // The 42 goes under every record, once for the Point pop and once for the Vector pop.
            stack.pushInt(42);
            c.push();
            try {
                StackOpsX ops(stack);
                if (asVector)
                    ops.popVector();
                else
                    ops.popPoint();
                ADD_FAILURE() << c.what << ": no exception";
            } catch (const VmException& e) {
                const bool internal = dynamic_cast<const VmInternalError*>(&e) != nullptr;
                const bool invalid = dynamic_cast<const VmInvalidType*>(&e) != nullptr;
                EXPECT_TRUE(c.internal ? internal : invalid) << c.what;
                const std::string message = e.getMessage();
                // The message carries the failing condition in single quotes.
                EXPECT_NE(message.find(std::string("'") + c.condition + "'"), std::string::npos)
                    << c.what << ": " << message;
            }
            // Exactly the record went, whatever happened.
            ASSERT_EQ(stack.size(), 1u) << c.what;
            EXPECT_EQ(stack.popInt(), 42) << c.what;
        }
    }
}

TEST_F(RecordTest, PointPopOfAWrongShapeInANativeEndsOnlyThatRun)
{
    // Entry 0 is reached through native0's INVOKENATIVE 0. popDiscard drops `this`, and the sum is
    // pushed as the answer.
    static const SystemFunctionTable natives = {
        {"sumOf", "", "", "",
         [](VirtualMachine& vm) {
             StackOpsX ops(vm.getStackOps());
             ops.popDiscard();
             const math::Point p = ops.popPoint();
             ops.pushFloat(p.x + p.y + p.z);
         },
         0},
    };
    auto vm = recordMachine(&natives);
    StackOps& stack = vm->getStackOps();

    ASSERT_TRUE(StackOpsX(stack).pushPoint(1.0f, 2.0f, 4.0f));
    // 1 + 2 + 4 gives 7.
    ASSERT_EQ(vm->callMethod("native0", 0, nullptr), EXIT_RANUNTILRETURN);
    EXPECT_FLOAT_EQ(stack.popFloat(), 7.0f);

    ASSERT_TRUE(stack.pushNewObject("Swapped"));
    // The pop inside the native throws. The machine ends that run with EXIT_ABORT, counts one
    // abort with the condition in its text, and leaves the stack empty.
    EXPECT_EQ(vm->callMethod("native0", 0, nullptr), EXIT_ABORT);
    EXPECT_EQ(AbortCount::count(), 1);
    EXPECT_NE(AbortCount::lastText().find("xIndex == 0"), std::string::npos) << AbortCount::lastText();
    EXPECT_EQ(stack.size(), 0u);
}

TEST_F(RecordTest, PositionPopOfAWrongValueLogsAndGivesTheDefaultFrame)
{
    auto vm = recordMachine();
    StackOps& stack = vm->getStackOps();
    // Every failed pop below must give exactly these default values.
    const CoordFrame defaults;
    EXPECT_EQ(defaults.position, math::Point(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(defaults.forward, math::Vector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(defaults.up, math::Vector(0.0f, 0.0f, 1.0f));

    struct Case {
        const char* what;
        std::function<void()> push;
        std::vector<std::string> lines;
    };
    // An integer has type id -1 and a null VmData has 0. A Point is a class but the wrong one. A
    // new Position has unset members, and the last case puts an integer into member 2.
    const Case cases[] = {
        {"int", [&stack] { stack.pushInt(3); },
         {"VmType::getClassID: mTypeID is not a valid class id (-1).\n",
          "StackOpsX::popPosition(): VmData on mStack isn't even a class (type id is -1)!\n"}},
        {"null", [&stack] { stack.pushData(VmData()); },
         {"StackOpsX::popPosition(): VmData on mStack isn't even a class (type id is 0)!\n"}},
        {"point", [&stack] { ASSERT_TRUE(StackOpsX(stack).pushPoint(1.0f, 2.0f, 3.0f)); },
         {"StackOpsX::popPosition(): Class on mStack ain't a position, it's a Point.\n"}},
        // Made without its members (no init fills them).
        {"empty position", [&stack] { ASSERT_TRUE(stack.pushNewObject("Position")); },
         {"StackOpsX::popPosition(): Member 0 of the position isn't a Point or Vector.\n"}},
        {"int member",
         [&stack] {
             ASSERT_TRUE(StackOpsX(stack).pushPosition(sampleFrame()));
             stack.top()[2].setInt(4);
         },
         {"StackOpsX::popPosition(): Member 2 of the position isn't a Point or Vector.\n"}},
    };
    // The filter lets the getClassID warning through for the int case. It goes back to "e" after
    // the loop.
    ErrorLog::setFilter("ew"); // the type warning too
    for (const Case& c : cases) {
        stack.pushInt(42);
        c.push();
        LogCapture log;
        // Whatever the failure, only the pushed value goes and the 42 stays.
        expectFrame(StackOpsX(stack).popPosition(), defaults);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(log.contains(line)) << c.what << ": " << line << "\n" << log.text();
        ASSERT_EQ(stack.size(), 1u) << c.what;
        EXPECT_EQ(stack.popInt(), 42) << c.what;
    }
    ErrorLog::setFilter("e");
}

TEST_F(RecordTest, PushesThatCannotMakeTheirObjectLeaveTheStackAsItWas)
{
    // Without a Point class the Position cannot get its location.
    CodeBuilder builder("tests/NoPoint.vmf");
    // No Point class exists, and Position's location is typed as Vector.
    addRecordClasses(builder, false);
    VmClass& caller = builder.addClass("Caller");
    builder.finish();
    auto vm = machineFor(caller);
    StackOps& stack = vm->getStackOps();
    StackOpsX ops(stack);

    stack.pushInt(42);
    LogCapture log;
    // pushPoint and pushPosition both fail, log the missing class and leave the 42 alone.
    // pushVector still works because Vector exists.
    EXPECT_FALSE(ops.pushPoint(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(ops.pushPosition(sampleFrame()));
    EXPECT_TRUE(log.contains("Couldn't find class"));
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_TRUE(ops.pushVector(math::Vector(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(stack.size(), 2u);
}
