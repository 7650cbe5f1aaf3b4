#pragma once
// A cell position in a text box; positions order by row, then column.

#include <climits>
#include <compare>

struct TextPos {
    int row = 0;
    int col = 0;

    friend auto operator<=>(const TextPos&, const TextPos&) = default;
};

// a + b held to the int range: positions and deltas can come from scripts.
inline int addClamped(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}
