#pragma once
// A read position over a text, for the small hand-written scanners (list type-ahead,
// chunk-file header lines).

#include <cstddef>
#include <string>

class TextScanner {
public:
    explicit TextScanner(std::string text) : mText(std::move(text)) {}

    // Moves over every byte of code 32 or below or of 128 and above (blanks, control
    // characters, anything outside 7-bit ASCII); true when it moved.
    bool skipBlanks();
    // True, and past it, when the text at the position begins with the prefix; otherwise
    // false and the position stays. A position past the end throws std::out_of_range.
    bool consume(const std::string& prefix);

    std::size_t getPosition() const { return mPosition; }
    void setPosition(std::size_t position) { mPosition = position; }
    const std::string& getText() const { return mText; }

private:
    std::string mText;
    std::size_t mPosition = 0;
};
