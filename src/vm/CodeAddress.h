#pragma once
// A place in loaded code: the code object (counted) and a byte offset into it.

#include <cstdint>

#include "util/RCObject.h"
#include "vm/VmCode.h"

struct CodeAddress {
    RCPtr<VmCode> code;
    int32_t offset = 0;
};
