#pragma once

#include <cstdint>

// The game's own reproducible generator: x := (x * 31415821 + 1) mod 10^8,
// the product formed from 4-digit halves so that it stays within 32 bits.
// A replayed scenario with the same seed repeats its random choices.
class RandomGenerator {
public:
    // The process-wide generator, seeded on first use from the setting
    // "user/daruzeviv/world/randomseed" or else the current time.
    static RandomGenerator& getInstance();

    explicit RandomGenerator(int32_t seed) : mState(seed) {}

    // The seed the process-wide generator starts from: the setting's text read
    // as an integer when the setting exists, else the current time in seconds.
    static int32_t readSeed();

    // Advances the state and returns it: 0..99999999 for a non-negative seed
    // (a negative seed gives negative states).
    int32_t next();
    // next() * 1e-8, in [0, 1) for a non-negative seed.
    float nextReal();
    void setSeed(int32_t seed) { mState = seed; }

private:
    int32_t mState;
};
