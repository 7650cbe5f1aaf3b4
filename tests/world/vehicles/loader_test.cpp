// The arena's vehicle loader on the real machine: team weight and point limits, chassis
// properties with their defaults, refused chassis, the loaded flag, and loaded vehicles that
// drive and die cleanly.

#include <gtest/gtest.h>

#include "VehicleLoadFixture.h"
#include "graphics/GraphicsDebug.h"
#include "vm/Qelfunc.h"
#include "vm/VehicleVM.h"
#include "world/Arena.h"
#include "world/FourWheel.h"
#include "world/Hovercraft.h"
#include "world/Treads.h"
#include "world/Vehicle.h"

using vehicleload::LoaderTest;

namespace {

// A reference dynamic_cast throws std::bad_cast if the object is not a Vehicle, which fails the
// test instead of yielding null.
Vehicle& vehicleOf(int32_t id) { return dynamic_cast<Vehicle&>(ObjectPool::getMoving(id)); }

} // namespace

// With a weight limit of 1000, Car600 loads (weight 600, 3 points). Car500 would bring the total
// to 1100 and is refused, leaving 600. Car400 brings it to exactly 1000, which is accepted, with
// points 3 + 5 = 8. A second team's load leaves team 1's total alone.
TEST_F(LoaderTest, TeamWeightLimitRefusesTheVehicleThatExceedsIt)
{
    Arena arena;
    PointWeightManager::getInstance()->setLimits(0, 1000);
    const int32_t first = arena.loadVehicle("Vehicles/Car600.vmf", 1, 0);
    ASSERT_NE(first, 0);
    EXPECT_EQ(arena.getTeamWeight(1), 600);
    EXPECT_EQ(arena.getTeamPoints(1), 3);
    EXPECT_TRUE(arena.areVehiclesLoaded());

    LogCapture log;
    EXPECT_EQ(arena.loadVehicle("Vehicles/Car500.vmf", 1, 1), 0);
    EXPECT_TRUE(log.containsLine("Arena::loadVehicle(Vehicles/Car500.vmf): team 1's total component weight 1100 "
                                 "now exceeds scenario weight limit 1000"))
        << log.text();
    // A vehicle refused on weight is never checked against points, so nothing about points is
    // logged.
    EXPECT_FALSE(log.contains("points")) << "never tested against the point limit";
    EXPECT_EQ(arena.getTeamWeight(1), 600) << "its entry is removed";
    EXPECT_FALSE(arena.areVehiclesLoaded());

    // Total 1000 is not above the limit; the failure of the run stays in the flag.
    const int32_t third = arena.loadVehicle("Vehicles/Car400.vmf", 1, 2);
    EXPECT_NE(third, 0);
    EXPECT_EQ(arena.getTeamWeight(1), 1000);
    EXPECT_EQ(arena.getTeamPoints(1), 8);
    EXPECT_EQ(arena.getTeam(third), 1);
    EXPECT_FALSE(arena.areVehiclesLoaded()) << "a later success restores the saved, failed flag";

    // Another team counts on its own.
    EXPECT_NE(arena.loadVehicle("Vehicles/Car600.vmf", 2, 0), 0);
    EXPECT_EQ(arena.getTeamWeight(1), 1000);
}

// With a points limit of 6, Car600 brings 3 points. Car500 would make 3 + 4 = 7 and is refused,
// leaving 3. Once the limits are cleared to 0 it loads, and the total becomes 7.
TEST_F(LoaderTest, PointLimitCountsPointsAfterWeight)
{
    Arena arena;
    PointWeightManager::getInstance()->setLimits(6, 0);
    EXPECT_NE(arena.loadVehicle("Vehicles/Car600.vmf", 1, 0), 0);
    LogCapture log;
    EXPECT_EQ(arena.loadVehicle("Vehicles/Car500.vmf", 1, 1), 0);
    EXPECT_TRUE(log.containsLine("Arena::loadVehicle(Vehicles/Car500.vmf): team 1's total component points 7 "
                                 "now exceed scenario points limit 6"))
        << log.text();
    EXPECT_EQ(arena.getTeamPoints(1), 3);

    PointWeightManager::getInstance()->setLimits(0, 0);
    EXPECT_NE(arena.loadVehicle("Vehicles/Car500.vmf", 1, 1), 0) << "no limit";
    EXPECT_EQ(arena.getTeamPoints(1), 7);
}

TEST_F(LoaderTest, ChassisPropertiesAndTheirDefaults)
{
    Arena arena;
    const int32_t id = arena.loadVehicle("Vehicles/Car600.vmf", 1, 0);
    ASSERT_NE(id, 0);
    Vehicle& car = vehicleOf(id);
    auto* vm = dynamic_cast<VehicleVM*>(car.getVM());
    ASSERT_NE(vm, nullptr);
    EXPECT_EQ(vm->getOwnerID(), id);
    EXPECT_EQ(vm->getChassisClassName(), "WheelChassis");
    EXPECT_EQ(vm->getChassisModelName(), "models/vchassis.cob");
    ASSERT_NE(dynamic_cast<FourWheel*>(car.getChassis()), nullptr);
    EXPECT_FLOAT_EQ(car.getDamageCapacity(), 25.5f);
    // A chassis weight of 2000 gives a body mass of 2.0, and the 600 of component weight gives a
    // child mass of 0.6: each weight is divided by 1000.
    EXPECT_FLOAT_EQ(car.getBodyMass(), 2.0f);
    EXPECT_FLOAT_EQ(car.getChildMass(), 0.6f) << "the components' weight is carried";
    // Wheel base and length: the chassis model's half extents across and along.
    EXPECT_NEAR(car.getChassis()->getWheelBase(), 0.5f, 0.02f);
    EXPECT_NEAR(car.getChassis()->getLength(), 1.0f, 0.02f);
    EXPECT_TRUE(car.hasPhysicsData());
    EXPECT_TRUE(car.getGridList().hasGrids());
    EXPECT_GT(car.getCollisionArea().size(), 0u);
    // getParentID is called on the chassis object inside the vehicle's machine, with 0 as the
    // fallback. Getting the vehicle's ID back shows the loader passed it to setParentObjectID.
    Qelfunc<int32_t> parent(vm, &vm->getChassisObject(), "getParentID", 0);
    EXPECT_EQ(parent.result(), id) << "setParentObjectID";

    const int32_t tank = arena.loadVehicle("Vehicles/Tank.vmf", 1, 1);
    ASSERT_NE(tank, 0);
    EXPECT_NE(dynamic_cast<Treads*>(vehicleOf(tank).getChassis()), nullptr);

    // Without getDamageCapacity and getChassisWeight: 10.0 and 1.0, each with both lines.
    LogCapture log;
    const int32_t bare = arena.loadVehicle("Vehicles/BareCar.vmf", 2, 0);
    ASSERT_NE(bare, 0);
    Vehicle& hover = vehicleOf(bare);
    EXPECT_FLOAT_EQ(hover.getDamageCapacity(), 10.0f);
    EXPECT_FLOAT_EQ(hover.getBodyMass(), 1.0f);
    const std::string text = log.text();
    // Each of the three methods must log the machine's getChassisProperty line. For the first two,
    // that line must come before the arena's fallback line; getDragConstant has no arena line.
    for (const char* method : {"getDamageCapacity", "getChassisWeight", "getDragConstant"}) {
        const std::size_t property =
            text.find(std::string("VehicleVM(BareCar)::getChassisProperty(") + method + "): can't call method on chassis BareChassis.");
        EXPECT_NE(property, std::string::npos) << method << "\n" << text;
        if (std::string(method) != "getDragConstant") {
            EXPECT_LT(property, text.find(std::string("Arena::loadVehicle(Vehicles/BareCar.vmf): can't call BareChassis.") + method))
                << method;
        }
    }
    EXPECT_TRUE(log.contains("can't call BareChassis.getDamageCapacity(), using default of 10.000000."));
    // The default weight of 1000 gives the body mass of 1.0 checked above.
    EXPECT_TRUE(log.contains("can't call BareChassis.getChassisWeight(), using default of 1000."));
    auto& bareHover = dynamic_cast<Hovercraft&>(*hover.getChassis());
    EXPECT_FLOAT_EQ(bareHover.getDragConstant(), 1.0f) << "missing getDragConstant keeps 1.0";

    const int32_t drag = arena.loadVehicle("Vehicles/DragCar.vmf", 2, 1);
    ASSERT_NE(drag, 0);
    EXPECT_FLOAT_EQ(dynamic_cast<Hovercraft&>(*vehicleOf(drag).getChassis()).getDragConstant(), 0.5f);
}

// Both the capacity and the drag evaluate to 1e58, beyond float range, so the loader keeps 10 and
// 1.0. The chassis weight of 1000 is still taken, and the vehicle loads.
TEST_F(LoaderTest, NonFiniteChassisNumbersAreRefused)
{
    Arena arena;
    LogCapture log;
    const int32_t id = arena.loadVehicle("Vehicles/WildCar.vmf", 1, 0);
    ASSERT_NE(id, 0) << log.text();
    Vehicle& wild = vehicleOf(id);
    EXPECT_FLOAT_EQ(wild.getDamageCapacity(), 10.0f);
    EXPECT_FLOAT_EQ(dynamic_cast<Hovercraft&>(*wild.getChassis()).getDragConstant(), 1.0f);
    EXPECT_TRUE(log.contains("WildChassis.getDamageCapacity() is not a finite number, using default of 10.000000."))
        << log.text();
    EXPECT_TRUE(log.contains("getDragConstant() is not a finite number; drag constant stays 1.000000."));
}

TEST_F(LoaderTest, RefusedVehiclesLoseTheirEntryAndClearTheFlag)
{
    Arena arena;
    struct Case {
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {"", nullptr},
        {"Vehicles/LowerCar.vmf",
         "Arena::loadVehicle(Vehicles/LowerCar.vmf): chassis LowerChassis returned invalid chassis type fourwheeledchassis"},
        {"Vehicles/StrayCar.vmf", "Arena::loadVehicle(Vehicles/StrayCar.vmf): can't load vehicle!"},
        {"Vehicles/NoSuchCar.vmf", "Arena::loadVehicle(Vehicles/NoSuchCar.vmf): can't load vehicle!"},
        {"Vehicles/LooseCar.vmf",
         "Arena::loadVehicle(Vehicles/LooseCar.vmf): not all physical components have been placed, can't load vehicle"},
    };
    // Each case starts with the flag set true and uses team 3. It must return 0, clear the flag
    // and leave team 3's weight at 0.
    for (const Case& c : cases) {
        arena.setVehiclesLoaded(true);
        const int32_t before = ObjectPool::count();
        LogCapture log;
        EXPECT_EQ(arena.loadVehicle(c.file, 3, 0), 0) << c.file;
        EXPECT_FALSE(arena.areVehiclesLoaded()) << c.file;
        EXPECT_EQ(arena.getTeamWeight(3), 0) << c.file;
        // An empty file name creates no objects and logs nothing at all.
        if (c.line == nullptr) {
            EXPECT_EQ(ObjectPool::count(), before) << "an empty name makes no vehicle";
            EXPECT_EQ(log.text(), "");
        } else {
            EXPECT_TRUE(log.contains(c.line)) << log.text();
        }
    }

    // A chassis the scenario does not allow.
    ScenarioScreenManager::getInstance()->setIllegalComponents("Other WheelChassis");
    LogCapture log;
    EXPECT_EQ(arena.loadVehicle("Vehicles/Car600.vmf", 3, 0), 0);
    EXPECT_TRUE(log.contains("Arena::loadVehicle(Vehicles/Car600.vmf): can't use chassis WheelChassis for this scenario"));
    ScenarioScreenManager::getInstance()->setIllegalComponents("WheelChassis");
    EXPECT_EQ(arena.loadVehicle("Vehicles/Car600.vmf", 3, 0), 0);
    EXPECT_NE(arena.loadVehicle("Vehicles/Tank.vmf", 3, 0), 0);
    ScenarioScreenManager::getInstance()->clearComponentLists();
}

// Chassis weight 0 and component weight 0 give a mass of 0. The mass is clamped to MIN_MASS, and
// ten 0.05 s steps at full throttle still move the car past x 0.05.
TEST_F(LoaderTest, AWeightlessChassisStillDrivesAndDiesCleanly)
{
    Arena arena;
    const int32_t id = arena.loadVehicle("Vehicles/LightCar.vmf", 1, 0);
    ASSERT_NE(id, 0);
    Vehicle& car = vehicleOf(id);
    EXPECT_FLOAT_EQ(car.getBodyMass(), Moving::MIN_MASS) << "a mass of 0 is clamped";
    auto& wheels = dynamic_cast<FourWheel&>(*car.getChassis());
    wheels.setMaxAcceleration(0.01f);
    wheels.setThrottle(100.0f);
    double time = car.getMotionTime();
    for (int i = 0; i < 10; ++i) {
        time += 0.05;
        car.projectMotion(time);
        car.FinalizeKinematics();
        car.afterFinalize();
    }
    EXPECT_GT(car.getKinematics().current().frame.position.x, 0.05f);
    // Clears the graphics debug vectors so none from these steps carry over into later tests.
    graphics::clearDebugVectors();

    // Its component has no "VehicleDead": the vehicle goes without an error line.
    ASSERT_EQ(car.getComponents().size(), 1u);
    LogCapture log;
    // The filter is narrowed for the deletion and restored afterwards; the captured text must
    // still be empty.
    ErrorLog::setFilter("e");
    EXPECT_TRUE(ObjectPool::DeleteObject(id));
    ErrorLog::setFilter("ewio");
    EXPECT_EQ(log.text(), "");

    // One that has it is told, in the vehicle's machine, before the vehicle goes.
    const int32_t mourner = arena.loadVehicle("Vehicles/MournCar.vmf", 1, 1);
    ASSERT_NE(mourner, 0);
    // The counter is reset just before the deletion. 70 is MournCar's component weight, showing
    // VehicleDead ran once with it.
    vehicleload::deadWeights() = 0;
    EXPECT_TRUE(ObjectPool::DeleteObject(mourner));
    EXPECT_EQ(vehicleload::deadWeights(), 70);
}
