/*
 * Turns type codes into names. The codes 0 to -8 go through a table with two names each, one for
 * messages and one as written in source. Class IDs of 1 or more go through the class registry. Any
 * other code prints as an unknown-type marker.
 */
#include "vm/VmType.h"

#include "util/ErrorLog.h"
#include "vm/VmClass.h"
#include "vm/VmClassRegistry.h"

namespace {

struct TypeNames {
    const char* printed;
    const char* source;
};

// Indexed by -code for the codes 0 .. -8.
constexpr TypeNames kTypeNames[] = {
    {"VMUNKNOWN", "SUB"},         {"VMINT", "integer"},     {"VMFLOAT", "float"},
    {"VMARRAY", "array"},         {"VMSTRING", "string"},   {"VMHANDLER", "handler"},
    {"VMPOOLINDEX", "reference"}, {"VMCLASS", "class"},     {"VMBOOL", "boolean"},
};

// Rejects positive codes and codes below VMBOOL, so -code is an index from 0 to 8. For example,
// VMSTRING (-4) gives {"VMSTRING", "string"}.
const TypeNames* namesOf(int16_t code)
{
    if (code > 0 || code < VMBOOL)
        return nullptr;
    return &kTypeNames[-code];
}

} // namespace

VmClassID VmType::getClassID() const
{
    // Only warns; the code is returned unchanged either way.
    if (mTypeID <= 0)
        ErrorLog::warning("VmType::getClassID: mTypeID is not a valid class id (%d).\n", mTypeID);
    return mTypeID;
}

void printVmTypeCode(std::ostream& out, int16_t code)
{
    if (const TypeNames* names = namesOf(code))
        out << names->printed;
    else
        out << "<<Unknown type " << code << ">>";
}

std::string vmTypeSourceName(int16_t code)
{
    if (const TypeNames* names = namesOf(code))
        return names->source;
    return "<<unknown type value " + std::to_string(code) + ">>";
}

void printVmType(std::ostream& out, const VmTypeDescriptor& type)
{
    // A class code prints the class's name; an array prints its element too, for example "array of
    // integer".
    if (type.type >= 1) {
        if (const VmClass* cls = VmClassRegistry::findClass(type.type))
            out << cls->getName();
        else
            out << "<<unknown class ID " << type.type << ">>";
        return;
    }
    out << vmTypeSourceName(type.type);
    if (type.type == VMARRAY)
        out << " of " << vmTypeSourceName(type.elementType);
}
