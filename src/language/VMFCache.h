#pragma once
// The interfaces of other classes, read from their class files along a search path:
// what a compilation knows of the classes it extends or uses without defining them. Only
// class records with the interface flag and only public members are read. One cache
// belongs to each compilation.

#include <cstdint>
#include <map>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "chuff/ChuffObj.h"
#include "language/SymbolTable.h"
#include "util/RCObject.h"
#include "vm/NameTable.h"

class ClassSymbolTable;
class TypeInfo;
class TypeList;
class UserType;
class VMFClasses;

// A field, or a parameter of a method.
struct VMFField {
    std::string name;
    int16_t type = 0;
    int16_t elementType = 0;
};

// What the chunks nested in a class or method chunk receive as their parent.
class VMFFieldParent : public ChuffObj {
public:
    virtual void addField(uint16_t id, const VMFField& field) = 0;
};

class VMFMethod : public VMFFieldParent {
public:
    VMFMethod() = default;
    VMFMethod(std::string name, int16_t resultType, int16_t resultElementType)
        : name(std::move(name)), resultType(resultType), resultElementType(resultElementType)
    {
    }
    VMFMethod(const VMFMethod&) = default;
    VMFMethod& operator=(const VMFMethod&) = default;

    // Parameters arrive in file order; the ID is not used.
    void addField(uint16_t, const VMFField& field) override { parameters.push_back(field); }

    std::string name;
    int16_t resultType = 0;
    int16_t resultElementType = 0;
    std::vector<VMFField> parameters;
};

class VMFClass : public RCObject, public VMFFieldParent {
public:
    RCOBJECT_DELETE_SELF()

    VMFClass(std::string name, VMFClasses& owner) : mName(std::move(name)), mOwner(&owner) {}

    // Stores the field at its ID; an ID at or beyond the class's stated next field ID is
    // refused (the file is then rejected).
    void addField(uint16_t id, const VMFField& field) override;
    // The same for a method; null when refused.
    VMFMethod* addMethod(uint16_t id, const VMFMethod& method);

    // The class's type, created with its class symbol on first use.
    UserType* makeSymbol(TypeList& types, ClassSymbolTable& classTable);

    const std::string& getName() const { return mName; }
    NameTable<VMFField>& fields() { return mFields; }
    NameTable<VMFMethod>& methods() { return mMethods; }
    const NameTable<VMFField>& fields() const { return mFields; }
    const NameTable<VMFMethod>& methods() const { return mMethods; }
    // The record of a method ID; the range check of a name table.
    VMFMethod& GetValue(int32_t methodID);
    const RCPtr<VMFClass>& parent() const { return mParent; }
    void setParent(const RCPtr<VMFClass>& parent) { mParent = parent; }
    bool isNamed() const { return mNamed; }
    void setNamed(bool named) { mNamed = named; }
    uint16_t nextFieldID() const { return mNextFieldID; }
    uint16_t nextMethodID() const { return mNextMethodID; }
    // Keeps the stated ranges and reserves room for them.
    void setRanges(uint16_t nextFieldID, uint16_t nextMethodID);
    bool refusedMember() const { return mRefusedMember; }
    VMFClasses& owner() const { return *mOwner; }

private:
    std::string mName;
    NameTable<VMFField> mFields;
    NameTable<VMFMethod> mMethods;
    RCPtr<VMFClass> mParent;
    bool mNamed = false;
    uint16_t mNextFieldID = 0;
    uint16_t mNextMethodID = 0;
    bool mRefusedMember = false;
    VMFClasses* mOwner;
};

// What one class file holds: its classes by the file's class IDs.
class VMFClasses {
public:
    // Logs "NameTable cannot find entry" and raises nametableKeyNotFound for an unknown name.
    RCPtr<VMFClass> getClass(const std::string& name) const;
    // None for an empty entry; an ID outside the table is logged and raises
    // nametableIndexRange.
    RCPtr<VMFClass> getClass(int32_t id) const;
    // Whether the ID names a class of the file.
    bool hasClass(int32_t id) const;
    void setClass(uint16_t id, const RCPtr<VMFClass>& cls);
    // The compiler's type of a (type code, element code) pair; an array is read as its
    // element type. None for no type.
    TypeInfo* getType(int16_t type, int16_t elementType, ClassSymbolTable& classTable) const;
    // The first type code of a read member that names no class of the file, or 0.
    int32_t findUnknownClassID() const;

    NameTable<RCPtr<VMFClass>>& table() { return mClasses; }
    const std::string& path() const { return mPath; }
    void setPath(const std::string& path) { mPath = path; }

private:
    NameTable<RCPtr<VMFClass>> mClasses;
    std::string mPath;
};

class VMFCache : public InterfaceLoader {
public:
    // The search path "Vehicles;Components/Physical;Components/Logical;Include;Scenarios",
    // with the setting "user/daruzeviv/world/searchpath" appended when it exists.
    VMFCache();
    VMFCache(const VMFCache&) = delete;
    VMFCache& operator=(const VMFCache&) = delete;
    ~VMFCache() override;

    std::string getSearchPath() const;
    void setSearchPath(const std::string& text);
    std::string getSearchPathText() const { return mSearchPathText; }

    // The class read from the file named after it, or none when the class cannot be found
    // or read.
    RCPtr<VMFClass> lookupClass(const std::string& name, ClassSymbolTable& classTable);
    // The same for a class file given as a stream (path names it in messages).
    RCPtr<VMFClass> lookupClass(const std::string& name, std::istream& stream, const std::string& path,
                                ClassSymbolTable& classTable);
    // The class symbol of a class read from its file, with its base classes and its
    // public members, added to the class table; null when the class cannot be read.
    ClassSymbol* loadInterface(const std::string& name, ClassSymbolTable& classes) override;

private:
    // Opens the file (null stream: along the search path) and reads it into the entry.
    RCPtr<VMFClass> read(const std::string& name, std::istream* stream, const std::string& path,
                         ClassSymbolTable& classTable);
    bool readStream(const std::string& name, std::istream& stream, VMFClasses& entry, ClassSymbolTable& classTable);

    std::map<std::string, std::unique_ptr<VMFClasses>> mClasses;
    std::vector<std::string> mPrefixes;
    std::string mSearchPathText;
};
