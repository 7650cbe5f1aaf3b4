#pragma once
// The class IDs of live class objects ("VmClassID", 1 to 0x7fff). The class manager that
// loads classes builds on these.

#include <vector>

#include "vm/VmType.h"

class VmClass;

namespace VmClassRegistry {

VmClassID registerClass(VmClass* cls);
void unregisterClass(VmClassID id);
// Logs "VmCodeManager::checkClass(%d) failed" and gives null for an unknown ID.
VmClass* checkClass(VmClassID id);
// For callers that know the ID is valid: no log line.
VmClass* findClass(VmClassID id);
// The live classes by ID (null where there is none); it may grow when a class registers.
const std::vector<VmClass*>& classTable();

} // namespace VmClassRegistry
