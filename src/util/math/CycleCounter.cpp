/*
 * Takes a 32-bit stamp on start and on stop and returns their wrapped difference; start must come
 * first for the result to be elapsed ticks.
 */
#include "util/math/CycleCounter.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#else
#include <chrono>
#endif

namespace {

uint32_t readStamp()
{
#if defined(__x86_64__) || defined(__i386__)
    return static_cast<uint32_t>(__rdtsc());
#else
    // No time-stamp counter: nanoseconds stand in for cycles.
    return static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

} // namespace

void CycleCounter::start()
{
    mStart = readStamp();
}

uint32_t CycleCounter::stop()
{
    mStop = readStamp();
    return elapsed();
}
