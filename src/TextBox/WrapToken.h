#pragma once
// One unit of re-flowed text: a word with the blanks that follow it, a hard or soft
// break, or the end of the rows.

#include <string>

struct WrapToken {
    enum Kind { Word = 0, HardBreak = 1, SoftBreak = 2, End = 3 };

    int kind = End;
    std::string text;
    std::string colors;
    // A word's length without the blanks that follow it; 0 for the other kinds.
    int visibleLength = 0;

    // Removes the first n characters and their codes.
    void dropFront(int n)
    {
        text.erase(0, static_cast<std::string::size_type>(n));
        colors.erase(0, static_cast<std::string::size_type>(n));
    }
};
