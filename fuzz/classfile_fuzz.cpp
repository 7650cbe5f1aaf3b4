// Class files of arbitrary bytes: loaded as a vehicle's class file would be, then every class
// is instantiated and each of its methods run under a tick limit. A run must always end with
// one of the machine's run results.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"

namespace {

constexpr uint32_t kTicks = 3000;
constexpr int32_t kMaxMethods = 64;

void runEveryMethod(VmClass& cls)
{
    VirtualMachine vm;
    vm.setMaxTicks(kTicks);
    if (!vm.instantiateLoadedClass(&cls, ""))
        return;
    const int32_t methods = std::min(cls.getMethods().Count(), kMaxMethods);
    for (int32_t m = 0; m < methods; ++m) {
        const int32_t result = vm.invokeMethod(m, nullptr, 0);
        if (result < EXIT_NORMAL || result > EXIT_DEADVM) {
            std::fprintf(stderr, "method %d of %s ended with %d, not a run result\n", m, cls.getName().c_str(),
                         result);
            std::abort();
        }
        vm.reset();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    VmCodeManager& manager = *VmCodeManager::getInstance();
    std::vector<std::string> names;
    {
        RCPtr<VmCode> code(new VmCode("Vehicles/Fuzz.vmf"));
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        if (code->Load(in)) {
            std::vector<VmClass*> classes;
            for (const auto& cls : code->getClasses())
                classes.push_back(cls.get());
            for (VmClass* cls : classes)
                runEveryMethod(*cls);
        }
        for (int32_t i = 0; i < code->getClassTable().Count(); ++i)
            names.push_back(code->getClassTable().entry(i).first);
    }
    // Classes the file named were looked up (and not found): forget them, so that the
    // manager's table does not grow over millions of inputs.
    for (const std::string& name : names)
        if (manager.hasEntry(name))
            manager.erase(name);
    return 0;
}
