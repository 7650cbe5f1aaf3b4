// The shipped code template: the source it writes for designs, and that source compiled
// against fixture base classes and run.
#include "CodegenSupport.h"
#include "LogCapture.h"

#include <functional>
#include "WiringTestSupport.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"

using designtest::DesignTest;

namespace {

// Each test starts a vehicle named Ann_HoverL on a single grid, the same name the generated class
// is compiled under and that the Driver creates.
class CodegenTest : public DesignTest {

protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        // Ann is set as the current user before the vehicle is made.
        vehicletest::programDirectory();
        APGridList grids;
        grids.addAttachPointSet(AttachPointSet(0.8f, 0.4f, math::Point(0.0f, 0.0f, 0.1f)));
        state->setGridList(grids);
        state->newVehicle("HoverL", "Ann_HoverL", "A hover");
    }

    // addGridComponent stores its own copy, so the proxy is looked up again by ID and the caller
    // wires the state's proxy, not the local one.
    PhysicalProxy& place(const std::string& name, float x, float y, char facing = 'n')
    {
        PhysicalProxy engine = engineProxy(name);
        engine.setFacing(facing);
        EXPECT_TRUE(state->addGridComponent(x, y, engine));
        return *static_cast<PhysicalProxy*>(state->getProxyByID(engine.getId()));
    }
    LogicalWire& wire(const ComponentProxy& source, const ComponentProxy& dest, char type, const std::string& name)
    {
        LogicalWire& w = state->newWire(source.getId(), dest.getId(), type);
        w.setName(name);
        return w;
    }

    // The classes the script machine loaded are forgotten after each test.
    void TearDown() override
    {
        // Loaded classes stay in the code manager between tests. Erasing them makes the next test
        // load freshly compiled files.
        VmCodeManager& manager = *VmCodeManager::getInstance();
        for (const char* name : {"Driver", "Ann_HoverL", "Component", "VehicleSystemObject", "BaseVehicle"})
            if (manager.hasEntry(name))
                manager.erase(name);
        DesignTest::TearDown();
    }

    RCPtr<WiringState> state{new WiringState};
};

} // namespace

TEST_F(CodegenTest, GeneratedClassLoadsPlacesAndWires)
{
    PhysicalProxy& engine = place("engine1", 0.0f, 0.0f, 'w');
    PhysicalProxy& second = place("engine2", 0.2f, 0.1f, 's');
    LogicalProxy& timer = state->addLogicalProxy(timerProxy("t"));
    LogicalWire& set = wire(timer, engine, 's', "set");
    set.setSourceEvent("tick");
    set.setDestProp("speed");
    set.setValue("4");
    LogicalWire& copy = wire(engine, second, 'c', "copy");
    copy.setSourceEvent("start");
    copy.setSourceProp("label");
    copy.setDestProp("label");
    LogicalWire& coloured = wire(timer, second, 's', "coloured");
    coloured.setSourceEvent("alarm");
    coloured.setDestProp("speed");
    coloured.setValue("9");
    coloured.setWireColor(2);

    // -2 is a value the check rejects, so a run that never writes the result fails.
    int32_t result = -2;
    std::string messages;
    const std::string source = vehicletest::generate(state->toList(), &result, &messages);
    ASSERT_EQ(result, 0) << messages;
    std::string errors;
    ASSERT_TRUE(vehicletest::compileFixtureBases(errors)) << errors;
    // The classes are compiled in order: fixtures, then the vehicle, then the Driver, whose fire
    // calls the wire subs named from each wire's position and name.
    ASSERT_TRUE(vehicletest::compileClass("Ann_HoverL", source, errors)) << errors << source;
    ASSERT_TRUE(vehicletest::compileClass("Driver",
                                          vehicletest::driverSource("Ann_HoverL",
                                                                    "  sub fire()\n"
                                                                    "    call v.w0_set()\n"
                                                                    "    call v.w1_copy()\n"
                                                                    "    call v.w2_coloured()\n"
                                                                    "  end sub\n"),
                                          errors))
        << errors;

    VirtualMachine vm;
    ASSERT_TRUE(vm.loadClass("Driver", ""));
    LogCapture log;
    EXPECT_TRUE(Qelfunc<bool>(&vm, nullptr, "run", false).result()) << log.text();
    EXPECT_EQ(Qelfunc<std::string>(&vm, nullptr, "chassis", std::string()).result(), "HoverL");
    // Places are logged in creation order. The logged positions and facing numbers differ from
    // place's arguments, so this line fixes how the generated code converts them.
    EXPECT_EQ(Qelfunc<std::string>(&vm, nullptr, "sysLog", std::string()).result(),
              "begin 1;place engine1 0.025 0 1;place engine2 0.2 0.125 2;");
    // The call is built with a default result, given the part index as its argument, then run by
    // name.
    auto partLog = [&](int32_t i) {
        Qelfunc<std::string> call(&vm, nullptr, std::string());
        call.pushInt(i);
        call.call("partLog");
        return call.result();
    };
    // Part 0 is engine1 and part 2 is the timer, created third. Each log starts with the initial
    // properties, with bound events after the "|".
    EXPECT_EQ(partLog(0), "speed=0;label=hello;|start;");
    EXPECT_EQ(partLog(2), "a=1;b=2;c=3;|tick;alarm;");

    // fire runs all three wire subs. With mode 0, wireActive rejects the colour-2 wire.
    Qelsub(&vm, nullptr).call("fire"); // mode 0: the coloured wire stays quiet
    EXPECT_EQ(partLog(0), "speed=0;label=hello;speed=4;|start;");
    // The copy wire reads engine1's label through getProperty, which answers "engine1.label", and
    // sets that value on engine2.
    EXPECT_EQ(partLog(1), "speed=0;label=hello;label=engine1.label;|");
    Qelsub setMode(&vm, nullptr);
    setMode.pushInt(2);
    setMode.call("setMode");
    // With mode 2 the coloured wire is active, so copy runs again and then speed=9 reaches
    // engine2.
    Qelsub(&vm, nullptr).call("fire");
    EXPECT_EQ(partLog(1), "speed=0;label=hello;label=engine1.label;label=engine1.label;speed=9;|");
}


// Each design's generated source equals its golden file and compiles against the fixtures.
TEST_F(CodegenTest, GoldenSources)
{
    struct Case {
        const char* name;
        std::function<void()> build;
    };
    // Every wire here fires on tick and writes speed, and copy wires also read property a from the
    // source.
    auto timerWire = [&](const ComponentProxy& source, const ComponentProxy& dest, char type, const std::string& name,
                         const std::string& value) {
        LogicalWire& w = wire(source, dest, type, name);
        w.setSourceEvent("tick");
        w.setDestProp("speed");
        if (type == 'c')
            w.setSourceProp("a");
        w.setValue(value);
        return &w;
    };
    const Case cases[] = {
        {"trigger", [&] {
             PhysicalProxy& engine = place("engine1", 0.0f, 0.0f);
             LogicalWire& w = wire(state->addLogicalProxy(timerProxy("t")), engine, 's', "fire");
             w.setSourceEvent("tick");
             w.setDestProp("fire");
         }},
        {"copy", [&] {
             PhysicalProxy& engine = place("engine1", 0.0f, 0.0f, 'e');
             timerWire(state->addLogicalProxy(timerProxy("t")), engine, 'c', "copy", "");
         }},
        {"coloured", [&] {
             PhysicalProxy& engine = place("engine1", 0.0f, 0.0f);
             timerWire(state->addLogicalProxy(timerProxy("t")), engine, 's', "red", "1")->setWireColor(3);
         }},
        {"quoted_value", [&] {
             PhysicalProxy& engine = place("engine1", 0.0f, 0.0f);
             state->setDescription("The \"best\" one");
             timerWire(state->addLogicalProxy(timerProxy("t")), engine, 's', "say", "a \"b\" " + std::string(120, 'x'));
         }},
        {"missing_part", [&] {
             PhysicalProxy& engine = place("engine1", 0.0f, 0.0f);
             // No proxy in the state has this ID, so the template meets a wire whose destination
             // is missing.
             LogicalWire& w = state->newWire(engine.getId(), 424242, 's');
             w.setName("lost");
         }},
        {"no_parts", [&] {}},
        {"hostile_name", [&] {
             // A state file can carry any name: only its legal characters become code.
             LogicalProxy& timer = state->addLogicalProxy(timerProxy("t"));
             timer.setName("t()\n  end function\n' x");
             LogicalWire& w = state->newWire(timer.getId(), timer.getId(), 's');
             w.setName("w\nend class");
             w.setSourceEvent("tick");
             w.setDestProp("a");
         }},
        {"case_names", [&] {
             state->addLogicalProxy(timerProxy("clock"));
             state->addLogicalProxy(timerProxy("Clock"));
         }},
        {"many", [&] {
             // Twenty parts are joined by thirty wires in a ring: wire j runs from part j % 20 to
             // part (j + 1) % 20, so wire 19 goes part19 to part0 and wire 29 goes part9 to
             // part10.
             std::vector<int32_t> ids;
             for (int i = 0; i < 20; ++i)
                 ids.push_back(state->addLogicalProxy(timerProxy("part" + std::to_string(i))).getId());
             for (int j = 0; j < 30; ++j) {
                 LogicalWire& w = state->newWire(ids[j % 20], ids[(j + 1) % 20], 's');
                 w.setName("w" + std::to_string(j));
                 w.setSourceEvent("tick");
                 w.setDestProp("a");
                 w.setValue(std::to_string(j));
             }
         }},
    };
    std::string errors;
    // The fixtures are compiled once, and each case recompiles only Ann_HoverL.
    ASSERT_TRUE(vehicletest::compileFixtureBases(errors)) << errors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state and a rerun of SetUp give each case an empty vehicle on the same grid.
        state = RCPtr<WiringState>(new WiringState);
        SetUp();
        c.build();
        int32_t result = -2;
        std::string messages;
        const std::string source = vehicletest::generate(state->toList(), &result, &messages);
        EXPECT_EQ(result, 0) << messages;
        const std::string golden =
            (std::filesystem::path(__FILE__).parent_path() / "golden" / (std::string("codegen_") + c.name + ".qel")).string();
        // When OMBRIX_UPDATE_GOLDEN is set, the golden file is rewritten from this run before the
        // comparison, so that comparison passes.
        if (std::getenv("OMBRIX_UPDATE_GOLDEN") != nullptr)
            vehicletest::writeFile(golden, source);
        EXPECT_EQ(source, vehicletest::readFile(golden));
        EXPECT_TRUE(vehicletest::compileClass("Ann_HoverL", source, errors)) << errors << source;
        // Erasing the loaded class keeps the next case's Ann_HoverL apart from this one.
        VmCodeManager::getInstance()->erase("Ann_HoverL");
    }
}
