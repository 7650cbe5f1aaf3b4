#pragma once
// A field of a class, or a parameter of a method: its declared type and visibility.

#include <cstdint>
#include <string>

#include "chuff/ChuffObj.h"
#include "vm/VmType.h"

class VmField : public ChuffObj {
public:
    VmField() = default;
    VmField(int16_t type, int16_t elementType) : mType(type), mElementType(elementType) {}
    explicit VmField(const VmTypeDescriptor& type)
        : mType(type.type), mElementType(type.elementType)
    {
    }
    ~VmField() override = default;
    VmField(const VmField&) = default;
    VmField& operator=(const VmField&) = default;

    int16_t getType() const { return mType; }
    int16_t getElementType() const { return mElementType; }
    VmTypeDescriptor getDescriptor() const { return {mType, mElementType}; }
    bool isPublic() const { return mPublic; }
    void setPublic(bool isPublic) { mPublic = isPublic; }

private:
    int16_t mType = VMUNKNOWN;
    int16_t mElementType = VMUNKNOWN;
    bool mPublic = true;
};

// Records that own fields: classes (their fields) and methods (their parameters).
class VmFieldParent {
public:
    virtual ~VmFieldParent() = default;
    virtual VmField& addField(int32_t index, const std::string& name, const VmField& field) = 0;
};
