#pragma once
// The run-time description of a loaded script class: its ID, parent, method table (index =
// method ID) and field table (index = field ID).

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "vm/CodeAddress.h"
#include "vm/NameTable.h"
#include "vm/VmClassRegistry.h"
#include "vm/VmField.h"
#include "vm/VmMethod.h"
#include "vm/VmType.h"

class VmCode;
struct SystemFunction;

class VmClass : public VmFieldParent, public ChuffObj {
public:
    // The natives of the class's system base, bound by the loader.
    using NativeTable = std::vector<SystemFunction>;

    struct PendingMethod {
        int32_t id;
        bool overrides;
        VmMethod method;
    };
    using PendingList = std::list<PendingMethod>;

    explicit VmClass(VmCode* code);
    // A copy with a new ID of its own; pending methods and ID ranges are not taken over.
    VmClass(const VmClass& other);
    VmClass& operator=(const VmClass&) = delete;
    ~VmClass() override;

    VmClassID getID() const { return mID; }
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    VmCode* getCode() const { return mCode; }

    // Throws VmInternalError for -1.
    void setParent(VmClassID newIndex);
    VmClassID getParentID() const { return mParentID; }
    VmClass* getParent() const;
    bool isSubclassOf(VmClassID id) const;
    // The name is resolved through the class's own code, which may load that class.
    bool isSubclassOf(const std::string& name) const;

    void setVTable(const NativeTable* newVTable);
    const NativeTable* getVTable() const { return mVTable; }

    NameTable<VmMethod>& getMethods()
    {
        VmClassRegistry::touch(); // the methods may change
        return mMethodList;
    }
    const NameTable<VmMethod>& getMethods() const { return mMethodList; }
    NameTable<VmField>& getFields()
    {
        mTemplate.built = false; // the fields may change
        VmClassRegistry::touch();
        return mFieldList;
    }
    const NameTable<VmField>& getFields() const { return mFieldList; }

    int32_t findMethod(const std::string& name) const { return mMethodList.find(name); }
    int32_t findField(const std::string& name) const { return mFieldList.find(name); }

    VmMethod& getMethod(int32_t index);
    const VmMethod& getMethod(int32_t index) const;
    const std::string& getMethodName(int32_t index) const;
    CodeAddress getMethodOffset(int32_t index) const;

    VmField& addField(int32_t index, const std::string& name, const VmField& field) override;
    const VmField& getField(int32_t index) const;
    const NameTable<VmField>::Entry& fieldEntry(int32_t index) const { return mFieldList.entry(index); }
    // Boolean fields are reported as integers.
    int16_t getFieldType(int32_t index) const;
    int32_t getFieldCount() const { return mFieldList.Count(); }

    void setMethodIDRange(int32_t first, int32_t end) { mMethodIDs = {first, end}; }
    std::pair<int32_t, int32_t> getMethodIDRange() const { return mMethodIDs; }
    void setFieldIDRange(int32_t first, int32_t end) { mFieldIDs = {first, end}; }
    std::pair<int32_t, int32_t> getFieldIDRange() const { return mFieldIDs; }

    void setDestroyMethod(int32_t index);
    int32_t getDestroyMethod() const { return mDestroyMethod; }

    VmMethod& addPendingMethod(int32_t id, bool overrides, const VmMethod& method);
    PendingList::iterator pendingBegin() { return mPending.begin(); }
    PendingList::iterator pendingEnd() { return mPending.end(); }
    // Moves the entry into the method table at index; returns the next pending entry.
    PendingList::iterator commitPendingMethod(int32_t index, PendingList::iterator entry);

    // The cells a new object starts with, as 8-byte value images: kept for the heap's object
    // maker (VmHeap::tryAllocateObject), made again after the fields change.
    struct ObjectTemplate {
        std::vector<uint64_t> cells;
        bool built = false;
        bool needsStrings = false; // a field needs a string of its own
    };
    ObjectTemplate& objectTemplate() const { return mTemplate; }

private:
    VmCode* mCode;
    VmClassID mID;
    std::string mName = "Unknown class name";
    const NativeTable* mVTable = nullptr;
    VmClassID mParentID = -1;
    std::pair<int32_t, int32_t> mMethodIDs{0, 0};
    std::pair<int32_t, int32_t> mFieldIDs{0, 0};
    int32_t mDestroyMethod = -1;
    NameTable<VmMethod> mMethodList;
    NameTable<VmField> mFieldList;
    PendingList mPending;
    mutable ObjectTemplate mTemplate;
};
