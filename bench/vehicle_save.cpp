// One save of a typical vehicle design, step by step: state and source files, code
// generation alone (one kept template runner against one per save), compiling the source,
// forgetting the class in the class cache, and reading the state file back. A typical
// design: grids of 16 x 8 and 4 x 8 cells, 6 physical and 6 logical parts, 12 wires.
// Aim: each step under 20 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "../tests/wiring/WiringCatalogue.h"
#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "macro/TemplateRunner.h"
#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"
#include "vm/VmCodeManager.h"
#include "wiring/WiringState.h"

#ifndef OMBRIX_BENCH_DATA
// __FILE__ followed by /../../data names the data directory beside the bench folder once
// weakly_canonical resolves the .. steps.
#define OMBRIX_BENCH_DATA __FILE__ "/../../data"
#endif

namespace {

// Pairs of class name and source text, written and compiled in this order before the design is
// built; their stub members return fixed values such as true, p or a new Component.
const char* const kBases[][2] = {
    {"Component", "class Component\n  sub setProperty(p as string, v as string)\n  end sub\n"
                  "  function getProperty(p as string) as string\n    getProperty = p\n  end function\n"
                  "  sub bindEvent(e as string, h as handler)\n  end sub\n  sub start()\n  end sub\nend class\n"},
    {"VehicleSystemObject", "class VehicleSystemObject\nend class\n"},
    {"BaseVehicle",
     "class BaseVehicle\n  public system as VehicleSystemObject\n"
     "  sub beginLoad(id as integer, kind as string)\n  end sub\n"
     "  function addComponent(c as string, n as string) as Component\n    addComponent = new Component()\n"
     "  end function\n  function componentsOk() as boolean\n    componentsOk = true\n  end function\n"
     "  function placeComponent(c as Component, x as float, y as float, f as integer) as boolean\n"
     "    placeComponent = true\n  end function\n"
     "  function wireActive(c as integer) as boolean\n    wireActive = true\n  end function\nend class\n"},
};

// The program directory with the shipped template, the fixture bases and one design.
class Workspace {
public:
    Workspace()
    {
        char pattern[] = "/tmp/ombrix_save_bench_XXXXXX";
        // If mkdtemp fails, the workspace uses /tmp itself.
        mDir = ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        std::filesystem::create_directories(mDir + "/settings");
        std::filesystem::create_directories(mDir + "/text");
        std::filesystem::create_directories(mDir + "/Vehicles");
        ::setenv("OMBRIX_SETTINGS_DIR", (mDir + "/settings").c_str(), 1);
        GameVariables::setString("homeDirectory", mDir);
        AssetTree::getInstance();
        std::filesystem::copy_file(std::filesystem::weakly_canonical(OMBRIX_BENCH_DATA) / "text" / "codegen.zmb",
                                   mDir + "/text/codegen.zmb");
        const std::string dir = mDir;
        WiringState::setFileContext({[] { return std::string("Bench"); }, [dir] { return dir; }, [] { return std::string("Race"); }});
        // The catalogue is a member, so the finder points into this object; the destructor clears
        // it again.
        ProxyFinder::setInstance(&mCatalogue);
        // Each base is written and then compiled; errors are collected but not checked, and the
        // parser is reset after every compile, as everywhere in this file.
        for (const auto& base : kBases) {
            const std::string path = mDir + "/Vehicles/" + base[0] + ".qel";
            std::ofstream(path) << base[1];
            std::string errors;
            QelCompiler().compile(path, errors);
            QelParser::reset();
        }
        buildDesign();
    }
    ~Workspace()
    {
        // The state is released before the finder is cleared and the directory removed.
        mState = RCPtr<WiringState>();
        ProxyFinder::setInstance(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }

    WiringState& state() { return *mState; }
    const std::string& dir() const { return mDir; }

private:
    void buildDesign()
    {
        mState = RCPtr<WiringState>(new WiringState);
        // The sizes follow from 0.05-unit cells: 0.8 / 0.05 = 16 and 0.4 / 0.05 = 8 for the first
        // grid, 0.2 / 0.05 = 4 for the second, whose origin lies at x = 1.
        APGridList grids;
        // 16 x 8 and 4 x 8 cells of 0.05 units.
        grids.addAttachPointSet(AttachPointSet(0.8f, 0.4f, math::Point(0.0f, 0.0f, 0.1f)));
        grids.addAttachPointSet(AttachPointSet(0.2f, 0.4f, math::Point(1.0f, 0.0f, 0.3f)));
        mState->setGridList(grids);
        mState->newVehicle("HoverL", "Bench_HoverL", "A typical design");
        std::vector<int32_t> ids;
        for (int i = 0; i < 6; ++i) {
            PhysicalProxy engine(mCatalogue.engine);
            engine.setName("engine" + std::to_string(i));
            engine.assignNewId();
            // Engines 0 to 3 sit at x = -0.3, -0.1, 0.1 and 0.3 on y = 0; engines 4 and 5 sit at x
            // = 1, y = -0.1 and 0.1.
            const float x = i < 4 ? -0.3f + 0.2f * static_cast<float>(i) : 1.0f;
            const float y = i < 4 ? 0.0f : (i == 4 ? -0.1f : 0.1f);
            mState->addGridComponent(x, y, engine);
            ids.push_back(engine.getId());
        }
        for (int i = 0; i < 6; ++i) {
            LogicalProxy timer(mCatalogue.timer);
            timer.setName("timer" + std::to_string(i));
            timer.assignNewId();
            // ids ends with the six engine ids at 0 to 5 and the six timer ids at 6 to 11.
            ids.push_back(mState->addLogicalProxy(timer).getId());
        }
        for (int j = 0; j < 12; ++j) {
            // The first id is timer j % 6 and the second engine j % 6, so each pair gets two
            // wires, j and j + 6; wires 0, 3, 6 and 9 take kind 'c' and source property a, the
            // other eight take 's'.
            LogicalWire& wire = mState->newWire(ids[6 + j % 6], ids[j % 6], j % 3 == 0 ? 'c' : 's');
            wire.setName("wire" + std::to_string(j));
            wire.setSourceEvent("tick");
            wire.setDestProp("speed");
            if (j % 3 == 0)
                wire.setSourceProp("a");
            wire.setValue(std::to_string(j));
            wire.setWireColor(j % 4);
        }
    }

    std::string mDir;
    wiringtest::SmallCatalogue mCatalogue;
    RCPtr<WiringState> mState;
};

Workspace& workspace()
{
    // One workspace, made by the first benchmark that calls this and destroyed at exit, is shared
    // by all the benchmarks below.
    static Workspace w;
    return w;
}

void BM_SaveStateAndSource(benchmark::State& s)
{
    WiringState& state = workspace().state();
    std::ostringstream errors;
    for (auto _ : s) {
        // The state is marked dirty again before every save, so each iteration saves with the same
        // flag set.
        state.setDirty(2);
        benchmark::DoNotOptimize(state.save(errors));
    }
}
BENCHMARK(BM_SaveStateAndSource)->Unit(benchmark::kMillisecond);

void BM_CodegenKeptRunner(benchmark::State& s)
{
    // The record is built once outside the loop; this runner lives across iterations while the
    // next benchmark makes one per iteration, so the two differ only in where the runner is made.
    const Zumbrelo::List record = workspace().state().toList();
    TemplateRunner runner;
    for (auto _ : s) {
        std::ostringstream out;
        std::ostringstream messages;
        benchmark::DoNotOptimize(runner.run("text/codegen.zmb", record, out, messages));
    }
}
BENCHMARK(BM_CodegenKeptRunner)->Unit(benchmark::kMillisecond);

void BM_CodegenRunnerPerSave(benchmark::State& s)
{
    const Zumbrelo::List record = workspace().state().toList();
    for (auto _ : s) {
        TemplateRunner runner;
        std::ostringstream out;
        std::ostringstream messages;
        benchmark::DoNotOptimize(runner.run("text/codegen.zmb", record, out, messages));
    }
}
BENCHMARK(BM_CodegenRunnerPerSave)->Unit(benchmark::kMillisecond);

void BM_Compile(benchmark::State& s)
{
    WiringState& state = workspace().state();
    std::ostringstream errors;
    state.setDirty(2);
    // One save before the loop writes the source file that every iteration compiles.
    state.save(errors);
    for (auto _ : s) {
        std::string text;
        benchmark::DoNotOptimize(QelCompiler().compile(state.mySourcePath(), text));
        QelParser::reset();
    }
}
BENCHMARK(BM_Compile)->Unit(benchmark::kMillisecond);

void BM_EraseAndReloadClass(benchmark::State& s)
{
    WiringState& state = workspace().state();
    std::ostringstream errors;
    state.setDirty(2);
    // saveAndCompile provides the class file that loadVMF reads back after each erase.
    state.saveAndCompile(errors);
    VmCodeManager& manager = *VmCodeManager::getInstance();
    for (auto _ : s) {
        manager.erase(state.getName());
        VmClassID id = -1;
        benchmark::DoNotOptimize(manager.loadVMF(state.myClassGamePath(), id, true));
    }
}
BENCHMARK(BM_EraseAndReloadClass)->Unit(benchmark::kMillisecond);

void BM_ReloadState(benchmark::State& s)
{
    WiringState& state = workspace().state();
    std::ostringstream errors;
    state.setDirty(2);
    state.save(errors);
    // A fresh WiringState loads the saved file each time; errors keeps gathering over all
    // iterations.
    const std::string base = state.myFilePath();
    for (auto _ : s) {
        RCPtr<WiringState> loaded(new WiringState);
        benchmark::DoNotOptimize(loaded->load(base, errors));
    }
}
BENCHMARK(BM_ReloadState)->Unit(benchmark::kMillisecond);

// The player waits at Go for this: the template run and the compile of the largest design
// of the codegen fixtures (20 parts, 30 wires).
void BM_SaveLargestDesign(benchmark::State& s)
{
    // Making the workspace first puts the template and the compiled bases in place before the
    // record is read.
    workspace();
    Zumbrelo::List record;
    std::ostringstream messages;
    record.readFile((std::filesystem::weakly_canonical(OMBRIX_BENCH_DATA) / ".." / "tests" / "data" / "wst" / "many.wst")
                        .string(),
                    messages);
    const std::string path = workspace().dir() + "/Vehicles/Gen_many.qel";
    for (auto _ : s) {
        std::ostringstream out;
        TemplateRunner runner;
        // Each timed pass runs the template with a new runner, writes the generated source and
        // compiles it; messages gathers output from every pass.
        runner.run("text/codegen.zmb", record, out, messages);
        std::ofstream(path, std::ios::binary) << out.str();
        std::string text;
        benchmark::DoNotOptimize(QelCompiler().compile(path, text));
        QelParser::reset();
    }
}
BENCHMARK(BM_SaveLargestDesign)->Unit(benchmark::kMillisecond);

} // namespace
