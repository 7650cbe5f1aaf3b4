#pragma once
// The machine's 32-bit integer arithmetic (and the float comparison), shared by the operand stack and the interpreter's
// inline fast paths so that both give the same results.

#include <cstdint>
#include <limits>

namespace vmint {

inline int32_t wrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t wrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t wrapMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// b must not be 0. The one quotient that does not fit wraps to itself.
inline int32_t quotient(int32_t a, int32_t b)
{
    return b == -1 ? wrapSub(0, a) : a / b;
}

inline int32_t remainder(int32_t a, int32_t b)
{
    return b == -1 ? 0 : a % b;
}

// FCMP's result: the sign of a - b, with NaN ordering as -1.
inline int32_t floatOrder(float a, float b)
{
    const float d = a - b;
    return d > 0.0f ? 1 : (d == 0.0f ? 0 : -1);
}

// a - b without wrapping, clamped to the 32-bit range (ICMP): its sign always orders a and b,
// and small differences keep their value.
inline int32_t clampedDifference(int32_t a, int32_t b)
{
    const int64_t d = static_cast<int64_t>(a) - static_cast<int64_t>(b);
    if (d > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (d < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

} // namespace vmint
