// The game screens' long loads. Loading a slot design of 30 parts from its state file,
// with the point and weight labels refreshed once per part (each part's cost event reaches
// the limits manager); and building the scenario list of seven scenarios ordered by a
// level file (each scenario class loaded for its title and descriptor). Time per load.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "attachgrid/LogicalProxy.h"
#include "attachgrid/ProxyFinder.h"
#include "consoleox/MatchMaker.h"
#include "consoleox/PointWeightManager.h"
#include "consoleox/ScenarioScreenManager.h"
#include "consoleox/VehicleSlot.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/Label.h"
#include "event/EventQueue.h"
#include "system/SystemObject.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"
#include "vm/VmCodeManager.h"

namespace {

namespace fs = std::filesystem;

// kScenarios and kDescriptors are parallel arrays: entry i gives a scenario's class name and the
// descriptor string written into that class. Both hold seven entries, which the loaded != 7 check
// below relies on.
const char* const kScenarios[] = {"b_One", "b_Two", "r_Three", "r_Four", "s_Five", "m_Six", "t_Seven"};
const char* const kDescriptors[] = {"Battle1 R", "Battle2 N", "Race1 R", "Race2 R", "Sports1 N", "Misc1 R", "Tutorial1 R"};

// A program folder with the built game's classes and seven scenarios compiled by qelc;
// empty (with the reason) when that fails.
std::string prepareProgram(std::string& error)
{
    // These two statics keep the result of the first call. Once either is set, later calls return
    // the same folder or the same error without building again. On failure made stays empty, and
    // callers test for that.
    static std::string made;
    static std::string failure;
    if (!made.empty() || !failure.empty()) {
        error = failure;
        return made;
    }
    ErrorLog::setFilter("");
    const fs::path dir = fs::temp_directory_path() / "ombrix_bench_screens";
    // Removing the folder first matters because fs::copy without an overwrite option reports an
    // error for files that already exist.
    fs::remove_all(dir);
    fs::create_directories(dir / "settings");
    ::setenv("OMBRIX_SETTINGS_DIR", (dir / "settings").c_str(), 1);
    // Include and text are copied from the built game; if either is missing, the reason is stored
    // in failure, so every later call reports it without trying again.
    for (const char* folder : {"Include", "text"}) {
        if (!fs::exists(fs::path(OMBRIX_GAME_DIR) / folder)) {
            failure = std::string("the built game has no ") + folder + " (build qel-bootstrap)";
            error = failure;
            return made;
        }
        fs::copy(fs::path(OMBRIX_GAME_DIR) / folder, dir / folder, fs::copy_options::recursive);
    }
    fs::create_directories(dir / "Scenarios");
    // OMBRIX_QELC is a string literal, so it joins the neighbouring literals at compile time. The
    // command runs from dir, and each scenario's source path is appended to it in the loop below.
    std::string command = "cd '" + dir.string() + "' && '" OMBRIX_QELC "' -C '" + dir.string() + "'";
    for (std::size_t i = 0; i < std::size(kScenarios); ++i) {
        const std::string name = kScenarios[i];
        // Each generated class extends BaseScenario and returns its own name as the title and its
        // paired descriptor string.
        std::ofstream(dir / "Scenarios" / (name + ".qel"))
            << "class " << name << " extends BaseScenario\n"
            << "  public function getTitle() as string\n    getTitle = \"" << name << "\"\n  end function\n"
            << "  public function getScenarioDescriptorString() as string\n    getScenarioDescriptorString = \""
            << kDescriptors[i] << "\"\n  end function\nend class\n";
        command += " Scenarios/" + name + ".qel";
    }
    // The level file the list is ordered by names only three of the seven scenarios.
    std::ofstream(dir / "text/levels.txt") << "t_Seven\nb_One\nr_Three\n";
    // Because of the cd, the compiler's output lands in dir/qelc.out. Any nonzero exit status is
    // remembered as a failure.
    if (std::system((command + " > qelc.out 2>&1").c_str()) != 0) {
        failure = "qelc failed on the bench scenarios";
        error = failure;
        return made;
    }
    // homeDirectory, the asset tree and the native registry are set up only after compilation
    // succeeds, so a failed preparation leaves them untouched.
    GameVariables::setString("homeDirectory", dir.string());
    AssetTree::getInstance();
    VmCodeManager::getInstance()->setNativeRegistry(SystemObject::getInstance());
    made = dir.string();
    return made;
}

void BM_BuildScenarioList(benchmark::State& state)
{
    std::string error;
    if (prepareProgram(error).empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::string> list;
    for (const char* name : kScenarios)
        list.push_back(std::string("Scenarios/") + name + ".vmf");
    for (auto _ : state) {
        ScenarioScreenManager screen;
        int loaded = 0;
        // readLevelFile is called inside the timed loop, so reading the level file counts toward
        // each build's time.
        for (const std::string& path : ScenarioScreenManager::orderByLevels(list, ScenarioScreenManager::readLevelFile()))
            loaded += screen.loadScenario(path) ? 1 : 0;
        // Any scenario that fails to load marks the run as skipped rather than reporting a short
        // list's time.
        if (loaded != 7)
            state.SkipWithError("a scenario did not load");
        benchmark::DoNotOptimize(loaded);
    }
    state.SetLabel("7 scenarios");
}
BENCHMARK(BM_BuildScenarioList)->Unit(benchmark::kMillisecond);

// The catalogue the design's parts are read against: one logical class of 3 points.
class TimerCatalogue : public ProxyFinder {
public:
    TimerCatalogue()
    {
        mTimer.setClassName("Timer");
        mTimer.setPointCost(3);
    }
    // Only the class name "Timer" resolves, to the one proxy with a cost of 3 points. Every other
    // name gives nullptr, and no physical proxies exist.
    const ComponentProxy* findProxy(const std::string& className) override
    {
        return className == "Timer" ? &mTimer : nullptr;
    }
    const PhysicalProxy* findPhysicalProxy(const std::string&) override { return nullptr; }

private:
    LogicalProxy mTimer;
};

// The slot screen's labels, one slot of layout "M" holding a design of 30 parts saved as
// its state file.
void BM_LoadThirtyPartSlotDesign(benchmark::State& state)
{
    std::string error;
    const std::string dir = prepareProgram(error);
    if (dir.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Clearing the queue and the tree leaves the slot widget and the labels added below as the
    // only components of mode "M".
    EventQueue::clear();
    ComponentTree::reset();
    ComponentTree& tree = ComponentTree::getInstance();
    tree.addRoot("Console", true);
    RCPtr<RegionMode> mode = tree.getCurrentRoot()->setModeNamed("M");
    RCPtr<ConsoleComponent> widget(new VehicleSlot(1, 1));
    widget->setName("M_Slot_1_1");
    mode->addComponent(widget);
    for (const char* name : {"M_SlotName_1_1", "M_SlotPointWeight_1_1", "M_SlotTeamPoint_1", "M_SlotTeamWeight_1",
                             "CSSVehiclePointWeightAndLimitsLabel", "WSVehiclePointWeightAndLimitsLabel"}) {
        RCPtr<ConsoleComponent> label(new Label("", Label::CenterX, Color(13)));
        label->setName(name);
        mode->addComponent(label);
    }
    TimerCatalogue catalogue;
    // The previous finder is saved and put back on each exit path after this point.
    ProxyFinder* previousFinder = ProxyFinder::getInstance();
    ProxyFinder::setInstance(&catalogue);
    // A local limits manager with limits of 1000 each is registered as a handler, so the cost
    // events sent during a load reach it.
    PointWeightManager limits;
    limits.setLimits(1000, 1000);
    EventQueue::registerHandler(&limits, 2);
    MatchMaker& maker = *MatchMaker::getInstance();
    maker.initSlotsFromString("M 1U-");
    MatchSlot& slot = *maker.currentSlotRecord();
    slot.filled = true;
    WiringState& design = slot.getWiringState();
    design.newVehicle("HoverL", "Bench_Thirty", "Thirty parts.");
    for (int i = 0; i < 30; ++i) {
        LogicalProxy part;
        part.setClassName("Timer");
        part.setName("Timer" + std::to_string(i));
        part.setPointCost(3);
        design.addLogicalProxy(part);
    }
    // The Vehicles folder must exist before save can write the state file.
    fs::create_directories(dir + "/Vehicles");
    std::ostringstream messages;
    if (!design.save(messages)) {
        state.SkipWithError(("the design was not saved: " + messages.str()).c_str());
        ProxyFinder::setInstance(previousFinder);
        return;
    }
    for (auto _ : state) {
        // Points are reset to 0 on each iteration, so recomputeCost totals a single load. For
        // example, 30 parts at 3 points each give 90, which the check after the loop expects.
        maker.setCurrentPoints(0);
        std::ostringstream errors;
        if (!design.load(design.myFilePath(), errors))
            state.SkipWithError("the state file did not load");
        maker.recomputeCost();
        benchmark::DoNotOptimize(maker.getCurrentPoints());
    }
    if (maker.getCurrentPoints() != 90)
        state.SkipWithError("the totals are wrong");
    state.SetLabel("30 parts, 30 label refreshes");
    EventQueue::clear();
    // Clearing the slots and restoring the finder stop this benchmark's design and catalogue from
    // leaking into later runs.
    maker.getSlots().clear();
    ProxyFinder::setInstance(previousFinder);
}
BENCHMARK(BM_LoadThirtyPartSlotDesign)->Unit(benchmark::kMillisecond);

} // namespace
