#include "vm/VmClassRegistry.h"

#include "util/ErrorLog.h"
#include "vm/IDManager.h"

namespace {

using ClassIDs = IDManager<VmClassID, VmClass, IDMapContainer<VmClassID, VmClass>>;

ClassIDs& classIDs()
{
    static ClassIDs ids("VmClassID", 1, 0x7fff);
    return ids;
}

} // namespace

namespace VmClassRegistry {

VmClassID registerClass(VmClass* cls)
{
    return classIDs().create(cls);
}

void unregisterClass(VmClassID id)
{
    classIDs().remove(id);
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
