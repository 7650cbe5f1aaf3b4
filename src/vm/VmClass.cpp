/*
 * Holds one loaded class: its registry ID, parent link, native table, method and field tables, and
 * the methods still waiting to be placed. Each instance registers itself with VmClassRegistry when
 * built and unregisters when destroyed. Any call that adds a field, commits a method, sets the
 * destroy method or hands out a writable table advances the registry's generation, so remembered
 * method addresses lapse. Field changes also mark the object template for rebuilding. Methods are
 * queued with addPendingMethod and later moved into the table, one at a time, by
 * commitPendingMethod.
 */
#include "vm/VmClass.h"

#include <sstream>

#include "util/ErrorLog.h"
#include "util/TraceBack.h"
#include "vm/VmClassRegistry.h"
#include "vm/VmException.h"

// The ID comes from the registry during construction, and registering also advances the generation
// count.
VmClass::VmClass(VmCode* code) : mCode(code), mID(VmClassRegistry::registerClass(this)) {}

// The template is not listed, so the copy starts with an unbuilt one and the heap builds it again
// for the new ID. The destroy method index is kept.
VmClass::VmClass(const VmClass& other)
    : VmFieldParent(other), ChuffObj(other), mCode(other.mCode), mID(VmClassRegistry::registerClass(this)),
      mName(other.mName), mVTable(other.mVTable), mParentID(other.mParentID),
      mDestroyMethod(other.mDestroyMethod), mMethodList(other.mMethodList),
      mFieldList(other.mFieldList)
{
}

VmClass::~VmClass()
{
    // Clears this ID's slot in the flat table, so the interpreter no longer finds the class by ID.
    VmClassRegistry::unregisterClass(mID);
}

void VmClass::setParent(VmClassID newIndex)
{
    VM_CHECK(newIndex != -1);
    mParentID = newIndex;
}

VmClass* VmClass::getParent() const
{
    // A parent ID that is no longer registered logs through checkClass and ends the chain as null.
    return mParentID == -1 ? nullptr : VmClassRegistry::checkClass(mParentID);
}

bool VmClass::isSubclassOf(VmClassID id) const
{
    // -1 means no class, so it matches nothing, not even a class whose parent is unset.
    if (id == -1)
        return false;
    // Walks up the chain; the bound stops a parent cycle in a broken class file.
    const VmClass* cls = this;
    // IDs run from 1 to 0x7fff, so a proper chain never needs more steps than the bound allows.
    for (int32_t depth = 0; cls != nullptr && depth <= 0x7fff; ++depth) {
        if (cls->mID == id)
            return true;
        cls = cls->getParent();
    }
    return false;
}

bool VmClass::isSubclassOf(const std::string& name) const
{
    // An unknown or unloadable name gives -1, which the other overload answers with false.
    return mCode != nullptr && isSubclassOf(mCode->getClassID(name));
}

void VmClass::setVTable(const NativeTable* newVTable)
{
    OMBRIX_ASSERT(newVTable);
    mVTable = newVTable;
}

void VmClass::setDestroyMethod(int32_t index)
{
    mDestroyMethod = index;
    VmClassRegistry::touch(); // returns remember which classes have none
}

VmMethod& VmClass::getMethod(int32_t index)
{
    CALL_TRACE("getMethod");
    VmClassRegistry::touch(); // the method may change
    return mMethodList[index];
}

const VmMethod& VmClass::getMethod(int32_t index) const
{
    CALL_TRACE("getMethod const");
    return mMethodList[index];
}

const std::string& VmClass::getMethodName(int32_t index) const
{
    CALL_TRACE("getMethodName");
    return mMethodList.nameAt(index);
}

CodeAddress VmClass::getMethodOffset(int32_t index) const
{
    VM_CHECK(index >= 0);
    VM_CHECK(index < mMethodList.Count());
    CALL_TRACE("getMethodOffset");
    // The address is read before the dump. The dump, written only when log channel 'O' is on,
    // lists every entry and does not change the result.
    const CodeAddress address = mMethodList[index].getOffset();
    if (ErrorLog::isEnabled('O')) {
        ErrorLog::writeLine("VmClass(" + mName + ")::getMethodOffset(" + std::to_string(index) +
                            "): dump of method table:");
        for (int32_t i = 0; i < mMethodList.Count(); ++i) {
            std::ostringstream line;
            line << "mMethodList[" << i << "]: " << mMethodList[i];
            ErrorLog::writeLine(line.str());
        }
    }
    return address;
}

VmField& VmClass::addField(int32_t index, const std::string& name, const VmField& field)
{
    mFieldList.add(index, name, field);
    // Any added field changes the cells a new object starts with.
    mTemplate.built = false;
    VmClassRegistry::touch();
    CALL_TRACE("addField");
    return mFieldList[index];
}

const VmField& VmClass::getField(int32_t index) const
{
    return mFieldList[index];
}

int16_t VmClass::getFieldType(int32_t index) const
{
    CALL_TRACE("getFieldType");
    const int16_t type = mFieldList[index].getType();
    return type == VMBOOL ? static_cast<int16_t>(VMINT) : type;
}

VmMethod& VmClass::addPendingMethod(int32_t id, bool overrides, const VmMethod& method)
{
    // The returned reference stays valid while other entries are added or erased, because
    // std::list never moves its elements.
    mPending.push_back({id, overrides, method});
    return mPending.back().method;
}

VmClass::PendingList::iterator VmClass::commitPendingMethod(int32_t index,
                                                            PendingList::iterator entry)
{
    // The method is stored under its own name. Erasing gives the next entry, so callers loop on
    // the returned iterator until pendingEnd.
    mMethodList.add(index, entry->method.getName(), entry->method);
    VmClassRegistry::touch();
    return mPending.erase(entry);
}
