// Machine set-up, typed stack operations, native-to-script calls and proxies.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "RunFixture.h"
#include "util/RegistryMap.h"
#include "LogCapture.h"
#include "vm/Qelfunc.h"
#include "vm/SystemFunction.h"
#include "vm/VMProxy.h"
#include "vm/ChassisVM.h"
#include "vm/VehicleVM.h"

using namespace op;

namespace {

// Counts calls to countInit; each test that reads it resets it to 0 first, because the value
// survives from one test to the next.
int gInitCalls = 0;

// Native body behind INVOKENATIVE 0: it pops the one value the calling script pushed with GETFRAME
// and counts the call.
void countInit(VirtualMachine& vm)
{
    vm.getStackOps().pop();
    ++gInitCalls;
}

// One-entry native table; INVOKENATIVE 0 in the scripts below picks this entry by its index.
const SystemFunctionTable kCounter = {{"countInit", "", "", "", &countInit, 0}};

} // namespace

TEST_F(RunTest, StackOpsTypedPops)
{
    VirtualMachine vm;
    StackOps& ops = vm.getStackOps();

    // A failed typed pop still removes the value: after the VmInvalidType the stack is empty.
    ops.pushInt(7);
    try {
        ops.popFloat();
        FAIL() << "no exception";
    } catch (const VmInvalidType& e) {
        EXPECT_NE(std::string(e.getMessage()).find("data.isa(VMFLOAT)"), std::string::npos);
    }
    EXPECT_EQ(ops.size(), 0u);

    // The string holds an embedded NUL, and popString gives back only the 2 characters before it.
    ops.pushString(std::string("ab\0cd", 5));
    EXPECT_EQ(ops.popString(), "ab");
    // popBool treats a nonzero int, here -5, as true; a pushed true pops as the int 1.
    ops.pushInt(-5);
    EXPECT_TRUE(ops.popBool());
    ops.pushBool(true);
    EXPECT_EQ(ops.popInt(), 1);

    {
        // A null value pops as 0 or an empty string and logs a NULL line instead of throwing; only
        // the empty stack below throws VmUnderflow.
        LogCapture log;
        ops.pushData(VmData());
        EXPECT_EQ(ops.popInt(), 0);
        ops.pushData(VmData());
        EXPECT_EQ(ops.popString(), "");
        EXPECT_NE(log.text().find("StackOps::popInt(): stack top is NULL"), std::string::npos);
        EXPECT_NE(log.text().find("StackOps::popString(): stack top is NULL"), std::string::npos);
    }
    EXPECT_THROW(ops.popInt(), VmUnderflow);

    for (int i = 0; i < 4; ++i)
        ops.pushInt(i);
    // popToSize never grows the stack: with 4 values, a target of 10 changes nothing and a target
    // of 1 keeps only the bottom value 0.
    ops.popToSize(10);
    EXPECT_EQ(ops.size(), 4u);
    ops.popToSize(1);
    EXPECT_EQ(ops.size(), 1u);
    ops.pushString("s");
    std::ostringstream dump;
    // Each entry line starts with four spaces and a bracket, and the bottom value 0 is expected
    // before the later "s"; an empty stack prints a single <Empty> line.
    ops.dumpStack(dump);
    EXPECT_EQ(dump.str().find("    [") , 0u);
    EXPECT_LT(dump.str().find("0"), dump.str().find("s"));
    ops.clear();
    std::ostringstream empty;
    ops.dumpStack(empty);
    EXPECT_EQ(empty.str(), "    <Empty>\n");
}

TEST_F(RunTest, QelsubPutsTheStackBack)
{
    // The one method pops two values and returns nothing.
    auto vm = program({SETFRAME, POP, POP, RETURN});
    StackOps& ops = vm->getStackOps();
    ops.pushInt(99);
    {
        // A Qelsub that is never called removes what it pushed when destroyed, leaving only the 99
        // below it.
        Qelsub unused(vm.get(), nullptr);
        unused.pushInt(1);
        unused.pushInt(2);
        EXPECT_EQ(ops.size(), 3u);
    }
    EXPECT_EQ(ops.size(), 1u);
    {
        // Calling a name with no method fails, keeps the default result 5 and still restores the
        // stack to 1 value.
        Qelfunc<int32_t> missing(vm.get(), nullptr, 5);
        missing.pushInt(1);
        EXPECT_FALSE(missing.call("missing"));
        EXPECT_EQ(missing.result(), 5);
        EXPECT_EQ(ops.size(), 1u);
    }
    {
        // The method consumes both arguments and returns nothing: no result to pop.
        Qelfunc<int32_t> noResult(vm.get(), nullptr, 5);
        noResult.pushInt(1);
        noResult.pushInt(2);
        EXPECT_FALSE(noResult.call("main"));
        EXPECT_EQ(noResult.result(), 5);
    }
    // The 99 pushed before any Qelsub survives all three of them.
    EXPECT_EQ(ops.popInt(), 99);
}

TEST_F(RunTest, InstantiationCallsInit)
{
    // Good's init stores 1 into field 0; Bad's init pops two values and fails; Plain has no init
    // at all.
    VmClass& good = mBuilder.addClass("Good");
    mBuilder.addField(good, "ready", VMINT);
    mBuilder.addField(good, "label", VMSTRING);
    mBuilder.addMethod(good, "init", {SETFRAME, LDICONST_1, GETFRAME, SETIFIELD, 0, 0, RETURN});
    VmClass& bad = mBuilder.addClass("Bad");
    mBuilder.addMethod(bad, "init", {SETFRAME, POP, POP, RETURN});
    VmClass& plain = mBuilder.addClass("Plain");
    mBuilder.finish();

    VirtualMachine vm;
    EXPECT_EQ(vm.getMaxTicks(), 200000u); // no setting in the test's settings folder
    EXPECT_TRUE(vm.enforcesScenarioRules());
    EXPECT_FALSE(vm.isResumable());
    // Before any class is instantiated, this already holds a VMCLASS value.
    EXPECT_TRUE(vm.getThis().isa(VMCLASS));
    ASSERT_TRUE(vm.instantiateLoadedClass(&good, ""));
    EXPECT_EQ(vm.getName(), "Good");
    EXPECT_EQ(vm.getThis()[0].getInt(), 1);
    // label is not set by init yet holds a VMSTRING value after instantiation.
    EXPECT_TRUE(vm.getThis()[1].isa(VMSTRING));
    EXPECT_EQ(vm.getStackOps().size(), 0u);

    VirtualMachine failing;
    // A failing init makes instantiation fail and still leaves no values on the stack.
    EXPECT_FALSE(failing.instantiateLoadedClass(&bad, ""));
    EXPECT_EQ(failing.getStackOps().size(), 0u);

    VirtualMachine bare;
    EXPECT_TRUE(bare.instantiateLoadedClass(&plain, ""));
    EXPECT_EQ(bare.getThis().getClassName(), "Plain");
    // Across the three instantiations, one abort is expected in total.
    EXPECT_EQ(AbortCount::count(), 1);
}

TEST_F(RunTest, SystemObjectsBindThroughShadowClasses)
{
    // The shadow class derives from VehicleSystemObject; Car's init takes an argument of that
    // system class and stores it in field 0.
    VmClass& system = mBuilder.addClass("VehicleSystemObject");
    VmClass& shadow = mBuilder.addClass("ShadowVehicleSystemObject", &system);
    VmClass& car = mBuilder.addClass("Car");
    mBuilder.addField(car, "system", system.getID());
    const int32_t init =
        mBuilder.addMethod(car, "init", {SETFRAME, GETFRAME, SETOFIELD, 0, 0, RETURN});
    car.getMethod(init).addField(0, "sys", VmField(system.getID(), VMUNKNOWN));
    mBuilder.finish();

    // A spec that names VehicleSystemObject, alone or after another name, lets init run and binds
    // field 0 to an instance of the shadow class.
    for (const char* spec : {"VehicleSystemObject", "LogicalComponentSystemObject VehicleSystemObject"}) {
        VirtualMachine vm;
        ASSERT_TRUE(vm.instantiateLoadedClass(&car, spec)) << spec;
        EXPECT_EQ(vm.getThis()[0].getClassName(), shadow.getName()) << spec;
    }
    // Specs without VehicleSystemObject fail and leave the stack empty.
    for (const char* spec : {"LayoutSystemObject", "LayoutSystemObject ScenarioSystemObject"}) {
        VirtualMachine vm;
        EXPECT_FALSE(vm.instantiateLoadedClass(&car, spec)) << spec;
        EXPECT_EQ(vm.getStackOps().size(), 0u) << spec;
    }
}

TEST_F(RunTest, NamedDataIsMadeOnce)
{
    // Counter derives from NamedData; its init pops one value and then passes its frame to
    // countInit, so each run of init adds 1 to gInitCalls.
    VmClass& named = mBuilder.addClass("NamedData");
    VmClass& counter = mBuilder.addClass("Counter", &named);
    mBuilder.addMethod(counter, "init", {SETFRAME, POP, GETFRAME, INVOKENATIVE, 0, RETURN});
    counter.setVTable(&kCounter);
    VmClass& other = mBuilder.addClass("Other");
    mBuilder.finish();
    auto vm = machineFor(other);
    gInitCalls = 0;

    // The first request makes the object and runs init once; the same request again returns the
    // same object without another init.
    const VmData first = vm->getNamedData(3, "Counter", "hits");
    EXPECT_EQ(first.getClassName(), "Counter");
    EXPECT_EQ(gInitCalls, 1);
    const VmData again = vm->getNamedData(3, "Counter", "hits");
    EXPECT_TRUE(first == again);
    EXPECT_EQ(gInitCalls, 1);
    // Other does not derive from NamedData, and asking for it gives null.
    EXPECT_TRUE(vm->getNamedData(0, "Other", "x").isNull());
    EXPECT_EQ(vm->getStackOps().size(), 0u);
    EXPECT_TRUE(vm->isInstanceOf(first, "NamedData"));
    EXPECT_FALSE(vm->isInstanceOf(first, "Other"));
}

TEST_F(RunTest, ReleasedObjectsRunTheirDestroyMethod)
{
    VmClass& cls = mBuilder.addClass("Mortal");
    // Mortal's destroy passes its frame to countInit, so each run of destroy adds 1 to gInitCalls.
    cls.setDestroyMethod(
        mBuilder.addMethod(cls, "destroy", {SETFRAME, GETFRAME, INVOKENATIVE, 0, RETURN}));
    cls.setVTable(&kCounter);
    VmClass& plain = mBuilder.addClass("Plain");
    mBuilder.finish();
    auto vm = machineFor(plain);
    gInitCalls = 0;

    // allocateObject leaves the new object on the stack; destroy runs only when it is popped, not
    // at allocation.
    vm->allocateObject(cls.getID());
    EXPECT_EQ(gInitCalls, 0);
    vm->getStackOps().pop();
    EXPECT_EQ(gInitCalls, 1);
    EXPECT_EQ(vm->getStackOps().size(), 0u);
    // The destroy call leaves no frame behind on the call stack.
    EXPECT_TRUE(vm->getCallStack().empty());
}

TEST_F(RunTest, CallStackFramesInTheStateDump)
{
    VmClass& cls = mBuilder.addClass("Dumped");
    // main invokes inner, which stops at BREAKPOINT. With main at offsets 0 to 5 (INVOKE at 2,
    // operands at 3 and 4) and inner starting at 6, the dump shows main's frame at its RETURN,
    // offset 5, and inner's at its BREAKPOINT, offset 7.
    mBuilder.addMethod(cls, "main", {SETFRAME, GETFRAME, INVOKE, 1, 0, RETURN});
    mBuilder.addMethod(cls, "inner", {SETFRAME, BREAKPOINT, RETURN});
    mBuilder.finish();
    auto vm = machineFor(cls);
    ASSERT_EQ(vm->invokeMethod(0, nullptr, 100), EXIT_BREAKPOINT);
    std::ostringstream state;
    vm->printState(state);
    EXPECT_NE(state.str().find("    at offset 5 in Dumped from tests/Hand.vmf"), std::string::npos)
        << state.str();
    EXPECT_NE(state.str().find("    at offset 7 in Dumped from tests/Hand.vmf"), std::string::npos)
        << state.str();
    // Running again still reports EXIT_BREAKPOINT.
    EXPECT_EQ(vm->run(0), EXIT_BREAKPOINT);
}

TEST_F(RunTest, ProxiesChooseTheLoaderByName)
{
    // Live machine count before the proxies; the failed loads and the unused proxy must all leave
    // it unchanged.
    const int32_t live = VmMachine::liveCount();
    {
        // A name with a slash goes to loadVMF, a bare name to loadClass, and a name ending in .vmf
        // to loadVMF, even for a VehicleVM proxy.
        RCPtr<VMProxy> byPath(new VMProxy("tests/missing/Nothing"));
        LogCapture log;
        EXPECT_EQ(byPath->getVM(), nullptr);
        EXPECT_NE(log.text().find("VirtualMachine::loadVMF(tests/missing/Nothing)"), std::string::npos);
        EXPECT_FALSE(byPath->isLoaded());
    }
    {
        RCPtr<VMProxy> byName(new VMProxy("NoSuchClassAnywhere"));
        LogCapture log;
        EXPECT_EQ(byName->getVM(), nullptr);
        EXPECT_NE(log.text().find("VirtualMachine::loadClass(NoSuchClassAnywhere)"), std::string::npos);
    }
    {
        RCPtr<VMProxy> dotted(new VMProxyFor<VehicleVM>("Thing.vmf"));
        LogCapture log;
        EXPECT_EQ(dotted->getVM(), nullptr);
        EXPECT_NE(log.text().find("VirtualMachine::loadVMF(Thing.vmf)"), std::string::npos);
    }
    {
        // A proxy whose getVM is never called makes no machine.
        RCPtr<VMProxy> never(new VMProxy("Unused"));
    }
    EXPECT_EQ(VmMachine::liveCount(), live);
}

TEST_F(RunTest, ChassisMachineAsksItsScriptForTheModel)
{
    // getModelName returns string constant 0, tank.mdl.
    mBuilder.code().getStringConstants() = {"tank.mdl"};
    VmClass& chassis = mBuilder.addClass("Chassis");
    mBuilder.addMethod(chassis, "getModelName", {SETFRAME, LDSC1, 0, RETURN});
    VmClass& bare = mBuilder.addClass("BareChassis");
    mBuilder.finish();

    ChassisVM vm;
    EXPECT_TRUE(vm.getChassisObject().isNull());
    ASSERT_TRUE(vm.instantiateLoadedClass(&chassis, ""));
    EXPECT_EQ(vm.getChassisModelName(), "tank.mdl");
    // A chassis machine's chassis object is its own this.
    EXPECT_TRUE(vm.getChassisObject() == vm.getThis());
    EXPECT_EQ(vm.getStackOps().size(), 0u);

    ChassisVM without;
    LogCapture log;
    // BareChassis has no getModelName, so instantiation fails, the failure is logged and the model
    // name stays empty.
    EXPECT_FALSE(without.instantiateLoadedClass(&bare, ""));
    EXPECT_TRUE(log.contains("VehicleVM(BareChassis)::getChassisProperty(getModelName): can't call "
                             "method on chassis BareChassis."))
        << log.text();
    EXPECT_EQ(without.getChassisModelName(), "");
}

TEST_F(RunTest, VehicleMachineInstantiatesTheChassisItsScriptNames)
{
    // String constants by index: 0 Hover, 1 hover.cob, 2 Nope, 3 Bare; each scripted method
    // returns the constant at the index passed to it.
    mBuilder.code().getStringConstants() = {"Hover", "hover.cob", "Nope", "Bare"};
    VmClass& physical = mBuilder.addClass("PhysicalComponentSystemObject");
    mBuilder.addClass("ShadowPhysicalComponentSystemObject", &physical);
    VmClass& vehicleSystem = mBuilder.addClass("VehicleSystemObject");
    mBuilder.addClass("ShadowVehicleSystemObject", &vehicleSystem);
    // A class whose init takes its system object, with `answer` for getChassisName or getModelName.
    auto scripted = [&](const std::string& name, const VmClass& system, const char* method, uint8_t constant) -> VmClass& {
        VmClass& cls = mBuilder.addClass(name);
        mBuilder.addField(cls, "system", system.getID());
        const int32_t init = mBuilder.addMethod(cls, "init", {SETFRAME, GETFRAME, SETOFIELD, 0, 0, RETURN});
        cls.getMethod(init).addField(0, "sys", VmField(system.getID(), VMUNKNOWN));
        if (method != nullptr)
            mBuilder.addMethod(cls, method, {SETFRAME, LDSC1, constant, RETURN});
        return cls;
    };
    // Car names chassis Hover (0), whose getModelName gives hover.cob (1); Stray names Nope (2),
    // which is no class; Plain names Bare (3), which has no getModelName; Silent has no
    // getChassisName.
    scripted("Hover", physical, "getModelName", 1);
    scripted("Bare", physical, nullptr, 0);
    VmClass& car = scripted("Car", vehicleSystem, "getChassisName", 0);
    VmClass& stray = scripted("Stray", vehicleSystem, "getChassisName", 2);
    VmClass& plain = scripted("Plain", vehicleSystem, "getChassisName", 3);
    VmClass& silent = scripted("Silent", vehicleSystem, nullptr, 0);
    mBuilder.finish();

    VehicleVM vm;
    EXPECT_EQ(vm.getChassisClassName(), "");
    // Instantiating Car also instantiates the chassis it names, whose init gets a physical system
    // object bound to the shadow class.
    ASSERT_TRUE(vm.instantiateLoadedClass(&car, "VehicleSystemObject"));
    EXPECT_EQ(vm.getChassisClassName(), "Hover");
    EXPECT_EQ(vm.getChassisModelName(), "hover.cob");
    EXPECT_EQ(vm.getChassisObject()[0].getClassName(), "ShadowPhysicalComponentSystemObject");
    EXPECT_EQ(vm.getStackOps().size(), 0u);
    std::string text = "kept";
    LogCapture log;
    // A failed property lookup returns false and leaves the output string as it was.
    EXPECT_FALSE(vm.getChassisProperty("getChassisType", text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(log.contains("VehicleVM(Car)::getChassisProperty(getChassisType): can't call method on chassis Hover."));

    struct Case {
        VmClass* vehicle;
        const char* line;
    };
    for (const Case& c : {Case{&silent, "VehicleVM::instantiateLoadedClass(Silent): can't call getChassisName"},
                          Case{&stray, "VehicleVM::instantiateLoadedClass(Stray): can't instantiate chassis Nope"},
                          Case{&plain, "VehicleVM(Plain)::getChassisProperty(getModelName): can't call method on chassis Bare."}}) {
        // Each broken vehicle fails to instantiate with its own log line and leaves the stack
        // empty.
        VehicleVM failing;
        LogCapture lines;
        EXPECT_FALSE(failing.instantiateLoadedClass(c.vehicle, "VehicleSystemObject")) << c.line;
        EXPECT_TRUE(lines.contains(c.line)) << lines.text();
        EXPECT_EQ(failing.getStackOps().size(), 0u) << c.line;
    }
}

TEST_F(RunTest, SettingsLimitAndTraceMachines)
{
    // Path of the user settings file that the settings written below end up in; it is removed at
    // the end.
    const std::string userFile = std::string(std::getenv("OMBRIX_SETTINGS_DIR")) + "/user";
    util::RegistryMap::instance()->get("user/daruzeviv/world/maxTicks").setString("5");
    // recordVM names the class whose machine is traced.
    util::RegistryMap::instance()->get("user/daruzeviv/world/recordVM").setString("TRACED");
    VmClass& traced = mBuilder.addClass("Traced");
    VmClass& plain = mBuilder.addClass("Plain");
    mBuilder.finish();
    {
        VirtualMachine vm;
        EXPECT_EQ(vm.getMaxTicks(), 5u);
        ASSERT_TRUE(vm.instantiateLoadedClass(&plain, ""));
        EXPECT_FALSE(vm.getTrace());
        ASSERT_TRUE(vm.instantiateLoadedClass(&traced, "")); // names compare ignoring case
        EXPECT_TRUE(vm.getTrace());
    }
    // After the user settings file is removed, a new machine again reports the 200000 default.
    std::remove(userFile.c_str());
    VirtualMachine fresh;
    EXPECT_EQ(fresh.getMaxTicks(), 200000u);
}
