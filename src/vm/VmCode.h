#pragma once
// One loaded class file: the classes it defines, the table from the file's class numbers to
// class IDs, the code bytes that methods' code addresses point into, the constant pools, the
// code objects of the classes it uses, and instruction counters. Held by counted references
// from the class manager, code addresses, machines and other code objects.

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "util/RCObject.h"
#include "vm/CodeTranslation.h"
#include "vm/NameTable.h"
#include "vm/SystemFunction.h"
#include "vm/VmType.h"

class VmClass;

class VmCode : public RCObject {
public:
    explicit VmCode(std::string name = std::string());
    ~VmCode() override;
    VmCode(const VmCode&) = delete;
    VmCode& operator=(const VmCode&) = delete;
    // Deletes once; releases during the destruction itself do nothing more.
    int deleteSelf() override;

    // The methods of the code's own classes point back into it; when only those references
    // are left, the classes are dropped so that the code can go.
    int release() override;

    // Reads a whole class file; false leaves the code partly filled (ClassFileLoader.cpp).
    bool Load(std::istream& stream);

    // The class file's path.
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    std::vector<uint8_t>& getBytes() { return mBytes; }
    const std::vector<uint8_t>& getBytes() const { return mBytes; }
    uint32_t appendByte(uint8_t byte);
    // The form the interpreter runs, brought up to date with the bytes (made when the code
    // first runs, again after bytes were added). Bytes changed in place after a run need
    // dropTranslation().
    const CodeTranslation& translation()
    {
        mTranslation.update(mBytes);
        return mTranslation;
    }
    void dropTranslation() { mTranslation = CodeTranslation(); }
    // Writes the text of the instruction at code offset pc.
    void printInstruction(std::ostream& out, int32_t pc) const;

    // The class of a name in the class table; when it is not there and load is set, the
    // class manager loads it.
    VmClass* getClass(const std::string& name, bool load);
    VmClassID getClassID(const std::string& name);
    // The class of a class number; null (logged) for an index outside the table or a gap.
    VmClass* getClass(int32_t index) const;
    int32_t classCount() const { return mClassTable.Count(); }
    NameTable<VmClassID>& getClassTable() { return mClassTable; }
    const NameTable<VmClassID>& getClassTable() const { return mClassTable; }
    // Appends a copy of the class (under a new ID) and an entry for it; returns the entry's index.
    int32_t addClass(const std::string& name, const VmClass& cls);
    // Takes over a class the loader made for this code.
    VmClass& adoptClass(std::unique_ptr<VmClass> cls);
    const std::vector<std::unique_ptr<VmClass>>& getClasses() const { return mClasses; }
    void addReference(VmCode* code);
    bool references(const VmCode* code) const { return mReferenced.count(const_cast<VmCode*>(code)) != 0; }
    bool isSubclass(const std::string& name, const std::string& baseName);
    VmClass* getParent(const VmClass& cls) const;

    // Throw std::out_of_range for a bad index.
    int32_t intConstant(int32_t index) const;
    float floatConstant(int32_t index) const;
    std::string stringConstant(int32_t index) const;
    std::vector<int32_t>& getIntConstants() { return mIntConsts; }
    std::vector<float>& getFloatConstants() { return mFloatConsts; }
    std::vector<std::string>& getStringConstants() { return mStringConsts; }

    // Instruction counters.
    void countInstruction() { countInstructions(1); }
    void countInstructions(uint32_t n)
    {
        mTotalInstructions += static_cast<int32_t>(n);
        mPassInstructions += static_cast<int32_t>(n);
    }
    void closePass();
    void reportStatistics();
    int32_t getTotalInstructions() const { return mTotalInstructions; }

    // Native binding (NativeBinding.cpp).
    void bindAllClasses();
    // Points every bound class at the current registry's table for its access specifier.
    void rebindNatives();
    uint32_t accessSpecifier(const std::string& className);
    void patchMethodsInClass(VmClass* newClass, const SystemFunctionTable* vft);

    // Empties everything a load fills.
    void clearForLoad();

    // Counts the references that the own classes hold on this code; whoever adds methods
    // to those classes by hand (not through Load) calls it afterwards, or the code outlives
    // its last outside holder.
    void noteSelfReferenceBound();

private:
    void bindClass(VmClass* cls);
    int32_t countSelfReferences() const;

    std::vector<std::unique_ptr<VmClass>> mClasses;
    NameTable<VmClassID> mClassTable;
    std::map<VmCode*, RCPtr<VmCode>> mReferenced; // ordered by address
    std::vector<int32_t> mIntConsts;
    std::vector<float> mFloatConsts;
    std::vector<std::string> mStringConsts;
    std::vector<uint8_t> mBytes;
    CodeTranslation mTranslation;
    std::string mName;
    int32_t mTotalInstructions = 0;
    int32_t mPassInstructions = 0;
    int32_t mLargestPass = 0;
    int32_t mPasses = 0;
    // At least the number of references that the own classes hold on this code.
    int32_t mSelfReferenceBound = 0;
    bool mDroppingClasses = false;
    bool mDestroying = false;
};
