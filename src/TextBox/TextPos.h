#pragma once
// A cell position in a text box; positions order by row, then column.

#include <compare>

struct TextPos {
    int row = 0;
    int col = 0;

    friend auto operator<=>(const TextPos&, const TextPos&) = default;
};
