// Built-ins for binary, packed-decimal and zoned-decimal texts.

#include <string>

#include "macro/BuiltinArgs.h"
#include "macro/Errors.h"
#include "macro/Routines.h"

namespace Zumbrelo::builtin {

namespace {

// The decimal digits of |value| followed by scale zeros.
std::string scaledDigits(int32_t value, size_t scale)
{
    // Widened to 64 bits before negating, so the lowest 32-bit value keeps its magnitude:
    // -2147483648 gives "2147483648".
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    return std::to_string(magnitude) + std::string(scale, '0');
}

// Digits accumulated in 32-bit arithmetic, the last scale of them dropped.
int32_t digitsValue(const std::string& digits, size_t scale, bool negative)
{
    // With scale at or above the digit count no digit is used and the result is zero; digits 1,2,3
    // with scale 1 use only 1,2 and give 12.
    const size_t used = digits.size() > scale ? digits.size() - scale : 0;
    uint32_t v = 0;
    for (size_t i = 0; i < used; ++i) {
        // The digits hold numeric values, not characters; the unsigned sum wraps modulo 2^32
        // instead of overflowing.
        v = v * 10u + static_cast<uint32_t>(digits[i]);
    }
    // Negation is done on the unsigned value, so a wrapped magnitude still gives a defined result.
    return static_cast<int32_t>(negative ? 0u - v : v);
}

} // namespace

void bin()
{
    BuiltinArgs args({"value", "length"});
    const uint32_t v = static_cast<uint32_t>(args.integer(0));
    // The length defaults to two bytes when it is absent.
    const size_t length = args.missing(1) ? 2 : nonNegative(args.integer(1));
    checkStringSize(length);
    std::string out;
    // Lengths over four put zero bytes ahead of the four value bytes, which are big-endian: 258
    // with length 6 gives 00 00 00 00 01 02, and with length 1 just 02.
    if (length > 4) {
        out.assign(length - 4, '\0');
    }
    for (size_t i = length > 4 ? 4 : length; i-- > 0;) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    result(makeString(out));
}

void unbin()
{
    BuiltinArgs args({"value"});
    const std::string s = args.text(0);
    uint32_t v = 0;
    // Only the last four bytes count, read big-endian: "\x01\x02" gives 258, and an empty text
    // gives 0.
    for (size_t i = s.size() > 4 ? s.size() - 4 : 0; i < s.size(); ++i) {
        v = (v << 8) | static_cast<unsigned char>(s[i]);
    }
    result(makeInteger(static_cast<int32_t>(v)));
}

void pack()
{
    BuiltinArgs args({"value", "length", "scale"});
    const int32_t value = args.integer(0);
    const size_t length = nonNegative(args.integer(1));
    const size_t scale = nonNegative(args.integer(2));
    // Length zero returns before the last byte is written, since that step needs at least one
    // byte.
    if (length == 0) {
        result(makeString(""));
        return;
    }
    checkStringSize(length);
    std::string out(length, '\0');
    // The sign takes the low half of the last byte: 0x0D for a negative value, 0x0C otherwise.
    out[length - 1] = static_cast<char>(value < 0 ? 0x0D : 0x0C);
    // Halves from the last byte's high half leftwards; digits that do not fit are dropped.
    const std::string digits = scaledDigits(value, scale < 2 * length ? scale : 2 * length);
    size_t half = 0;
    // Trace for -123, length 3, scale 1: digits "1230" fill byte 2 high, byte 1 low, byte 1 high,
    // then byte 0 low, giving 01 23 0D. At most 2*length-1 halves remain beside the sign.
    for (size_t i = digits.size(); i-- > 0 && half < 2 * length - 1; ++half) {
        const unsigned d = static_cast<unsigned>(digits[i] - '0');
        const size_t byte = length - 1 - (half + 1) / 2;
        const bool highHalf = half % 2 == 0;
        unsigned char& b = reinterpret_cast<unsigned char&>(out[byte]);
        b = static_cast<unsigned char>(highHalf ? (b | (d << 4)) : (b | d));
    }
    result(makeString(out));
}

void unpack()
{
    BuiltinArgs args({"value", "scale"});
    Object* v = args.value(0);
    const std::string s = args.text(0);
    // An empty text gets sign 0 and so fails the check.
    const unsigned sign = s.empty() ? 0u : static_cast<unsigned char>(s.back()) & 0x0Fu;
    if (sign != 0x0C && sign != 0x0D) {
        executionError("invalid packed number %O", {v});
    }
    std::string digits;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        digits += static_cast<char>(b >> 4);
        // The last byte's low half is the sign, not a digit.
        if (i + 1 < s.size()) {
            digits += static_cast<char>(b & 0x0F);
        }
    }
    // Sign 0x0D reads as negative: 01 23 0D with scale 1 gives digits 0,1,2,3,0, of which 0,1,2,3
    // are used, giving -123.
    result(makeInteger(digitsValue(digits, nonNegative(args.integer(1)), sign == 0x0D)));
}

void zone()
{
    BuiltinArgs args({"value", "length", "scale"});
    const int32_t value = args.integer(0);
    size_t length = nonNegative(args.integer(1));
    // The length is capped at 30 bytes and the scale at the length; places are the digits left for
    // the integer part.
    length = length > 30 ? 30 : length;
    size_t scale = nonNegative(args.integer(2));
    scale = scale > length ? length : scale;
    const size_t places = length - scale;
    std::string digits = scaledDigits(value, 0);
    // Too many digits: the high ones are dropped.
    digits = digits.size() > places ? digits.substr(digits.size() - places)
                                    : std::string(places - digits.size(), '0') + digits;
    // The scale zeros follow, as in pack: -45 with length 4 and scale 1 gives "045" and then
    // "0450".
    std::string out = digits + std::string(scale, '0');
    // A negative value changes the last character's high half from 3 to 2; a zero-length result
    // has no place for a sign.
    if (value < 0 && !out.empty()) {
        out.back() = static_cast<char>((static_cast<unsigned char>(out.back()) & 0x0F) | 0x20);
    }
    result(makeString(out));
}

void unzone()
{
    BuiltinArgs args({"value", "scale"});
    Object* v = args.value(0);
    const std::string s = args.text(0);
    std::string digits;
    // Every character but the last must be an ASCII digit.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') {
            executionError("invalid digit in zoned number %O", {v});
        }
        digits += static_cast<char>(s[i] - '0');
    }
    // An empty text takes 0xFF, whose low half fails the digit check.
    const unsigned last = s.empty() ? 0xFFu : static_cast<unsigned char>(s.back());
    if ((last & 0x0F) > 9) {
        executionError("invalid last digit in zoned number %O", {v});
    }
    // High half 3 means positive and 2 means negative, matching what zone writes.
    if ((last >> 4) != 0x3 && (last >> 4) != 0x2) {
        executionError("invalid sign nybble in zoned number %O", {v});
    }
    digits += static_cast<char>(last & 0x0F);
    result(makeInteger(digitsValue(digits, nonNegative(args.integer(1)), (last >> 4) == 0x2)));
}

} // namespace Zumbrelo::builtin
