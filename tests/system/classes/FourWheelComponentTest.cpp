// A logical component compiled by qelc against the game's system classes drives a four-wheel
// vehicle through the chassis-control natives and arms a timer through the handler natives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LogCapture.h"
#include "QelClasses.h"
#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "util/SharedGameState.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"
#include "world/FourWheel.h"
#include "world/ObjectPool.h"
#include "world/TimerHandlerList.h"
#include "world/Vehicle.h"
#include "world/WorldTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Compiles the source into the program directory's `folder`; the compiler's errors on failure.
bool compileSource(const std::string& folder, const std::string& name, const std::string& source,
                   std::string& errors)
{
    // The folder is joined with '/' and created if absent, so a class can go into a folder no
    // earlier step made.
    const std::string path = vmtest::programDirectory() + "/" + folder + "/" + name + ".qel";
    fs::create_directories(fs::path(path).parent_path());
    // Binary mode writes the "\n" line ends unchanged. The temporary stream is destroyed at the
    // end of this statement, so the file is flushed and closed before compile reads it.
    std::ofstream(path, std::ios::binary) << source;
    QelCompiler compiler;
    const bool ok = compiler.compile(path, errors);
    // The parser is reset after each compile, as compiledClasses does, so the next compile in this
    // process starts from a clean state.
    QelParser::reset();
    return ok;
}

} // namespace

TEST(FourWheelComponentTest, ALogicalComponentDrivesAFourWheelVehicle)
{
    for (const auto& [name, classErrors] : qeltest::compiledClasses())
        ASSERT_EQ(classErrors, "") << name;
    std::string errors;
    // The probe asks for throttle 150, yet the test expects 100 back from both getThrottle and the
    // chassis, so the requested value is limited to 100 on the way.
    ASSERT_TRUE(compileSource("Components/Logical", "ThrottleProbe",
                              "class ThrottleProbe\n"
                              "  public sys as LogicalComponentSystemObject\n"
                              "  public timer as integer\n"
                              "  sub init(s as LogicalComponentSystemObject)\n"
                              "    sys = s\n"
                              "  end sub\n"
                              "  function drive() as boolean\n"
                              "    drive = sys.setThrottle(150)\n"
                              "  end function\n"
                              "  function throttle() as integer\n"
                              "    throttle = sys.getThrottle()\n"
                              "  end function\n"
                              "  sub fire()\n"
                              "    call sys.setLastKeyHit(113)\n"
                              "  end sub\n"
                              "  sub arm()\n"
                              "    timer = sys.registerTimerHandler(fire, 0.5, false)\n"
                              "  end sub\n"
                              "end class\n",
                              errors))
        << errors;
    worldtest::writeProbeClasses(vmtest::programDirectory()); // the placeholder every vehicle starts with
    auto* car = new Vehicle;
    // The id the pool hands out is what setOwnerID uses below.
    const int32_t id = ObjectPool::Register(static_cast<Moving&>(*car));
    car->setChassis(CHASSIS_FOUR_WHEEL);

    VirtualMachine vm;
    LogCapture log;
    ASSERT_TRUE(vm.loadVMF("Components/Logical/ThrottleProbe.vmf", false, "LogicalComponentSystemObject"))
        << log.text();
    // The owner must be set before drive runs.
    vm.setOwnerID(id);
    Qelfunc<bool> drive(&vm, nullptr, "drive", false);
    ASSERT_TRUE(drive.succeeded()) << log.text();
    EXPECT_TRUE(drive.result());
    Qelfunc<int32_t> throttle(&vm, nullptr, "throttle", 0);
    EXPECT_EQ(throttle.result(), 100);
    EXPECT_FLOAT_EQ(dynamic_cast<FourWheel&>(*car->getChassis()).getThrottle(), 100.0f);

    // Starts with key 0 and no timers, so the check at 0.25 s cannot be met, or spoilt, by earlier
    // state.
    GameState::setLastKeyHit(0);
    TimerHandlerList::getInstance().clear();
    // arm registers fire with a 0.5 s delay and false as its last argument.
    Qelsub arm(&vm, nullptr, "arm");
    ASSERT_TRUE(arm.succeeded()) << log.text();
    // After 0.25 s the 0.5 s delay has not elapsed; two more ticks bring the total to 0.75 s, by
    // which time fire must have set key 113.
    TimerHandlerList::getInstance().tick(0.25f);
    EXPECT_EQ(GameState::getLastKeyHit(), 0) << "not yet at 0.25 s";
    TimerHandlerList::getInstance().tick(0.25f);
    TimerHandlerList::getInstance().tick(0.25f);
    EXPECT_EQ(GameState::getLastKeyHit(), 113) << "shown at 0.75 s";
    EXPECT_FALSE(log.contains("Error")) << log.text();
    // Clears the timer and the pool so no handler or vehicle of this test outlives it in the
    // process.
    TimerHandlerList::getInstance().clear();
    ObjectPool::cleanup();
}
