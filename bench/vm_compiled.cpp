// The Lua reference programs (loop, fib, calls, arrays, strings) written in Qel (bench/qel/),
// compiled by qelc at build time and run by the script machine: each prints the same number
// as its Lua program, so that the two can be timed side by side (bench/compare_lua.sh).
//   bench_vm_compiled <program> [size] [class-folder]
// The class folder (default: the build's own) holds the compiled classes in "Vehicles/".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "util/GameVariables.h"
#include "util/assets/AssetTree.h"
#include "vm/Qelfunc.h"
#include "vm/VirtualMachine.h"

namespace {

struct Program {
    const char* name;
    const char* className; // "Loop" is a Qel keyword, so the loop's class is IntLoop
    int32_t defaultSize;
};
const Program kPrograms[] = {
    {"loop", "IntLoop", 10000000}, {"fib", "Fib", 30}, {"calls", "Calls", 5000000},
    {"arrays", "Arrays", 3000},    {"strings", "Strings", 600},
};

} // namespace

int main(int argc, char** argv)
{
    const Program* program = nullptr;
    for (const Program& p : kPrograms)
        if (argc >= 2 && std::strcmp(argv[1], p.name) == 0)
            program = &p;
    if (program == nullptr) {
        std::fprintf(stderr, "usage: %s loop|fib|calls|arrays|strings [size] [class-folder]\n", argv[0]);
        return 2;
    }
    const int32_t size = argc >= 3 ? static_cast<int32_t>(std::atoi(argv[2])) : program->defaultSize;
    const std::string classes = argc >= 4 ? argv[3] : OMBRIX_BENCH_QEL_DIR;

    // Settings are read from a folder of our own, never the user's; classes from the folder
    // qelc wrote them into. Both are set before the asset tree is first built.
    const std::string settings = (std::filesystem::temp_directory_path() / "ombrix-bench").string();
    std::filesystem::create_directories(settings);
    ::setenv("OMBRIX_SETTINGS_DIR", settings.c_str(), 1);
    GameVariables::setString("homeDirectory", std::filesystem::absolute(classes).string());
    AssetTree::getInstance();

    auto vm = std::make_unique<VirtualMachine>();
    if (!vm->loadClass(program->className, "")) {
        std::fprintf(stderr, "cannot load class %s from %s/Vehicles\n", program->className, classes.c_str());
        return 1;
    }
    vm->setMaxTicks(0xffffffffu);
    Qelfunc<int32_t> call(vm.get(), nullptr, -1);
    call.pushInt(size);
    if (!call.call("run")) {
        std::fprintf(stderr, "%s failed\n", program->name);
        return 1;
    }
    std::printf("%d\n", call.result());
    return 0;
}
