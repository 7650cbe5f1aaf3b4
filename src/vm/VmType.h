#pragma once
// Type codes of script values and declared types. A code of 1 or more is a class ID.

#include <cstdint>
#include <ostream>
#include <string>

using VmClassID = int16_t;

enum VmTypeCode : int16_t {
    VMUNKNOWN = 0,
    VMINT = -1,
    VMFLOAT = -2,
    VMARRAY = -3,
    VMSTRING = -4,
    VMHANDLER = -5,
    VMPOOLINDEX = -6,
    VMCLASS = -7,
    VMBOOL = -8,
};

class VmType {
public:
    constexpr VmType() = default;
    constexpr VmType(VmTypeCode code) : mTypeID(code) {}
    constexpr explicit VmType(int16_t code) : mTypeID(code) {}

    constexpr int16_t code() const { return mTypeID; }
    constexpr bool isObject() const { return mTypeID >= 1; }
    // Arrays, strings, handlers and objects: their payload is a heap block handle.
    [[gnu::always_inline]] constexpr bool isReferenceKind() const
    {
        return mTypeID >= 1 || (mTypeID <= VMARRAY && mTypeID >= VMHANDLER);
    }
    // The code as a class ID; warns when it cannot be one.
    VmClassID getClassID() const;

    friend constexpr bool operator==(VmType a, VmType b) { return a.mTypeID == b.mTypeID; }

    int16_t mTypeID = VMUNKNOWN;
};

// A declared type: the code and, for arrays, the element code.
struct VmTypeDescriptor {
    int16_t type = VMUNKNOWN;
    int16_t elementType = VMUNKNOWN;

    friend bool operator==(const VmTypeDescriptor& a, const VmTypeDescriptor& b)
    {
        return a.type == b.type && (a.type != VMARRAY || a.elementType == b.elementType);
    }
};

void printVmTypeCode(std::ostream& out, int16_t code);
std::string vmTypeSourceName(int16_t code);
void printVmType(std::ostream& out, const VmTypeDescriptor& type);
