// Cone, Box, Line, VisualProperties and EntityDescription records on the stack.

#include <gtest/gtest.h>

#include <functional>

#include "LogCapture.h"
#include "RecordFixture.h"

namespace {

// Builds the further record classes into the fixture's builder and fills objects member by member
// on the stack.
class MoreRecordsTest : public RecordTest {
protected:
    // The further record classes; Cone with only `coneMembers` of its members.
    std::unique_ptr<VirtualMachine> machine(int coneMembers = 4)
    {
        // Point is made first and its id is kept, because Box, Line and EntityDescription name it
        // as a member type.
        const auto pointID = static_cast<int16_t>(floatClass(mBuilder, "Point", {"x", "y", "z"}).getID());
        VmClass& color = floatClass(mBuilder, "Color", {"r", "g", "b", "a"});
        VmClass& cone = mBuilder.addClass("Cone");
        const char* coneNames[] = {"angle", "direction", "range", "points"};
        // Members are angle, direction, range and points, and only points (index 3) is an integer.
        // A coneMembers of 2 keeps just angle and direction.
        for (int i = 0; i < coneMembers; ++i)
            mBuilder.addField(cone, coneNames[i], i == 3 ? VMINT : VMFLOAT);
        VmClass& box = mBuilder.addClass("Box");
        mBuilder.addField(box, "p1", pointID);
        mBuilder.addField(box, "p2", pointID);
        VmClass& line = mBuilder.addClass("Line");
        mBuilder.addField(line, "p1", pointID);
        mBuilder.addField(line, "p2", pointID);
        mBuilder.addField(line, "width", VMINT);
        VmClass& vp = mBuilder.addClass("VisualProperties");
        mBuilder.addField(vp, "c1", color.getID());
        mBuilder.addField(vp, "c2", color.getID());
        mBuilder.addField(vp, "mode", VMINT);
        mBuilder.addField(vp, "time", VMFLOAT);
        VmClass& ed = mBuilder.addClass("EntityDescription");
        mBuilder.addField(ed, "id", VMINT);
        mBuilder.addField(ed, "pos", pointID);
        // The five flags follow id and pos, so they sit at members 2 to 6, where the push test
        // reads them.
        for (const char* flag : {"vehicle", "projectile", "arena", "team", "valid"})
            mBuilder.addField(ed, flag, VMINT);
        VmClass& caller = mBuilder.addClass("Caller");
        mBuilder.finish();
        return machineFor(caller);
    }

    // A new object of the class on the stack with its float or int members set.
    void object(StackOps& stack, const char* cls, std::initializer_list<float> floats)
    {
        ASSERT_TRUE(stack.pushNewObject(cls));
        // Floats go into members from 0 upwards in list order. Members past the list are left as
        // the new object holds them.
        int32_t i = 0;
        for (float f : floats)
            stack.top()[i++].setFloat(f);
    }
    // Stores the value on top into member i of the object below it.
    void store(StackOps& stack, int32_t i)
    {
        VmData value;
        // The value is popped first, so top() then names the object below it, into whose member i
        // the value is written.
        stack.popData(value);
        stack.top()[i] = value;
    }
};

} // namespace

TEST_F(MoreRecordsTest, BoxTakesXAndYOfItsCornersAndPushesBackAsPoints)
{
    auto vm = machine();
    StackOps& stack = vm->getStackOps();
    StackOpsX ops(stack);
    // The Box goes first, so each Point made afterwards is stored into it and popped, which leaves
    // only the Box.
    ASSERT_TRUE(stack.pushNewObject("Box"));
    object(stack, "Point", {1, 2, 5});
    store(stack, 0);
    object(stack, "Point", {3, 4, 6});
    store(stack, 1);
    // The corners' z values (5 and 6) are dropped, so both points come back with z 0.
    const Line2D box = ops.popBox2D();
    EXPECT_EQ(box.p1, math::Point(1, 2, 0));
    EXPECT_EQ(box.p2, math::Point(3, 4, 0));
    EXPECT_EQ(box.value, 1);
    EXPECT_EQ(stack.size(), 0u);

    // The push builds a new Box whose two members are new Point objects, so member 1 has y 4.
    ops.pushBox2D(box);
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.top().getClassName(), "Box");
    EXPECT_EQ(stack.top()[1].getClassName(), "Point");
    EXPECT_FLOAT_EQ(stack.top()[1][1].getFloat(), 4.0f);
    stack.pop();

    // A corner left null is logged and gives the default box; nothing else is read.
    ASSERT_TRUE(stack.pushNewObject("Box"));
    LogCapture log;
    const Line2D fallback = ops.popBox2D();
    EXPECT_EQ(fallback.p1, math::Point());
    EXPECT_EQ(fallback.p2, math::Point());
    EXPECT_TRUE(log.contains("StackOpsX::popBox2D(): Member 0 of the Box isn't a Point.\n"));
    EXPECT_EQ(stack.size(), 0u);
}

TEST_F(MoreRecordsTest, WrongValuesGiveDefaultRecordsAndTheirLines)
{
    auto vm = machine();
    StackOps& stack = vm->getStackOps();
    StackOpsX ops(stack);
    {
        // An integer for a Cone: the type line and the cone's line, both with -1.
        stack.pushInt(4);
        // The "ew" filter lets the getClassID warning reach the log. It goes back to "e" right
        // after the pop.
        ErrorLog::setFilter("ew"); // the type warning too
        LogCapture log;
        const Cone2D cone = ops.popCone2D();
        ErrorLog::setFilter("e");
        EXPECT_TRUE(log.contains("VmType::getClassID: mTypeID is not a valid class id (-1).\n")) << log.text();
        EXPECT_TRUE(log.contains("StackOpsX::popCone2D(): VmData on mStack isn't even a class (type id is -1)!\n"));
        EXPECT_EQ(cone.spreadAngle, 45.0f);
        EXPECT_EQ(cone.direction, 0.0f);
        EXPECT_EQ(cone.range, 1.0f);
        EXPECT_EQ(cone.numPoints, 3);
    }
    struct Case {
        const char* cls;
        std::function<void()> pop;
        const char* line;
    };
    // Each case pushes an object of one record class and pops it as another. The log names both
    // the wanted and the actual class, and the object is removed either way.
    const Case cases[] = {
        {"Box", [&] { ops.popLine(); }, "StackOpsX::popLine(): Class on mStack ain't a line, it's a Box.\n"},
        {"Line", [&] { ops.popBox2D(); }, "StackOpsX::popBox2D(): Class on mStack ain't a Box, it's a Line.\n"},
        {"Line", [&] { ops.popCone2D(); }, "StackOpsX::popCone2D(): Class on mStack ain't a cone, it's a Line.\n"},
        {"Cone", [&] { ops.popVisualProperties(); },
         "StackOpsX::popVisualProperties(): Class on mStack ain't a VisualProperties, it's a Cone.\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(stack.pushNewObject(c.cls));
        LogCapture log;
        c.pop();
        EXPECT_TRUE(log.contains(c.line)) << c.line;
        EXPECT_EQ(stack.size(), 0u);
    }
}

TEST_F(MoreRecordsTest, ConeCountsAreCheckedAndLinesReadInOrder)
{
    auto vm = machine();
    StackOps& stack = vm->getStackOps();
    StackOpsX ops(stack);
    struct Case {
        bool asFloat;
        int32_t count;
        int32_t expected;
        const char* line;
    };
    // A count of 12 passes unchanged and 100000 is cut to 360. A float in the integer member fails
    // the cast and gives the default of 3 points.
    const Case cases[] = {{false, 12, 12, nullptr},
                          {false, 100000, 360, "StackOpsX::popCone2D(): 100000 points asked, cut to 360.\n"},
                          {true, 0, 3, "Bad operator cast to integer in VmData.cpp\n"}};
    for (const Case& c : cases) {
        // The same angle, direction and range are used in every case, so only the count member
        // differs, and each pop empties the stack again.
        object(stack, "Cone", {30, 90, 5});
        if (c.asFloat)
            stack.top()[3].setFloat(3.0f);
        else
            stack.top()[3].setInt(c.count);
        LogCapture log;
        const Cone2D cone = ops.popCone2D();
        EXPECT_EQ(cone.spreadAngle, 30.0f);
        EXPECT_EQ(cone.direction, 90.0f);
        EXPECT_EQ(cone.range, 5.0f);
        EXPECT_EQ(cone.numPoints, c.expected);
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line)) << c.line;
        }
    }

    ASSERT_TRUE(stack.pushNewObject("Line"));
    object(stack, "Point", {1, 2, 3});
    store(stack, 0);
    object(stack, "Point", {4, 5, 6});
    store(stack, 1);
    // Line's width (member 2) becomes line.value. Unlike Box, both points keep their z.
    stack.top()[2].setInt(7);
    const Line2D line = ops.popLine();
    EXPECT_EQ(line.p1, math::Point(1, 2, 3));
    EXPECT_EQ(line.p2, math::Point(4, 5, 6));
    EXPECT_EQ(line.value, 7);
}

TEST_F(MoreRecordsTest, ShortConeClassIsLoggedNotReadPastItsMembers)
{
    // With only two Cone members the pop finds too few, falls back to 3 points and reads neither
    // range nor points.
    auto vm = machine(2);
    StackOps& stack = vm->getStackOps();
    StackOpsX ops(stack);
    object(stack, "Cone", {10, 20});
    LogCapture log;
    EXPECT_EQ(ops.popCone2D().numPoints, 3);
    EXPECT_TRUE(log.contains("StackOpsX::popCone2D(): The Cone has fewer than 4 members.\n"));
    EXPECT_EQ(stack.size(), 0u);
}

TEST_F(MoreRecordsTest, VisualPropertiesWithoutAColourGetOpaqueBlack)
{
    auto vm = machine();
    StackOps& stack = vm->getStackOps();
    StackOpsX ops(stack);
    // c1 is never set and c2 gets a Color. The expectations show that c1 becomes opaque black,
    // that c2's green of 1.0f comes out as 255, and that runningTime is 0.
    ASSERT_TRUE(stack.pushNewObject("VisualProperties"));
    object(stack, "Color", {0.0f, 1.0f, 0.5f, 1.0f});
    store(stack, 1);
    stack.top()[2].setInt(2);
    stack.top()[3].setFloat(1.5f);
    LogCapture log;
    const VisualProperties p = ops.popVisualProperties();
    EXPECT_TRUE(log.contains("StackOpsX::popVisualProperties(): Couldn't get color off stack.\n"));
    EXPECT_EQ(p.color1.getRed(), 0);
    EXPECT_EQ(p.color1.getAlpha(), 255);
    EXPECT_EQ(p.color2.getGreen(), 255);
    EXPECT_EQ(p.color2.getRed(), 0);
    EXPECT_EQ(p.fadeMode, 2);
    EXPECT_EQ(p.fadeTime, 1.5f);
    EXPECT_EQ(p.runningTime, 0.0f);
}

TEST_F(MoreRecordsTest, EntityDescriptionPushLeavesOneFilledObject)
{
    auto vm = machine();
    StackOps& stack = vm->getStackOps();
    StackOpsX ops(stack);
    // Only id, position, isVehicle and valid are set. The remaining flags must come out 0 in the
    // pushed object.
    EntityDescription d;
    d.objectID = 17;
    d.position = math::Point(1, 2, 3);
    d.isVehicle = 1;
    d.valid = 1;
    ops.pushEntityDescription(d);
    ASSERT_EQ(stack.size(), 1u);
    const VmData& top = stack.top();
    EXPECT_EQ(top.getClassName(), "EntityDescription");
    EXPECT_EQ(top[0].getInt(), 17);
    EXPECT_FLOAT_EQ(top[1][2].getFloat(), 3.0f);
    // The flags are in member order: vehicle, projectile, arena, team, valid.
    const int32_t flags[] = {1, 0, 0, 0, 1};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(top[2 + i].getInt(), flags[i]) << i;
}
