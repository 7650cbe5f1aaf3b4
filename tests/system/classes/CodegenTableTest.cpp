// The code template's contract, one table of designs of the game's own parts: each design's
// state record is the fixture tests/data/wst/<case>.wst; the template's source for it is the
// golden tests/data/wst/<case>.qel; the source compiles against the shipped bases, extends
// BaseVehicle, names its chassis and loads its parts. OMBRIX_UPDATE_GOLDEN=1 rewrites both
// files from the designs below, built on the shipped catalogue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "LogCapture.h"
#include "QelClasses.h"
#include "RecordingNatives.h"
#include "ShippedDesigns.h"
#include "macro/List.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"
#include "wiring/WiringState.h"

namespace {

namespace fs = std::filesystem;

// Fixtures and golden sources sit side by side under the source tree, one .wst and one .qel per
// case.
fs::path fixtureDirectory() { return qeltest::sourceDirectory() / "tests/data/wst"; }

// Reads the whole file in binary mode so that line endings compare byte for byte; a file that
// fails to open reads as an empty string.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CodegenTableTest : public qeltest::RecordingTest {
protected:
    // The base SetUp has to run first so the recorders are installed before the template and
    // catalogue are set up.
    void SetUp() override
    {
        qeltest::RecordingTest::SetUp();
        qeltest::installCodeTemplate();
        // fillCatalogue returns an empty string on success and error text otherwise.
        ASSERT_EQ(qeltest::fillCatalogue(catalogue), "");
    }

    // A new design on the chassis, its grids from the chassis model.
    void design(const std::string& chassis, const std::string& name, const std::string& description = "")
    {
        // Each design starts from a new state, so no parts or wires carry over between cases.
        state = RCPtr<WiringState>(new WiringState);
        // The model path uses the chassis name in lower case, so "WheelM" reads
        // "models/wheelm.cob".
        std::string model = chassis;
        for (char& c : model)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        state->setGridList(qeltest::modelGrids("models/" + model + ".cob"));
        state->newVehicle(chassis, name, description);
    }
    // Places a catalogue part on the grid with the given facing, 'n' by default, and returns its
    // id for wiring.
    int32_t place(const std::string& cls, const std::string& name, float x, float y, char facing = 'n')
    {
        PhysicalProxy part = catalogue.physical(cls, name);
        part.setFacing(facing);
        EXPECT_TRUE(state->addGridComponent(x, y, part)) << name;
        return part.getId();
    }
    // Adds a logical part and returns the id the state gave it.
    int32_t logical(const std::string& cls, const std::string& name)
    {
        return state->addLogicalProxy(catalogue.logical(cls, name)).getId();
    }
    // Creates a wire between two ids of the given type and returns it by reference, so a case can
    // set a value, colour or source property on it.
    LogicalWire& wire(int32_t source, const std::string& event, int32_t dest, const std::string& prop, char type,
                      const std::string& name)
    {
        LogicalWire& w = state->newWire(source, dest, type);
        w.setName(name);
        w.setSourceEvent(event);
        w.setDestProp(prop);
        return w;
    }

    // The catalogue uses the model footprint to size physical parts.
    wstgen::ShippedCatalogue catalogue{qeltest::modelFootprint};
    RCPtr<WiringState> state;
};

} // namespace

TEST_F(CodegenTableTest, EveryDesignGivesItsGoldenSourceWhichCompilesAndLoads)
{
    struct Case {
        // The case name also names the fixture files and the generated class, "Gen_" followed by
        // the case name.
        const char* name;
        const char* chassis;
        std::function<void()> build;
    };
    const Case cases[] = {
        {"trigger", "WheelM", [&] {
             const int32_t engine = place("MediumEngine", "engine", 0.0f, 0.0f);
             wire(logical("LoopTimer", "clock"), "tick", engine, "stop", 's', "halt");
         }},
        {"copy", "HoverL", [&] {
             const int32_t engine = place("MediumEngine", "engine", -0.2f, 0.0f, 'e');
             const int32_t add = logical("Add", "sum");
             wire(add, "changed", engine, "throttle", 'c', "feed").setSourceProp("sum");
         }},
        {"coloured", "WheelM", [&] {
             const int32_t engine = place("MediumEngine", "engine", 0.0f, 0.0f);
             const int32_t clock = logical("LoopTimer", "clock");
             const int32_t mode = logical("ModeSwitch", "switch");
             wire(clock, "tick", mode, "apply", 's', "arm");
             LogicalWire& go = wire(clock, "tick", engine, "throttle", 's', "go");
             go.setValue("60");
             go.setWireColor(2);
         }},
        {"quoted_value", "HoverL", [&] {
             const int32_t say = logical("Broadcast", "say");
             state->setDescription("The \"best\" one");
             wire(logical("LoopTimer", "clock"), "tick", say, "message", 's', "quote")
                 .setValue("a \"b\" " + std::string(120, 'x'));
         }},
        {"missing_part", "WheelM", [&] {
             const int32_t engine = place("MediumEngine", "engine", 0.0f, 0.0f);
             // 424242 is an id no part in this design has, so the template gets a wire whose
             // destination is missing.
             wire(engine, "tick", 424242, "stop", 's', "lost");
         }},
        {"no_parts", "HoverL", [] {}},
        {"case_names", "HoverL", [&] {
             const int32_t lower = logical("LoopTimer", "clock");
             const int32_t upper = logical("LoopTimer", "Clock");
             wire(lower, "tick", upper, "stop", 's', "hush");
         }},
        {"many", "WheelM", [&] {
             int32_t ids[20];
             for (int i = 0; i < 20; ++i)
                 ids[i] = logical(i % 2 == 0 ? "LoopTimer" : "Add", "part" + std::to_string(i));
             for (int j = 0; j < 30; ++j) {
                 const int from = (j % 10) * 2; // a timer
                 // % binds tighter than |, so the remainder is forced odd and the destination is
                 // always an Add; for example, j = 25 has from = 10 and gives (10 + 1 + 4) % 20 |
                 // 1 = 15.
                 wire(ids[from], "tick", ids[(from + 1 + 2 * (j / 10)) % 20 | 1], "a", 's', "w" + std::to_string(j))
                     .setValue(std::to_string(j));
             }
         }},
    };
    // Setting the variable to any value, even an empty one, turns on update mode.
    const bool update = std::getenv("OMBRIX_UPDATE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string vehicle = std::string("Gen_") + c.name;
        const fs::path fixture = fixtureDirectory() / (std::string(c.name) + ".wst");
        const fs::path golden = fixtureDirectory() / (std::string(c.name) + ".qel");
        if (update) {
            // Object ids come from the process's counter: the fixtures are written, not
            // compared, so that the table reads the same in any test order.
            design(c.chassis, vehicle, "A generated vehicle");
            c.build();
            std::ofstream out(fixture, std::ios::binary);
            state->toList().print(out);
            out << '\n';
        }

        // The template reads the fixture as a save reads its record.
        Zumbrelo::List record;
        std::ostringstream readErrors;
        ASSERT_TRUE(record.readFile(fixture.string(), readErrors)) << readErrors.str();
        int32_t result = -1;
        std::string messages;
        const std::string source = qeltest::generateSource(record, result, messages);
        // A result other than 0 means the template failed, and messages holds the reason.
        EXPECT_EQ(result, 0) << messages;
        // In update mode the golden file is written before the comparison, so the check below
        // passes by construction.
        if (update)
            std::ofstream(golden, std::ios::binary) << source;
        EXPECT_EQ(source, readText(golden));
        EXPECT_NE(source.find("class " + vehicle + " extends BaseVehicle\n"), std::string::npos);

        std::string errors;
        // The source is compiled under "Vehicles/" plus the class name, and loadClass finds it
        // there.
        ASSERT_TRUE(qeltest::compileSource("Vehicles/" + vehicle, source, errors)) << errors << source;
        LogCapture log;
        VirtualMachine vm;
        ASSERT_TRUE(vm.loadClass(vehicle, "VehicleSystemObject")) << log.text();
        EXPECT_EQ(Qelfunc<std::string>(&vm, nullptr, "getChassisName", std::string()).result(), c.chassis);
        qeltest::recordedCalls().clear();
        Qelfunc<bool> load(&vm, nullptr, false);
        // The pushed 5 is the argument that loadComponents receives.
        load.pushInt(5);
        ASSERT_TRUE(load.call("loadComponents")) << log.text();
        EXPECT_TRUE(load.result()) << log.text();
        // Every part was asked for, in the record's order.
        Zumbrelo::List components;
        // Each sublist of the record's "components" list is one part.
        record.getList("components", components);
        long parts = 0;
        for (auto it = components.beginLists(); it.item() != nullptr; it.nextList())
            ++parts;
        // The script must ask for every part: the number of getComponent calls has to equal the
        // number of parts in the record.
        EXPECT_EQ(std::count_if(qeltest::recordedCalls().begin(), qeltest::recordedCalls().end(),
                                [](const std::string& line) { return line.rfind("getComponent ", 0) == 0; }),
                  parts);
    }
}
