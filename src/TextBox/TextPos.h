#pragma once
// A cell position in a text box; positions order by row, then column.

#include <algorithm>
#include <climits>
#include <compare>
#include <string>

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

// A column as an index into a row's text: a negative column is the row's start.
inline std::string::size_type columnIndex(int column)
{
    return static_cast<std::string::size_type>(std::max(column, 0));
}
