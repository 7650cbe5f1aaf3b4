// The game's own Qel classes: they compile in the build's order, every system class, base
// and effect loads and binds its natives, the records travel through the record
// marshalling, and test-only parts, chassis and vehicles built on the bases behave as the
// engine and the workshop expect.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "QelClasses.h"
#include "attachgrid/LogicalProxy.h"
#include "event/EventTypes.h"
#include "language/LegalName.h"
#include "system/SystemLayout.h"
#include "util/math/CoordFrame.h"
#include "vm/ChassisVM.h"
#include "vm/Qelfunc.h"
#include "vm/ScriptRecords.h"
#include "vm/StackOpsX.h"
#include "vm/VMProxy.h"
#include "vm/VehicleVM.h"
#include "vm/VirtualMachine.h"
#include "vm/VmHeap.h"

namespace fs = std::filesystem;

namespace {

// The two system objects a part may bind to, separated by a space; makePart passes both.
const char* const kComponentSpec = "PhysicalComponentSystemObject LogicalComponentSystemObject";

class QelClassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& [name, errors] : qeltest::compiledClasses())
            ASSERT_EQ(errors, "") << name;
    }

    // A machine whose object is a QelProbe (a test-only helper class).
    static std::unique_ptr<VirtualMachine> probeMachine()
    {
        // EXPECT, not ASSERT: a fatal assertion cannot be used in a function that returns a value.
        auto vm = std::make_unique<VirtualMachine>();
        EXPECT_TRUE(vm->loadClass("QelProbe", ""));
        return vm;
    }

    // A part made the way getComponent makes it; a null value when that failed.
    static VmData makePart(VirtualMachine& vm, const std::string& className)
    {
        VmData part;
        // On success the new part is left on the machine's stack and popped into `part`; otherwise
        // `part` stays a default VmData, whose type is not an object.
        if (vm.initWithAnySystemObject(className, kComponentSpec))
            vm.getStackOps().popData(part);
        return part;
    }

    // Each helper has its own failure default ("<failed>", -99, -99.0f), none of which is an
    // expected answer.
    static std::string callString(VirtualMachine& vm, VmData* target, const std::string& method)
    {
        return Qelfunc<std::string>(&vm, target, method, std::string("<failed>")).result();
    }
    static int32_t callInt(VirtualMachine& vm, VmData* target, const std::string& method)
    {
        return Qelfunc<int32_t>(&vm, target, method, -99).result();
    }
    static float callFloat(VirtualMachine& vm, VmData* target, const std::string& method)
    {
        return Qelfunc<float>(&vm, target, method, -99.0f).result();
    }
};

TEST_F(QelClassesTest, TheWholeOrderCompilesWithEmptyErrorText)
{
    // SetUp checked every error text; here every class file exists beside its source.
    for (const std::string& name : qeltest::shippedOrder())
        EXPECT_TRUE(fs::exists(vmtest::programDirectory() + "/" + name + ".vmf")) << name;
    // 64 is also the number of class files the player-name test must check.
    EXPECT_EQ(qeltest::shippedOrder().size(), 64u);
}

TEST_F(QelClassesTest, EverySystemClassBaseAndEffectLoadsAndBindsItsNatives)
{
    const std::pair<const char*, const char*> cases[] = {
        {"GeneralSystemObject", ""},
        {"ArenaObjectSystemObject", ""},
        {"ComponentSystemObject", ""},
        {"GameSystemSystemObject", ""},
        {"LayoutSystemObject", ""},
        {"LogicalComponentSystemObject", ""},
        {"PhysicalComponentSystemObject", ""},
        {"ScenarioSystemObject", ""},
        {"VehicleSystemObject", ""},
        {"Component", ""},
        {"LogicalComponent", "LogicalComponentSystemObject"},
        {"PhysicalComponent", "PhysicalComponentSystemObject"},
        {"Chassis", "PhysicalComponentSystemObject"},
        {"BaseVehicle", "VehicleSystemObject"},
        {"BaseScenario", "ScenarioSystemObject"},
        {"BaseLayout", "LayoutSystemObject"},
        {"DamageEffect", "GameSystemSystemObject"},
        {"ExplosionEffect", "GameSystemSystemObject"},
        {"SlowProjectile", ""},
        {"RocketProjectile", ""},
    };
    for (const auto& [name, spec] : cases) {
        SCOPED_TRACE(name);
        LogCapture log;
        VirtualMachine vm;
        // The second member of each pair is the system object spec; "" loads the class without
        // binding one.
        EXPECT_TRUE(vm.loadClass(name, spec));
        EXPECT_EQ(vm.getName(), name);
        // Binding failures reach the log only as messages, so the log is searched rather than just
        // the return value.
        EXPECT_FALSE(log.contains("not found in native code")) << log.text();
        EXPECT_FALSE(log.contains("VirtualMachine::")) << log.text();
    }
}

TEST_F(QelClassesTest, TheNullClassLoadsWithoutASystemObject)
{
    LogCapture log;
    VirtualMachine vm;
    EXPECT_TRUE(vm.loadVMF("Vehicles/_Null.vmf", true, ""));
    EXPECT_EQ(vm.getName(), "_Null");
    EXPECT_FALSE(log.contains("VirtualMachine::")) << log.text();
}

// A scenario made as the arena makes it runs BaseScenario.init once: its init's first
// statement calls it, and no second call is added. The machine's trace lists every call.
TEST_F(QelClassesTest, EachShippedScenarioRunsTheBaseInitOnce)
{
    int scenarios = 0;
    for (const std::string& name : qeltest::shippedOrder()) {
        // Scenario classes are found by their "Scenarios/" prefix.
        if (name.rfind("Scenarios/", 0) != 0)
            continue;
        ++scenarios;
        const std::string className = fs::path(name).filename().string();
        SCOPED_TRACE(className);
        LogCapture log;
        VirtualMachine vm;
        // Tracing is on only while loading, so the log holds just the calls made by the class's
        // setup.
        vm.setTrace(true);
        ASSERT_TRUE(vm.loadClass(className, "ScenarioSystemObject"));
        vm.setTrace(false);
        const std::string text = log.text();
        int calls = 0;
        // Counts every occurrence. The trailing newline keeps longer names that begin with "init"
        // from matching.
        for (size_t at = text.find("invokestatic BaseScenario.init\n"); at != std::string::npos;
             at = text.find("invokestatic BaseScenario.init\n", at + 1))
            ++calls;
        EXPECT_EQ(calls, 1);
    }
    // The shipped order must hold 7 scenarios, so a scenario left out of the order is also caught.
    EXPECT_EQ(scenarios, 7);
}

TEST_F(QelClassesTest, RecordsTravelThroughTheMarshalling)
{
    auto vm = probeMachine();
    StackOps& ops = vm->getStackOps();
    StackOpsX x(ops);
    // The stack height before the test; each part of the test must pop what it pushed, as the last
    // check requires.
    const uint32_t height = ops.size();

    // pushPosition leaves one Position whose members read back.
    CoordFrame frame;
    frame.position = math::Point(1.5f, -2.0f, 3.25f);
    frame.forward = math::Vector(0.0f, -1.0f, 0.0f);
    frame.up = math::Vector(1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(x.pushPosition(frame));
    ASSERT_EQ(ops.size(), height + 1);
    EXPECT_EQ(ops.top().getClassName(), "Position");
    {
        const VmData position = x.popData();
        Qelfunc<std::string> where(vm.get(), nullptr, std::string());
        where.pushData(position);
        ASSERT_TRUE(where.call("where"));
        EXPECT_EQ(where.result(), "1.5 -1 1");
    }

    // A Vector passes popPoint.
    ASSERT_TRUE(x.pushVector(math::Vector(4.0f, 5.0f, 6.0f)));
    EXPECT_EQ(x.popPoint(), math::Point(4.0f, 5.0f, 6.0f));

    // A Box (1,2,5)/(3,4,6) pops as (1,2,0)/(3,4,0) with 1.
    {
        Qelsub makeBox(vm.get(), nullptr);
        ASSERT_TRUE(makeBox.call("makeBox"));
        const Line2D box = x.popBox2D();
        EXPECT_EQ(box.p1, math::Point(1.0f, 2.0f, 0.0f));
        EXPECT_EQ(box.p2, math::Point(3.0f, 4.0f, 0.0f));
        EXPECT_EQ(box.value, 1);
    }

    // pushEntityDescription fills the seven members.
    {
        EntityDescription description;
        description.objectID = 42;
        description.position = math::Point(1.0f, 2.0f, 3.0f);
        description.isVehicle = 1;
        description.isSlowProjectile = 0;
        description.isArena = 1;
        description.sameTeam = 0;
        description.valid = 1;
        Qelfunc<std::string> describe(vm.get(), nullptr, std::string());
        // The record is pushed onto the describe call's own stack, as its argument.
        StackOpsX(describe.getStackOps()).pushEntityDescription(description);
        LogCapture log;
        ASSERT_TRUE(describe.call("describe")) << log.text();
        // The five trailing digits are the flags in declaration order: isVehicle 1,
        // isSlowProjectile 0, isArena 1, sameTeam 0, valid 1.
        EXPECT_EQ(describe.result(), "42 1 2 3 10101");
    }

    // getNamedData of a TeamData runs init with its name, once.
    {
        VmData first = vm->getNamedData(0, "TeamData", "red");
        ASSERT_TRUE(first.getType().isObject());
        EXPECT_EQ(first.getClassName(), "TeamData");
        Qelfunc<std::string> nameOf(vm.get(), nullptr, std::string());
        nameOf.pushData(first);
        ASSERT_TRUE(nameOf.call("nameOf"));
        EXPECT_EQ(nameOf.result(), "red");
        Qelsub rename(vm.get(), nullptr);
        // Arguments are pushed with the new name first and the object second.
        rename.pushString("renamed");
        rename.pushData(first);
        ASSERT_TRUE(rename.call("rename"));
        Qelfunc<std::string> again(vm.get(), nullptr, std::string());
        // Asking again for "red" must give back the same object, which still holds "renamed".
        again.pushData(vm->getNamedData(0, "TeamData", "red"));
        ASSERT_TRUE(again.call("nameOf"));
        EXPECT_EQ(again.result(), "renamed"); // init did not run a second time
    }
    EXPECT_EQ(ops.size(), height);
}

// The layout natives build their events from a binding through SystemLayout::bindEvent,
// which calls the nine getters.
TEST_F(QelClassesTest, AnEventBindingFilledBySetupGivesBindEventAllNineFields)
{
    auto vm = probeMachine();
    VmData binding;
    {
        Qelsub make(vm.get(), nullptr);
        ASSERT_TRUE(make.call("binding"));
        vm->getStackOps().popData(binding);
    }
    LogCapture log;
    event::Event e;
    // The return value is the event type named by the binding's source event.
    EXPECT_EQ(SystemLayout::bindEvent(*vm, binding, e), event::MouseClickLeft); // getSourceEventName
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(e.type, event::DoSetValue);
    EXPECT_EQ(e.sender, "probe");
    EXPECT_EQ(e.target, "Slider");
    EXPECT_EQ(e.s, "text");
    EXPECT_EQ(e.i, 7);
    EXPECT_EQ(e.f, 0.5f);
    EXPECT_EQ(e.x, 11);
    EXPECT_EQ(e.y, 12);
}

TEST_F(QelClassesTest, TestPartsAnswerTheCatalogueQuestionsToAProxy)
{
    struct Case {
        const char* className;
        const char* description;
        const char* texture;
        int32_t properties;
        int32_t events;
        int32_t pointCost;
        int32_t priority;
        const char* group;
        int32_t weight;
    };
    const Case cases[] = {
        {"TestLogic", "Counts test pulses.", "tile_testlogic.tga", 2, 2, 3, 2, "Logic", 0},
        {"TestPart", "Pushes in tests.", "", 2, 1, 10, 0, "Misc", 150}, // the base's answers
    };
    auto vm = probeMachine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        VmData part = makePart(*vm, c.className);
        ASSERT_TRUE(part.getType().isObject());
        LogicalProxy proxy;
        proxy.setClassName(part.getClassName());
        proxy.setDescription(callString(*vm, &part, "getDescription"));
        proxy.setTextureName(callString(*vm, &part, "getTextureName"));
        proxy.setPropertiesFromString(callString(*vm, &part, "getPropertyStrings"));
        proxy.setEventsFromString(callString(*vm, &part, "getEventNames"));
        proxy.setPointCost(callInt(*vm, &part, "getPointCost"));
        proxy.setPriority(callInt(*vm, &part, "getPriority"));
        EXPECT_EQ(proxy.getClassName(), c.className);
        EXPECT_EQ(proxy.getDescription(), c.description);
        EXPECT_EQ(proxy.getTextureName(), c.texture);
        EXPECT_EQ(proxy.getNumProperties(), c.properties);
        EXPECT_EQ(proxy.getNumEvents(), c.events);
        EXPECT_EQ(proxy.getPointCost(), c.pointCost);
        EXPECT_EQ(proxy.getPriority(), c.priority);
        EXPECT_EQ(callString(*vm, &part, "getGroup"), c.group);
        EXPECT_EQ(callInt(*vm, &part, "getWeight"), c.weight);
    }
    // A class that is no part is refused by the same call.
    LogCapture log;
    // QelProbe has no init() method, so initWithAnySystemObject fails and makePart gives the null
    // value.
    EXPECT_FALSE(makePart(*vm, "QelProbe").getType().isObject());
    EXPECT_TRUE(log.contains("has no init() method")) << log.text();
}

TEST_F(QelClassesTest, FireEventRunsTheHandlersOfItsEventInBindingOrder)
{
    auto vm = probeMachine();
    VmData part = makePart(*vm, "TestLogic");
    ASSERT_TRUE(part.getType().isObject());
    {
        Qelsub wire(vm.get(), nullptr);
        wire.pushData(part); // binds a to "rose", b to "fell", c to "rose"
        ASSERT_TRUE(wire.call("wire"));
    }
    const std::pair<const char*, const char*> firings[] = {
        {"rose", "ac"}, {"fell", "acb"}, {"other", "acb"}, {"Rose", "acb"}, {"rose", "acbac"}};
    for (const auto& [eventName, log] : firings) {
        SCOPED_TRACE(eventName);
        Qelsub raise(vm.get(), &part);
        raise.pushString(eventName);
        ASSERT_TRUE(raise.call("raise"));
        EXPECT_EQ(callString(*vm, nullptr, "getLog"), log);
    }
}

TEST_F(QelClassesTest, FiringAnEventAllocatesNothing)
{
    auto vm = probeMachine();
    VmData part = makePart(*vm, "TestLogic");
    ASSERT_TRUE(part.getType().isObject());
    {
        Qelsub wire(vm.get(), nullptr);
        wire.pushData(part); // binds tick twice and another event once
        ASSERT_TRUE(wire.call("wireTicks"));
    }
    VmData eventName;
    {
        StackOps& ops = vm->getStackOps();
        // The event name is made once, outside the loop, so the 500 calls push the same string and
        // create nothing new.
        ops.pushString("tick");
        ops.popData(eventName);
    }
    const int32_t used = vm->getHeap().getUsed();
    for (int i = 0; i < 500; ++i) {
        Qelsub fire(vm.get(), &part);
        fire.pushData(eventName);
        ASSERT_TRUE(fire.call("fireEvent"));
    }
    EXPECT_EQ(vm->getHeap().getUsed(), used);
    // 500 firings times 2 tick bindings give 1000.
    EXPECT_EQ(callInt(*vm, nullptr, "getTicks"), 1000);
    EXPECT_EQ(callString(*vm, nullptr, "getLog"), ""); // the other event's handler never ran
}

TEST_F(QelClassesTest, PropertiesRoundTripAndUnknownOnesAreEmpty)
{
    auto vm = probeMachine();
    VmData part = makePart(*vm, "TestLogic");
    ASSERT_TRUE(part.getType().isObject());
    const auto set = [&](const char* name, const char* value) {
        Qelsub call(vm.get(), &part);
        // The value is pushed before the name.
        call.pushString(value);
        call.pushString(name);
        EXPECT_TRUE(call.call("setProperty"));
    };
    const auto get = [&](const char* name) {
        Qelfunc<std::string> call(vm.get(), &part, std::string("<failed>"));
        call.pushString(name);
        call.call("getProperty");
        return call.result();
    };
    EXPECT_EQ(get("level"), "");
    set("level", "5");
    EXPECT_EQ(get("level"), "5");
    set("nothing", "9");
    EXPECT_EQ(get("nothing"), "");
    EXPECT_EQ(get("level"), "5");
    // The base keeps no property.
    VmData plain = makePart(*vm, "TestPart");
    Qelfunc<std::string> base(vm.get(), &plain, std::string("<failed>"));
    base.pushString("throttle");
    ASSERT_TRUE(base.call("getProperty"));
    EXPECT_EQ(base.result(), "");
}

TEST_F(QelClassesTest, TheProxyMakesAChassisMachineForAChassisAndAVehicleMachineForAVehicle)
{
    LogCapture log;
    // The same proxy class is given a chassis file here and a vehicle file below, and must make a
    // different machine type for each.
    RCPtr<VMProxy> chassis(new VMVehicleOrChassisProxy("Vehicles/TestChassis.vmf"));
    auto* chassisVM = dynamic_cast<ChassisVM*>(chassis->getVM());
    ASSERT_NE(chassisVM, nullptr) << log.text();
    EXPECT_EQ(chassisVM->getChassisModelName(), "models/testchassis.cob");
    EXPECT_EQ(callString(*chassisVM, nullptr, "getChassisType"), "HovercraftChassis");
    EXPECT_EQ(callFloat(*chassisVM, nullptr, "getDamageCapacity"), 10.0f);
    EXPECT_EQ(callInt(*chassisVM, nullptr, "getChassisWeight"), 1000);
    EXPECT_EQ(callFloat(*chassisVM, nullptr, "getDragConstant"), 1.0f);

    RCPtr<VMProxy> vehicle(new VMVehicleOrChassisProxy("Vehicles/TestVehicle.vmf"));
    VirtualMachine* vehicleMachine = vehicle->getVM();
    auto* vehicleVM = dynamic_cast<VehicleVM*>(vehicleMachine);
    ASSERT_NE(vehicleVM, nullptr) << log.text();
    // The vehicle machine must not also be a chassis machine.
    EXPECT_EQ(dynamic_cast<ChassisVM*>(vehicleMachine), nullptr);
    EXPECT_FALSE(log.contains("can't")) << log.text();
    // Instantiating the vehicle made the chassis it names, in its own machine.
    EXPECT_EQ(vehicleVM->getChassisClassName(), "TestChassis");
    EXPECT_EQ(vehicleVM->getChassisModelName(), "models/testchassis.cob");
    std::string type;
    EXPECT_TRUE(vehicleVM->getChassisProperty("getChassisType", type));
    EXPECT_EQ(type, "HovercraftChassis");
    float capacity = -1.0f;
    EXPECT_TRUE(vehicleVM->getChassisProperty("getDamageCapacity", capacity));
    EXPECT_EQ(capacity, 10.0f);
    int32_t weight = -1;
    EXPECT_TRUE(vehicleVM->getChassisProperty("getChassisWeight", weight));
    EXPECT_EQ(weight, 1000);
}

TEST_F(QelClassesTest, NoPlayerNameTakesTheNameOfAShippedClass)
{
    // Every class file of the shipped order, named as its file; class files of test-only
    // classes (listed here or written by other tests of this process) aside.
    const std::vector<std::string> order = qeltest::shippedOrder();
    const std::set<std::string> shipped(order.begin(), order.end());
    const fs::path program = vmtest::programDirectory();
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(program)) {
        const std::string name = entry.path().stem().string();
        // The path relative to the program directory, without extension and with '/' separators,
        // e.g. "Components/Logical/Timer".
        const std::string classPath = fs::relative(entry.path(), program).replace_extension().generic_string();
        // Files that are not class files, and class files of test-only classes, are skipped.
        if (entry.path().extension() != ".vmf" || shipped.count(classPath) == 0)
            continue;
        std::string legal = name;
        makeLegalName(legal);
        // makeLegalName must append "1" to every shipped class name, so no player-chosen name can
        // equal one.
        EXPECT_EQ(legal, name + "1") << name;
        ++checked;
    }
    // 64 matches the size of the shipped order, so every shipped class file was found and checked.
    EXPECT_EQ(checked, 64);
}

} // namespace
