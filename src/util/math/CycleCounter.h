#pragma once

#include <cstdint>

// A stopwatch in processor cycles over the low 32 bits of the time-stamp
// counter.
class CycleCounter {
public:
    void start();
    // Stops and returns elapsed().
    uint32_t stop();
    uint32_t elapsed() const { return elapsedBetween(mStart, mStop); }

    // Modulo 2^32, so a wrap of the low word between the stamps still gives
    // the true difference.
    static uint32_t elapsedBetween(uint32_t startStamp, uint32_t stopStamp)
    {
        return stopStamp - startStamp;
    }

private:
    uint32_t mStart = 0;
    uint32_t mStop = 0;
};
