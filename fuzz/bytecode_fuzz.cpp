// Random method code: a class with fields and constants of every kind, whose methods are cut
// from the input; each method is run under a tick limit and must end with a run result and
// leave no call frame behind.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmMethod.h"

namespace {

constexpr uint32_t kTicks = 3000;
constexpr size_t kMaxMethods = 32;

// A class of the code, entered in its class table under the next class number.
VmClass& addClass(VmCode& code, const std::string& name, const VmClass* parent)
{
    auto cls = std::make_unique<VmClass>(&code);
    cls->setName(name);
    if (parent != nullptr)
        cls->setParent(parent->getID());
    const VmClassID id = cls->getID();
    VmClass& adopted = code.adoptClass(std::move(cls));
    code.getClassTable().add(code.getClassTable().Count(), name, id);
    return adopted;
}

void addField(VmClass& cls, const std::string& name, int16_t type)
{
    cls.addField(cls.getFieldCount(), name, VmField(type, VMUNKNOWN));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    fuzz::ByteReader in(data, size);
    RCPtr<VmCode> code(new VmCode("fuzz/Bytecode.vmf"));
    code->getIntConstants() = {1, -5, static_cast<int32_t>(in.u32())};
    code->getFloatConstants() = {0.5f, -2.0f};
    code->getStringConstants() = {"ab", std::string(in.take(in.byte() % 8))};

    VmClass& base = addClass(*code, "FuzzBase", nullptr);
    addField(base, "i", VMINT);
    addField(base, "s", VMSTRING);
    VmClass& cls = addClass(*code, "Fuzz", &base);
    addField(cls, "i", VMINT);
    addField(cls, "f", VMFLOAT);
    addField(cls, "s", VMSTRING);
    addField(cls, "o", VMUNKNOWN);
    // Methods: a length byte, then that many code bytes.
    size_t methods = 0;
    while (in.remaining() > 0 && methods < kMaxMethods) {
        const std::string_view body = in.take(1 + in.byte() % 64);
        const auto offset = static_cast<int32_t>(code->getBytes().size());
        code->getBytes().insert(code->getBytes().end(), body.begin(), body.end());
        VmMethod method(CodeAddress{code, offset});
        const std::string name = "m" + std::to_string(methods);
        method.setName(name);
        cls.getMethods().add(static_cast<int32_t>(methods), name, method);
        ++methods;
    }
    code->noteSelfReferenceBound();

    VirtualMachine vm;
    vm.setMaxTicks(kTicks);
    if (!vm.instantiateLoadedClass(&cls, ""))
        return 0;
    for (size_t m = 0; m < methods; ++m) {
        const int32_t result = vm.invokeMethod(static_cast<int32_t>(m), nullptr, 0);
        if (result < EXIT_NORMAL || result > EXIT_THROW || result == EXIT_NOTRUNNABLE ||
            vm.getCallStack().size() != 0) {
            std::fprintf(stderr, "method %zu ended with %d and %d frames\n", m, result,
                         static_cast<int>(vm.getCallStack().size()));
            std::abort();
        }
        vm.reset();
    }
    return 0;
}
