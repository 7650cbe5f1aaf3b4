// The default vehicles as the build makes them (data/vehicles/<Name>.wst through the code
// template and the compiler): each loads its parts on its chassis, places every physical
// one and starts them all; the tutorial's vehicle reads its design back from its class.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "LogCapture.h"
#include "QelClasses.h"
#include "RecordingNatives.h"
#include "ShippedDesigns.h"
#include "macro/List.h"
#include "vm/Qelfunc.h"
#include "vm/VehicleVM.h"
#include "vm/VmHeap.h"
#include "vm/VirtualMachine.h"
#include "wiring/WiringState.h"

namespace {

namespace fs = std::filesystem;

struct Expected {
    const char* name;
    const char* chassis;
    int32_t parts;
    int32_t placed;
};

const Expected kVehicles[] = {
    {"DemoBot", "WheelM", 6, 4},
    {"SumoBot", "WheelM", 4, 4},
    {"RaceBot", "WheelM", 4, 4},
    {"TutorBot", "WheelM", 4, 1},
};

// Builds the vehicle class `name` of a state file as the build does, into Scenarios/Vehicles
// of the program directory.
void buildVehicle(const std::string& name, fs::path state = {})
{
    qeltest::installCodeTemplate();
    if (state.empty())
        state = qeltest::sourceDirectory() / "data/vehicles" / (name + ".wst");
    Zumbrelo::List record;
    std::ostringstream readErrors;
    ASSERT_TRUE(record.readFile(state.string(), readErrors)) << readErrors.str();
    int32_t result = -1;
    std::string messages;
    const std::string source = qeltest::generateSource(record, result, messages);
    ASSERT_EQ(result, 0) << messages;
    std::string errors;
    ASSERT_TRUE(qeltest::compileSource("Scenarios/Vehicles/" + name, source, errors)) << errors;
}

using DefaultVehiclesTest = qeltest::RecordingTest;

} // namespace

TEST_F(DefaultVehiclesTest, EachLoadsPlacesAndStartsItsParts)
{
    for (const Expected& vehicle : kVehicles) {
        SCOPED_TRACE(vehicle.name);
        buildVehicle(vehicle.name);
        LogCapture log;
        VirtualMachine vm;
        ASSERT_TRUE(vm.loadVMF(std::string("Scenarios/Vehicles/") + vehicle.name + ".vmf", false,
                               "VehicleSystemObject"))
            << log.text();
        EXPECT_EQ(Qelfunc<std::string>(&vm, nullptr, "getChassisName", std::string()).result(), vehicle.chassis);
        qeltest::recordedCalls().clear();
        Qelfunc<bool> load(&vm, nullptr, false);
        load.pushInt(3);
        ASSERT_TRUE(load.call("loadComponents")) << log.text();
        EXPECT_TRUE(load.result()) << log.text();
        const auto count = [](const char* prefix) {
            return std::count_if(qeltest::recordedCalls().begin(), qeltest::recordedCalls().end(),
                                 [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        };
        EXPECT_EQ(count("getComponent "), vehicle.parts);
        EXPECT_EQ(count("place "), vehicle.placed);
        EXPECT_EQ(count("registerSlowProjectile RocketLauncher RocketProjectile"),
                  std::string(vehicle.name) == "DemoBot" ? 1 : 0);
    }
}

TEST_F(DefaultVehiclesTest, TheTutorialVehicleReadsItsDesignBack)
{
    buildVehicle("TutorBot");
    const fs::path program = vmtest::programDirectory();
    fs::copy_file(qeltest::sourceDirectory() / "data/vehicles/TutorBot.wst", program / "Scenarios/Vehicles/TutorBot.wst",
                  fs::copy_options::overwrite_existing);
    wstgen::ShippedCatalogue catalogue(qeltest::modelFootprint);
    ASSERT_EQ(qeltest::fillCatalogue(catalogue), "");
    LogCapture log;
    VehicleVM vm;
    ASSERT_TRUE(vm.loadVMF("Scenarios/Vehicles/TutorBot.vmf", false, "VehicleSystemObject")) << log.text();
    RCPtr<WiringState> state(new WiringState);
    ASSERT_TRUE(state->loadFromVehicle(vm)) << log.text();
    EXPECT_EQ(state->getName(), "TutorBot");
    EXPECT_EQ(state->getExtends(), "WheelM");
    EXPECT_EQ(state->getNumProxies(), 4);
    EXPECT_EQ(state->getNumWires(), 4);
    EXPECT_EQ(state->getNumPhysicalProxies(), 1);
}

// Loading runs once at the scenario's start, in the vehicle's machine: the largest default
// vehicle and the largest codegen fixture (20 parts, 30 wires) stay within half of the
// machine's instruction limit and of its heap.
TEST_F(DefaultVehiclesTest, LoadingStaysWithinHalfTheTicksAndTheHeap)
{
    buildVehicle("DemoBot");
    buildVehicle("Gen_many", qeltest::sourceDirectory() / "tests/data/wst/many.wst");
    // The codegen table's test of this process may have loaded its own "Gen_many".
    VmCodeManager::getInstance()->erase("Gen_many");
    for (const char* vehicle : {"DemoBot", "Gen_many"}) {
        SCOPED_TRACE(vehicle);
        LogCapture log;
        VirtualMachine vm;
        ASSERT_TRUE(vm.loadVMF(std::string("Scenarios/Vehicles/") + vehicle + ".vmf", false, "VehicleSystemObject"))
            << log.text();
        vm.setMaxTicks(vm.getMaxTicks() / 2);
        Qelfunc<bool> load(&vm, nullptr, false);
        load.pushInt(3);
        ASSERT_TRUE(load.call("loadComponents")) << log.text();
        EXPECT_TRUE(load.result());
        std::printf("%s: loadComponents within %u ticks, heap %d of %d used\n", vehicle, vm.getMaxTicks(),
                    vm.getHeap().getUsed(), vm.getHeap().getSize());
        EXPECT_LT(vm.getHeap().getUsed(), vm.getHeap().getSize() / 2);
    }
}
