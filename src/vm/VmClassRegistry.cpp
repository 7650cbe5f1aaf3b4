/*
 * Keeps live classes by ID in two forms: an IDManager lookup and a flat vector indexed by ID for
 * the interpreter. Both are updated together on register and unregister. A generation counter
 * advances on every register, unregister and touch, so remembered method lookups can tell that
 * something changed. All three are function-local statics, built on first use.
 */
#include "vm/VmClassRegistry.h"

#include "util/ErrorLog.h"
#include "vm/IDManager.h"

#include <vector>

namespace {

using ClassIDs = IDManager<VmClassID, VmClass, IDMapContainer<VmClassID, VmClass>>;

ClassIDs& classIDs()
{
    // IDs are handed out from 1 to 0x7fff.
    static ClassIDs ids("VmClassID", 1, 0x7fff);
    return ids;
}

// The same classes in a flat table by ID, for the interpreter's calls.
std::vector<VmClass*>& flatTable()
{
    static std::vector<VmClass*> table;
    return table;
}

uint32_t& generationCount()
{
    static uint32_t count = 1;
    return count;
}

} // namespace

namespace VmClassRegistry {

const uint32_t& generation()
{
    return generationCount();
}

void touch()
{
    // Past the largest count comes 1 again, never 0.
    uint32_t& count = generationCount();
    count = count == UINT32_MAX ? 1u : count + 1u;
}

VmClassID registerClass(VmClass* cls)
{
    const VmClassID id = classIDs().create(cls);
    // Only a positive ID enters the flat table, but the generation advances either way.
    if (id > 0) {
        std::vector<VmClass*>& table = flatTable();
        if (static_cast<std::size_t>(id) >= table.size())
            table.resize(static_cast<std::size_t>(id) + 1, nullptr);
        table[static_cast<std::size_t>(id)] = cls;
    }
    touch();
    return id;
}

void unregisterClass(VmClassID id)
{
    classIDs().remove(id);
    std::vector<VmClass*>& table = flatTable();
    if (id > 0 && static_cast<std::size_t>(id) < table.size())
        table[static_cast<std::size_t>(id)] = nullptr;
    touch();
}

const std::vector<VmClass*>& classTable()
{
    return flatTable();
}

VmClass* checkClass(VmClassID id)
{
    VmClass* cls = classIDs().lookup(id);
    if (cls == nullptr)
        ErrorLog::error("VmCodeManager::checkClass(%d) failed\n", id);
    return cls;
}

VmClass* findClass(VmClassID id)
{
    return classIDs().lookup(id);
}

} // namespace VmClassRegistry
