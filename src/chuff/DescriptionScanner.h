#pragma once
// Reads the letter language of a chunk file's header line.

#include <cstdint>
#include <string>

class DescriptionScanner {
public:
    explicit DescriptionScanner(std::string text, std::size_t position = 0)
        : mText(std::move(text)), mPosition(position)
    {
    }

    // A run of decimal digits; false when there is none. Saturates instead of wrapping,
    // so that an absurd number stays absurd.
    bool readNumber(uint32_t& value);
    // A width alone (offset 0), or offset "." width.
    bool readFieldSpec(uint32_t& offset, uint32_t& width);
    // Steps past the literal when it stands at the position.
    bool match(const std::string& literal);

    bool atEnd() const { return mPosition >= mText.size(); }
    char peek() const { return atEnd() ? '\0' : mText[mPosition]; }
    char next() { return atEnd() ? '\0' : mText[mPosition++]; }
    std::size_t position() const { return mPosition; }
    void setPosition(std::size_t position) { mPosition = position; }
    const std::string& text() const { return mText; }

private:
    std::string mText;
    std::size_t mPosition;
};
