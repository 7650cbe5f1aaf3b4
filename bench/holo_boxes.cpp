// The workshop's holo boxes on the null GL table: filling a physical box from 50 class files
// (counter: time per class) and drawing a box of nine turning physical bricks (µs per frame).
// The classes are compiled here against the bases of the built game folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ConsoleBench.h"
#include "consoleox/ComponentHoloBoxes.h"
#include "event/EventQueue.h"
#include "graphics/CobFileWriter.h"
#include "language/QelCompiler.h"
#include "language/QelParser.h"
#include "system/SystemObject.h"
#include "util/assets/AssetTree.h"
#include "vm/VmCodeManager.h"

namespace {

namespace fs = std::filesystem;

// The number of generated part classes. prepare writes and compiles this many files, and the
// per_class counter multiplies by it, so changing it keeps the two in step.
constexpr int kClassFiles = 50;

// The parent folders are created first so nested targets such as "Components/Physical/..." and
// "models/..." can be opened. trunc overwrites files left by an earlier run.
void write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Source text for class BenchPart<n>, a PhysicalComponent whose group is n % 5 and whose point
// cost is n. For example, n = 12 gives "Group2" and cost 12, so n = 0..49 makes five groups of
// ten. Every part names the same model path, which prepare writes last.
std::string partSource(int n)
{
    const std::string name = "BenchPart" + std::to_string(n);
    return "class " + name + " extends PhysicalComponent\n"
           "  public sub init(s as PhysicalComponentSystemObject)\n    system = s\n  end sub\n"
           "  public function getGroup() as string\n    getGroup = \"Group" + std::to_string(n % 5) +
           "\"\n  end function\n"
           "  public function getDescription() as string\n    getDescription = \"Part " + std::to_string(n) +
           "\"\n  end function\n"
           "  public function getPointCost() as integer\n    getPointCost = " + std::to_string(n) +
           "\n  end function\n"
           "  public function getModelName() as string\n    getModelName = \"models/bench_part.cob\"\n"
           "  end function\nend class\n";
}

// One cube mesh with eight corners at ±1. There is a single texture coordinate, so every face
// corner pairs its position index with texture index 0. The finished bytes are copied into a
// string so write can stream them.
std::string cubeModel()
{
    graphics::CobFileWriter cob;
    graphics::CobFileWriter::Mesh mesh;
    mesh.positions = {-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1};
    mesh.texCoords = {0, 0};
    mesh.texture = "bench_part.tga";
    // Each inner list holds the four position indices of one square face.
    for (const auto& quad : std::vector<std::vector<uint32_t>>{
             {0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}}) {
        graphics::CobFileWriter::Face face;
        for (uint32_t v : quad)
            face.corners.push_back({v, 0});
        mesh.faces.push_back(face);
    }
    // The mesh is attached under the group that addGroup(0, "part") returns.
    cob.addMesh(cob.addGroup(0, "part"), "cube", mesh);
    const std::vector<uint8_t>& bytes = cob.finish();
    return std::string(bytes.begin(), bytes.end());
}

// A program folder with the game's compiled bases and chassis, 50 parts in
// "Components/Physical" and their model; false (with the reason) when the game is not built.
bool prepare(std::string& error)
{
    // Both benchmarks call prepare, so the setup runs at most once per process. Later calls return
    // the cached outcome, and after a failure they get the stored reason in error.
    static int state = 0; // 0 not yet, 1 ready, 2 failed
    static std::string failure;
    if (state != 0) {
        error = failure;
        return state == 1;
    }
    const fs::path game = OMBRIX_GAME_DIR;
    const fs::path program = fs::temp_directory_path() / "ombrix_bench_holo";
    // The compiled PhysicalComponent class marks a built game folder. Without it nothing is copied
    // and the state stays failed.
    if (!fs::exists(game / "Include/PhysicalComponent.vmf")) {
        state = 2;
        failure = error = "the game's classes are not built (build the qel-bootstrap target)";
        return false;
    }
    prepareConsoleBench("ombrix_bench_holo", 800, 600);
    // The earlier run's folder is removed first: a recursive copy without an overwrite option
    // reports an error on files that already exist.
    fs::remove_all(program);
    for (const char* folder : {"Include", "Vehicles", "text"}) {
        fs::create_directories(program / folder);
        fs::copy(game / folder, program / folder, fs::copy_options::recursive);
    }
    ::setenv("OMBRIX_SETTINGS_DIR", (program / "settings").c_str(), 1);
    // These settings are made before the AssetTree singleton is first touched on the next line.
    GameVariables::setString("homeDirectory", program.string());
    GameVariables::setBool("useGLScissor", true);
    AssetTree::getInstance();
    VmCodeManager::getInstance()->setNativeRegistry(SystemObject::getInstance());
    // Each part is written and then compiled at once. QelParser::reset runs after every compile,
    // whether it succeeded or not.
    for (int n = 0; n < kClassFiles; ++n) {
        const fs::path source = program / "Components/Physical" / ("BenchPart" + std::to_string(n) + ".qel");
        write(source, partSource(n));
        std::string text;
        QelCompiler compiler;
        const bool ok = compiler.compile(source.string(), text);
        QelParser::reset();
        // The first class that fails stops the setup. The compiler's output text becomes the
        // reason reported to both benchmarks.
        if (!ok) {
            state = 2;
            failure = error = "BenchPart" + std::to_string(n) + ": " + text;
            return false;
        }
    }
    // The shared model is written only after all 50 classes have compiled.
    write(program / "models/bench_part.cob", cubeModel());
    state = 1;
    return true;
}

// Each iteration builds a new box, fills it from the part classes and counts its rows so the work
// stays live. The per_class counter is iterations × 50 as an inverted rate, so it reads as time
// per class: 10 iterations in 0.5 s give 500 classes/s, shown as 2 ms per class.
void BM_FillPhysicalBoxFromFiftyClasses(benchmark::State& state)
{
    std::string error;
    if (!prepare(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        RCPtr<PhysicalHoloBox> box(new PhysicalHoloBox);
        box->setSize(7200.0f, 800.0f);
        box->populate("");
        benchmark::DoNotOptimize(box->getAllRows().Count());
        // The queue is cleared every iteration so announcements from earlier boxes do not pile up.
        event::EventQueue::clear(); // the box's content announcements
    }
    // The time per class file.
    state.counters["per_class"] = benchmark::Counter(static_cast<double>(state.iterations()) * kClassFiles,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillPhysicalBoxFromFiftyClasses)->Unit(benchmark::kMillisecond);

// Nine bricks of one category, one row: every cell of the window drawn, one brick turning.
class NineBox : public PhysicalHoloBox {
public:
    RCOBJECT_DELETE_SELF()
    void fill()
    {
        // n takes the values 0, 5, …, 40, which gives nine names. All nine have n % 5 == 0, so
        // they share "Group0"; the size check never stops the loop early.
        std::set<std::string> files;
        for (int n = 0; n < 45 && files.size() < 9; n += 5)
            files.insert("Components/Physical/BenchPart" + std::to_string(n) + ".vmf");
        PhysCompBrickFactory factory;
        populateComponents("Physical", files, factory);
    }
};

void BM_DrawNinePhysicalBricks(benchmark::State& state)
{
    std::string error;
    if (!prepare(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Setup happens once, outside the timed loop, so only draw is measured.
    RCPtr<NineBox> box(new NineBox);
    box->setSize(7200.0f, 800.0f);
    box->setAlpha(1.0f);
    box->fill();
    box->selectCell(4, 0, false);
    // Events queued by setup and selection are dropped before timing starts.
    event::EventQueue::clear();
    for (auto _ : state)
        box->draw();
    // Items count nine bricks per drawn frame.
    state.SetItemsProcessed(state.iterations() * 9);
}
BENCHMARK(BM_DrawNinePhysicalBricks)->Unit(benchmark::kMicrosecond);

} // namespace
