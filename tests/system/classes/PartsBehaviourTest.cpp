// The shipped parts acting through the real natives, in generated vehicles on a four-wheel
// vehicle of the world: a loop timer's tick sets the engine's throttle on the chassis; a
// coloured wire acts only after a mode switch's apply; a thruster pushes a hovercraft; a
// rocket launcher fires only when loaded. (Parts are made by the recording
// getComponent; every other native is the real one.)

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "LogCapture.h"
#include "QelClasses.h"
#include "RecordingNatives.h"
#include "ShippedDesigns.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"
#include "wiring/WiringState.h"
#include "world/FourWheel.h"
#include "world/ObjectPool.h"
#include "world/TimerHandlerList.h"
#include "world/Vehicle.h"
#include "world/WorldTestSupport.h"

namespace {


// Each test gets a fresh four-wheel Vehicle in the object pool, an empty timer list and a
// catalogue filled from the shipped classes.
class PartsBehaviourTest : public qeltest::RecordingTest {
protected:
    void SetUp() override
    {
        // The base setup runs first; the recording natives it sets up record the calls that some
        // tests count.
        qeltest::RecordingTest::SetUp();
        qeltest::installCodeTemplate();
        // catalogue is already built by its default member initializer when SetUp fills it.
        ASSERT_EQ(qeltest::fillCatalogue(catalogue), "");
        worldtest::writeProbeClasses(vmtest::programDirectory());
        car = new Vehicle;
        carId = ObjectPool::Register(static_cast<Moving&>(*car));
        car->setChassis(CHASSIS_FOUR_WHEEL);
        // Clears timers left by another test, whose handlers would otherwise fire during run().
        TimerHandlerList::getInstance().clear();
    }
    void TearDown() override
    {
        TimerHandlerList::getInstance().clear();
        // The pool is cleaned before the base teardown, the reverse of the setup order.
        ObjectPool::cleanup();
        qeltest::RecordingTest::TearDown();
    }

    // A design with a drive part and a loop timer (tick every 0.5 s) saved, generated and
    // compiled under `name`; `wiring` adds the wires.
    void build(const std::string& name, const std::function<void(WiringState&, int32_t, int32_t)>& wiring,
               const std::string& chassis = "WheelM", const std::string& drive = "MediumEngine")
    {
        RCPtr<WiringState> state(new WiringState);
        // Any chassis other than "WheelM" gets the hovercraft model's grids.
        state->setGridList(qeltest::modelGrids(chassis == "WheelM" ? "models/wheelm.cob" : "models/hoverl.cob"));
        state->newVehicle(chassis, name, "");
        PhysicalProxy engine = catalogue.physical(drive, "engine");
        ASSERT_TRUE(state->addGridComponent(-0.2f, -0.1f, engine));
        LogicalProxy& clock = state->addLogicalProxy(catalogue.logical("LoopTimer", "clock"));
        clock.getProperty("period")->setValue("0.5", false);
        // The callback gets ids, not references. Adding more logical proxies moves the stored
        // ones, so `clock` must not be used after this call.
        wiring(*state, engine.getId(), clock.getId());
        int32_t result = -1;
        std::string messages;
        // generateSource sets result to 0 on success and leaves its messages for the failure
        // report.
        const std::string source = qeltest::generateSource(state->toList(), result, messages);
        ASSERT_EQ(result, 0) << messages;
        std::string errors;
        // Compiled under Vehicles/<name>, where loadOnCar's loadClass finds it by name.
        ASSERT_TRUE(qeltest::compileSource("Vehicles/" + name, source, errors)) << errors;
    }

    // A wire from the source's event into the destination's property.
    static LogicalWire& wire(WiringState& state, int32_t source, const char* event, int32_t dest,
                             const char* property, const char* value, const char* name)
    {
        LogicalWire& w = state.newWire(source, dest, 's');
        w.setName(name);
        w.setSourceEvent(event);
        w.setDestProp(property);
        w.setValue(value);
        return w;
    }

    // Loads the class on the world's vehicle; true when loadComponents answered true.
    bool loadOnCar(VirtualMachine& vm, const std::string& name)
    {
        if (!vm.loadClass(name, "VehicleSystemObject"))
            return false;
        // The owner is set before loadComponents, and carId is also pushed as its argument.
        vm.setOwnerID(carId);
        Qelfunc<bool> load(&vm, nullptr, false);
        load.pushInt(carId);
        return load.call("loadComponents") && load.result();
    }

    // A dynamic_cast to a reference throws std::bad_cast if the chassis is not a FourWheel.
    float throttle() const { return dynamic_cast<FourWheel&>(*car->getChassis()).getThrottle(); }

    // Runs the timers for `seconds` in steps of 0.05 s.
    static void run(float seconds)
    {
        // The 0.001 s margin keeps float rounding from adding a step: run(0.4f) makes exactly 8
        // ticks of 0.05 s.
        for (float t = 0.0f; t < seconds - 0.001f; t += 0.05f)
            TimerHandlerList::getInstance().tick(0.05f);
    }

    wstgen::ShippedCatalogue catalogue{qeltest::modelFootprint};
    Vehicle* car = nullptr;
    int32_t carId = 0;
};

} // namespace

TEST_F(PartsBehaviourTest, ALoopTimersTickSetsTheEnginesThrottle)
{
    build("TickDrive", [](WiringState& state, int32_t engine, int32_t clock) {
        wire(state, clock, "tick", engine, "throttle", "60", "go");
    });
    LogCapture log;
    VirtualMachine vm;
    ASSERT_TRUE(loadOnCar(vm, "TickDrive")) << log.text();
    EXPECT_FLOAT_EQ(throttle(), 0.0f) << "the engine starts at its initial throttle";
    // At 0.4 s in total no tick has happened yet; run(0.2f) brings the total to 0.6 s, past the
    // tick at 0.5 s.
    run(0.4f);
    EXPECT_FLOAT_EQ(throttle(), 0.0f) << "no tick before 0.5 s";
    run(0.2f);
    EXPECT_FLOAT_EQ(throttle(), 60.0f);
    // "rror" matches both "Error" and "error".
    EXPECT_FALSE(log.contains("rror")) << log.text();
}

TEST_F(PartsBehaviourTest, AColouredWireActsOnlyAfterTheModeSwitchApplies)
{
    build("ModeDrive", [&](WiringState& state, int32_t engine, int32_t clock) {
        LogicalProxy& modes = state.addLogicalProxy(catalogue.logical("ModeSwitch", "modes"));
        modes.getProperty("mode")->setValue("2", false);
        const int32_t modesId = modes.getId(); // adding moves the stored parts
        LogicalProxy& later = state.addLogicalProxy(catalogue.logical("Timer", "later"));
        later.getProperty("delay")->setValue("1.2", false);
        // The Timer expires 1.2 s after the start and raises the apply on the mode switch.
        later.getProperty("armed")->setValue("1", false);
        wire(state, later.getId(), "expired", modesId, "apply", "", "apply");
        // Only this wire is coloured (2); the test expects it to stay quiet until the apply.
        wire(state, clock, "tick", engine, "throttle", "80", "go").setWireColor(2);
    });
    LogCapture log;
    VirtualMachine vm;
    ASSERT_TRUE(loadOnCar(vm, "ModeDrive")) << log.text();
    // 1.1 s covers the ticks at 0.5 s and 1.0 s but not the apply at 1.2 s; the next run brings
    // the total to 1.6 s.
    run(1.1f);
    EXPECT_FLOAT_EQ(throttle(), 0.0f) << "mode 0: ticks at 0.5 and 1.0 s leave the colour-2 wire quiet";
    run(0.5f);
    EXPECT_FLOAT_EQ(throttle(), 80.0f) << "applied at 1.2 s; the tick at 1.5 s acts";
    EXPECT_FALSE(log.contains("rror")) << log.text();
}

TEST_F(PartsBehaviourTest, AThrusterPushesAHovercraftEveryTick)
{
    build("HoverPush", [](WiringState& state, int32_t thruster, int32_t clock) {
        wire(state, clock, "tick", thruster, "thrust", "40", "go");
    }, "HoverL", "Thruster");
    // Switched after build so that the world's chassis matches the HoverL class that is loaded.
    car->setChassis(CHASSIS_HOVERCRAFT);
    LogCapture log;
    VirtualMachine vm;
    ASSERT_TRUE(loadOnCar(vm, "HoverPush")) << log.text();
    // The update handlers must run for the force to be recomputed; before any tick the forward
    // force is 0.
    car->getUpdateHandlers().invokeHandlers();
    EXPECT_FLOAT_EQ(car->getKinematics().getLocalLinearForce().x, 0.0f) << "no thrust before the first tick";
    run(0.5f);
    car->getUpdateHandlers().invokeHandlers();
    EXPECT_GT(car->getKinematics().getLocalLinearForce().x, 0.0f);
    EXPECT_FLOAT_EQ(car->getKinematics().getLocalLinearForce().y, 0.0f);
    EXPECT_FALSE(log.contains("rror")) << log.text();
}

TEST_F(PartsBehaviourTest, ARocketLauncherFiresWhenLoadedAndReloadsBeforeTheNextShot)
{
    // The launcher is added next to the drive part; the drive part's id is not needed.
    build("Shooter", [&](WiringState& state, int32_t, int32_t clock) {
        PhysicalProxy launcher = catalogue.physical("RocketLauncher", "launcher");
        ASSERT_TRUE(state.addGridComponent(0.0f, 0.05f, launcher));
        wire(state, clock, "tick", launcher.getId(), "fire", "", "shoot");
    });
    LogCapture log;
    VirtualMachine vm;
    ASSERT_TRUE(loadOnCar(vm, "Shooter")) << log.text();
    const auto shots = [] {
        return std::count_if(qeltest::recordedCalls().begin(), qeltest::recordedCalls().end(),
                             [](const std::string& line) { return line.rfind("fireSlowProjectile RocketLauncher", 0) == 0; });
    };
    // The projectile class is registered once, at load time, before any shot.
    EXPECT_EQ(std::count(qeltest::recordedCalls().begin(), qeltest::recordedCalls().end(),
                         "registerSlowProjectile RocketLauncher RocketProjectile"),
              1);
    // Totals are 0.6 s, then 1.6 s, then 3.1 s, which places each check between the ticks named in
    // its message.
    run(0.6f);
    EXPECT_EQ(shots(), 1) << "the tick at 0.5 s fires";
    run(1.0f);
    EXPECT_EQ(shots(), 1) << "reloading for 2 s: the ticks at 1.0 and 1.5 s find it empty";
    run(1.5f);
    EXPECT_EQ(shots(), 2) << "reloaded at 2.5 s: the tick there or at 3.0 s fires";
}
