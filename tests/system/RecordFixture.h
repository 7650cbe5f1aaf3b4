#pragma once
// The script record classes built in memory, with a caller class whose methods take and
// return records, all in one code object.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "util/math/CoordFrame.h"
#include "vm/StackOpsX.h"
#include "vm/run/RunFixture.h"

// A frame whose up direction survives CoordFrame's construction unchanged.
inline CoordFrame sampleFrame()
{
    CoordFrame frame;
    frame.position = math::Point(1.5f, -2.0f, 3.25f);
    frame.forward = math::Vector(0.0f, -1.0f, 0.0f);
    frame.up = math::Vector(1.0f, 0.0f, 0.0f);
    return frame;
}

inline void expectFrame(const CoordFrame& actual, const CoordFrame& expected)
{
    EXPECT_EQ(actual.position, expected.position);
    EXPECT_EQ(actual.forward, expected.forward);
    EXPECT_EQ(actual.up, expected.up);
}

class RecordTest : public RunTest {
protected:
    // A class of the given members, all floats.
    VmClass& floatClass(CodeBuilder& builder, const std::string& name,
                        std::initializer_list<const char*> members)
    {
        VmClass& cls = builder.addClass(name);
        for (const char* member : members)
            builder.addField(cls, member, VMFLOAT);
        return cls;
    }

    // Point, Vector and Position as the game's scripts declare them; without Point when asked.
    void addRecordClasses(CodeBuilder& builder, bool withPoint = true)
    {
        VmClass* point = withPoint ? &floatClass(builder, "Point", {"x", "y", "z"}) : nullptr;
        VmClass& vector = floatClass(builder, "Vector", {"x", "y", "z"});
        VmClass& position = builder.addClass("Position");
        builder.addField(position, "location", point != nullptr ? point->getID() : vector.getID());
        builder.addField(position, "forward", vector.getID());
        builder.addField(position, "up", vector.getID());
    }

    // The record classes, some wrongly shaped look-alikes, and "Caller" as the machine's class.
    std::unique_ptr<VirtualMachine> recordMachine(const SystemFunctionTable* natives = nullptr)
    {
        addRecordClasses(mBuilder);
        floatClass(mBuilder, "Swapped", {"y", "x", "z"});
        floatClass(mBuilder, "NoZ", {"x", "y"});
        floatClass(mBuilder, "Longer", {"x", "y", "z", "w"});
        VmClass& intX = mBuilder.addClass("IntX");
        mBuilder.addField(intX, "x", VMINT);
        mBuilder.addField(intX, "y", VMFLOAT);
        mBuilder.addField(intX, "z", VMFLOAT);

        using namespace op;
        VmClass& caller = mBuilder.addClass("Caller");
        mBuilder.addMethod(caller, "identity", {SETFRAME, RETURN});
        mBuilder.addMethod(caller, "locationOf", {SETFRAME, GETOFIELD, 0, 0, RETURN});
        mBuilder.addMethod(caller, "upOf", {SETFRAME, GETOFIELD, 2, 0, RETURN});
        mBuilder.addMethod(caller, "forwardY", {SETFRAME, GETOFIELD, 1, 0, GETFFIELD, 1, 0, RETURN});
        mBuilder.addMethod(caller, "seven", {SETFRAME, BIPUSH, 7, RETURN});
        mBuilder.addMethod(caller, "native0", {SETFRAME, GETFRAME, INVOKENATIVE, 0, RETURN});
        if (natives != nullptr)
            caller.setVTable(natives);
        mBuilder.finish();
        return machineFor(caller);
    }
};
