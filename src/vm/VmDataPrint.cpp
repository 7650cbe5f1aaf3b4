/*
 * Formats a VmData for a stream according to its type code. Plain values print directly. Strings
 * print their text only while their machine still exists. Handlers and objects go through the two
 * local helpers, which add the machine, class and method names where these can still be found. A
 * handler is printed from its own cells: cell 0 is printed recursively as the target, and cell 1
 * is a method index. Codes that no case names are logged as errors and printed raw.
 */
#include <ostream>

#include "util/ErrorLog.h"
#include "vm/VmClass.h"
#include "vm/VmClassRegistry.h"
#include "vm/VmData.h"

namespace {

void printHandler(std::ostream& out, const VmData& value)
{
    // A zero reference is a null handler, and its cells are never read.
    if (value.getInt() == 0) {
        out << "Handler: (NULL object)";
        return;
    }
    // The owning machine is gone, so the cells cannot be read; only the machine ID and the
    // reference are shown.
    if (value.findVM() == nullptr) {
        out << "Handler: VM=" << value.getVmID() << "(DEAD) Ref=" << value.getInt();
        return;
    }
    const VmData& target = value[0];
    const int32_t index = static_cast<int32_t>(value[1]);
    out << "Handler: (" << target << ").";
    const VmClass* objClass = target.getType().isObject()
                                  ? VmClassRegistry::findClass(target.getType().code())
                                  : nullptr;
    // The index is checked against the class's method count before getMethodName() is called, so a
    // bad index prints a marker instead of a name.
    if (objClass == nullptr)
        out << "<<no class>>";
    else if (index < 0 || index >= objClass->getMethods().Count())
        out << "<<no method>>";
    else
        out << objClass->getMethodName(index);
    out << "(" << index << ")";
}

void printObject(std::ostream& out, const VmData& value)
{
    out << "Object: VM=";
    if (const VmMachine* machine = value.findVM())
        out << machine->getName() << "(" << value.getVmID() << ")";
    else
        out << value.getVmID() << "(DEAD)";
    out << " Class=" << value.getClassName() << "(" << value.getType().code()
        << ") Ref=" << value.getInt();
}

} // namespace

std::ostream& operator<<(std::ostream& out, const VmData& value)
{
    const int16_t code = value.getType().code();
    switch (code) {
    case VMUNKNOWN:
        // A VMUNKNOWN value with a nonzero reference falls through to the unknown-type report
        // below.
        if (value.getInt() != 0)
            break;
        return out << "NULL object";
    case VMINT:
        return out << value.getInt();
    case VMFLOAT:
        return out << value.getFloat() << "f";
    case VMARRAY:
        return out << "ArrayRef:" << value.getInt();
    case VMSTRING:
        out << "String: " << value.getInt() << " = '";
        // The characters are read only for a null string or one whose machine still lives.
        if (value.getInt() == 0 || value.findVM() != nullptr)
            out << value.c_str();
        else
            out << "(DEAD)";
        return out << "'";
    case VMHANDLER:
        printHandler(out, value);
        return out;
    case VMPOOLINDEX:
        return out << "PoolNdx: " << value.getInt();
    case VMCLASS:
        return out << "ClsRef: " << value.getInt();
    default:
        // Any code of 1 or more that no case above names is taken as an object's class code; 0 and
        // negative codes are reported as unknown.
        if (code >= 1) {
            printObject(out, value);
            return out;
        }
        break;
    }
    ErrorLog::error("operator<<(ostream, VmData): Unknown VmData type encountered: %d\n", code);
    return out << "UNK (t=" << code << ", v=" << value.getInt() << ")";
}
