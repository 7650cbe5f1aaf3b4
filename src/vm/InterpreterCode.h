#pragma once
// What the machine needs of loaded code, the class manager and the native tables, kept in
// one place so that the interpreter depends on their interfaces only here.

#include <cstdint>
#include <string>

#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmType.h"

class VirtualMachine;

namespace vmcode {

// Counted for every executed instruction: kept inline, it runs once per cycle.
inline void countInstruction(VmCode& code)
{
    code.countInstruction();
}
// Constants by index; an index out of range throws VmInternalError.
int32_t intConstant(VmCode& code, int32_t index);
float floatConstant(VmCode& code, int32_t index);
std::string stringConstant(VmCode& code, int32_t index);
// The class of a class number of the code's class table, or null.
VmClass* classByIndex(VmCode& code, int32_t index);
// The class ID for a name, loading the class on demand; -1 when there is none.
VmClassID classIDByName(VmCode& code, const std::string& name);
bool isSubclass(VmCode& code, const std::string& name, const std::string& baseName);

// Class manager: result 0 and the ID in id, or the manager's failure code.
int32_t loadClass(const std::string& name, VmClassID& id);
int32_t loadVMF(const std::string& path, VmClassID& id, bool allowFilesystem);

// Native tables.
int32_t nativeCount(const VmClass::NativeTable& table);
const std::string& nativeName(const VmClass::NativeTable& table, int32_t index);
void callNative(const VmClass::NativeTable& table, int32_t index, VirtualMachine& vm);

} // namespace vmcode
