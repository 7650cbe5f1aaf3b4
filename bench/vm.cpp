// The interpreter on hand-assembled programs: integer loops, recursive calls, string
// building, array fills and handler calls, in script instructions per second.
#include <benchmark/benchmark.h>

#include <memory>

#include "VmBenchClass.h"
#include "vm/Qelfunc.h"

using namespace op;

namespace {

using vmbench::hi;
using vmbench::lo;

// One class "Bench" with the benchmark programs as its methods, and a machine running it.
class BenchProgram {
public:
    BenchProgram() : mClass("bench/Bench.vmf")
    {
        mClass.code().getStringConstants() = {"ab"};
        // sum(n): 1 + 2 + ... + n in a loop.
        mClass.add("sum", {SETFRAME, LDICONST_0, SWAP, DUP, IFEQ, lo(11), hi(11), DUP, SINK, 2, IADD,
                           SWAP, LDICONST_1, ISUB, SWAP, GOTO, lo(-16), hi(-16), POP, RETURN});
        // fib(n), recursively.
        mClass.add("fib", {SETFRAME, DUP, BIPUSH, 2, ICMP, IFGE, lo(1), hi(1), RETURN, DUP, LDICONST_1,
                           ISUB, GETFRAME, INVOKE, lo(1), hi(1), SWAP, BIPUSH, 2, ISUB, GETFRAME,
                           INVOKE, lo(1), hi(1), IADD, RETURN});
        // build(n): appends "ab" n times to a string of capacity 1000; its length.
        mClass.add("build", {SETFRAME, B2IPUSH, lo(1000), hi(1000), NEWSTRING, SWAP, DUP, IFEQ, lo(10),
                             hi(10), SWAP, LDSC1, 0, APPENDSTRING, SWAP, LDICONST_1, ISUB, GOTO,
                             lo(-14), hi(-14), POP, STRINGLENGTH, RETURN});
        // fill(n): a[i] = i for every element of an integer array of n; its length.
        mClass.add("fill", {SETFRAME, DUP, NEWIARRAY, SWAP, DUP, IFEQ, lo(11), hi(11), DUP, DUP, RDUP,
                            3, LDRENTRY, SETIREF, LDICONST_1, ISUB, GOTO, lo(-15), hi(-15), POP,
                            ARRAYLENGTH, RETURN});
        mClass.add("make", {SETFRAME, GETFRAME, BUILDHANDLER, lo(5), hi(5), RETURN});
        mClass.add("six", {SETFRAME, BIPUSH, 6, RETURN});
        mVM = mClass.machine();
    }

    VirtualMachine& vm() { return *mVM; }
    int64_t instructions() { return mClass.code().getTotalInstructions(); }

    int32_t call(const char* method, int32_t argument)
    {
        Qelfunc<int32_t> f(mVM.get(), nullptr, -1);
        f.pushInt(argument);
        f.call(method);
        return f.result();
    }

private:
    vmbench::BenchClass mClass;
    std::unique_ptr<VirtualMachine> mVM;
};

void check(benchmark::State& state, int32_t result, int32_t expected)
{
    if (result != expected)
        state.SkipWithError("wrong result");
}

void report(benchmark::State& state, BenchProgram& program, int64_t start)
{
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(program.instructions() - start), benchmark::Counter::kIsRate);
}

// Calls one method of the hand-assembled program with one argument, checking its answer first.
void BM_Program(benchmark::State& state, const char* method, int32_t argument, int32_t expected)
{
    BenchProgram program;
    check(state, program.call(method, argument), expected);
    const int64_t start = program.instructions();
    for (auto _ : state)
        benchmark::DoNotOptimize(program.call(method, argument));
    report(state, program, start);
}
BENCHMARK_CAPTURE(BM_Program, IntegerLoop, "sum", 10000, 50005000);
BENCHMARK_CAPTURE(BM_Program, RecursiveFib25, "fib", 25, 75025)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Program, StringBuilding, "build", 400, 800);
BENCHMARK_CAPTURE(BM_Program, ArrayFill, "fill", 5000, 5000);

void BM_HandlerCalls(benchmark::State& state)
{
    BenchProgram program;
    VirtualMachine& vm = program.vm();
    VmData handler;
    {
        Qelsub make(&vm, nullptr, "make");
        vm.getStackOps().popData(handler);
    }
    const int64_t start = program.instructions();
    for (auto _ : state) {
        vm.invokeHandler(handler, 0);
        vm.getStackOps().pop();
    }
    report(state, program, start);
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HandlerCalls);

} // namespace
