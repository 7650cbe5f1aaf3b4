// The game's console layouts (layouts/a_Overlays and layouts/b_MainConsole, compiled by the
// build) loaded by the console's loader at 640 x 480 under SDL's offscreen driver (Mesa):
// every component the screens look up is there with its type, the five roots and the
// console's modes exist, no text box is too small for its font, every multi-state button
// has one texture per state, each layout's init stays well inside the machine's limits, and
// a layout file the game needs that is missing or damaged is named by the start-up check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "ConsoleHarness.h"
#include "GameFolder.h"
#include "LayoutManifest.h"
#include "LogCapture.h"
#include "app/GameScreens.h"
#include "app/RequiredLayouts.h"
#include "consoleox/Console.h"
#include "consoleui/CommandConsole.h"
#include "consoleui/Console2D.h"
#include "consoleui/DropdownList.h"
#include "consoleui/EditField.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "graphics/OffscreenWindow.h"
#include "util/GameVariables.h"
#include "util/commands/CommandTestSupport.h"
#include "vm/TempVm.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"
#include "vm/VmHeap.h"
#include "vm/VmMachine.h"

namespace {

// The lower-cased names of the widgets of a region, its modes and their nested regions.
void collectNames(const ScreenRegion& region, std::vector<std::string>& names)
{
    for (const RCPtr<RegionMode>& mode : region.getModes()) {
        for (const RCPtr<ConsoleComponent>& c : mode->getComponents()) {
            std::string name = c->getName();
            for (char& ch : name)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            names.push_back(name);
        }
        if (RCPtr<ScreenRegion> sub = mode->getSubRegion())
            collectNames(*sub, names);
    }
}

// The console's window and a fresh tree, cursor and console before and after each test.
class ConsoleLayouts : public consoleharness::ConsoleHarness {
protected:
    // Draws the console UI once on black, as a console frame does (the mode switch's hide
    // and show events handled, the fade at 1), and counts the colours of the frame.
    int distinctColours()
    {
        consoleharness::drain();
        ComponentTree::getInstance().setAlpha(1.0f);
        GLFunctionTable& gl = glTable();
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ComponentTree::getInstance().draw();
        const int w = window.manager.getWidth(), h = window.manager.getHeight();
        std::vector<GLubyte> pixels(static_cast<std::size_t>(w * h * 4));
        gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        std::set<uint32_t> colours;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
        return static_cast<int>(colours.size());
    }
    static ConsoleComponent* find(const std::string& name)
    {
        return ComponentTree::getInstance().componentWithName(name);
    }
};

TEST_F(ConsoleLayouts, TheConsoleLoaderBuildsEveryNameTheScreensLookUp)
{
    ScopedLogFilter filter("ew");
    LogCapture log;
    Console::getInstanceWithoutLayouts(); // the binding natives reach it
    ASSERT_TRUE(loadFromBSLQel()) << log.text();
    for (const char* bad : {"SystemLayout::", "getFontToFitConsole", "vcButtons", "loadFromBSLQel", "There is no event",
                            "Qel calls failed", "Couldn't"})
        EXPECT_EQ(log.text().find(bad), std::string::npos) << bad << "\n" << log.text();

    int byName = 0;
    for (const manifest::Entry& e : manifest::entries()) {
        ConsoleComponent* c = find(e.name);
        EXPECT_TRUE(manifest::matches(c, e.kind)) << e.name << " as " << manifest::kindName(e.kind) << " for "
                                                  << e.who;
        byName += manifest::byNameOnly(e.kind) ? 1 : 0;
    }
    std::printf("[ manifest ] %zu names, %d by name only (screen stand-ins)\n", manifest::entries().size(), byName);

    // Names ignore case, and a look-up finds the first: no two widgets share one.
    std::vector<std::string> names;
    for (const RCPtr<NamedRegion>& root : ComponentTree::getInstance().getRoots())
        collectNames(*root->getRegion(), names);
    std::sort(names.begin(), names.end());
    const auto twice = std::adjacent_find(names.begin(), names.end());
    EXPECT_TRUE(twice == names.end()) << *twice;
    EXPECT_GT(names.size(), manifest::entries().size());

    // The overlays are off; the console's root is the front active one, at OptionsQuit.
    ComponentTree& tree = ComponentTree::getInstance();
    for (const std::string& root : manifest::roots()) {
        bool active = true;
        ASSERT_TRUE(tree.isRootActive(root, active)) << root;
        EXPECT_EQ(active, root == "ConsoleLayout") << root;
    }
    ASSERT_FALSE(tree.getActiveRegions().empty());
    EXPECT_EQ(tree.getActiveRegions().front()->getName(), "ConsoleLayout");
    RCPtr<ScreenRegion> console = tree.activeRegion();
    ASSERT_TRUE(console);
    EXPECT_EQ(console->getCurrentModePath(), "OptionsQuit/");
    // A SetConsoleMode event makes each mode current (through the console object), and the
    // mode draws a frame that is not of one colour, without GL errors.
    for (const std::string& mode : manifest::consoleModes()) {
        std::string path;
        EXPECT_TRUE(console->hasModePath(mode, path)) << mode;
        event::EventQueue::post(event::Event(event::SetConsoleMode, {}, {}, 0, 0, 0, 0, 0.0f, mode));
        const int colours = distinctColours();
        EXPECT_NE(("/" + console->getCurrentModePath()).find("/" + mode + "/"), std::string::npos)
            << mode << ": " << console->getCurrentModePath();
        EXPECT_GT(colours, 8) << mode;
    }
    EXPECT_EQ(glTable().glGetError(), 0u);
    EXPECT_EQ(log.text().find("printGLErrors"), std::string::npos) << log.text();

    // One texture per state of every multi-state button.
    for (const manifest::Entry& e : manifest::entries()) {
        auto* button = dynamic_cast<vcButton*>(find(e.name));
        if (button == nullptr)
            continue;
        for (int state = static_cast<int>(button->getMin()); state <= static_cast<int>(button->getMax()); ++state)
            EXPECT_NE(button->stateTexture(state), nullptr) << e.name << " state " << state;
    }
}

// What the workshop shows fits where it is shown, at the smallest window (640 x 480): the
// panel and the pictures have frames of their own boxes, the wire inspector's fields hold
// the longest part, event and property names in their font, the property dials fill their
// slot's height, every editor slider leaves room above it for the value written over its
// notch, and both message lines get the game's messages.
TEST_F(ConsoleLayouts, TheWorkshopShowsWhereThingsGoAndTheirTextsFit)
{
    ScopedLogFilter filter("ew");
    Console::getInstanceWithoutLayouts();
    ASSERT_TRUE(loadFromBSLQel());
    auto box = [](ConsoleComponent* c, bool centred = false) {
        const math::Point& p = c->getPosition().position;
        const float x = centred ? p.x - c->getWidth() / 2 : p.x, z = centred ? p.z - c->getHeight() / 2 : p.z;
        return std::vector<float>{x, z, c->getWidth(), c->getHeight()};
    };
    for (auto [frame, shown, centred] : {std::tuple{"WiringPanelFrame", "WiringPanel", false},
                                         std::tuple{"ComponentPIPFrame", "ComponentPIP", false},
                                         std::tuple{"WiringPIPFrame", "WiringPIP", true}}) {
        ASSERT_NE(find(frame), nullptr) << frame;
        ASSERT_NE(find(shown), nullptr) << shown;
        EXPECT_EQ(box(find(frame)), box(find(shown), centred)) << frame;
    }

    // Part names are class names with a number; events and properties are words like
    // "throttle", which was cut to "throttl".
    std::string part;
    for (const char* folder : {"Components/Physical", "Components/Logical"})
        for (const std::string& path : gamefolder::filesIn(folder, ".vmf")) {
            const std::string name = path.substr(path.rfind('/') + 1, path.size() - path.rfind('/') - 5) + "1";
            if (name.size() > part.size())
                part = name;
        }
    const std::pair<const char*, std::string> shown[] = {
        {"InspectorWireSourceName", part}, {"InspectorWireDestName", part},
        {"InspectorWireEventName", "offTrack"}, {"InspectorWireDestPropertyName", "throttle"},
        {"InspectorWireSourcePropertyName", "throttle"}};
    for (const auto& [name, longest] : shown) {
        ConsoleComponent* c = find(name);
        auto* field = dynamic_cast<EditField*>(c);
        if (auto* list = dynamic_cast<DropdownList*>(c))
            field = list->getEditField().get();
        ASSERT_NE(field, nullptr) << name;
        EXPECT_LE(Alphabet::textWidthConsole(static_cast<int>(longest.size()), field->getFontSize()),
                  field->getWidth())
            << name << " cuts " << longest;
    }

    const float valueHeight = Alphabet::charHeightConsole(Alphabet::Medium);
    auto below = [&](const char* above, const char* slider) {
        ConsoleComponent* a = find(above);
        ConsoleComponent* s = find(slider);
        ASSERT_TRUE(a != nullptr && s != nullptr) << slider;
        EXPECT_GE(s->getPosition().position.z - valueHeight, a->getPosition().position.z + a->getHeight()) << slider;
    };
    for (int n = 1; n <= 4; ++n) {
        const std::string base = "InspectorPropertySlot" + std::to_string(n);
        below((base + "NameField").c_str(), (base + "VCSlider").c_str());
        for (const char* dial : {"VCAngle", "VCRange"}) {
            ConsoleComponent* c = find(base + dial);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->getWidth(), c->getHeight());
            EXPECT_GE(c->getHeight(), 600.0f) << base << dial << ": a dial a player can grab";
        }
    }
    below("InspectorWireSourceValueLabel", "InspectorWireSourceValueVCSlider");

    event::EventQueue::post(event::Event(event::DoDisplayConsoleString, {}, {}, 0, 0, 0, 0, 0.0f, "Told.\n"));
    consoleharness::drain();
    for (const char* name : {"MainMessages", "LoginMessages"}) {
        auto* line = dynamic_cast<CommandConsole*>(find(name));
        ASSERT_NE(line, nullptr) << name;
        EXPECT_EQ(line->getLastLine(), "Told.") << name;
    }
}

// Each layout's init run alone in a temporary machine: the fewest ticks it needs (the
// machine's tick limit found by halving) and its heap use, printed; both stay under half
// of the machine's limits.
TEST_F(ConsoleLayouts, EachLayoutInitStaysUnderHalfTheMachineLimits)
{
    ScopedLogFilter filter("");
    for (const char* path : {"layouts/a_Overlays.vmf", "layouts/b_MainConsole.vmf"}) {
        SCOPED_TRACE(path);
        uint32_t limit = 0;
        int32_t used = 0, size = 0;
        // Loads with the tick limit; 0 keeps the machine's own.
        auto load = [&](uint32_t ticks) {
            fresh();
            Console::getInstanceWithoutLayouts();
            TempVm vm;
            auto* machine = dynamic_cast<VirtualMachine*>(VmMachine::lookup(vm.getID()));
            if (machine == nullptr)
                return false;
            limit = machine->getMaxTicks();
            machine->setMaxTicks(ticks != 0 ? ticks : limit);
            const bool loaded = machine->loadVMF(path, false, "LayoutSystemObject");
            used = machine->getHeap().getUsed();
            size = machine->getHeap().getSize();
            machine->setMaxTicks(limit);
            return loaded;
        };
        ASSERT_TRUE(load(0));
        const int32_t heapUsed = used, heapSize = size;
        uint32_t low = 1, high = limit; // fails with low, succeeds with high
        while (high - low > 1) {
            const uint32_t middle = low + (high - low) / 2;
            (load(middle) ? high : low) = middle;
        }
        std::printf("[ layout   ] %s: init needs %u ticks (limit %u), heap %d of %d\n", path, high, limit, heapUsed,
                    heapSize);
        EXPECT_LT(high, limit / 2);
        EXPECT_LT(heapUsed, heapSize / 2);
    }
}

enum class FileState { Fine, Missing, Damaged };

// The two layout files in name order as the console's loader takes them, each fine (the
// build's), missing (not loaded) or damaged (bytes of no class file, loaded from a scratch
// file of the same name); then the start-up check over the tree they built. The undamaged
// game passes the check as the game makes its console.
TEST_F(ConsoleLayouts, AMissingOrDamagedLayoutTheGameNeedsIsNamed)
{
    ScopedLogFilter filter("ew");
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("ombrix-layouts-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    std::mt19937 bytes(7);
    // Loads one layout into a temporary machine as the loader does.
    auto load = [&](const std::string& gamePath, FileState state) {
        if (state == FileState::Missing)
            return;
        TempVm vm;
        auto* machine = dynamic_cast<VirtualMachine*>(VmMachine::lookup(vm.getID()));
        ASSERT_NE(machine, nullptr);
        if (state == FileState::Fine) {
            EXPECT_TRUE(machine->loadVMF(gamePath, false, "LayoutSystemObject")) << gamePath;
            return;
        }
        const std::string name = gamePath.substr(gamePath.find('/') + 1);
        const std::string className = name.substr(0, name.size() - 4);
        std::ofstream out(scratch / name, std::ios::binary | std::ios::trunc);
        for (int n = 0; n < 2000; ++n)
            out.put(static_cast<char>(bytes() & 0xff));
        out.close();
        // The class is read from the file, and its failed entry does not outlive the case.
        VmCodeManager::getInstance()->erase(className);
        EXPECT_FALSE(machine->loadVMF((scratch / name).string(), true, "LayoutSystemObject")) << gamePath;
        VmCodeManager::getInstance()->erase(className);
    };

    const std::string overlays = "layouts/a_Overlays.vmf", console = "layouts/b_MainConsole.vmf";
    const std::string overlayRoots = "HelpLayout, InGameLayout, EndGameLayout, CountdownLayout";
    using F = FileState;
    const struct {
        FileState overlays, console;
        std::vector<std::string> broken;
        std::vector<std::string> missingRoots; // per broken file
    } cases[] = {
        {F::Fine, F::Fine, {}, {}},
        {F::Missing, F::Fine, {overlays}, {overlayRoots}},
        {F::Damaged, F::Fine, {overlays}, {overlayRoots}},
        {F::Fine, F::Missing, {console}, {"ConsoleLayout"}},
        {F::Fine, F::Damaged, {console}, {"ConsoleLayout"}},
        {F::Damaged, F::Missing, {console, overlays}, {"ConsoleLayout", overlayRoots}},
    };
    for (const auto& c : cases) {
        const char* const stateNames[] = {"fine", "missing", "damaged"};
        SCOPED_TRACE(testing::Message() << "a_Overlays " << stateNames[static_cast<int>(c.overlays)]
                                        << ", b_MainConsole " << stateNames[static_cast<int>(c.console)]);
        fresh();
        Console::getInstanceWithoutLayouts();
        load(overlays, c.overlays);
        load(console, c.console);
        LogCapture log;
        EXPECT_EQ(app::findBrokenLayouts(ComponentTree::getInstance()), c.broken);
        for (std::size_t n = 0; n < c.broken.size(); ++n)
            EXPECT_NE(log.text().find("findBrokenLayouts(): the layout " + c.broken[n] +
                                      " is missing or damaged; missing roots: " + c.missingRoots[n] + ".\n"),
                      std::string::npos)
                << log.text();
        if (c.broken.empty()) {
            EXPECT_EQ(log.text(), "");
        }
    }
    std::filesystem::remove_all(scratch);

    fresh();
    EXPECT_EQ(app::GameScreens().createConsole(), std::vector<std::string>{});
}

} // namespace
