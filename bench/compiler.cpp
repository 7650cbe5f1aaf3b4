// The Qel compiler on a 2,000-line source that holds every kind of statement, as a vehicle
// save compiles its generated class while the player waits (aim: under 20 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "language/QelCompiler.h"
#include "util/GameVariables.h"

namespace {

// Line total the generated source is built to; benchSource reserves 20 of it for the 19 header
// lines above the procedures and the closing "end class".
constexpr int TARGET_LINES = 2000;

// One procedure of about forty lines: declarations, assignments, calls, EXEC, IF with
// ELSEIF and ELSE, FOR with and without STEP, DO loops with EXIT, SELECT, strings, NEW,
// HBOUND, member and array access, comments.
void writeProcedure(std::ostringstream& out, int n)
{
    // Each call writes exactly 45 lines, the figure benchSource uses as perProcedure; adding or
    // removing a line here shifts the total away from TARGET_LINES.
    out << "  ' procedure " << n << "\n"
        << "  function work" << n << "(a as integer, f as float) as integer\n"
        << "    i as integer\n"
        << "    k as integer\n"
        << "    s as string\n"
        << "    p as Part\n"
        << "    h as handler\n"
        << "    k = a * 3 + " << n << " mod 7\n"
        << "    f = f / 2.5 + sqrt(abs(f))\n"
        << "    for i = 1 to hbound(values)\n"
        << "      values(i) = values(i) + i * k\n"
        << "    next\n"
        << "    for i = 10 to 0 step -2\n"
        << "      if i = 4 then\n"
        << "        exit for\n"
        << "      elseif i > 8 and k <> 0 then\n"
        << "        k = k - 1\n"
        << "      else\n"
        << "        k = k + 1\n"
        << "      end if\n"
        << "    next\n"
        << "    do while k > 100\n"
        << "      k = k \\ 2\n"
        << "    loop\n"
        << "    do\n"
        << "      k = k + 1\n"
        << "      if k >= 50 then\n"
        << "        exit do\n"
        << "      end if\n"
        << "    loop until k > 40 or not (k < 0)\n"
        << "    select case k\n"
        << "      case 1, 2, 3\n"
        << "        s = \"low\" & str(k)\n"
        << "      case 41\n"
        << "        s = left(\"answer\", 3) & \"-\" & str(f)\n"
        << "      case else\n"
        << "        s = \"other\"\n"
        << "    end select\n"
        << "    p = new Part(k, s)\n"
        << "    total = total + p.weight + len(s)\n"
        << "    call tick(k)\n"
        << "    h = tick0\n"
        << "    exec h\n"
        << "    work" << n << " = k + total\n"
        << "  end function\n";
}

// Returns the whole source and sets `lines` to its newline count, which is what the benchmark
// reports.
std::string benchSource(int& lines)
{
    std::ostringstream out;
    out << "' Generated for the compiler benchmark\n"
           "const LIMIT = 100\n"
           "class Part\n"
           "  public weight as integer\n"
           "  public label as string\n"
           "  sub init(w as integer, l as string)\n"
           "    weight = w\n"
           "    label = l\n"
           "  end sub\n"
           "end class\n"
           "class Bench\n"
           "  total as integer\n"
           "  values(LIMIT) as integer\n"
           "  sub tick(k as integer)\n"
           "    total = total + k\n"
           "  end sub\n"
           "  sub tick0()\n"
           "    total = total + 1\n"
           "  end sub\n";
    // Whole procedures up to the target, one line left for the class's end.
    const int perProcedure = 45;
    // (2000 - 20) / 45 = 44 procedures, giving 19 + 44 * 45 + 1 = 2000 lines.
    for (int n = 0; n < (TARGET_LINES - 20) / perProcedure; ++n)
        writeProcedure(out, n);
    // Makes up the remainder when 1980 is not a multiple of 45; with the current figures it is 0,
    // so no spare lines are written.
    for (int padding = 0; padding < (TARGET_LINES - 20) % perProcedure; ++padding)
        out << "  ' spare line\n";
    out << "end class\n";
    const std::string text = out.str();
    // Counted from the text rather than computed, so the reported figure stays right if the
    // procedure or header changes length.
    lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return text;
}

// The program directory with the source in it.
class Workspace {
public:
    // Points the settings folder and homeDirectory at a fresh temporary directory before the
    // compiler runs, so the benchmark reads none of the user's settings.
    Workspace()
    {
        // mkdtemp replaces the X's in place, so on success `pattern` holds the created directory's
        // name.
        char pattern[] = "/tmp/ombrix_compiler_bench_XXXXXX";
        mDir = ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        std::filesystem::create_directories(mDir + "/settings");
        ::setenv("OMBRIX_SETTINGS_DIR", (mDir + "/settings").c_str(), 1);
        GameVariables::setString("homeDirectory", mDir);
        // Binary mode writes the source's newlines unchanged.
        std::ofstream(mDir + "/Bench.qel", std::ios::binary) << benchSource(mLines);
    }
    ~Workspace()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }

    std::string mDir;
    int mLines = 0;
};

void BM_CompileSource(benchmark::State& state)
{
    // Static, so the source is written once, shared by every repetition of the benchmark and
    // removed when the program exits.
    static Workspace w;
    const std::string path = w.mDir + "/Bench.qel";
    for (auto _ : state) {
        std::string errors;
        QelCompiler compiler;
        // A fresh compiler on every iteration, so each timed step includes a full compile from the
        // file.
        if (!compiler.compile(path, errors)) {
            // The error text is cut to 400 characters; the break stops the run at the first
            // failure.
            state.SkipWithError(errors.substr(0, 400).c_str());
            break;
        }
    }
    state.counters["lines"] = w.mLines;
    // An iteration-invariant rate multiplies the line count by the iterations and divides by
    // elapsed time, giving source lines compiled per second.
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(w.mLines), benchmark::Counter::kIsIterationInvariantRate);
}
// Milliseconds, the unit in which the 20 ms aim is stated.
BENCHMARK(BM_CompileSource)->Unit(benchmark::kMillisecond);

} // namespace
