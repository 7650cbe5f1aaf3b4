#include "util/RandomStd.h"

namespace util {

namespace {

// The classic portable linear congruential generator; seed 1 until seeded.
uint32_t gState = 1;

} // namespace

void stdSrand(uint32_t seed)
{
    gState = seed;
}

int32_t stdRand()
{
    gState = gState * 1103515245u + 12345u;
    return static_cast<int32_t>((gState / 65536u) % 32768u);
}

} // namespace util
