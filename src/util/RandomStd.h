#pragma once

#include <cstdint>

namespace util {

// The process-wide 15-bit generator that stands in for the C library's
// rand()/srand() (values 0..STD_RAND_MAX); glibc's own rand() is never used,
// so sequences are the same on every system.
inline constexpr int32_t STD_RAND_MAX = 32767;

void stdSrand(uint32_t seed);
int32_t stdRand();

} // namespace util
