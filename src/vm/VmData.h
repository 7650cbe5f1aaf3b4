#pragma once
// The 8-byte script value: owning machine, type code and payload. A value of a reference
// kind (array, string, handler, object) with a non-zero payload holds one reference on a
// block of its machine's heap.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "vm/VmMachine.h"
#include "vm/VmType.h"

class VmClass;

class VmData {
public:
    VmData() = default;
    explicit VmData(int32_t i) : mType(VMINT), mInt(i) {}
    explicit VmData(VmType typ) : mType(typ) {}
    // Without it VmData(VMARRAY) would pick the integer constructor (the enum promotes).
    explicit VmData(VmTypeCode code) : mType(code) {}
    VmData(const VmData& other) : mVmID(other.mVmID), mType(other.mType), mInt(other.mInt)
    {
        if (holdsReference())
            addReference();
    }
    VmData(VmData&& other) noexcept : mVmID(other.mVmID), mType(other.mType), mInt(other.mInt)
    {
        other.clearRaw();
    }
    // A new object or array of count null cells.
    VmData(VmMachine& machine, VmType typ, int32_t count);
    // A new array whose cells start as 0, 0.0, separate empty strings or null by element type.
    VmData(VmMachine& machine, VmType typ, int32_t count, VmType elementType);
    VmData(VmMachine& machine, const std::string& text);
    VmData(VmMachine& machine, const char* text);
    // A new string of length characters, each of them fill.
    static VmData filledString(VmMachine& machine, int32_t length, char fill);
    // A new handler: the target object and the index of the method in its class.
    VmData(VmMachine& machine, const VmData& handlerThis, int32_t methodIndex);

    ~VmData()
    {
        if (holdsReference())
            releaseInDestructor();
    }

    // Plain values (the interpreter's common case) are copied inline.
    VmData& operator=(const VmData& other)
    {
        if (!holdsReference() && !other.holdsReference()) {
            setRaw(other.mVmID, other.mType, other.mInt);
            return *this;
        }
        return assignReference(other);
    }
    VmData& operator=(VmData&& other);

    // Releases what the value holds and makes it the null value.
    void clear();
    void setInt(int32_t i);
    void setFloat(float f);
    void setString(VmMachine& machine, const char* text);
    // The payload must already hold a class ID / a cell index.
    void setClassRef(VmID machine);
    void setPoolIndex(VmID machine);

    // The value's machine; throws VmInternalError when it no longer exists.
    VmMachine& getVM() const;
    VmMachine* findVM() const { return VmMachine::lookup(mVmID); }

    bool isNull() const { return mType == VMUNKNOWN; }
    bool isa(VmType typ) const { return mType == typ; }
    bool operator==(const VmData& other) const;

    VmID getVmID() const { return mVmID; }
    VmType getType() const { return mType; }
    // The raw payload, whatever the kind.
    int32_t getInt() const { return mInt; }
    float getFloat() const { return std::bit_cast<float>(mInt); }
    [[gnu::always_inline]] bool holdsReference() const { return mInt != 0 && mType.isReferenceKind(); }
    // The same, deciding an integer with one compare: for the cells of frame objects, which
    // mostly hold integers.
    [[gnu::always_inline]] bool holdsReferenceIntFirst() const
    {
        return mType.mTypeID != VMINT && holdsReference();
    }

    // The payload; logs when the value is not an integer.
    explicit operator int32_t() const;

    // Element or field i; throws VmInternalError for a negative index, an index outside the
    // block, a kind without cells or a dead machine.
    VmData& operator[](int32_t index);
    const VmData& operator[](int32_t index) const;
    int32_t size() const;

    const char* c_str() const;
    int32_t getStringCapacity() const;
    char getChar(int32_t index) const;
    bool setChar(int32_t index, char c);

    int32_t getPoolIndex() const;
    void loadFromPoolIndex(const VmData& reference);
    void storeToPoolIndex(const VmData& reference) const;

    VmClass* getClass() const;
    std::string getClassName() const;

private:
    friend class VmHeap;
    friend class OperandStack;
    friend class VirtualMachine; // the interpreter's fast paths move plain cells raw

    // The whole value as one 8-byte move, without any count change.
    void copyRaw(const VmData& other)
    {
        uint64_t bits;
        std::memcpy(&bits, static_cast<const void*>(&other), sizeof bits);
        std::memcpy(static_cast<void*>(this), &bits, sizeof bits);
    }
    // setRaw() as one 8-byte store, for a cell that an 8-byte load (a copy, a swap) may read
    // right after: a load over parts written apart cannot take them from the pending stores.
    void storeRaw(VmID id, VmType typ, int32_t payload)
    {
        static_assert(std::endian::native == std::endian::little && offsetof(VmData, mVmID) == 0 &&
                          offsetof(VmData, mType) == 2 && offsetof(VmData, mInt) == 4,
                      "the fields lie in this order");
        const uint64_t bits = uint64_t{static_cast<uint16_t>(id)} |
                              uint64_t{static_cast<uint16_t>(typ.code())} << 16 |
                              uint64_t{static_cast<uint32_t>(payload)} << 32;
        std::memcpy(static_cast<void*>(this), &bits, sizeof bits);
    }
    // The null value, as one 8-byte store (VMUNKNOWN is 0).
    void clearRaw()
    {
        static_assert(VMUNKNOWN == 0, "the null value is all zero bits");
        storeRaw(0, VmType(), 0);
    }
    void setRaw(VmID id, VmType typ, int32_t payload)
    {
        mVmID = id;
        mType = typ;
        mInt = payload;
    }
    VmData& assignReference(const VmData& other);
    void addReference() const;
    // Releases the held reference and clears the value (even when the release throws).
    void releaseReference();
    void releaseInDestructor() noexcept;
    VmHeap& liveHeap() const;
    VmData& cellAt(int32_t index) const;

    VmID mVmID = 0;
    VmType mType;
    int32_t mInt = 0;
};

static_assert(sizeof(VmData) == 8, "script values are 8 bytes");

std::ostream& operator<<(std::ostream& out, const VmData& value);
