/*
 * Holds a compiled unit's bytes, its constant pools, a name-to-class-ID table, the classes it
 * owns, references to other codes, and instruction statistics. Method offsets point back at their
 * code, so the owned classes hold references to this object. When only those self-references
 * remain, release drops the classes to break the cycle, and the last release deletes the object.
 * Classes are looked up by name in the local table and, on request, loaded through VmCodeManager.
 */
#include "vm/VmCode.h"

#include <sstream>
#include <stdexcept>

#include "util/ErrorLog.h"
#include "util/TraceBack.h"
#include "vm/Opcode.h"
#include "vm/VmClass.h"
#include "vm/VmCodeManager.h"

VmCode::VmCode(std::string name) : mName(std::move(name)) {}

VmCode::~VmCode()
{
    // Both flags are set first. Tearing down members releases the classes' references to this
    // code, and the flags stop that release from recounting, dropping classes again or deleting
    // twice.
    mDestroying = true;
    mDroppingClasses = true;
    mName.clear();
    mBytes.clear();
    mStringConsts.clear();
    mFloatConsts.clear();
    mIntConsts.clear();
    mReferenced.clear();
    mClassTable = NameTable<VmClassID>();
    mClasses.clear();
}

int VmCode::deleteSelf()
{
    // The destructor is already running, so a second delete is skipped.
    if (mDestroying)
        return 0;
    mDestroying = true;
    delete this;
    return 0;
}

int VmCode::release()
{
    const int remaining = RCObject::release();
    if (remaining <= 0)
        return remaining; // deleted
    // Counting is skipped while classes are being dropped, or while more references remain than
    // the last recorded count of self-references.
    if (mDroppingClasses || remaining > mSelfReferenceBound)
        return remaining;
    const int32_t selfReferences = countSelfReferences();
    mSelfReferenceBound = selfReferences;
    // For example, 3 references left and 3 held by this code's own methods means no outside
    // holder. With 4 left, someone outside still holds it.
    if (remaining != selfReferences)
        return remaining;
    // Nothing outside holds this code: drop the classes, whose last reference deletes it.
    // Nothing of this object may be touched once the list below is gone.
    mDroppingClasses = true;
    // The list is moved out first, so mClasses is already empty while the classes are destroyed.
    // The releases they cause can delete this object, so only locals are used afterwards.
    std::vector<std::unique_ptr<VmClass>> classes = std::move(mClasses);
    mClasses.clear();
    classes.clear();
    return 0;
}

int32_t VmCode::countSelfReferences() const
{
    int32_t count = 0;
    for (const auto& cls : mClasses) {
        const NameTable<VmMethod>& methods = cls->getMethods();
        for (int32_t i = 0; i < methods.Count(); ++i)
            if (methods.entry(i).second.getOffset().code.get() == this)
                ++count;
        for (auto it = cls->pendingBegin(); it != cls->pendingEnd(); ++it)
            if (it->method.getOffset().code.get() == this)
                ++count;
    }
    return count;
}

void VmCode::noteSelfReferenceBound()
{
    mSelfReferenceBound = countSelfReferences();
}

void VmCode::clearForLoad()
{
    mBytes.clear();
    dropTranslation();
    mClasses.clear();
    mClassTable = NameTable<VmClassID>();
    mIntConsts.clear();
    mFloatConsts.clear();
    mStringConsts.clear();
    mTotalInstructions = 0;
    mPassInstructions = 0;
    mLargestPass = 0;
    mPasses = 0;
    // No classes remain, so no self-references are counted.
    mSelfReferenceBound = 0;
}

uint32_t VmCode::appendByte(uint8_t byte)
{
    mBytes.push_back(byte);
    // Returns the new byte's offset, which is the old size.
    return static_cast<uint32_t>(mBytes.size() - 1);
}

VmClass* VmCode::getClass(const std::string& name, bool load)
{
    const int32_t index = mClassTable.find(name);
    VmClassID id = -1;
    if (index >= 0) {
        CALL_TRACE("getClass1");
        id = mClassTable.entry(index).second;
    } else if (!load || VmCodeManager::getInstance()->loadClass(name, id) != VmCodeManager::LOAD_OK) {
        return nullptr;
    }
    // A name mapped to -1 is known but has no class.
    return id == -1 ? nullptr : VmCodeManager::getInstance()->checkClass(id);
}

VmClassID VmCode::getClassID(const std::string& name)
{
    const VmClass* cls = getClass(name, true);
    return cls == nullptr ? static_cast<VmClassID>(-1) : cls->getID();
}

VmClass* VmCode::getClass(int32_t index) const
{
    CALL_TRACE("getClass2");
    if (index < 0 || index >= mClassTable.Count()) {
        // An out-of-range index is logged with a traceback and gives null rather than throwing.
        ErrorLog::error("NameTable::validIndex(%d) out of range 0 .. %d.\n", index, mClassTable.Count());
        ErrorLog::dumpTraceBack();
        return nullptr;
    }
    const VmClassID id = mClassTable.entry(index).second;
    return id == -1 ? nullptr : VmCodeManager::getInstance()->checkClass(id);
}

int32_t VmCode::addClass(const std::string& name, const VmClass& cls)
{
    // The copy gets a new ID of its own and is owned by this code. Its table index is the next
    // position, so indexes follow the order of adding.
    VmClass& copy = adoptClass(std::make_unique<VmClass>(cls));
    const int32_t index = mClassTable.Count();
    mClassTable.add(index, name, copy.getID());
    return index;
}

VmClass& VmCode::adoptClass(std::unique_ptr<VmClass> cls)
{
    mClasses.push_back(std::move(cls));
    // The new class's methods may point at this code, so the bound is counted again.
    noteSelfReferenceBound();
    return *mClasses.back();
}

void VmCode::addReference(VmCode* code)
{
    // Each other code is held once through an RCPtr. This code is excluded, so it never holds
    // itself.
    if (code != nullptr && code != this && mReferenced.count(code) == 0)
        mReferenced.emplace(code, RCPtr<VmCode>(code));
}

bool VmCode::isSubclass(const std::string& name, const std::string& baseName)
{
    const VmClass* cls = getClass(name, true);
    const VmClass* base = getClass(baseName, true);
    // Both names are loaded on demand, and a missing one gives false.
    return cls != nullptr && base != nullptr && cls->isSubclassOf(base->getID());
}

VmClass* VmCode::getParent(const VmClass& cls) const
{
    return cls.getParent();
}

int32_t VmCode::intConstant(int32_t index) const
{
    // Out-of-range indexes throw std::out_of_range, as the other constant getters do.
    if (index < 0 || static_cast<std::size_t>(index) >= mIntConsts.size())
        throw std::out_of_range("vector");
    return mIntConsts[static_cast<std::size_t>(index)];
}

float VmCode::floatConstant(int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mFloatConsts.size())
        throw std::out_of_range("vector");
    return mFloatConsts[static_cast<std::size_t>(index)];
}

std::string VmCode::stringConstant(int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mStringConsts.size())
        throw std::out_of_range("vector");
    return mStringConsts[static_cast<std::size_t>(index)];
}

void VmCode::closePass()
{
    // Passes that ran no instruction are not counted.
    if (mPassInstructions > 0) {
        ++mPasses;
        if (mPassInstructions > mLargestPass)
            mLargestPass = mPassInstructions;
        mPassInstructions = 0;
    }
}

void VmCode::reportStatistics()
{
    if (!ErrorLog::isEnabled('c'))
        return;
    // An unfinished pass counts toward the largest but not toward the pass count.
    if (mPassInstructions > mLargestPass)
        mLargestPass = mPassInstructions;
    // A code that never ran reports an average of 0.
    const int32_t average =
        mPasses > 0 ? static_cast<int32_t>(static_cast<double>(mTotalInstructions) / mPasses) : 0;
    std::ostringstream line;
    line << "VM instructions '" << mName << "': total/ticks/avg/max " << mTotalInstructions << " " << mPasses << " "
         << average << " " << mLargestPass << " ";
    ErrorLog::writeLine(line.str());
}

void VmCode::printInstruction(std::ostream& out, int32_t pc) const
{
    ::printInstruction(out, mBytes, pc);
}
