/*
 * Describes a method for the loader and for messages. addField records only the parameter types,
 * and param_count reports how many there are. sameSignature compares name, return type and
 * parameters, and print writes a source-like signature. Log class 'P' traces each parameter added
 * and each count asked for.
 */
#include "vm/VmMethod.h"

#include <sstream>

#include "util/ErrorLog.h"

VmMethod::VmMethod(const CodeAddress& address) : mName("Unnamed"), mAddress(address) {}

VmField& VmMethod::addField(int32_t index, const std::string& name, const VmField& field)
{
    // Only the descriptor is kept; the name and index appear only in the trace line.
    mParams.push_back(field.getDescriptor());
    if (ErrorLog::isEnabled('P')) {
        std::ostringstream line;
        line << "VmMethod(" << mName << " at " << static_cast<const void*>(this) << ")::addField("
             << index << ", " << name << ", ";
        printVmType(line, mParams.back());
        line << "): now " << mParams.size() << " params";
        ErrorLog::writeLine(line.str());
    }
    // One static field is shared by every method and every call. Each call overwrites it, so a
    // reference returned earlier now shows the latest field.
    static VmField placeholder;
    placeholder = field;
    return placeholder;
}

int32_t VmMethod::param_count() const
{
    const auto count = static_cast<int32_t>(mParams.size());
    if (ErrorLog::isEnabled('P')) {
        std::ostringstream line;
        line << "VmMethod(" << mName << " at " << static_cast<const void*>(this)
             << ")::param_count() returning " << count;
        ErrorLog::writeLine(line.str());
    }
    return count;
}

bool VmMethod::sameSignature(const VmMethod& other) const
{
    // Parameters compare with VmTypeDescriptor's ==, which looks at element types only for arrays.
    return mName == other.mName && mReturnType == other.mReturnType && mParams == other.mParams;
}

void VmMethod::print(std::ostream& out) const
{
    // A VMUNKNOWN return type marks a SUB, giving for example "SUB f(integer): offset 1a in <code
    // name>".
    if (mReturnType.type == VMUNKNOWN) {
        out << "SUB ";
    } else {
        printVmType(out, mReturnType);
        out << " function ";
    }
    out << mName << "(";
    for (std::size_t i = 0; i < mParams.size(); ++i) {
        if (i != 0)
            out << ", ";
        printVmType(out, mParams[i]);
    }
    // Stream flags are saved and restored so that only the offset is printed in hex.
    const std::ios::fmtflags flags = out.flags();
    out << "): offset " << std::hex << mAddress.offset;
    out.flags(flags);
    // A null code pointer leaves nothing after "in".
    out << " in " << (mAddress.code ? mAddress.code->getName() : std::string());
}

std::ostream& operator<<(std::ostream& out, const VmMethod& method)
{
    method.print(out);
    return out;
}
