/*
 * Forwards the interpreter's requests to the code object, the VmCodeManager instance and the
 * native tables. The constant lookups first compare the index, cast to unsigned, against the
 * table's size, so -1 or any index past the end throws instead of being read.
 */
#include "vm/InterpreterCode.h"

#include "util/ErrorLog.h"
#include "vm/SystemFunction.h"
#include "vm/VmCodeManager.h"
#include "vm/VmException.h"

namespace vmcode {

int32_t intConstant(VmCode& code, int32_t index)
{
    // Casting to unsigned lets one comparison reject negative indices: -1 becomes the largest
    // 32-bit value and fails.
    VM_CHECK(static_cast<uint32_t>(index) < code.getIntConstants().size());
    return code.intConstant(index);
}

float floatConstant(VmCode& code, int32_t index)
{
    VM_CHECK(static_cast<uint32_t>(index) < code.getFloatConstants().size());
    return code.floatConstant(index);
}

std::string stringConstant(VmCode& code, int32_t index)
{
    VM_CHECK(static_cast<uint32_t>(index) < code.getStringConstants().size());
    return code.stringConstant(index);
}

VmClass* classByIndex(VmCode& code, int32_t index)
{
    return code.getClass(index);
}

VmClassID classIDByName(VmCode& code, const std::string& name)
{
    return code.getClassID(name);
}

bool isSubclass(VmCode& code, const std::string& name, const std::string& baseName)
{
    return code.isSubclass(name, baseName);
}

int32_t loadClass(const std::string& name, VmClassID& id)
{
    return VmCodeManager::getInstance()->loadClass(name, id);
}

int32_t loadVMF(const std::string& path, VmClassID& id, bool allowFilesystem)
{
    return VmCodeManager::getInstance()->loadVMF(path, id, allowFilesystem);
}

int32_t nativeCount(const VmClass::NativeTable& table)
{
    return static_cast<int32_t>(table.size());
}

const std::string& nativeName(const VmClass::NativeTable& table, int32_t index)
{
    return table[static_cast<std::size_t>(index)].name;
}

// The entry's handler is checked for null before it is called with the machine; the index itself
// is checked by the interpreter against nativeCount.
void callNative(const VmClass::NativeTable& table, int32_t index, VirtualMachine& vm)
{
    const SystemFunction::Handler handler = table[static_cast<std::size_t>(index)].handler;
    VM_CHECK(handler != nullptr);
    handler(vm);
}

} // namespace vmcode
