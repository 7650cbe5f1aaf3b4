#include "util/RandomGenerator.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "util/RegistryMap.h"

namespace {

constexpr int32_t MODULUS = 100000000;
constexpr int32_t HALF = 10000;
constexpr int32_t MULTIPLIER = 31415821;

// (a * b) mod 10^8 from 4-digit halves. Division truncates toward zero, so
// negative factors give negative products.
int32_t multiplyModulo(int32_t a, int32_t b)
{
    const int32_t a1 = a / HALF;
    const int32_t a0 = a % HALF;
    const int32_t b1 = b / HALF;
    const int32_t b0 = b % HALF;
    return (((a1 * b0 + a0 * b1) % HALF) * HALF + a0 * b0) % MODULUS;
}

const char* const SEED_SETTING = "user/daruzeviv/world/randomseed";

// Like atoi (leading blanks, a sign, digits, 0 for no number), but a number
// beyond 32 bits saturates instead of being undefined.
int32_t parseSeed(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

} // namespace

RandomGenerator& RandomGenerator::getInstance()
{
    // Kept for the whole process; not registered for tear-down.
    static RandomGenerator instance(readSeed());
    return instance;
}

int32_t RandomGenerator::readSeed()
{
    const util::RegEntry& entry = util::RegistryMap::instance()->get(SEED_SETTING);
    if (entry.exists()) {
        return parseSeed(entry.getString());
    }
    return static_cast<int32_t>(std::time(nullptr));
}

int32_t RandomGenerator::next()
{
    mState = (multiplyModulo(mState, MULTIPLIER) + 1) % MODULUS;
    return mState;
}

float RandomGenerator::nextReal()
{
    const float value = static_cast<float>(next()) * 1e-8f;
    // The largest states round up to 1.0 in float; keep the result below 1.
    if (value >= 1.0f) {
        return std::nextafter(1.0f, 0.0f);
    }
    return value;
}
