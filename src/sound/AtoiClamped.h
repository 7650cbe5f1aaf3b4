#pragma once
// atoi's reading of settings and map text (leading blanks, a sign, digits, anything after
// ignored; 0 when no digits), with numbers beyond the int range held at its ends instead of
// overflowing.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

inline int32_t atoiClamped(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}
