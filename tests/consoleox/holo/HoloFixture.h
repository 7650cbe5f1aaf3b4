/*
 * Every fixture source is generated from the Part and Ride records as Qel text and written under
 * the program directory, compiled one file at a time, and then kept as the starting folder.
 * HoloTest::SetUp must call compileFixtures before anything else, then resets the singletons and
 * points the event queue at a clock that reads timer(). Tests drive the console through mouse() or
 * by posting events, and then read what drain() returns. The Watcher, registered on the queue,
 * collects every dispatched event except Nop, and drain() empties it before each run, so each
 * answer holds only that run's events.
 */
#pragma once
// Fixture of the holo box tests: the game's Qel classes and small fixture classes compiled
// into this process's program directory, a box model written by the model writer, a fake
// millisecond clock above 0 behind a fresh event queue, an 800 x 600 console, a fresh
// component tree and drag helper, the recording GL table and a watcher of every event.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "KeptFolders.h"
#include "LogCapture.h"
#include "consoleox/DraggedTileCarrier.h"
#include "consoleox/ScenarioScreenManager.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "consoleui/DragHelper.h"
#include "consoleui/MouseCursor.h"
#include "consoleui/ScreenRegion.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "graphics/CobFileWriter.h"
#include "graphics/GLStateCache.h"
#include "graphics/GraphicsTestSupport.h"
#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "platforms/InputFixture.h"
#include "platforms/RecordingGL.h"
#include "system/classes/QelClasses.h"
#include "util/GameVariables.h"
#include "util/console/SlowableClock.h"

namespace holotest {

namespace fs = std::filesystem;

// One component class to generate: its name becomes the class and file name, and the other fields
// become the answers of the generated functions.
struct Part {
    std::string name;
    std::string group;       // the getGroup answer
    int32_t cost = 0;        // getPointCost
    int32_t weight = 0;      // getWeight
    std::string description; // getDescription
    // When set, getPriority answers the x of a local Vector that is never assigned, instead of the
    // constant 4.
    bool failingPriority = false;
};

// A physical component class of the fixture's box model.
inline std::string physicalSource(const Part& p)
{
    // Field values are spliced into Qel string literals without escaping, so group and description
    // must hold no double quote or line break.
    std::string s = "class " + p.name + " extends PhysicalComponent\n"
                    "  public sub init(s as PhysicalComponentSystemObject)\n    system = s\n  end sub\n";
    s += "  public function getGroup() as string\n    getGroup = \"" + p.group + "\"\n  end function\n";
    s += "  public function getDescription() as string\n    getDescription = \"" + p.description +
         "\"\n  end function\n";
    s += "  public function getPointCost() as integer\n    getPointCost = " + std::to_string(p.cost) +
         "\n  end function\n";
    s += "  public function getWeight() as integer\n    getWeight = " + std::to_string(p.weight) + "\n  end function\n";
    s += "  public function getModelName() as string\n    getModelName = \"models/holofix.cob\"\n  end function\n";
    s += "  public function getTextureName() as string\n    getTextureName = \"holofix.tga\"\n  end function\n";
    if (p.failingPriority)
        s += "  public function getPriority() as integer\n    nothing as Vector\n"
             "    getPriority = nothing.x\n  end function\n";
    else
        s += "  public function getPriority() as integer\n    getPriority = 4\n  end function\n";
    return s + "end class\n";
}

// Built like physicalSource, but on LogicalComponent with a LogicalComponentSystemObject, and with
// no weight, model name or priority.
inline std::string logicalSource(const Part& p)
{
    std::string s = "class " + p.name + " extends LogicalComponent\n"
                    "  public sub init(s as LogicalComponentSystemObject)\n    system = s\n  end sub\n";
    s += "  public function getGroup() as string\n    getGroup = \"" + p.group + "\"\n  end function\n";
    s += "  public function getDescription() as string\n    getDescription = \"" + p.description +
         "\"\n  end function\n";
    s += "  public function getPointCost() as integer\n    getPointCost = " + std::to_string(p.cost) +
         "\n  end function\n";
    s += "  public function getTextureName() as string\n    getTextureName = \"holofix.tga\"\n  end function\n";
    return s + "end class\n";
}

// One vehicle class to generate: chassis becomes the getChassisName answer and group the getGroup
// answer.
struct Ride {
    std::string name;
    std::string chassis;
    std::string group;
    std::string components; // "-": a BaseVehicle, whose specifyComponents names no class
};

inline std::string vehicleSource(const Ride& v)
{
    const bool base = v.components == "-";
    // A base ride extends BaseVehicle; any other ride has no base class and declares its own
    // public system field.
    std::string s = "class " + v.name + (base ? " extends BaseVehicle\n" : "\n  public system as VehicleSystemObject\n");
    s += "  public sub init(s as VehicleSystemObject)\n    system = s\n  end sub\n";
    s += "  public function getChassisName() as string\n    getChassisName = \"" + v.chassis + "\"\n  end function\n";
    s += "  public function getGroup() as string\n    getGroup = \"" + v.group + "\"\n  end function\n";
    s += "  public function getDescription() as string\n    getDescription = \"" + v.name + " ride.\"\n  end function\n";
    // Only non-base rides get specifyComponents, which answers the space-separated class names as
    // given, e.g. "FixDrive FixWeapon".
    if (!base)
        s += "  public function specifyComponents() as string\n    specifyComponents = \"" + v.components +
             "\"\n  end function\n";
    return s + "end class\n";
}

inline void writeText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    // Binary mode and truncation write the text byte for byte and replace any file left by an
    // earlier write.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A 2 x 1 x 0.5 box centred on (1, 0, 0), with one texture-less material.
inline std::vector<uint8_t> boxModel()
{
    graphics::CobFileWriter cob;
    graphics::CobFileWriter::Mesh mesh;
    // Eight corners spanning x 0..2, y -0.5..0.5 and z -0.25..0.25; corner 1, for example, is (2,
    // -0.5, -0.25).
    mesh.positions = {0, -0.5f, -0.25f, 2, -0.5f, -0.25f, 2, 0.5f, -0.25f, 0, 0.5f, -0.25f,
                      0, -0.5f, 0.25f,  2, -0.5f, 0.25f,  2, 0.5f, 0.25f,  0, 0.5f, 0.25f};
    mesh.texCoords = {0, 0};
    mesh.texture = "holofix.tga";
    // Only three faces are built: the bottom (z = -0.25), the top (z = 0.25) and the side at y =
    // -0.5, each corner pairing its vertex with texture coordinate 0.
    for (const auto& quad : std::vector<std::vector<uint32_t>>{{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}}) {
        graphics::CobFileWriter::Face face;
        for (uint32_t v : quad)
            face.corners.push_back({v, 0});
        mesh.faces.push_back(face);
    }
    // The mesh hangs under a group named "holofix", added under parent 0.
    const int32_t root = cob.addGroup(0, "holofix");
    cob.addMesh(root, "body", mesh);
    return cob.finish();
}

// Compiles the game's classes and the fixture parts once per process: physical parts in
// "HoloFix/Physical", logical ones in "HoloFix/Logical"; a broken class file beside them.
inline void compileFixtures()
{
    static bool done = false;
    if (done)
        return;
    // The flag is set before any step, so a step that fails is not retried by later tests in the
    // same process.
    done = true;
    qeltest::compiledClasses();
    const fs::path program = vmtest::programDirectory();
    // The data holds groups that differ only in case ("Drive", "drive"), one empty group, and
    // priority failing only for FixWeapon.
    const std::vector<Part> physical = {
        {"FixDrive", "Drive", 7, 30, "Pushes the vehicle.", false},
        {"FixDriveToo", "drive", 3, 10, "Also drives.", false},
        {"FixBlank", "", 1, 5, "No group.", false},
        {"FixWeapon", "Weapons", 9, 40, "Shoots.", true},
    };
    const std::vector<Part> logical = {
        {"FixTimer", "Timing", 2, 0, "Ticks.", false},
        {"FixGate", "Logic", 1, 0, "Gates.", false},
    };
    std::vector<std::string> names;
    for (const Part& p : physical) {
        writeText(program / "HoloFix/Physical" / (p.name + ".qel"), physicalSource(p));
        names.push_back("HoloFix/Physical/" + p.name);
    }
    for (const Part& p : logical) {
        writeText(program / "HoloFix/Logical" / (p.name + ".qel"), logicalSource(p));
        names.push_back("HoloFix/Logical/" + p.name);
    }
    // Pairs of user folder and ride, three per user; only Rover and Drifter list components, the
    // rest are base vehicles.
    const std::vector<std::pair<std::string, Ride>> rides = {
        {"holouser", {"Rover", "HoverL", "Racers", "FixDrive FixWeapon"}},
        {"holouser", {"Skimmer", "HoverL", "racers", "-"}},
        {"holouser", {"Crawler", "WheelM", "", "-"}},
        {"holouser2", {"Hopper", "HoverL", "Hoppers", "-"}},
        {"holouser2", {"Glider", "HoverL", "Gliders", "-"}},
        {"holouser2", {"Drifter", "WheelM", "", "FixDrive"}},
    };
    for (const auto& [user, v] : rides) {
        writeText(program / "Vehicles" / user / (v.name + ".qel"), vehicleSource(v));
        names.push_back("Vehicles/" + user + "/" + v.name);
    }
    for (const std::string& name : names) {
        std::string text;
        QelCompiler compiler;
        // Each file is compiled by its full path under the program directory, and its output text
        // is kept for the failure message.
        const bool ok = compiler.compile((program / (name + ".qel")).string(), text);
        // The parser is reset before the assertion, so it is reset even when the assertion ends
        // the function early.
        QelParser::reset();
        ASSERT_TRUE(ok) << name << ": " << text;
    }
    // A file beside the compiled physical classes whose bytes are not a class file.
    writeText(program / "HoloFix/Physical/Broken.vmf", "not a class file");
    const std::vector<uint8_t> model = boxModel();
    writeText(program / "models/holofix.cob", std::string(model.begin(), model.end()));
    // A 4 x 4 solid texture under the name the mesh and the generated classes use.
    writeText(program / "textures/holofix.tga", gfxtest::solidTga(4, 4, 4, {40, 40, 255, 255}));
    testsupport::keepFolder(vmtest::programDirectory()); // each test starts from what was written
}

inline uint32_t& timer()
{
    // The clock's source in milliseconds; it starts at 1000 so that setNow(0) still reads above
    // zero.
    static uint32_t ms = 1000;
    return ms;
}

class Watcher : public event::EventHandler {
public:
    bool handleEvent(const event::Event& e) override
    {
        // Nop events are not recorded, and answering false leaves every event free to reach the
        // other handlers.
        if (e.type != event::Nop)
            seen.push_back(e);
        return false;
    }
    // "Type sender s x,y" of every event seen of the types.
    std::vector<std::string> lines(const std::set<int32_t>& types) const
    {
        std::vector<std::string> out;
        for (const event::Event& e : seen)
            if (types.empty() || types.count(e.type) != 0)
                out.push_back(std::string(event::eventName(e.type)) + " " + e.sender + " " + e.s + " " +
                              std::to_string(e.x) + "," + std::to_string(e.y));
        return out;
    }
    std::vector<event::Event> seen;
};

class HoloTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Compiling comes first because it writes the program directory the classes and models are
        // loaded from.
        compileFixtures();
        timer() = 1000;
        // A fresh clock each test, reading timer() through the lambda, so later setNow calls move
        // it without rebuilding it.
        clock = std::make_unique<SlowableClock>([] { return timer(); }, ClockSettings{});
        // Sets the clock to 1500: setNow adds its offset to the base of 1000.
        setNow(500);
        display.setSize(800, 600);
        setConsoleDisplay(&display);
        GLStateCache::reset();
        GameVariables::setBool("useGLScissor", true);
        GameVariables::setBool("authorizeAll", false);
        GameVariables::setBool("logEvents", false);
        GameVariables::setBool("showComponentInfo", false);
        // The queue is emptied before the clock is installed and the watcher registered, so no
        // event from an earlier test is dispatched.
        event::EventQueue::clear();
        event::EventQueue::setClock(clock.get());
        ComponentTree::reset();
        DragHelper::reset();
        MouseCursor::reset();
        event::EventQueue::registerHandler(&watcher, 0);
        tree = &ComponentTree::getInstance();
        // The tree is reset just above, so this root and its "Workshop" mode are the only place
        // add() puts components.
        ASSERT_TRUE(tree->addRoot("Console", true));
        mode = tree->getCurrentRoot()->setModeNamed("Workshop");
        ScenarioScreenManager::getInstance()->clearComponentLists();
        DraggedTileCarrier::getInstance().clear();
        ErrorLog::setFilter("ewi");
    }
    void TearDown() override
    {
        // The carrier and queue are cleared before the tree and drag helper are reset.
        DraggedTileCarrier::getInstance().clear();
        event::EventQueue::clear();
        ComponentTree::reset();
        DragHelper::reset();
        event::EventQueue::setClock(nullptr);
        setConsoleDisplay(nullptr);
        ErrorLog::setFilter("e");
        ScenarioScreenManager::getInstance()->clearComponentLists();
    }
    // Milliseconds are counted from the base of 1000, e.g. setNow(250) makes timer() read 1250.
    static void setNow(int32_t ms) { timer() = 1000 + static_cast<uint32_t>(ms); }
    void add(const RCPtr<ConsoleComponent>& component) { mode->addComponent(component); }

    // Dispatches what is queued, pass after pass, and answers what the watcher saw.
    std::vector<event::Event> drain()
    {
        watcher.seen.clear();
        // Each pass dispatches what is due; the loop stops at the first pass that dispatches
        // nothing, or after 20 passes when events keep posting more events.
        for (int pass = 0; pass < 20 && event::EventQueue::processDueEvents() > 0; ++pass) {
        }
        return watcher.seen;
    }
    std::vector<std::string> drainLines(const std::set<int32_t>& types = {})
    {
        drain();
        return watcher.lines(types);
    }

    // Raw mouse input in window pixels, drained after each step; everything dispatched.
    std::vector<event::Event> mouse(const std::vector<std::array<int32_t, 3>>& steps)
    {
        std::vector<event::Event> all;
        for (const auto& [type, x, y] : steps) {
            event::EventQueue::post(event::Event(type, {}, {}, x, y));
            for (const event::Event& e : drain())
                all.push_back(e);
        }
        return all;
    }
    // The last event of the type; null when none.
    static const event::Event* lastOfType(const std::vector<event::Event>& events, int32_t type)
    {
        const event::Event* last = nullptr;
        for (const event::Event& e : events)
            if (e.type == type)
                last = &e;
        return last;
    }

    // Expected file names, e.g. files("Vehicles/holouser", {"Rover"}) gives
    // {"Vehicles/holouser/Rover.vmf"}.
    static std::set<std::string> files(const std::string& folder, const std::vector<std::string>& names)
    {
        std::set<std::string> out;
        for (const std::string& n : names)
            out.insert(folder + "/" + n + ".vmf");
        return out;
    }

    std::unique_ptr<SlowableClock> clock;
    SizedDisplay display;
    RecordingGL gl;
    Watcher watcher;
    ComponentTree* tree = nullptr;
    // The "Workshop" mode of the console root, set in SetUp, to which add() attaches components.
    RCPtr<RegionMode> mode;
};

} // namespace holotest
