/*
 * Builds script values on a machine's heap and keeps the reference counts of reference-kind values
 * in step with copies, moves and clears. Constructors allocate a block (cells, string characters
 * or a two-cell handler) and stamp the value with the machine's ID. addReference and
 * releaseReference find the machine by that ID and go to its heap, or, when the machine is gone,
 * only note the operation. Cell, character and pool access go through liveHeap, which throws when
 * the machine no longer exists.
 */
#include "vm/VmData.h"

#include <cstring>

#include "util/ErrorLog.h"
#include "vm/VmClass.h"
#include "vm/VmClassRegistry.h"
#include "vm/VmException.h"
#include "vm/VmHeap.h"

VmData::VmData(VmMachine& machine, VmType typ, int32_t count)
{
    VM_CHECK((typ.isObject()) || (typ == VMARRAY));
    VM_CHECK(count >= 0);
    mInt = machine.getHeap().allocate(count);
    mType = typ;
    mVmID = machine.getID();
}

VmData::VmData(VmMachine& machine, VmType typ, int32_t count, VmType elementType)
    : VmData(machine, typ, count)
{
    VM_CHECK(typ == VMARRAY);
    // Ints and floats start as a raw 0 of their type; each string cell gets an empty string block
    // of its own rather than sharing one.
    if (elementType == VMINT || elementType == VMFLOAT) {
        for (int32_t i = 0; i < count; ++i)
            (*this)[i].setRaw(0, elementType, 0);
    } else if (elementType == VMSTRING) {
        for (int32_t i = 0; i < count; ++i)
            (*this)[i] = VmData(machine, "");
    }
}

VmData::VmData(VmMachine& machine, const std::string& text)
{
    mInt = machine.getHeap().allocateString(text);
    mType = VMSTRING;
    mVmID = machine.getID();
}

VmData::VmData(VmMachine& machine, const char* text)
{
    // A null pointer is treated as an empty string.
    const char* chars = text != nullptr ? text : "";
    mInt = machine.getHeap().allocateString(chars, std::strlen(chars));
    mType = VMSTRING;
    mVmID = machine.getID();
}

VmData VmData::filledString(VmMachine& machine, int32_t length, char fill)
{
    VmData value;
    value.mInt = machine.getHeap().allocateFilledString(static_cast<std::size_t>(length), fill);
    value.mType = VMSTRING;
    value.mVmID = machine.getID();
    return value;
}

VmData::VmData(VmMachine& machine, const VmData& handlerThis, int32_t methodIndex)
{
    VM_CHECK(handlerThis.getType().isObject());
    // Cell 0 holds the target object and cell 1 the method index as a raw integer.
    mInt = machine.getHeap().allocate(2);
    mType = VMHANDLER;
    mVmID = machine.getID();
    (*this)[0] = handlerThis;
    (*this)[1].setRaw(0, VMINT, methodIndex);
}

VmData& VmData::assignReference(const VmData& other)
{
    // Assigning the reference the value already holds, including self-assignment, changes no
    // count.
    if (holdsReference() && mVmID == other.mVmID && mType == other.mType && mInt == other.mInt)
        return *this;
    // The new reference is taken before the old one goes: the new value may live inside the
    // block that is losing its last reference.
    VmData old(std::move(*this));
    if (other.holdsReference())
        other.addReference();
    setRaw(other.mVmID, other.mType, other.mInt);
    if (old.holdsReference())
        old.releaseReference();
    return *this;
}

VmData& VmData::operator=(VmData&& other)
{
    // Without this check a self-move would release the value's own reference.
    if (this == &other)
        return *this;
    // The previous contents are released only after the new ones are in place, and clearing other
    // keeps its destructor from releasing the moved reference.
    VmData old(std::move(*this));
    setRaw(other.mVmID, other.mType, other.mInt);
    other.clearRaw();
    if (old.holdsReference())
        old.releaseReference();
    return *this;
}

void VmData::clear()
{
    if (holdsReference())
        releaseReference();
    clearRaw();
}

void VmData::setInt(int32_t i)
{
    // Clearing first releases any held reference before the payload is overwritten.
    clear();
    setRaw(0, VMINT, i);
}

void VmData::setFloat(float f)
{
    clear();
    // The float's bits are kept in the payload; getFloat reverses the cast.
    setRaw(0, VMFLOAT, std::bit_cast<int32_t>(f));
}

// The new string exists before the move assignment releases the old value.
void VmData::setString(VmMachine& machine, const char* text)
{
    *this = VmData(machine, text);
}

void VmData::setClassRef(VmID machine)
{
    VM_CHECK(mInt > 0);
    // Retyping a value that holds a reference would leave its count unreleased.
    VM_CHECK(!holdsReference());
    mType = VMCLASS;
    mVmID = machine;
}

void VmData::setPoolIndex(VmID machine)
{
    VM_CHECK(!holdsReference());
    mType = VMPOOLINDEX;
    mVmID = machine;
}

void VmData::addReference() const
{
    // With the machine gone there is no heap to count on, so the copy is only noted.
    if (VmMachine* machine = VmMachine::lookup(mVmID))
        machine->getHeap().addRef(*this);
    else
        VmMachine::noteInertCopy(mVmID); // copied inert
}

void VmData::releaseReference()
{
    VmMachine* machine = VmMachine::lookup(mVmID);
    if (machine == nullptr) {
        VmMachine::noteInertRelease(mVmID);
        clearRaw();
        return;
    }
    // The value is cleared even when the heap's release throws, and the exception is passed on.
    try {
        machine->getHeap().release(*this);
    } catch (...) {
        clearRaw();
        throw;
    }
    clearRaw();
}

void VmData::releaseInDestructor() noexcept
{
    // A VmException from the release is logged instead of leaving the destructor.
    try {
        releaseReference();
    } catch (const VmException& e) {
        ErrorLog::error("VmData::~VmData: %s\n", e.getMessage());
    }
}

VmMachine& VmData::getVM() const
{
    VmMachine* machine = findVM();
    VM_CHECK(machine != nullptr);
    return *machine;
}

VmHeap& VmData::liveHeap() const
{
    return getVM().getHeap();
}

bool VmData::operator==(const VmData& other) const
{
    if (!(mType == other.mType) || mVmID != other.mVmID)
        return false;
    // Handlers compare by content: two separately allocated handlers with the same target and
    // method index are equal, but only while the machine lives; otherwise payloads are compared.
    if (mType == VMHANDLER && mInt != 0 && other.mInt != 0 && findVM() != nullptr)
        return (*this)[0] == other[0] && (*this)[1] == other[1];
    return mInt == other.mInt;
}

VmData::operator int32_t() const
{
    // The payload is returned even after the error is logged.
    if (!(mType == VMINT))
        ErrorLog::error("Bad operator cast to integer in VmData\n");
    return mInt;
}

VmData& VmData::cellAt(int32_t index) const
{
    VM_CHECK(index >= 0);
    VM_CHECK((mType == VMARRAY) || (mType == VMHANDLER) || (mType.isObject()));
    VM_CHECK(mInt != 0);
    VmHeap& heap = liveHeap();
    // The index is checked against the block length, then the cell is found at the block's offset
    // plus the index.
    VM_CHECK(index < heap.getLength(*this));
    return heap.getCell(heap.getOffset(*this) + index);
}

VmData& VmData::operator[](int32_t index)
{
    return cellAt(index);
}

const VmData& VmData::operator[](int32_t index) const
{
    return cellAt(index);
}

int32_t VmData::size() const
{
    // Non-reference values, null payloads and values of a dead machine all have size 0.
    if (!holdsReference())
        return 0;
    VmMachine* machine = findVM();
    return machine == nullptr ? 0 : machine->getHeap().getLength(*this);
}

const char* VmData::c_str() const
{
    if (mType == VMSTRING) {
        // A string with payload 0 is empty and has no block.
        if (mInt == 0)
            return "";
        if (VmMachine* machine = findVM())
            return machine->getHeap().getChars(*this);
    }
    ErrorLog::error("Bad attempt to retrieve a c_str from VmData\n");
    return "Bad String";
}

int32_t VmData::getStringCapacity() const
{
    if (mType == VMSTRING && mInt != 0) {
        if (VmMachine* machine = findVM())
            return machine->getHeap().getStringCapacity(*this);
    }
    // A string without a block or machine returns 0 without logging.
    if (!(mType == VMSTRING))
        ErrorLog::error("Bad attempt to getStringCapacity from a nonstring in VmData\n");
    return 0;
}

char VmData::getChar(int32_t index) const
{
    VM_CHECK(index >= 0);
    // The bound is the string's capacity, not its current length.
    VM_CHECK(index < getStringCapacity());
    return liveHeap().getChars(*this)[index];
}

bool VmData::setChar(int32_t index, char c)
{
    VM_CHECK(index >= 0);
    if (index < getStringCapacity()) {
        VmHeap& heap = liveHeap();
        heap.getChars(*this)[index] = c;
        // Called after every write, since a written character such as a zero can change where the
        // text ends.
        heap.forgetStringLength(*this);
        return true;
    }
    ErrorLog::error("VmData::setChar(%d, %c): index is too large for string.\n", index, c);
    return false;
}

int32_t VmData::getPoolIndex() const
{
    if (!holdsReference()) {
        ErrorLog::error("Bad attempt to retrieve a poolIndex from VmData\n");
        // Logs first, then throws; nothing is returned for a value holding no reference.
        throwVmInternalError(__FILE__, __LINE__, "holdsReference()");
    }
    return liveHeap().getOffset(*this);
}

// The reference's payload is read as a cell index in its machine's heap, as setPoolIndex expects;
// the cell is copied with counting.
void VmData::loadFromPoolIndex(const VmData& reference)
{
    *this = reference.liveHeap().getCell(reference.mInt);
}

void VmData::storeToPoolIndex(const VmData& reference) const
{
    reference.liveHeap().getCell(reference.mInt) = *this;
}

VmClass* VmData::getClass() const
{
    if (!holdsReference())
        return nullptr;
    // An unknown class ID gives null from checkClass.
    return VmClassRegistry::checkClass(mType.getClassID());
}

std::string VmData::getClassName() const
{
    const VmClass* cls = getClass();
    // A value with no class gives an empty name.
    return cls != nullptr ? cls->getName() : std::string();
}
