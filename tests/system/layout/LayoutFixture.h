/*
 * Compiles layout sources with the qelc command-line compiler into the test process's program
 * directory, and gives each test a freshly reset console state to load the resulting class files
 * into. compileOnce writes the script headers and the generated native headers once per process.
 * After that it writes and compiles only source paths it has not seen before, and qelc reports
 * success through the compiler's exit status. LayoutTest resets the event queue, component tree,
 * drag helper, console and layout cursor in both SetUp and TearDown. Its load runs a class file in
 * a temporary machine, and drain pumps due events and returns what the watcher recorded.
 */
#pragma once
// Layout classes compiled by qelc into a program directory of this test process, loaded
// into temporary machines as the console loads its layouts, with a fresh component tree,
// drag helper, console and layout cursor for every test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "KeptFolders.h"
#include "LogCapture.h"
#include "consoleox/Console.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Console2D.h"
#include "consoleui/DragHelper.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "platforms/InputFixture.h"
#include "system/SystemLayout.h"
#include "system/SystemObject.h"
#include "util/console/SlowableClock.h"
#include "vm/TempVm.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCodeManager.h"
#include "vm/VmMachine.h"
#include "vm/loading/LoadingTestSupport.h"

namespace layouttest {

namespace fs = std::filesystem;

// Missing parent folders are created first because sources live in subfolders such as layouts/ and
// probes/. Truncate mode makes a rewrite of a path replace its old text.
inline void writeText(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Runs qelc over the sources (game paths) in the program directory; true when all compiled.
inline bool qelc(const std::vector<std::string>& sources, std::string& output)
{
    const std::string dir = vmtest::programDirectory();
    const std::string log = dir + "/qelc.out";
    // Each path is wrapped in single quotes so that spaces in the program directory survive the
    // shell.
    std::string command = std::string("'") + OMBRIX_QELC + "' -C '" + dir + "'";
    for (const std::string& s : sources)
        command += " '" + s + "'";
    // The cd makes the relative game paths resolve against the program directory. The redirection
    // sends both stdout and stderr into qelc.out, which is read back so that a failed ASSERT can
    // print the compiler's messages.
    command = "cd '" + dir + "' && " + command + " > '" + log + "' 2>&1";
    const int rc = std::system(command.c_str());
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Only the exit status decides success; output is filled in whether compilation passed or
    // failed.
    return rc == 0;
}

// The game's script headers and record classes in Include/, compiled once per process;
// then the sources given (game path, text) that were not compiled before.
inline void compileOnce(const std::vector<std::pair<std::string, std::string>>& sources)
{
    // These function-local statics last for the whole process, so later fixtures that pass
    // overlapping sources skip every path that is already built.
    static bool headers = false;
    static std::set<std::string> compiled;
    const std::string dir = vmtest::programDirectory();
    if (!headers) {
        // The flag is set before the ASSERT below, so a failed header compile is not retried by
        // later tests.
        headers = true;
        fs::create_directories(dir + "/Include");
        std::vector<std::string> include;
        for (const char* name : {"Point", "Vector", "Color", "Position", "Cone", "Box", "Line", "VisualProperties",
                                 "EntityDescription", "NamedData", "EventBinding"}) {
            fs::copy_file(std::string(OMBRIX_SOURCE_DIR "/data/qel/Include/") + name + ".qel",
                          dir + "/Include/" + name + ".qel", fs::copy_options::overwrite_existing);
            include.push_back(std::string("Include/") + name + ".qel");
        }
        // The registry writes generated headers for the system objects into Include/ and is handed
        // to the code manager. The two .qel paths added next are compiled from that folder, so
        // they must be among the generated files.
        SystemObject* registry = SystemObject::getInstance();
        registry->generateHeaders(dir + "/Include");
        VmCodeManager::getInstance()->setNativeRegistry(registry);
        include.push_back("Include/GeneralSystemObject.qel");
        include.push_back("Include/LayoutSystemObject.qel");
        std::string output;
        ASSERT_TRUE(qelc(include, output)) << output;
    }
    std::vector<std::string> paths;
    for (const auto& [path, text] : sources) {
        // insert reports false for a path compiled earlier, even if its text now differs. The
        // first text given for a path is therefore the one used for the rest of the process.
        if (!compiled.insert(path).second)
            continue;
        writeText(dir + "/" + path, text);
        paths.push_back(path);
    }
    // When every path was already compiled, neither qelc nor keepFolder runs.
    if (paths.empty())
        return;
    std::string output;
    ASSERT_TRUE(qelc(paths, output)) << output;
    testsupport::keepFolder(dir); // each test starts from the compiled classes
}

// A widget the test places itself (the widget natives come later).
class PlacedButton : public ConsoleComponent {
public:
    RCOBJECT_DELETE_SELF()
    PlacedButton(const std::string& name, float x, float z, float w, float h)
    {
        setName(name);
        setPosition(CoordFrame(x, 0.0f, z, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
        setSize(w, h);
    }
    void drawSelf() override {}
    bool handleComponentEvent(const event::Event& e) override
    {
        // Only events whose target names this widget are recorded. The handler returns false, so
        // the event is not consumed and dispatch carries on to other handlers.
        if (!e.target.empty() && componentNamesMatch(e.target, getName()))
            seen.push_back(event::eventName(e.type));
        return false;
    }
    std::vector<std::string> seen;
};

// Registered with the event queue in SetUp, it keeps a copy of every event it is handed and never
// consumes one, so drain can report the full stream.
class Watcher : public event::EventHandler {
public:
    bool handleEvent(const event::Event& e) override
    {
        seen.push_back(e);
        return false;
    }
    std::vector<event::Event> seen;
};

class LayoutTest : public ::testing::Test {
protected:
    // The clock reads this single process-wide value, which starts at 1000 and changes only if a
    // test writes through the returned reference.
    static uint32_t& timer()
    {
        static uint32_t ms = 1000;
        return ms;
    }
    // The queue is cleared before the clock and watcher are registered, so events left over from a
    // previous test never reach this test's watcher. The singletons are reset so that the tree,
    // cursor and console are built from nothing.
    void SetUp() override
    {
        vmtest::programDirectory();
        display.setSize(800, 600);
        setConsoleDisplay(&display);
        event::EventQueue::clear();
        event::EventQueue::setClock(&clock);
        event::EventQueue::registerHandler(&watcher, 0);
        ComponentTree::reset();
        DragHelper::reset();
        Console::destroyInstance();
        SystemLayout::resetCursor();
        // The log filter is widened for the test and narrowed back to "e" in TearDown.
        ErrorLog::setFilter("ewi");
    }
    // The clock and display are unregistered because they are members of this fixture and die with
    // it.
    void TearDown() override
    {
        event::EventQueue::clear();
        SystemLayout::resetCursor();
        Console::destroyInstance();
        ComponentTree::reset();
        DragHelper::reset();
        event::EventQueue::setClock(nullptr);
        setConsoleDisplay(nullptr);
        ErrorLog::setFilter("e");
        // acquire takes a machine from the idle pool and destroyVM ends it. The loop runs until
        // the pool is empty, so no machine carries state into the next test.
        while (!TempVmManager::getInstance()->idle().empty())
            destroyVM(TempVmManager::getInstance()->acquire());
    }
    // Loads the class file into a temporary machine as the console loads a layout.
    static bool load(const std::string& path)
    {
        // The TempVm lives only for this call. A lookup that does not yield a VirtualMachine makes
        // load return false instead of dereferencing null.
        TempVm vm;
        VirtualMachine* machine = dynamic_cast<VirtualMachine*>(VmMachine::lookup(vm.getID()));
        // The third argument names the system object type that the layout classes' init takes, as
        // in init(s as LayoutSystemObject).
        return machine != nullptr && machine->loadVMF(path, false, "LayoutSystemObject");
    }
    std::vector<event::Event> drain()
    {
        // The record is cleared first, so only events dispatched during this call are returned.
        watcher.seen.clear();
        // Passes repeat while events are still processed, which follows events that post further
        // events. The cap of 20 stops a handler that keeps reposting from hanging the test.
        for (int pass = 0; pass < 20 && event::EventQueue::processDueEvents() > 0; ++pass) {
        }
        return watcher.seen;
    }
    // For example, an ActivateUI event aimed at Lap becomes "ActivateUI ->Lap", and an untargeted
    // HelpSelection becomes just "HelpSelection".
    static std::vector<std::string> names(const std::vector<event::Event>& events)
    {
        std::vector<std::string> out;
        for (const event::Event& e : events)
            out.push_back(std::string(event::eventName(e.type)) + (e.target.empty() ? "" : " ->" + e.target));
        return out;
    }

    // SetUp hands the addresses of clock, display and watcher to process-wide singletons, so these
    // members must outlive every registration that TearDown undoes.
    SlowableClock clock{[] { return timer(); }, ClockSettings{}};
    SizedDisplay display;
    Watcher watcher;
};

} // namespace layouttest
