#pragma once
// The class IDs of live class objects ("VmClassID", 1 to 0x7fff). The class manager that
// loads classes builds on these.

#include <cstdint>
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
// Counts the changes that can move or change a method's address: classes registered or
// removed, method tables opened for writing. What the interpreter remembers of a method
// holds while the count stays (it starts at 1, so a count of 0 never matches).
const uint32_t& generation();
void touch();

} // namespace VmClassRegistry
