#pragma once
// Writes the 8 bytes of an array reference (machine ID, type, payload) into the first
// characters of a string, as a script could, to show that such bytes never act as a value.

#include <cstdint>
#include <cstring>

#include "vm/VmData.h"

inline void spellArrayReference(VmData& text, int16_t machine, int32_t payload)
{
    const int16_t type = VMARRAY;
    char forged[8];
    std::memcpy(forged, &machine, 2);
    std::memcpy(forged + 2, &type, 2);
    std::memcpy(forged + 4, &payload, 4);
    for (int32_t i = 0; i < 8; ++i)
        text.setChar(i, forged[i]);
}
