/*
 * Implements the built-in functions that scripts invoke by number. call pops each built-in's
 * arguments from the machine's stack in a fixed order, hands them to a helper and pushes one
 * result. The string helpers take positions counted from 1, and they clamp out-of-range positions
 * and counts instead of failing. The trigonometric built-ins work in degrees, and the power
 * built-ins multiply by repeated squaring in long double before narrowing to float.
 */
#include "vm/Builtins.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "util/ErrorLog.h"
#include "util/RandomGenerator.h"
#include "util/math/Vector.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"
#include "vm/VmException.h"

namespace {

constexpr float kPi = 3.14159265f;

// x to the power n >= 0 by squaring (n - 1 multiplications would take seconds for large n).
long double powerBySquaring(long double x, uint32_t n)
{
    // Each set bit of n multiplies in the current square: for n = 5 (binary 101), x and x⁴ are
    // multiplied in, with three squarings.
    long double result = 1.0L;
    while (n != 0) {
        if ((n & 1U) != 0)
            result *= x;
        x *= x;
        n >>= 1U;
    }
    return result;
}

// The absolute value as unsigned, computed by modular wrap so that INT32_MIN gives 2147483648.
uint32_t magnitude(int32_t n)
{
    // No negation overflow for the lowest integer.
    return n < 0 ? 0U - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
}

} // namespace

namespace VMBuiltins {

std::string left(const std::string& s, int32_t n)
{
    // A negative n, like an n at or beyond the length, returns the whole string.
    if (n < 0 || static_cast<std::size_t>(n) >= s.size())
        return s;
    return s.substr(0, static_cast<std::size_t>(n));
}

std::string right(const std::string& s, int32_t n)
{
    // A negative count gives an empty string, while an over-long one gives the whole string.
    if (n < 0)
        return std::string();
    if (static_cast<std::size_t>(n) >= s.size())
        return s;
    return s.substr(s.size() - static_cast<std::size_t>(n));
}

std::string mid2(const std::string& s, int32_t start)
{
    // A start of 1 or less returns the whole string; a start past the end returns an empty one.
    if (start <= 1)
        return s;
    const auto from = static_cast<std::size_t>(start) - 1;
    return from >= s.size() ? std::string() : s.substr(from);
}

std::string mid3(const std::string& s, int32_t start, int32_t count)
{
    // Positions below 1 count as the first character, and a count of 0 or less gives an empty
    // string; "hello", 2, 3 gives a = 1, c = 3, and so "ell".
    const std::size_t a = start > 1 ? static_cast<std::size_t>(start) - 1 : 0;
    const std::size_t c = count > 0 ? static_cast<std::size_t>(count) : 0;
    if (s.size() < a)
        return std::string();
    if (s.size() < a + c)
        return s.substr(a);
    return s.substr(a, c);
}

int32_t instr(const std::string& text, const std::string& pattern, int32_t start)
{
    if (start < 0 || static_cast<std::size_t>(start) >= text.size())
        return 0;
    // Starts of 0 and 1 both search from the first character; the result is 1-based, and 0 means
    // not found.
    const std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (pattern.size() > text.size() - from)
        return 0;
    const std::size_t found = text.find(pattern, from);
    return found == std::string::npos ? 0 : static_cast<int32_t>(found) + 1;
}

float angle(float x, float y)
{
    const float len = std::sqrt(x * x + y * y);
    // The cosine is clamped to [-1, 1] against rounding, and a near-zero length gives direction 0.
    float d = len < 0.0001f ? 0.0f : std::acos(std::fmax(-1.0f, std::fmin(1.0f, x / len)));
    if (y < 0.0f)
        d = 2.0f * kPi - d;
    const float e = radToDeg(d);
    // Folds the angle into (-180, 180]: for (0, -1), d = 3π/2 and e = 270, so k = 0 and f = 270 -
    // 360 = -90.
    const float k = std::trunc(e * (1.0f / 360.0f));
    float f = e - 360.0f * k;
    if (f > 180.0f)
        f -= 360.0f;
    return f;
}

float powerPositive(int32_t n, float x)
{
    // An n below 1 is logged, but the result is still computed as powerSigned would compute it.
    if (n < 1)
        ErrorLog::error("VMBuiltins: exp > 0 failed (%d)\n", n);
    if (n == 0)
        return 1.0f;
    const long double p = powerBySquaring(x, magnitude(n));
    return static_cast<float>(n < 0 ? 1.0L / p : p);
}

float powerSigned(int32_t n, float x)
{
    if (n == 0)
        return 1.0f;
    const long double p = powerBySquaring(x, magnitude(n));
    return static_cast<float>(n < 0 ? 1.0L / p : p);
}

float clamp(float v, float a, float b)
{
    const float lower = std::fmin(a, b);
    const float upper = std::fmax(a, b);
    // NaN goes to the lower bound; the bounds may be given in either order.
    if (std::isnan(v))
        return lower;
    return v < lower ? lower : (v > upper ? upper : v);
}

float wrap(float v, float a, float b)
{
    const float lower = std::fmin(a, b);
    const float upper = std::fmax(a, b);
    if (lower == upper)
        return upper;
    if (!std::isfinite(v))
        return lower;
    if (v >= lower && v <= upper)
        return v;
    // Uses double so that the width of a wide float range does not round.
    const double width = static_cast<double>(upper) - lower;
    if (!std::isfinite(width))
        return lower; // an endless range: no whole widths to step by
    // Whole widths by remainder arithmetic, so huge values cannot take forever.
    double r = std::fmod(static_cast<double>(v) - lower, width);
    // With [0, 360], 370 gives 10, 720 gives 360 rather than 0, and -10 gives 350.
    if (v > upper) {
        // From above the value comes to rest in (lower, upper].
        if (r <= 0.0)
            r += width;
    } else if (r < 0.0) {
        r += width;
    }
    auto result = static_cast<float>(lower + r);
    // The float rounding of lower + r may step just outside the range, so the result is clamped
    // back.
    if (result > upper)
        result = upper;
    if (result < lower)
        result = lower;
    return result;
}

void call(VirtualMachine& vm, int32_t n)
{
    StackOps& ops = vm.getStackOps();
    // Each case pops its arguments top-first and pushes exactly one result.
    switch (n) {
    case 1: { const std::string s = ops.popString(); const int32_t c = ops.popInt(); ops.pushString(left(s, c)); return; }
    case 2: { const std::string s = ops.popString(); const int32_t c = ops.popInt(); ops.pushString(right(s, c)); return; }
    case 3: { const std::string s = ops.popString(); const int32_t st = ops.popInt(); ops.pushString(mid2(s, st)); return; }
    case 4: {
        const std::string s = ops.popString();
        const int32_t start = ops.popInt();
        const int32_t count = ops.popInt();
        ops.pushString(mid3(s, start, count));
        return;
    }
    case 5: ops.pushInt(static_cast<int32_t>(ops.popString().size())); return;
    case 6: {
        const std::string text = ops.popString();
        const std::string pattern = ops.popString();
        const int32_t start = ops.popInt();
        ops.pushInt(instr(text, pattern, start));
        return;
    }
    case 7: {
        const char c = static_cast<char>(ops.popInt() & 0xff);
        // Only the low byte is used, and a zero byte gives an empty string.
        ops.pushString(std::string(c == '\0' ? 0 : 1, c));
        return;
    }
    case 8: {
        const std::string s = ops.popString();
        // The first byte is read as signed, so bytes above 127 give negative codes.
        ops.pushInt(s.empty() ? 0 : static_cast<int32_t>(static_cast<signed char>(s[0])));
        return;
    }
    case 9: ops.pushFloat(static_cast<float>(std::strtod(ops.popString().c_str(), nullptr))); return;
    case 10: {
        char text[64];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(ops.popFloat()));
        ops.pushString(text);
        return;
    }
    case 11: {
        const float x = ops.popFloat();
        // Truncated to 64 bits, saturated where that cannot hold it; the low 32 bits remain.
        int64_t wide = 0;
        // NaN gives 0; for example, 3e9 fits in 64 bits as 3000000000 and its low 32 bits give
        // -1294967296.
        if (std::isnan(x))
            wide = 0;
        else if (x >= 9.2233720e18f)
            wide = std::numeric_limits<int64_t>::max();
        else if (x <= -9.2233720e18f)
            wide = std::numeric_limits<int64_t>::min();
        else
            wide = static_cast<int64_t>(x);
        ops.pushInt(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide))));
        return;
    }
    case 12: ops.pushFloat(ops.popFloat()); return;
    // The shared conversions: their rounding is the scripts' (x × 1/180 × pi, not x × pi/180).
    case 13: ops.pushFloat(std::sin(degToRad(ops.popFloat()))); return;
    case 14: ops.pushFloat(std::cos(degToRad(ops.popFloat()))); return;
    case 15: ops.pushFloat(std::tan(degToRad(ops.popFloat()))); return;
    case 16: ops.pushFloat(radToDeg(std::atan(ops.popFloat()))); return;
    case 17: { const float x = ops.popFloat(); const float y = ops.popFloat(); ops.pushFloat(angle(x, y)); return; }
    case 18: { const int32_t e = ops.popInt(); const float x = ops.popFloat(); ops.pushFloat(powerPositive(e, x)); return; }
    case 19: { const int32_t e = ops.popInt(); const float x = ops.popFloat(); ops.pushFloat(powerSigned(e, x)); return; }
    case 20: { const float y = ops.popFloat(); const float x = ops.popFloat(); ops.pushFloat(std::pow(x, y)); return; }
    case 21: ops.pushFloat(std::fabs(ops.popFloat())); return;
    // Negative inputs and NaN give 0 instead of NaN.
    case 22: { const float x = ops.popFloat(); ops.pushFloat(x >= 0.0f ? std::sqrt(x) : 0.0f); return; }
    case 23: {
        const int32_t range = ops.popInt();
        const float r = RandomGenerator::getInstance().nextReal() * static_cast<float>(range);
        ops.pushInt(static_cast<int32_t>(r));
        return;
    }
    case 24: {
        const float v = ops.popFloat();
        const float a = ops.popFloat();
        const float b = ops.popFloat();
        ops.pushFloat(clamp(v, a, b));
        return;
    }
    case 25: {
        const float v = ops.popFloat();
        const float a = ops.popFloat();
        const float b = ops.popFloat();
        ops.pushFloat(wrap(v, a, b));
        return;
    }
    default:
        // Any number outside 1 to 25 ends here.
        throwVmInternalError(__FILE__, __LINE__, "0 == \"INVALID BUILTIN CALL\"");
    }
}

} // namespace VMBuiltins
