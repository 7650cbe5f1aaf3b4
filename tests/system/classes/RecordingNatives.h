/*
 * Builds a native registry for tests. It copies the real function tables for access specifiers
 * 0x002 through 0x100 and puts the recorders below in place of the listed natives by name.
 * getFunctionTable maps whatever table the real registry picks to the copy at the same index.
 * RecordingTest installs one shared instance into VmCodeManager before each test and puts
 * SystemObject back afterwards. Tests then compare the lines in recordedCalls().
 */
#pragma once
// The real native tables with natives that the bases call replaced by recorders (the
// layout natives stay real), for classes loaded while it is the machines' registry. Each recorder pops its arguments as
// the real native does, notes one line and pushes a plain result.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "QelClasses.h"
#include "system/SystemObject.h"
#include "util/math/CoordFrame.h"
#include "vm/Qelfunc.h"
#include "vm/StackOpsX.h"
#include "vm/VirtualMachine.h"

namespace qeltest {

// A function-local static, so every recorder and test in the process shares one list. It survives
// from test to test, which is why SetUp clears it.
inline std::vector<std::string>& recordedCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Uses %g, so 1.0f gives "1", 0.5f gives "0.5" and 1234567.0f gives "1.23457e+06". Any %g output
// of a double fits in 32 bytes.
inline std::string number(float f)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(f));
    return text;
}

namespace recorders {

// The event an EventBinding describes, read through its getters.
inline std::string eventOf(VirtualMachine& vm, VmData binding)
{
    // Each getter is called on the binding through Qelfunc with a typed default. The line then
    // reads like "A>B to C [s] 3 0.5".
    const auto text = [&](const char* method) {
        return Qelfunc<std::string>(&vm, &binding, method, std::string("?")).result();
    };
    return text("getSourceEventName") + ">" + text("getEventName") + " to " + text("getTargetName") + " [" +
           text("getSData") + "] " + std::to_string(Qelfunc<int32_t>(&vm, &binding, "getIData", -1).result()) +
           " " + number(Qelfunc<float>(&vm, &binding, "getFData", -1.0f).result());
}

inline void sendEvent(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    // Only the binding is kept and nothing is pushed back.
    recordedCalls().push_back("sendEvent " + eventOf(vm, ops.popData()));
}

inline void display(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    // Text is popped before colour, so a call recorded as "display hi 3" had the string nearer the
    // top of the stack.
    const std::string text = ops.popString();
    const int32_t colour = ops.popInt();
    recordedCalls().push_back("display " + text + " " + std::to_string(colour));
}

inline void getComponent(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    const std::string name = ops.popString();
    recordedCalls().push_back("getComponent " + name);
    // On success this recorder pushes nothing itself. On failure an empty VmData is pushed in its
    // place.
    if (!vm.initWithAnySystemObject(name, "PhysicalComponentSystemObject LogicalComponentSystemObject"))
        ops.pushData(VmData());
}

inline void placePhysicalComponent(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    const VmData part = ops.popData();
    const float x = ops.popFloat();
    const float y = ops.popFloat();
    const int32_t facing = ops.popInt();
    // For example, "place Wheel 1.5 -2 3": the part's class name, then x, y and facing.
    recordedCalls().push_back("place " + part.getClassName() + " " + number(x) + " " + number(y) + " " +
                              std::to_string(facing));
    ops.pushBool(true);
}

// The weapon natives: the weapon's class, and the projectile's or the host's ID.
inline void registerSlowProjectile(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    const VmData weapon = ops.popData();
    const VmData projectile = ops.popData();
    recordedCalls().push_back("registerSlowProjectile " + weapon.getClassName() + " " + projectile.getClassName());
}

inline void fireSlowProjectile(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    const VmData weapon = ops.popData();
    const int32_t host = ops.popInt();
    // Nothing is pushed for either weapon native.
    recordedCalls().push_back("fireSlowProjectile " + weapon.getClassName() + " " + std::to_string(host));
}

inline void setObjectPosition(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    // Each pop is a statement of its own because the operands of the string concatenation have no
    // fixed evaluation order. Popping inside it could read id and point in either order.
    const int32_t id = ops.popInt();
    const math::Point p = ops.popPoint();
    recordedCalls().push_back("setObjectPosition " + std::to_string(id) + " " + number(p.x) + " " + number(p.y) +
                              " " + number(p.z));
    ops.pushBool(true);
}

inline void setObjectOrientation(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    const int32_t id = ops.popInt();
    const float degrees = ops.popFloat();
    recordedCalls().push_back("setObjectOrientation " + std::to_string(id) + " " + number(degrees));
    ops.pushBool(true);
}

// Every object stands at (1, 2, 3), turned 90 degrees.
inline void getObjectPosition(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    // The object ID is popped only to keep the stack balanced; every ID gets the same answer.
    ops.popInt();
    ops.pushPoint(1.0f, 2.0f, 3.0f);
}

inline void getObjectOrientation(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    ops.popInt();
    ops.pushFloat(90.0f);
}

inline void setCameraPosition(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    const math::Point eye = ops.popPoint();
    const math::Point at = ops.popPoint();
    // Rounded to hundredths: the eye comes from a sine and a cosine.
    const auto r = [](float f) { return number(static_cast<float>(static_cast<int>(f * 100.0f + (f < 0 ? -0.5f : 0.5f))) / 100.0f); };
    recordedCalls().push_back("setCameraPosition " + r(eye.x) + " " + r(eye.y) + " " + r(eye.z) + " at " +
                              r(at.x) + " " + r(at.y) + " " + r(at.z));
}

// The particle natives: system 7 is made; each description is recorded as given.
inline void createParticleSystem(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    recordedCalls().push_back("createParticleSystem");
    ops.pushInt(7);
}

// Shared by the four setters below. It pops the system ID and then the description and returns
// them as, for example, "7 spark". None of the four pushes a result.
inline std::string systemAndText(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    const int32_t ps = ops.popInt();
    return std::to_string(ps) + " " + ops.popString();
}
inline void setGenerator(VirtualMachine& vm) { recordedCalls().push_back("setGenerator " + systemAndText(vm)); }
inline void setDrawer(VirtualMachine& vm) { recordedCalls().push_back("setDrawer " + systemAndText(vm)); }
inline void setMover(VirtualMachine& vm) { recordedCalls().push_back("setMover " + systemAndText(vm)); }
inline void setKiller(VirtualMachine& vm) { recordedCalls().push_back("setKiller " + systemAndText(vm)); }

inline void particlesSetTemporary(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    const int32_t ps = ops.popInt();
    // std::to_string of the bool writes "1" or "0".
    recordedCalls().push_back("particlesSetTemporary " + std::to_string(ps) + " " + std::to_string(ops.popBool()));
}

inline void particlesSetLifetime(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    const int32_t ps = ops.popInt();
    recordedCalls().push_back("particlesSetLifetime " + std::to_string(ps) + " " + number(ops.popFloat()));
}

inline void particlesAttachToIDWithOffset(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    const int32_t ps = ops.popInt();
    const int32_t id = ops.popInt();
    const CoordFrame offset = ops.popPosition();
    // Only the offset's z is recorded; the rest of the frame is popped and dropped.
    recordedCalls().push_back("particlesAttachToIDWithOffset " + std::to_string(ps) + " " + std::to_string(id) +
                              " " + number(offset.position.z));
}

inline void particlesSetSourcePosition(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    const int32_t ps = ops.popInt();
    const CoordFrame at = ops.popPosition();
    // Only the position's x is recorded.
    recordedCalls().push_back("particlesSetSourcePosition " + std::to_string(ps) + " " + number(at.position.x));
}

inline void particlesTurnOn(VirtualMachine& vm)
{
    StackOpsX ops(vm.getStackOps());
    ops.popDiscard();
    recordedCalls().push_back("particlesTurnOn " + std::to_string(ops.popInt()));
}

} // namespace recorders

class RecordingNatives : public NativeRegistry {
public:
    RecordingNatives()
    {
        // A name that matches no function in a table leaves that table unchanged. Every function
        // carrying a listed name gets the recorder.
        const std::pair<const char*, SystemFunction::Handler> replaced[] = {
            {"sendEvent", recorders::sendEvent},
            {"display", recorders::display},
            {"getComponent", recorders::getComponent},
            {"placePhysicalComponent", recorders::placePhysicalComponent},
            {"registerSlowProjectile", recorders::registerSlowProjectile},
            {"fireSlowProjectile", recorders::fireSlowProjectile},
            {"setObjectPosition", recorders::setObjectPosition},
            {"setObjectOrientation", recorders::setObjectOrientation},
            {"getObjectPosition", recorders::getObjectPosition},
            {"getObjectOrientation", recorders::getObjectOrientation},
            {"setCameraPosition", recorders::setCameraPosition},
            {"createParticleSystem", recorders::createParticleSystem},
            {"setGenerator", recorders::setGenerator},
            {"setDrawer", recorders::setDrawer},
            {"setMover", recorders::setMover},
            {"setKiller", recorders::setKiller},
            {"particlesSetTemporary", recorders::particlesSetTemporary},
            {"particlesSetLifetime", recorders::particlesSetLifetime},
            {"particlesAttachToIDWithOffset", recorders::particlesAttachToIDWithOffset},
            {"particlesSetSourcePosition", recorders::particlesSetSourcePosition},
            {"particlesTurnOn", recorders::particlesTurnOn},
        };
        // The bits are 0x002, 0x004, …, 0x100, which makes eight tables. mTables[i] is the copy
        // for bit 0x002 << i, an order that getFunctionTable relies on.
        for (uint32_t bit = 0x002; bit <= 0x100; bit <<= 1) {
            auto table = std::make_unique<SystemFunctionTable>(*real().getFunctionTable(bit));
            for (SystemFunction& function : *table)
                for (const auto& [name, handler] : replaced)
                    if (function.name == name)
                        function.handler = handler;
            mTables.push_back(std::move(table));
        }
    }
    bool isNativeBaseClass(const std::string& name) const override { return real().isNativeBaseClass(name); }
    uint32_t accessSpecifierForClass(const std::string& name) const override
    {
        return real().accessSpecifierForClass(name);
    }
    // Matches by pointer identity. Whatever specifier is asked for, the real registry chooses the
    // table, and the copy at the same index comes back. For example, if it returns the table of
    // 0x008, the loop stops at i = 2. A table that no single bit yields gives nullptr.
    const SystemFunctionTable* getFunctionTable(uint32_t accessSpecifier) const override
    {
        const SystemFunctionTable* table = real().getFunctionTable(accessSpecifier);
        for (uint32_t bit = 0x002, i = 0; bit <= 0x100; bit <<= 1, ++i)
            if (table == real().getFunctionTable(bit))
                return mTables[i].get();
        return nullptr;
    }

private:
    static const SystemObject& real() { return *SystemObject::getInstance(); }
    std::vector<std::unique_ptr<SystemFunctionTable>> mTables;
};

// A test on the compiled classes with the recorders as the machines' registry; the real
// registry comes back after each test.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT failure ends SetUp, and googletest then skips the test body, so no test runs
        // on classes that failed to compile.
        for (const auto& [name, errors] : compiledClasses())
            ASSERT_EQ(errors, "") << name;
        static const RecordingNatives recording; // bound classes keep its tables
        VmCodeManager::getInstance()->setNativeRegistry(&recording);
        // Cleared after the registry switch so each test sees only its own calls.
        recordedCalls().clear();
    }
    void TearDown() override { VmCodeManager::getInstance()->setNativeRegistry(SystemObject::getInstance()); }
};

} // namespace qeltest
