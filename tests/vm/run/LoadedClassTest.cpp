// Classes written as class files with the chunk writer, loaded and run.

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "vm/Opcode.h"
#include "vm/Qelfunc.h"
#include "vm/ChassisVM.h"
#include "vm/VMProxy.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClassRegistry.h"
#include "vm/loading/LoadingTestSupport.h"

using namespace op;
using vmtest::ClassFileBuilder;
using vmtest::TypePair;

namespace {

// Int type pair for the method signatures below; the array field in the reload test puts VMINT in
// the second member as its element type, while here it stays 0.
const TypePair kInt{VMINT, 0};

class LoadedClassTest : public vmtest::LoadingTest {};

} // namespace

// fact(n) returns 1 when n is not greater than 1 and otherwise n * fact(n - 1), so fact(5) = 5 * 4
// * 3 * 2 * 1 = 120.
TEST_F(LoadedClassTest, FactorialFromAWrittenClassFile)
{
    ClassFileBuilder file;
    // Code offsets: DUP at 1 keeps n for the compare, IFGT at 5 skips POP, LDICONST_1, RETURN
    // (offsets 8 to 10) to the recursive branch starting at 11, and INVOKE sits at 15, so the
    // patch entry at 16 marks its operand bytes.
    file.defineClass(1, "RunFact", 0, {0, 0}, {0, 1})
        .method(0, "fact", 0, kInt, {kInt})
        .code({SETFRAME, DUP, BIPUSH, 1, ICMP, IFGT, 3, 0, POP, LDICONST_1, RETURN, DUP, LDICONST_1,
               ISUB, GETFRAME, INVOKE, 0, 0, IMUL, RETURN})
        .patchTable(0, {{16, 1}});
    vmtest::writeClassFile("Vehicles/RunFact.vmf", file);
    forget("RunFact");

    // Loads the same class once by file path and once by class name; both routes must give a
    // machine named RunFact whose loaded class name points at the written file.
    for (bool byPath : {false, true}) {
        VirtualMachine vm;
        ASSERT_TRUE(byPath ? vm.loadVMF("Vehicles/RunFact.vmf", false, "") : vm.loadClass("RunFact", ""))
            << byPath;
        EXPECT_EQ(vm.getName(), "RunFact");
        EXPECT_NE(vm.getLoadedClassName().find("RunFact.vmf"), std::string::npos);
        // The 0 passed here is the default that result() keeps if the call fails.
        Qelfunc<int32_t> fact(&vm, nullptr, 0);
        fact.pushInt(5);
        EXPECT_TRUE(fact.call("fact"));
        EXPECT_EQ(fact.result(), 120);
    }
}

// make builds a handler for method six, which pushes 6; callIt invokes the handler passed to it
// and adds 1, so it returns 6 + 1 = 7.
TEST_F(LoadedClassTest, HandlerFromAWrittenClassFile)
{
    ClassFileBuilder file;
    // Method start offsets 0, 6 and 10 match where make, six and callIt begin in the code below;
    // the patch entry at offset 3 marks BUILDHANDLER's operand.
    file.defineClass(1, "RunHandler", 0, {0, 0}, {0, 3})
        .method(0, "make", 0)
        .method(1, "six", 6, kInt)
        .method(2, "callIt", 10, kInt)
        .code({SETFRAME, GETFRAME, BUILDHANDLER, 1, 0, RETURN,         // make
               SETFRAME, BIPUSH, 6, RETURN,                             // six
               SETFRAME, INVOKEINDIRECT, BIPUSH, 1, IADD, RETURN})      // callIt
        .patchTable(0, {{3, 1}});
    vmtest::writeClassFile("Vehicles/RunHandler.vmf", file);
    forget("RunHandler");

    // Held in a unique_ptr so the owner can be destroyed while the handler value is still alive.
    auto owner = std::make_unique<VirtualMachine>();
    VirtualMachine other;
    ASSERT_TRUE(owner->loadClass("RunHandler", ""));
    VmData handler;
    {
        // Qelsub runs make as it is constructed; the handler left on the stack is popped before
        // the Qelsub goes out of scope.
        Qelsub make(owner.get(), nullptr, "make");
        ASSERT_TRUE(make.succeeded());
        owner->getStackOps().popData(handler);
    }
    // Invoked directly, the handler runs six to its RETURN and leaves 6 on the owner's stack.
    EXPECT_EQ(owner->invokeHandler(handler, 0), EXIT_RANUNTILRETURN);
    EXPECT_EQ(owner->getStackOps().popInt(), 6);
    Qelfunc<int32_t> indirect(owner.get(), nullptr, 0);
    indirect.pushData(handler);
    EXPECT_TRUE(indirect.call("callIt"));
    EXPECT_EQ(indirect.result(), 7);

    // Once the owner is destroyed, invoking the handler through another machine reports
    // EXIT_DEADVM instead of running code.
    owner.reset();
    EXPECT_EQ(other.invokeHandler(handler, 0), EXIT_DEADVM);
}

TEST_F(LoadedClassTest, MissingClassFails)
{
    VirtualMachine vm;
    LogCapture log;
    // With no class file for the name, loading fails, logs the error line checked below and leaves
    // the machine unnamed.
    EXPECT_FALSE(vm.loadClass("RunNowhere", ""));
    forget("RunNowhere");
    EXPECT_TRUE(log.contains("VirtualMachine::loadClass(RunNowhere): Error loading VmCode."));
    EXPECT_EQ(vm.getName(), "");
}

TEST_F(LoadedClassTest, SavedVehiclesAndChassisGetTheirKindOfMachine)
{
    // Builds a chain: Chassis is the base of RunMidChassis, which is the base of RunTopChassis;
    // only the top class lacks CLASS_USED_AS_BASE, and RunPlainVehicle has no base.
    ClassFileBuilder chassis;
    chassis.defineClass(1, "Chassis", 0, {0, 0}, {0, 0}, ClassFileBuilder::CLASS_USED_AS_BASE);
    vmtest::writeClassFile("Vehicles/Chassis.vmf", chassis);
    ClassFileBuilder mid;
    mid.externalClass(1, "Chassis", ClassFileBuilder::CLASS_USED_AS_BASE)
        .defineClass(2, "RunMidChassis", 1, {0, 0}, {0, 0}, ClassFileBuilder::CLASS_USED_AS_BASE);
    vmtest::writeClassFile("Vehicles/RunMidChassis.vmf", mid);
    ClassFileBuilder top;
    top.externalClass(1, "RunMidChassis", ClassFileBuilder::CLASS_USED_AS_BASE)
        .defineClass(2, "RunTopChassis", 1, {0, 0}, {0, 0});
    vmtest::writeClassFile("Vehicles/RunTopChassis.vmf", top);
    ClassFileBuilder plain;
    plain.defineClass(1, "RunPlainVehicle", 0, {0, 0}, {0, 0});
    vmtest::writeClassFile("Vehicles/RunPlainVehicle.vmf", plain);
    for (const char* name : {"Chassis", "RunMidChassis", "RunTopChassis", "RunPlainVehicle"})
        forget(name);

    // RunTopChassis reaches Chassis only through RunMidChassis, and the proxy still makes a
    // ChassisVM for it.
    RCPtr<VMProxy> chassisProxy(new VMVehicleOrChassisProxy("Vehicles/RunTopChassis.vmf"));
    VirtualMachine* made = chassisProxy->instantiate();
    EXPECT_NE(dynamic_cast<ChassisVM*>(made), nullptr);
    destroyVM(chassisProxy->getVmID()); // made, but never loaded: the proxy does not own it

    // With no Chassis ancestor the proxy makes a VehicleVM that is not a ChassisVM.
    RCPtr<VMProxy> vehicleProxy(new VMVehicleOrChassisProxy("Vehicles/RunPlainVehicle.vmf"));
    made = vehicleProxy->instantiate();
    EXPECT_NE(dynamic_cast<VehicleVM*>(made), nullptr);
    EXPECT_EQ(dynamic_cast<ChassisVM*>(made), nullptr);
    destroyVM(vehicleProxy->getVmID());

    RCPtr<VMProxy> missing(new VMVehicleOrChassisProxy("Vehicles/RunNoFile.vmf"));
    LogCapture log;
    // A missing file gives a null machine and a log line naming the path.
    EXPECT_EQ(missing->instantiate(), nullptr);
    forget("RunNoFile");
    EXPECT_TRUE(log.contains("VMVehicleOrChassisProxy(Vehicles/RunNoFile.vmf)::instantiate(): can't load class from VMF file"));
}

TEST_F(LoadedClassTest, LoadingARecompiledClassAgainReleasesTheOldObjectWithItsClass)
{
    // A design saved in play: its class file is written anew, the name forgotten, and the
    // machine that showed the old class loads the new one. The machine held the old code
    // alone; its old object is still released as an object of a known class: its destroy
    // method (which sets the witness array's one element to 1) runs, and nothing is logged.
    ClassFileBuilder first;
    first.defineClass(1, "RunReloaded", 0, {0, 1}, {0, 1})
        .method(0, "destroy", 0)
        .field(0, "witness", TypePair{VMARRAY, VMINT})
        .code({SETFRAME, LDICONST_1, LDICONST_1, GETFRAME, GETOFIELD, 0, 0, LDRENTRY, SETIREF, RETURN});
    vmtest::writeClassFile("Vehicles/RunReloaded.vmf", first);
    forget("RunReloaded");

    VirtualMachine vm;
    ASSERT_TRUE(vm.loadVMF("Vehicles/RunReloaded.vmf", false, ""));
    // Kept so the test can check afterwards that the old class left the registry, not just that
    // this now has a different class.
    const VmClassID oldID = vm.getThis().getType().code();
    // A one-element int array stored in the object's field 0, so what destroy writes can still be
    // read after the object is gone.
    VmData witness(vm, VmType(VMARRAY), 1, VmType(VMINT));
    {
        VmData self = vm.getThis();
        self[0] = witness;
    }

    ClassFileBuilder second;
    second.defineClass(1, "RunReloaded", 0, {0, 0}, {0, 0});
    vmtest::writeClassFile("Vehicles/RunReloaded.vmf", second);
    manager().erase("RunReloaded");
    LogCapture log;
    ASSERT_TRUE(vm.loadVMF("Vehicles/RunReloaded.vmf", false, "")) << log.text();
    EXPECT_EQ(witness[0].getInt(), 1) << "the old object's destroy method ran";
    EXPECT_NE(vm.getThis().getType().code(), oldID);
    EXPECT_EQ(VmClassRegistry::findClass(oldID), nullptr) << "the old class went with its code";
    EXPECT_FALSE(log.contains("checkClass")) << log.text();
}
