// Source generation as a vehicle save does it: a template of a few hundred lines run over
// a design list of a few hundred items; and the state file's printing and reading.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "macro/List.h"
#include "macro/TemplateRunner.h"
#include "util/GameVariables.h"

namespace {

// ITEMS is the length of the design list and BLOCKS the number of loops over it in the template. A
// run therefore visits 300 × 12 = 3600 items.
constexpr int ITEMS = 300;
constexpr int BLOCKS = 12;

// The program directory of the asset tree, with the template below it.
class Workspace {
public:
    Workspace()
    {
        // mkdtemp replaces the XXXXXX in pattern in place. If it fails, mDir falls back to "/tmp".
        char pattern[] = "/tmp/ombrix_macro_bench_XXXXXX";
        mDir = ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        std::filesystem::create_directories(mDir + "/settings");
        std::filesystem::create_directories(mDir + "/text");
        ::setenv("OMBRIX_SETTINGS_DIR", (mDir + "/settings").c_str(), 1);
        GameVariables::setString("homeDirectory", mDir);
        std::ofstream(mDir + "/text/bench.zmb") << templateText();
        // kind cycles through wheel, engine and sensor by i % 3, and weight is (i × 37) % 100. For
        // example, i = 3 gives tag "p3", kind wheel and weight 111 % 100 = 11.
        for (int i = 0; i < ITEMS; ++i) {
            const std::string number = std::to_string(i);
            const std::string name = std::string("part").append(number);
            const std::string tag = std::string("p").append(number);
            Zumbrelo::List part;
            part.addString("name", name.c_str());
            part.addString("kind", i % 3 == 0 ? "wheel" : (i % 3 == 1 ? "engine" : "sensor"));
            part.addInt("weight", (i * 37) % 100);
            part.addFloat("x", i * 0.25);
            part.addFloat("y", -i * 0.5);
            // Parts are keyed by tag "p<i>", which the template reads through TAGGED tag.
            mParts.addList(tag.c_str(), part);
        }
        mSpeclist.addString("name", "BenchRover");
        mSpeclist.addInt("count", ITEMS);
        mSpeclist.addList("parts", mParts);
    }
    ~Workspace()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }

    // The template defines fmt and the locals total and heavy, then has BLOCKS copies of a loop
    // over .parts branching on item.kind. Wheels emit a declaration, engines count weights above
    // 50 into heavy, and other kinds (the sensors) add their weight to total.
    static std::string templateText()
    {
        std::ostringstream t;
        t << "%FUNCTION fmt(name; value := 0) IS BEGIN\n"
             "%  RETURN left(name, 12, \".\") & right(value, 6, \"0\");\n"
             "%END;\n"
             "%LOCAL total := 0, heavy := 0;\n"
             "// Generated for &.name\n"
             "class &.name extends Vehicle {\n";
        for (int b = 0; b < BLOCKS; ++b) {
            t << "  // block " << b << "\n"
              << "%FOR item IN .parts TAGGED tag IN LOOP\n"
                 "%  CASE item.kind IS\n"
                 "%  WHEN \"wheel\" =>\n"
                 "  Wheel &(tag)_" << b << " = new Wheel(&(item.x), &(item.y));\n"
                 "%  WHEN \"engine\", \"motor\" =>\n"
                 "%    IF item.weight > 50 THEN heavy := heavy + 1; END IF;\n"
                 "  // &fmt(item.name, item.weight)\n"
                 "%  WHEN OTHERS =>\n"
                 "%    total := total + item.weight;\n"
                 "%  END CASE;\n"
                 "%END LOOP;\n";
        }
        // Of these 200 filler lines, those with i % 4 == 0 (50 lines) substitute an expression;
        // the rest are plain text.
        for (int i = 0; i < 200; ++i) {
            if (i % 4 == 0) {
                t << "  int field" << i << " = &(total + " << i << ");\n";
            } else {
                t << "  // plain line " << i << " of the generated source\n";
            }
        }
        t << "  int heavyCount = &heavy;\n}\n";
        return t.str();
    }

    // The fields are public so the benchmarks can read the design list and the folder directly.
    Zumbrelo::List mSpeclist;
    Zumbrelo::List mParts;
    std::string mDir;
};

// A function-local static builds the workspace on first use and runs its destructor, which removes
// the folder, at exit.
Workspace& workspace()
{
    static Workspace w;
    return w;
}

// One runner is created and reused for every iteration, unlike the benchmark below. A nonzero
// result stops the loop, reporting the collected messages. bytes keeps the size of the last
// output.
void BM_RunCodegenTemplate(benchmark::State& state)
{
    Workspace& w = workspace();
    TemplateRunner runner;
    std::ostringstream messages;
    size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        if (runner.run("text/bench.zmb", w.mSpeclist, out, messages) != 0) {
            state.SkipWithError(messages.str().c_str());
            break;
        }
        bytes = out.str().size();
    }
    state.counters["output_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RunCodegenTemplate)->Unit(benchmark::kMillisecond);

void BM_CompileAndRunCodegenTemplate(benchmark::State& state)
{
    Workspace& w = workspace();
    std::ostringstream messages;
    for (auto _ : state) {
        TemplateRunner runner; // a fresh runner compiles the template again
        std::ostringstream out;
        benchmark::DoNotOptimize(runner.run("text/bench.zmb", w.mSpeclist, out, messages));
    }
}
BENCHMARK(BM_CompileAndRunCodegenTemplate)->Unit(benchmark::kMillisecond);

void BM_StateFilePrintAndRead(benchmark::State& state)
{
    Workspace& w = workspace();
    const std::string path = w.mDir + "/state.wst";
    std::ostringstream messages;
    for (auto _ : state) {
        {
            std::ofstream out(path);
            w.mSpeclist.print(out);
            out << "\n";
        }
        // A fresh list is used each iteration so the read does not add to the previous result.
        Zumbrelo::List back;
        benchmark::DoNotOptimize(back.readFile(path, messages));
    }
}
BENCHMARK(BM_StateFilePrintAndRead)->Unit(benchmark::kMillisecond);

} // namespace
