#pragma once
// The fixed list of natives in registration order: signature texts, access masks and
// handlers. The order decides every table's INVOKENATIVE operands, so it never changes.

#include <cstddef>
#include <cstdint>

#include "vm/SystemFunction.h"

struct NativeRegistration {
    const char* name;
    uint32_t access;
    const char* parameters;
    const char* result;
    const char* description;
    SystemFunction::Handler handler;
};

extern const NativeRegistration kNativeRegistrations[];
extern const size_t kNativeRegistrationCount;
