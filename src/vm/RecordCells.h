#pragma once
// Reading the member cells of script records: a cell of the wrong type is logged and its
// stored bits are used as they are.

#include <cstdint>

#include "util/ErrorLog.h"
#include "vm/VmData.h"

namespace records {

inline float readFloat(const VmData& cell)
{
    if (!cell.isa(VMFLOAT))
        ErrorLog::error("Bad operator cast to float in VmData.cpp\n");
    return cell.getFloat();
}

inline int32_t readInt(const VmData& cell)
{
    if (!cell.isa(VMINT))
        ErrorLog::error("Bad operator cast to integer in VmData.cpp\n");
    return cell.getInt();
}

// An object with a block of at least n members (a null or class-only value has none).
inline bool hasMembers(const VmData& value, int32_t n)
{
    return value.getType().isObject() && value.holdsReference() && value.size() >= n;
}

} // namespace records
