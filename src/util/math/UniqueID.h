#pragma once

#include <cstdint>

// The program-wide source of small ids: returns 1 on the first call and one
// more on every later call.
int32_t getNextUniqueID();
