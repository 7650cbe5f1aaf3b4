// Native calls through INVOKENATIVE, in calls per second: a native that only drops `this`,
// setLastKeyHit from the registry (pops `this` and one integer, stores it), and setThrottle
// on a four-wheel vehicle (finds the calling vehicle's chassis and clamps the throttle).
#include <benchmark/benchmark.h>

#include <memory>

#include "VmBenchClass.h"
#include "system/SystemObject.h"
#include "vm/Qelfunc.h"
#include "vm/StackOpsX.h"
#include "world/ObjectPool.h"
#include "world/Vehicle.h"

using namespace op;

namespace {

void noOp(VirtualMachine& machine)
{
    machine.getStackOps().pop();
}

const SystemFunction* findNative(const SystemFunctionTable& table, const char* name)
{
    for (const SystemFunction& f : table)
        if (f.name == name)
            return &f;
    return nullptr;
}

class NativeProgram {
public:
    NativeProgram() : mClass("bench/Natives.vmf")
    {
        // The LogicalComponent table of the registry, with a no-op native in front.
        const SystemFunctionTable& logical = SystemObject::getInstance()->tableAt(4);
        mTable.push_back(SystemFunction{"noOp", "", "", "", noOp, 0});
        mTable.push_back(*findNative(logical, "setLastKeyHit"));
        mTable.push_back(*findNative(logical, "setThrottle"));
        // callNoOp(n) and callSetKey(n): the native n times.
        mClass.add("callNoOp", vmbench::Asm()({SETFRAME})
                                   .label("top")({DUP})
                                   .jump(IFEQ, "end")({GETFRAME, INVOKENATIVE, 0, LDICONST_1, ISUB})
                                   .jump(GOTO, "top")
                                   .label("end")({RETURN}));
        mClass.add("callSetKey", vmbench::Asm()({SETFRAME})
                                     .label("top")({DUP})
                                     .jump(IFEQ, "end")({BIPUSH, 7, GETFRAME, INVOKENATIVE, 1, LDICONST_1, ISUB})
                                     .jump(GOTO, "top")
                                     .label("end")({RETURN}));
        mClass.add("callSetThrottle",
                   vmbench::Asm()({SETFRAME})
                       .label("top")({DUP})
                       .jump(IFEQ, "end")({BIPUSH, 120, I2F, GETFRAME, INVOKENATIVE, 2, POP, LDICONST_1, ISUB})
                       .jump(GOTO, "top")
                       .label("end")({RETURN}));
        mClass.cls().setVTable(&mTable);
        mVM = mClass.machine();
        // The machine's owner: a registered four-wheel vehicle.
        auto vehicle = std::make_unique<Vehicle>();
        vehicle->setChassis(CHASSIS_FOUR_WHEEL);
        mVehicleID = ObjectPool::Register(static_cast<Moving&>(*vehicle));
        if (mVehicleID != 0)
            vehicle.release(); // the pool owns it
        mVM->setOwnerID(mVehicleID);
    }
    ~NativeProgram() { ObjectPool::cleanup(); }

    int32_t call(const char* method, int32_t n)
    {
        Qelfunc<int32_t> f(mVM.get(), nullptr, -1);
        f.pushInt(n);
        f.call(method);
        return f.result();
    }

private:
    SystemFunctionTable mTable;
    vmbench::BenchClass mClass;
    std::unique_ptr<VirtualMachine> mVM;
    int32_t mVehicleID = 0;
};

void run(benchmark::State& state, const char* method)
{
    NativeProgram program;
    const int32_t n = 100000;
    for (auto _ : state) {
        if (program.call(method, n) != 0) {
            state.SkipWithError("the loop did not finish");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_NativeNoOp(benchmark::State& state) { run(state, "callNoOp"); }
void BM_NativeSetLastKeyHit(benchmark::State& state) { run(state, "callSetKey"); }
void BM_NativeSetThrottle(benchmark::State& state) { run(state, "callSetThrottle"); }

} // namespace

BENCHMARK(BM_NativeNoOp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeSetLastKeyHit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeSetThrottle)->Unit(benchmark::kMillisecond);
