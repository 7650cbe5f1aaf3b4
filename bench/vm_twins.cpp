// Twins of the Lua reference programs (loop, fib, calls, arrays, strings), hand-assembled for
// the script machine: each does the same work and prints the same number, so that the two can
// be timed side by side (bench/compare_lua.sh).
//   bench_vm_twins <program> [size]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "VmBenchClass.h"
#include "vm/Qelfunc.h"

using namespace op;
using vmbench::Asm;
using vmbench::hi;
using vmbench::lo;

namespace {

constexpr int32_t kMaskConstant = 0; // the integer constant 0x7fffffff
constexpr uint8_t kX = 0;            // the string constants "x" and ""
constexpr uint8_t kEmpty = 1;
// Method indexes, in the order of adding.
enum : int32_t { LOOP, FIB, CALLS, STEP, ARRAYS, STRINGS, LOOP_FRAMES, FIB_FRAMES };

struct Twin {
    const char* name;
    int32_t method;
    int32_t defaultSize;
};
// The "_frames" programs have the shape that compiled code has: a frame object per call,
// made by the method's prologue, with every variable a field of it.
const Twin kTwins[] = {
    {"loop", LOOP, 10000000}, {"fib", FIB, 30}, {"calls", CALLS, 5000000},
    {"arrays", ARRAYS, 3000}, {"strings", STRINGS, 600},
    {"loop_frames", LOOP_FRAMES, 10000000}, {"fib_frames", FIB_FRAMES, 30},
};

void addPrograms(vmbench::BenchClass& bench)
{
    bench.code().getIntConstants() = {0x7fffffff};
    bench.code().getStringConstants() = {"x", ""};
    const int32_t v = bench.addField("v", VMINT);

    // loop(n): s = 0; for i = 1 to n: s = (s + i) & 0x7fffffff. Stack [n s i].
    bench.add("loop", Asm()({SETFRAME, LDICONST_0, LDICONST_1})
                          .label("top")({RDUP, 0, RDUP, 3, ICMP})
                          .jump(IFGT, "end")({DUP, SINK, 2, IADD, LDIC1, kMaskConstant, IAND, SWAP,
                                              LDICONST_1, IADD})
                          .jump(GOTO, "top")
                          .label("end")({POP, SWAP, POP, RETURN}));

    // fib(n): n < 2 gives n, else fib(n - 1) + fib(n - 2).
    bench.add("fib", {SETFRAME, DUP, BIPUSH, 2, ICMP, IFGE, lo(1), hi(1), RETURN, DUP, LDICONST_1,
                      ISUB, GETFRAME, INVOKE, lo(FIB), hi(FIB), SWAP, BIPUSH, 2, ISUB, GETFRAME,
                      INVOKE, lo(FIB), hi(FIB), IADD, RETURN});

    // calls(n): for i = 1 to n: step(i); then v. Stack [n i].
    bench.add("calls", Asm()({SETFRAME, LDICONST_1})
                           .label("top")({RDUP, 0, RDUP, 2, ICMP})
                           .jump(IFGT, "end")({DUP, GETFRAME, INVOKE, lo(STEP), hi(STEP), POP,
                                               LDICONST_1, IADD})
                           .jump(GOTO, "top")
                           .label("end")({POP, POP, GETFRAME, GETIFIELD, lo(v), hi(v), RETURN}));
    // step(i): v = (v + i) & 0x7fffffff; answers v.
    bench.add("step", {SETFRAME, GETFRAME, GETIFIELD, lo(v), hi(v), IADD, LDIC1, kMaskConstant, IAND,
                       DUP, GETFRAME, SETIFIELD, lo(v), hi(v), RETURN});

    // arrays(rounds): an integer array a of 10000; for r = 1 to rounds: a[i] = i * r for every
    // i, then total = (total + a[i]) & 0x7fffffff for every i. Stack [rounds a r total i].
    bench.add("arrays",
              Asm()({SETFRAME, B2IPUSH, lo(10000), hi(10000), NEWIARRAY, LDICONST_1, LDICONST_0})
                  .label("round")({RDUP, 1, RDUP, 4, ICMP})
                  .jump(IFGT, "end")({LDICONST_1})
                  .label("fill")({RDUP, 0, B2IPUSH, lo(10000), hi(10000), ICMP})
                  .jump(IFGT, "filled")({RDUP, 0, RDUP, 3, IMUL, RDUP, 1, RDUP, 5, LDRENTRY, SETIREF,
                                         LDICONST_1, IADD})
                  .jump(GOTO, "fill")
                  .label("filled")({POP, LDICONST_1})
                  .label("sum")({RDUP, 0, B2IPUSH, lo(10000), hi(10000), ICMP})
                  .jump(IFGT, "summed")({RDUP, 0, RDUP, 4, LDRENTRY, GETIREF, BUBBLE, 2, IADD, LDIC1,
                                         kMaskConstant, IAND, SWAP, LDICONST_1, IADD})
                  .jump(GOTO, "sum")
                  .label("summed")({POP, SWAP, LDICONST_1, IADD, SWAP})
                  .jump(GOTO, "round")
                  .label("end")({SWAP, POP, SWAP, POP, SWAP, POP, RETURN}));

    // strings(rounds): for r = 1 to rounds: s = ""; 4000 times s = s & "x" (the compiled form
    // of a concatenation: a new string of the total length, both parts appended); total += len(s).
    // Stack [rounds total r s i].
    bench.add("strings",
              Asm()({SETFRAME, LDICONST_0, LDICONST_1})
                  .label("round")({RDUP, 0, RDUP, 3, ICMP})
                  .jump(IFGT, "end")({LDSC1, kEmpty, LDICONST_1})
                  .label("append")({RDUP, 0, B2IPUSH, lo(4000), hi(4000), ICMP})
                  .jump(IFGT, "built")({SWAP, LDSC1, kX, DUP, STRINGLENGTH, BUBBLE, 2, SWAP, RDUP, 1,
                                        STRINGLENGTH, IADD, NEWSTRING, SWAP, APPENDSTRING, SWAP,
                                        APPENDSTRING, SWAP, LDICONST_1, IADD})
                  .jump(GOTO, "append")
                  .label("built")({POP, STRINGLENGTH, BUBBLE, 2, IADD, SWAP, LDICONST_1, IADD})
                  .jump(GOTO, "round")
                  .label("end")({POP, SWAP, POP, RETURN}));

    // loop_frames(n) with the frame fields THIS, n, s, i.
    const int32_t loopFrame = bench.addFrameClass("loopFrame", {VMUNKNOWN, VMINT, VMINT, VMINT});
    bench.add("loop_frames",
              Asm()({B2CPUSH, lo(loopFrame), hi(loopFrame), NEWOBJ, SETFRAME, GETFRAME, SETOFIELD,
                     0, 0, GETFRAME, SETIFIELD, 1, 0, LDICONST_0, GETFRAME, SETIFIELD, 2, 0,
                     LDICONST_1, GETFRAME, SETIFIELD, 3, 0})
                  .label("top")({GETFRAME, GETIFIELD, 3, 0, GETFRAME, GETIFIELD, 1, 0, ICMP})
                  .jump(IFGT, "end")({GETFRAME, GETIFIELD, 2, 0, GETFRAME, GETIFIELD, 3, 0, IADD,
                                      LDIC1, kMaskConstant, IAND, GETFRAME, SETIFIELD, 2, 0,
                                      GETFRAME, GETIFIELD, 3, 0, LDICONST_1, IADD, GETFRAME,
                                      SETIFIELD, 3, 0})
                  .jump(GOTO, "top")
                  .label("end")({GETFRAME, GETIFIELD, 2, 0, RETURN}));

    // fib_frames(n) with the frame fields THIS, n and the result fib.
    const int32_t fibFrame = bench.addFrameClass("fibFrame", {VMUNKNOWN, VMINT, VMINT});
    bench.add("fib_frames",
              Asm()({B2CPUSH, lo(fibFrame), hi(fibFrame), NEWOBJ, SETFRAME, GETFRAME, SETOFIELD, 0,
                     0, GETFRAME, SETIFIELD, 1, 0, GETFRAME, GETIFIELD, 1, 0, BIPUSH, 2, ICMP})
                  .jump(IFGE, "recurse")({GETFRAME, GETIFIELD, 1, 0, GETFRAME, SETIFIELD, 2, 0})
                  .jump(GOTO, "end")
                  .label("recurse")({GETFRAME, GETIFIELD, 1, 0, LDICONST_1, ISUB, GETFRAME,
                                     GETOFIELD, 0, 0, INVOKE, lo(FIB_FRAMES), hi(FIB_FRAMES),
                                     GETFRAME, GETIFIELD, 1, 0, BIPUSH, 2, ISUB, GETFRAME,
                                     GETOFIELD, 0, 0, INVOKE, lo(FIB_FRAMES), hi(FIB_FRAMES), IADD,
                                     GETFRAME, SETIFIELD, 2, 0})
                  .label("end")({GETFRAME, GETIFIELD, 2, 0, RETURN}));
}

} // namespace

int main(int argc, char** argv)
{
    const Twin* twin = nullptr;
    for (const Twin& t : kTwins)
        if (argc >= 2 && std::strcmp(argv[1], t.name) == 0)
            twin = &t;
    if (twin == nullptr) {
        std::fprintf(stderr, "usage: %s loop|fib|calls|arrays|strings|loop_frames|fib_frames [size]\n",
                     argv[0]);
        return 2;
    }
    const int32_t size = argc >= 3 ? static_cast<int32_t>(std::atoi(argv[2])) : twin->defaultSize;

    vmbench::BenchClass bench("bench/Twins.vmf");
    addPrograms(bench);
    auto vm = bench.machine();
    Qelfunc<int32_t> call(vm.get(), nullptr, -1);
    call.pushInt(size);
    if (!call.call(bench.cls().getMethodName(twin->method))) {
        std::fprintf(stderr, "%s failed\n", twin->name);
        return 1;
    }
    std::printf("%d\n", call.result());
    return 0;
}
