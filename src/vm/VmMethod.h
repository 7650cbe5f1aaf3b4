/*
 * A method holds its name, the code address of its body, a return type where VMUNKNOWN means SUB,
 * the parameter types, and a public flag that starts true. The loader fills these through the
 * setters and addField, and copies of a method are plain member-wise copies.
 */
#pragma once
// A method of a class: name, code address of its body, return type and parameter types.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "vm/CodeAddress.h"
#include "vm/VmField.h"
#include "vm/VmType.h"

class VmMethod : public VmFieldParent, public ChuffObj {
public:
    VmMethod() = default;
    // Sets the name to "Unnamed"; the default constructor leaves the name empty.
    explicit VmMethod(const CodeAddress& address);
    VmMethod(const VmMethod&) = default;
    VmMethod& operator=(const VmMethod&) = default;
    ~VmMethod() override = default;

    // Returns the whole code address, both the code and the offset within it.
    const CodeAddress& getOffset() const { return mAddress; }
    void setCodeAddress(const CodeAddress& address) { mAddress = address; }

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }

    const VmTypeDescriptor& getReturnType() const { return mReturnType; }
    // The element type matters only for VMARRAY; descriptor comparison ignores it otherwise.
    void setReturnType(int16_t type, int16_t elementType) { mReturnType = {type, elementType}; }

    bool isPublic() const { return mPublic; }
    void setPublic(bool isPublic) { mPublic = isPublic; }

    // Keeps only the parameter's type; returns a shared placeholder, not a stored field.
    VmField& addField(int32_t index, const std::string& name, const VmField& field) override;
    // Equals getParams().size(), and also writes a trace line when 'P' is enabled.
    int32_t param_count() const;
    const std::vector<VmTypeDescriptor>& getParams() const { return mParams; }

    bool sameSignature(const VmMethod& other) const;
    void print(std::ostream& out) const;

private:
    std::string mName;
    CodeAddress mAddress;
    VmTypeDescriptor mReturnType;
    std::vector<VmTypeDescriptor> mParams;
    bool mPublic = true;
};

std::ostream& operator<<(std::ostream& out, const VmMethod& method);
